#ifndef STORE_BASEMATCHWRITER_H
#define STORE_BASEMATCHWRITER_H

#include "Base/Core/String.h"

#include <ostream>
#include <vector>

namespace Store {

// Writes the parts that several documents share: the script references.
class BaseMatchWriter {
public:
    BaseMatchWriter();
    BaseMatchWriter(const BaseMatchWriter& other);
    BaseMatchWriter& operator=(const BaseMatchWriter& other);
    virtual ~BaseMatchWriter();

    // One ScriptURI element per URI, each on its own line at the indentation (a count of blanks, left as
    // it is).
    virtual void writeScriptUri(const std::vector<Base::String>& uris, std::ostream& stream, int& indentation) = 0;
};

}  // namespace Store

#endif
