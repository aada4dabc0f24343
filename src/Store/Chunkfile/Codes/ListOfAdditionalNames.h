#ifndef STORE_LISTOFADDITIONALNAMES_H
#define STORE_LISTOFADDITIONALNAMES_H

#include "Base/Core/String.h"

#include <map>

namespace Store {

// The names of the values of one code set, with the name that every value without an entry gets.
template <typename T> class ListOfAdditionalNames {
public:
    explicit ListOfAdditionalNames(const Base::String& unknownName) : m_unknownName(unknownName) { }
    virtual ~ListOfAdditionalNames() = default;

    // The first name given for a value stays.
    void addName(T kind, const Base::String& name) { m_names.insert(std::make_pair(kind, name)); }

    Base::String getName(T kind) const
    {
        Base::String name(m_unknownName);
        const auto found = m_names.find(kind);
        if (found != m_names.end()) {
            name = found->second;
        }
        return name;
    }

private:
    Base::String m_unknownName;
    std::map<T, Base::String> m_names;
};

}  // namespace Store

#endif
