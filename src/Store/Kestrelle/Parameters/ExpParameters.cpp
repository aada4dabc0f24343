#include "Store/Kestrelle/Parameters/ExpParameters.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Store/Markup/Core/PackageName.h"

#include <algorithm>

namespace Store {

ExpParameters::ExpParameters() = default;

ExpParameters::~ExpParameters()
{
    clear();
}

void ExpParameters::clear()
{
    while (!m_sets.empty()) {
        m_sets.erase(std::prev(m_sets.end()));
    }
}

void ExpParameters::addParameterSet(const Base::String& name, const ExpParameterSet* set)
{
    if (set == nullptr) {
        const Base::String message = Base::String(L"Error in Axis Meta Information") + L" - line " +
            Base::String(std::to_wstring(495)) + L" in " + L"ExpElParameters";
        BASE_ERRLOG(getPackageName(), Base::Error, message);
        throw Base::Exception(message);
    }
    std::shared_ptr<ExpParameterSet> copy(set->clone());
    m_sets.erase(name);
    m_sets.emplace(name, std::move(copy));
}

void ExpParameters::shareSetsOf(const ExpParameters& other)
{
    SetMap sets;
    for (const auto& set : other.m_sets) {
        const auto& parameters = set.second->getParameterMap();
        const bool allActive = std::all_of(parameters.begin(), parameters.end(),
                                           [](const auto& parameter) { return parameter.second->isActive(); });
        sets.emplace_hint(sets.end(), set.first,
                          allActive ? set.second : std::shared_ptr<ExpParameterSet>(set.second->clone()));
    }
    m_sets.swap(sets);
}

ExpParameterSet& ExpParameters::own(std::shared_ptr<ExpParameterSet>& set)
{
    // Only sets whose parameters are all active are shared, so the clone is a whole copy. A set this
    // tree alone holds cannot become shared meanwhile: sharing it takes this tree.
    if (set.use_count() > 1) {
        set.reset(set->clone());
    }
    return *set;
}

ExpParameterSet* ExpParameters::findParameterSet(const Base::String& name)
{
    auto found = m_sets.find(name);
    return found != m_sets.end() ? &own(found->second) : nullptr;
}

const ExpParameterSet* ExpParameters::getParameterSet(const Base::String& name) const
{
    auto found = m_sets.find(name);
    return found != m_sets.end() ? found->second.get() : nullptr;
}

void ExpParameters::addParameter(const Base::String& setName, const Base::String& name, const Base::String& unit,
                                 const Base::Value& value)
{
    auto found = m_sets.find(setName);
    if (found == m_sets.end()) {
        found = m_sets.emplace(setName, std::make_shared<ExpParameterSet>(setName)).first;
    }
    ExpParameterSet& set = own(found->second);
    set.addParameter(name, unit, value);
    if (ExpParameter* parameter = set.findParameter(name)) {
        parameter->setActive(true);
    }
}

ExpParameter* ExpParameters::findParameter(const Base::String& setName, const Base::String& name)
{
    ExpParameterSet* set = findParameterSet(setName);
    return set != nullptr ? set->findParameter(name) : nullptr;
}

const ExpParameter* ExpParameters::getParameter(const Base::String& setName, const Base::String& name) const
{
    const ExpParameterSet* set = getParameterSet(setName);
    return set != nullptr ? set->getParameter(name) : nullptr;
}

std::vector<const ExpParameter*> ExpParameters::getParameters(const Base::String& setName, const Base::String& pattern,
                                                              int index) const
{
    const ExpParameterSet* set = getParameterSet(setName);
    return set != nullptr ? set->getParameters(pattern, index) : std::vector<const ExpParameter*>();
}

void ExpParameters::updateParameter(const Base::String& setName, const Base::String& name, const Base::String& unit,
                                    const Base::Value* value)
{
    if (ExpParameter* parameter = findParameter(setName, name)) {
        parameter->updateParameter(unit, value);
        return;
    }
    if (value == nullptr) {
        return;
    }
    addParameter(setName, name, unit, *value);
    BASE_TRACE(getPackageName(), Base::Info,
               L"ExpParameters::updateParameter(..): " << L"unknown parameter >" << setName << L":" << name
                                                       << L"< added");
}

void ExpParameters::removeParameterSet(const Base::String& name)
{
    m_sets.erase(name);
}

void ExpParameters::removeParameter(const Base::String& setName, const Base::String& name)
{
    if (ExpParameter* parameter = findParameter(setName, name)) {
        parameter->setActive(false);
        return;
    }
    BASE_TRACE(getPackageName(), Base::Info,
               L"ExpParameters::removeParameter(..): " << L"unknown parameter >" << setName << L":" << name << L"<");
}

void ExpParameters::removeParameterArrayElements(const Base::String& setName, const Base::String& name, int number,
                                                 int oldSize, int newSize)
{
    if (ExpParameterSet* set = findParameterSet(setName)) {
        set->removeParameterArrayElements(name, number, oldSize, newSize);
    }
}

int ExpParameters::getCountParameters() const
{
    size_t count = 0;
    for (const auto& set : m_sets) {
        count += set.second->getCount();
    }
    return static_cast<int>(count);
}

Base::String ExpParameters::toString() const
{
    Base::String text(L"Instances:\n");
    for (const auto& set : m_sets) {
        text += L".  " + set.first + L":\n";
        for (const auto& parameter : set.second->getParameterMap()) {
            text += L".  .  " + parameter.second->toString() + L"\n";
        }
    }
    return text;
}

}  // namespace Store
