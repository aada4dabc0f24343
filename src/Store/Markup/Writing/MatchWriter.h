#ifndef STORE_MATCHWRITER_H
#define STORE_MATCHWRITER_H

#include "Store/Markup/Writing/BaseMatchWriter.h"

namespace Store {

class WindowOwner;

// The writer of the parts of a document that belong to its window owner: script references and the
// window description. Offered to users of the library.
class MatchWriter : public BaseMatchWriter {
public:
    MatchWriter();
    MatchWriter(const MatchWriter& other);
    MatchWriter& operator=(const MatchWriter& other);
    ~MatchWriter() override;

    void writeScriptUri(const std::vector<Base::String>& uris, std::ostream& stream, int& indentation) override = 0;
    // The owner whose windows are written.
    virtual WindowOwner* getWindowOwner() = 0;
    // Assigns the document's file name to fileName and returns it.
    virtual Base::String& getFileName(Base::String& fileName) = 0;
    virtual void writeWindowDescription(std::ostream& stream, int& indentation) = 0;
};

}  // namespace Store

#endif
