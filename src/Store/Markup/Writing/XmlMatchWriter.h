#ifndef STORE_XMLMATCHWRITER_H
#define STORE_XMLMATCHWRITER_H

#include "Store/Markup/Writing/XmlBaseMatchWriter.h"

#include "Base/Core/String.h"

namespace Store {

class WindowOwner;

// Writes the parts of a document that belong to its window owner: the script references and the
// window description with the owner's windows and window groups.
class XmlMatchWriter : public XmlBaseMatchWriter {
public:
    XmlMatchWriter(const Base::String& fileName, WindowOwner* owner);
    ~XmlMatchWriter() override;

    virtual WindowOwner* getWindowOwner();
    // Assigns the document's file name to fileName and returns it.
    virtual Base::String& getFileName(Base::String& fileName);
    // A line end, then the WindowDescription element at the indentation (a count of blanks, the same
    // again after the call) with the owner's windows and window groups two blanks deeper.
    virtual void writeWindowDescription(std::ostream& stream, int& indentation);

private:
    Base::String m_fileName;
    WindowOwner* m_owner;
};

}  // namespace Store

#endif
