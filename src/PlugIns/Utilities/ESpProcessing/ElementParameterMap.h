#ifndef PLUGINUTILITIES_ELEMENTPARAMETERMAP_H
#define PLUGINUTILITIES_ELEMENTPARAMETERMAP_H

#include "Base/Core/String.h"
#include "Foundation/Session/Session.h"

#include <map>

namespace PlugIn {

// The parameters of one experiment element, found whatever the case of the name: keys are kept in
// lower case and every query is lower-cased first.
class ElementParameterMap {
public:
    using Map = std::map<Base::String, Kestrelle::Session::Parameter>;

    // Of two names that differ only in case the first inserted keeps its value.
    void insert(const Base::String& name, const Kestrelle::Session::Parameter& parameter)
    {
        m_parameters.emplace(name.toLower(), parameter);
    }
    // The parameter of the name, or null.
    const Kestrelle::Session::Parameter* find(const Base::String& name) const
    {
        const auto found = m_parameters.find(name.toLower());
        return found == m_parameters.end() ? nullptr : &found->second;
    }
    bool contains(const Base::String& name) const { return find(name) != nullptr; }
    void clear() { m_parameters.clear(); }
    bool empty() const { return m_parameters.empty(); }
    size_t size() const { return m_parameters.size(); }
    Map::const_iterator begin() const { return m_parameters.begin(); }
    Map::const_iterator end() const { return m_parameters.end(); }

private:
    Map m_parameters;
};

}  // namespace PlugIn

#endif
