#ifndef STORE_VIEWTYPETABLE_H
#define STORE_VIEWTYPETABLE_H

#include "Base/Core/String.h"

#include <cstdint>
#include <map>

namespace Store {

// The view type names of the control system and the eight-letter codes that View chunks store for
// them, the first letter in the most significant byte ("Simple2D" is "2DSIMPLE"). Several names
// share a code. Built on first use, safe for threads that ask at the same moment; never changed.
class ViewTypeTable {
public:
    static const ViewTypeTable& getInstance();

    // False when the table has no such name.
    bool findCode(const Base::String& viewTypeName, uint64_t& code) const;
    const std::map<Base::String, uint64_t>& getCodes() const { return m_codes; }

    // Eight letters packed into a code.
    static uint64_t packCode(const char* letters);

private:
    ViewTypeTable();

    std::map<Base::String, uint64_t> m_codes;
};

}  // namespace Store

#endif
