#ifndef STORE_KESTRELLE_EXPPARAMETERSET_H
#define STORE_KESTRELLE_EXPPARAMETERSET_H

#include "Store/Kestrelle/Parameters/ArrayNameLess.h"
#include "Store/Kestrelle/Parameters/ExpParameter.h"

#include <map>
#include <memory>
#include <vector>

namespace Store {

// The parameters of one experiment-element instance or one axis, by name in natural order. The
// set is copied only through clone, which leaves inactive parameters out; a parameter may be shared
// with clones, and a set that changes a shared parameter copies it first.
class ExpParameterSet {
public:
    using ParameterMap = std::map<Base::String, std::shared_ptr<ExpParameter>, ArrayNameLess>;

    explicit ExpParameterSet(const Base::String& name);
    ExpParameterSet(const ExpParameterSet&) = delete;
    ExpParameterSet& operator=(const ExpParameterSet&) = delete;
    virtual ~ExpParameterSet();

    const Base::String& getName() const { return m_name; }

    // A parameter of the same name (in the natural order's sense) is replaced, with a warning trace.
    void addParameter(const Base::String& name, const Base::String& unit, const Base::Value& value);
    const ExpParameter* getParameter(const Base::String& name) const;

    // The parameters whose names match the pattern, in set order:
    // "*..." every parameter; "Gain.*" every name of at least as many characters as the pattern up
    // to its '*' that begins like it (the character before the '*' is not compared); "Gain.?" with
    // an index the names that begin so and end in the index; otherwise the name equal to the pattern.
    std::vector<const ExpParameter*> getParameters(const Base::String& pattern, int index) const;

    // Removes the elements name.i for i from oldSize - 1 down to newSize; the second argument is not used.
    void removeParameterArrayElements(const Base::String& name, int number, int oldSize, int newSize);

    // A new set of the same name holding the active parameters only, shared with this set.
    ExpParameterSet* clone() const;

    const ParameterMap& getParameterMap() const { return m_parameters; }
    size_t getCount() const { return m_parameters.size(); }

protected:
    // For a change: the parameter is this set's own from then on.
    ExpParameter* findParameter(const Base::String& name);

private:
    friend class ExpParameters;

    ParameterMap m_parameters;
    Base::String m_name;
};

}  // namespace Store

#endif
