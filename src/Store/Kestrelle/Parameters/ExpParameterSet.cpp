#include "Store/Kestrelle/Parameters/ExpParameterSet.h"

#include "Base/Logging/LogManager.h"
#include "Store/Markup/Core/PackageName.h"

#include <cstdint>

namespace Store {

namespace {

bool startsWithPrefixOf(const Base::String& name, const Base::String& pattern, size_t count)
{
    return name.compare(0, count, pattern, 0, count) == 0;
}

bool matches(const Base::String& name, const Base::String& pattern, int index)
{
    const size_t star = pattern.find(L'*');
    if (star == 0) {
        return true;
    }
    if (star != Base::String::npos) {
        return name.size() >= star && startsWithPrefixOf(name, pattern, star - 1);
    }
    const size_t question = pattern.find(L'?');
    if (question == Base::String::npos || index == -1) {
        return name == pattern;
    }
    const size_t compared = question > 0 ? question - 1 : 0;
    return name.size() >= question && startsWithPrefixOf(name, pattern, compared) &&
        name.substr(question) == std::to_wstring(index);
}

// The index of an element name "<array>.<integer>" of the array (under the natural order, so
// leading zeros do not count), or false when the name is no element of it or its index is out of
// the int range.
bool elementIndex(const Base::String& element, const Base::String& array, int64_t& index)
{
    const size_t dot = element.rfind(L'.');
    if (dot == Base::String::npos) {
        return false;
    }
    const ArrayNameLess less;
    const Base::String base(element.substr(0, dot));
    if (less(base, array) || less(array, base)) {
        return false;
    }
    size_t i = dot + 1;
    const bool negative = i < element.size() && element[i] == L'-';
    if (negative) {
        ++i;
    }
    if (i == element.size()) {
        return false;
    }
    int64_t value = 0;
    for (; i < element.size(); ++i) {
        if (element[i] < L'0' || element[i] > L'9') {
            return false;
        }
        value = value * 10 + (element[i] - L'0');
        if (value > INT64_C(0x80000000)) {
            return false;
        }
    }
    index = negative ? -value : value;
    // "-0" is not the text of any index.
    return !(negative && value == 0);
}

}  // namespace

ExpParameterSet::ExpParameterSet(const Base::String& name) : m_name(name)
{
}

ExpParameterSet::~ExpParameterSet() = default;

void ExpParameterSet::addParameter(const Base::String& name, const Base::String& unit, const Base::Value& value)
{
    auto existing = m_parameters.find(name);
    if (existing != m_parameters.end()) {
        BASE_TRACE(getPackageName(), Base::Warning,
                   L"ExpParameterSet::addParameter(): " << L"Parameter " << name << L" already exists");
        m_parameters.erase(existing);
    }
    m_parameters.emplace(name, std::make_shared<ExpParameter>(name, unit, &value));
}

ExpParameter* ExpParameterSet::findParameter(const Base::String& name)
{
    auto found = m_parameters.find(name);
    if (found == m_parameters.end()) {
        return nullptr;
    }
    // A parameter this set alone holds cannot become shared meanwhile: sharing it takes this set.
    if (found->second.use_count() > 1) {
        found->second.reset(found->second->clone());
    }
    return found->second.get();
}

const ExpParameter* ExpParameterSet::getParameter(const Base::String& name) const
{
    auto found = m_parameters.find(name);
    return found != m_parameters.end() ? found->second.get() : nullptr;
}

std::vector<const ExpParameter*> ExpParameterSet::getParameters(const Base::String& pattern, int index) const
{
    std::vector<const ExpParameter*> result;
    for (const auto& entry : m_parameters) {
        if (matches(entry.second->getName(), pattern, index)) {
            result.push_back(entry.second.get());
        }
    }
    return result;
}

void ExpParameterSet::removeParameterArrayElements(const Base::String& name, int, int oldSize, int newSize)
{
    // Walks the set rather than the index range, so that sizes taken from a file cost no more than
    // the set holds; the parameters removed are the same.
    for (auto entry = m_parameters.begin(); entry != m_parameters.end();) {
        int64_t index = 0;
        if (elementIndex(entry->first, name, index) && index >= newSize && index < oldSize) {
            entry = m_parameters.erase(entry);
        } else {
            ++entry;
        }
    }
}

ExpParameterSet* ExpParameterSet::clone() const
{
    auto copy = std::make_unique<ExpParameterSet>(m_name);
    for (const auto& entry : m_parameters) {
        if (entry.second->isActive()) {
            copy->m_parameters.emplace_hint(copy->m_parameters.end(), entry.first, entry.second);
        }
    }
    return copy.release();
}

}  // namespace Store
