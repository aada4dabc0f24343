#ifndef STORE_KESTRELLE_EXPPARAMETERS_H
#define STORE_KESTRELLE_EXPPARAMETERS_H

#include "Store/Kestrelle/Parameters/ExpParameterSet.h"

#include <map>
#include <memory>
#include <vector>

namespace Store {

// A parameter tree: the parameter sets of a bricklet or a result set by instance or axis name
// (plain code-unit order). Foreign parameters live in the set "-Foreign". The tree owns its sets;
// copies are made set by set through addParameterSet.
class ExpParameters {
public:
    // A set may be shared with other trees (see shareSetsOf); a tree that changes a shared set
    // copies it first.
    using SetMap = std::map<Base::String, std::shared_ptr<ExpParameterSet>>;

    ExpParameters();
    ExpParameters(const ExpParameters&) = delete;
    ExpParameters& operator=(const ExpParameters&) = delete;
    virtual ~ExpParameters();

    // Deletes every set, the last one first.
    void clear();
    // Exchanges the sets of the two trees.
    void swap(ExpParameters& other) noexcept { m_sets.swap(other.m_sets); }

    // Stores a clone (active parameters only) of the set under the name, replacing a set of that
    // name. A null set is refused with an error line and a Base::Exception.
    void addParameterSet(const Base::String& name, const ExpParameterSet* set);
    const ExpParameterSet* getParameterSet(const Base::String& name) const;
    // Holds what addParameterSet of each of the other tree's sets would hold, replacing its own
    // sets: a set whose parameters are all active is shared with the other tree (so that copying a
    // tree to change one parameter does not copy every set), any other set is cloned.
    void shareSetsOf(const ExpParameters& other);
    // Deletes the set of that name, if there is one.
    void removeParameterSet(const Base::String& name);

    // Creates the set when it is missing; replaces a parameter of the same name; active.
    void addParameter(const Base::String& setName, const Base::String& name, const Base::String& unit,
                      const Base::Value& value);
    const ExpParameter* getParameter(const Base::String& setName, const Base::String& name) const;
    std::vector<const ExpParameter*> getParameters(const Base::String& setName, const Base::String& pattern,
                                                   int index) const;

    // Updates an existing parameter in place; adds a missing one (with an Info trace).
    void updateParameter(const Base::String& setName, const Base::String& name, const Base::String& unit,
                         const Base::Value* value);
    // Marks the parameter inactive; it stays in its set.
    void removeParameter(const Base::String& setName, const Base::String& name);
    void removeParameterArrayElements(const Base::String& setName, const Base::String& name, int number, int oldSize,
                                      int newSize);

    // Every parameter of every set, inactive ones included.
    int getCountParameters() const;
    const SetMap& getParameterSets() const { return m_sets; }

    // "Instances:", then per set ".  <set>:" and per parameter ".  .  <parameter>", one line each.
    Base::String toString() const;

protected:
    // For a change: the set is this tree's own from then on.
    ExpParameterSet* findParameterSet(const Base::String& name);
    ExpParameter* findParameter(const Base::String& setName, const Base::String& name);

private:
    static ExpParameterSet& own(std::shared_ptr<ExpParameterSet>& set);

    SetMap m_sets;
};

}  // namespace Store

#endif
