#include "Base/Parameters/ParameterSet.h"

#include "Base/Parameters/ParameterTriggerImpl.h"
#include "Base/Values/ValueKinds.h"

#include <sstream>

namespace Base {

namespace {

String indexToDecimal(unsigned int number)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text << number;
    return String(text.str());
}

// Splits "Array.Index"; false when the name has no second piece. The index piece is read as
// an Integer reads text, so one that is no number throws its ValueException.
bool splitElementName(const String& elementName, String& arrayName, unsigned int& index)
{
    if (elementName.find(L'.') == String::npos) {
        return false;
    }
    const std::vector<String> pieces = elementName.tokenize(L'.', false);
    if (pieces.size() < 2) {
        return false;
    }
    arrayName = pieces[0];
    index = static_cast<unsigned int>(Integer(pieces[1]).toInt());
    return true;
}

const Value& notNull(const Value* value)
{
    if (value == nullptr) {
        throw Exception(L"No value given to the parameter set");
    }
    return *value;
}

std::vector<VXYPair> toRanges(const std::vector<XYPair>& ranges)
{
    std::vector<VXYPair> values;
    values.reserve(ranges.size());
    for (const XYPair& range : ranges) {
        values.emplace_back(range);
    }
    return values;
}

const wchar_t* const integerTail = L"< is already present ><, cannot add integer parameter of same name";
const wchar_t* const uchar8Tail = L"< is already present ><, cannot add Uchar8 parameter of same name";
const wchar_t* const doubleTail =
    L"< is already present, cannot add double-precision floating point parameter of same name";
const wchar_t* const booleanTail = L"< is already present, cannot add boolean parameter of same name";
const wchar_t* const voidTail = L"< is already present, cannot add void parameter of same name";
const wchar_t* const stringTail = L"< is already present, cannot add string parameter of same name";
const wchar_t* const enumTail = L"< is already present, cannot add enum parameter of same name";
const wchar_t* const rangeSelectorTail = L"< is already present, cannot add range selector parameter of same name";
const wchar_t* const pairTail = L"< is already present, cannot add pair parameter of same name";

}  // namespace

ParameterSet::ParameterSet(String name) : m_name(std::move(name))
{
}

ParameterSet::ParameterSet(const ParameterSet& other) : m_name(other.m_name)
{
    *this = other;
}

ParameterSet& ParameterSet::operator=(const ParameterSet& other)
{
    if (this == &other) {
        return *this;
    }
    Parameters parameters;
    for (const auto& entry : other.m_parameters) {
        parameters.emplace(entry.first, entry.second->clone());
    }
    Arrays arrays;
    for (const auto& entry : other.m_arrays) {
        arrays.emplace(entry.first, std::make_unique<ParameterArrayImpl>(*entry.second));
    }
    clear();
    m_indexes = other.m_indexes;
    m_parameters = std::move(parameters);
    m_name = other.m_name;
    m_arrays = std::move(arrays);
    return *this;
}

ParameterSet::~ParameterSet()
{
    clear();
}

void ParameterSet::clear()
{
    m_arrays.clear();
    m_parameters.clear();
    m_indexes.clear();
}

void ParameterSet::checkFree(const String& name, unsigned int index, const String& nameTail,
                             const wchar_t* kindWord) const
{
    if (m_parameters.count(name) != 0) {
        throw Exception(L"A parameter >" + name + nameTail);
    }
    if (m_indexes.count(index) != 0) {
        throw Exception(L"A parameter with the assigned index >" + indexToDecimal(index) +
                        L"< is already present, cannot add " + kindWord + L" parameter >" + name + L"<");
    }
}

void ParameterSet::insertParameter(std::unique_ptr<ParameterImpl> parameter, unsigned int index,
                                   const String& description, const Value& value, const Value* minimum,
                                   const Value* maximum, const UnitType* unit, ValueType type, const String& parent)
{
    parameter->setParent(parent);
    parameter->setDescription(description);
    if (minimum != nullptr) {
        parameter->setMinimum(*minimum);
    }
    if (maximum != nullptr) {
        parameter->setMaximum(*maximum);
    }
    parameter->setValue(value);
    if (unit != nullptr) {
        parameter->setUnit(*unit);
    }
    parameter->setType(type);
    const String name = parameter->getName();
    m_parameters.emplace(name, std::move(parameter));
    m_indexes.emplace(index, name);
}

void ParameterSet::addIntegerParameter(String name, String description, unsigned int index, int value, int minimum,
                                       int maximum, UnitType unit, String parent)
{
    checkFree(name, index, integerTail, L"integer");
    const Integer lower(minimum);
    const Integer upper(maximum);
    insertParameter(std::make_unique<ParameterImpl>(name), index, description, Integer(value), &lower, &upper, &unit,
                    ValueInteger, parent);
}

void ParameterSet::addDoubleParameter(String name, String description, unsigned int index, double value, double minimum,
                                      double maximum, UnitType unit, String parent)
{
    checkFree(name, index, doubleTail, L"double-precision floating point");
    const Double lower(minimum);
    const Double upper(maximum);
    insertParameter(std::make_unique<ParameterImpl>(name), index, description, Double(value), &lower, &upper, &unit,
                    ValueDouble, parent);
}

void ParameterSet::addBooleanParameter(String name, String description, unsigned int index, bool value, String parent)
{
    checkFree(name, index, booleanTail, L"boolean");
    const Boolean lower(false);
    const Boolean upper(true);
    const UnitType unit = UnitType::None;
    insertParameter(std::make_unique<ParameterImpl>(name), index, description, Boolean(value), &lower, &upper, &unit,
                    ValueBoolean, parent);
}

void ParameterSet::addTriggerParameter(String name, String description, unsigned int index, String parent)
{
    checkFree(name, index, voidTail, L"void");
    const Void nothing;
    const UnitType unit = UnitType::None;
    insertParameter(std::make_unique<ParameterTriggerImpl>(name), index, description, nothing, &nothing, &nothing,
                    &unit, ValueVoid, parent);
}

void ParameterSet::addStringParameter(String name, String description, unsigned int index, String value, String parent)
{
    checkFree(name, index, stringTail, L"string");
    const UnitType unit = UnitType::None;
    insertParameter(std::make_unique<ParameterImpl>(name), index, description, VString(value), nullptr, nullptr, &unit,
                    ValueString, parent);
}

void ParameterSet::addEnumParameter(String name, String description, unsigned int index,
                                    const std::vector<String>& names, unsigned int selected, String parent)
{
    checkFree(name, index, enumTail, L"enum");
    Enum value(names);
    value.assign(Integer(static_cast<int>(selected)));
    const UnitType unit = UnitType::None;
    insertParameter(std::make_unique<ParameterImpl>(name), index, description, value, nullptr, nullptr, &unit,
                    ValueEnumeration, parent);
}

void ParameterSet::addRangeSelectorParameter(String name, String description, unsigned int index,
                                             const std::vector<XYPair>& ranges, unsigned int selected, String parent)
{
    checkFree(name, index, rangeSelectorTail, L"range selector");
    RangeSelector value(toRanges(ranges));
    value.assign(Integer(static_cast<int>(selected)));
    const UnitType unit = UnitType::None;
    insertParameter(std::make_unique<ParameterImpl>(name), index, description, value, nullptr, nullptr, &unit,
                    ValueEnumeration, parent);
}

void ParameterSet::addPairParameter(String name, String description, unsigned int index, const XYPair& value,
                                    double xMinimum, double xMaximum, double yMinimum, double yMaximum, UnitType unit,
                                    String parent)
{
    checkFree(name, index, pairTail, L"pair");
    const VXYPair lower(XYPair(xMinimum, yMinimum));
    const VXYPair upper(XYPair(xMaximum, yMaximum));
    insertParameter(std::make_unique<ParameterImpl>(name), index, description, VXYPair(value), &lower, &upper, &unit,
                    ValueXYPair, parent);
}

void ParameterSet::addDoubleVectorParameter(String name, String description, unsigned int index, UnitType unit,
                                            String parent)
{
    checkFree(name, index, integerTail, L"integer");
    const DoubleVector empty;
    insertParameter(std::make_unique<ParameterImpl>(name), index, description, empty, &empty, &empty, &unit,
                    ValueDoubleVector, parent);
}

void ParameterSet::addUchar8VectorParameter(String name, String description, unsigned int index, UnitType unit,
                                            String parent)
{
    checkFree(name, index, uchar8Tail, L"Uchar8");
    const Uchar8Vector empty;
    insertParameter(std::make_unique<ParameterImpl>(name), index, description, empty, &empty, &empty, &unit,
                    ValueUchar8Vector, parent);
}

void ParameterSet::addDoubleArrayParameter(String name, String description, unsigned int index,
                                           const std::vector<unsigned int>& dimensions, String parent)
{
    checkFree(name, index, doubleTail, L"double-precision floating point");
    insertParameter(std::make_unique<ParameterImpl>(name), index, description, DoubleArray(dimensions), nullptr,
                    nullptr, nullptr, ValueDoubleArray, parent);
}

void ParameterSet::insertArray(const String& name, const String& description, const String& parent, UnitType unit,
                               ValueType type, const Value& value, const Value& minimum, const Value& maximum)
{
    auto array =
        std::make_unique<ParameterArrayImpl>(name, description, parent, unit, type, &value, &minimum, &maximum);
    m_arrays[name] = std::move(array);
}

void ParameterSet::addBooleanParameterArray(String name, String description, bool value, String parent)
{
    insertArray(name, description, parent, UnitType::None, ValueBoolean, Boolean(value), Boolean(false), Boolean(true));
}

void ParameterSet::addIntegerParameterArray(String name, String description, int value, int minimum, int maximum,
                                            UnitType unit, String parent)
{
    insertArray(name, description, parent, unit, ValueInteger, Integer(value), Integer(minimum), Integer(maximum));
}

void ParameterSet::addDoubleParameterArray(String name, String description, double value, double minimum,
                                           double maximum, UnitType unit, String parent)
{
    insertArray(name, description, parent, unit, ValueDouble, Double(value), Double(minimum), Double(maximum));
}

void ParameterSet::addTriggerParameterArray(String name, String description, String parent)
{
    insertArray(name, description, parent, UnitType::None, ValueVoid, Void(), Void(), Void());
}

void ParameterSet::addStringParameterArray(String name, String description, String value, String parent)
{
    insertArray(name, description, parent, UnitType::None, ValueString, VString(value), VString(), VString());
}

void ParameterSet::addEnumParameterArray(String name, String description, const std::vector<String>& names,
                                         unsigned int selected, String parent)
{
    if (selected >= names.size()) {
        throw ValueException(L"New enumeration value is out of range");
    }
    Enum value(names);
    value.setValue(names[selected]);
    const Enum bound{std::vector<String>()};
    insertArray(name, description, parent, UnitType::None, ValueEnumeration, value, bound, bound);
}

void ParameterSet::addRangeSelectorParameterArray(String name, String description, const std::vector<XYPair>& ranges,
                                                  unsigned int selected, String parent)
{
    RangeSelector value(toRanges(ranges));
    value.assign(Integer(static_cast<int>(selected)));
    insertArray(name, description, parent, UnitType::None, ValueEnumeration, value, Void(), Void());
}

void ParameterSet::addPairParameterArray(String name, String description, const XYPair& value, double xMinimum,
                                         double xMaximum, double yMinimum, double yMaximum, UnitType unit,
                                         String parent)
{
    insertArray(name, description, parent, unit, ValueXYPair, VXYPair(value), VXYPair(XYPair(xMinimum, yMinimum)),
                VXYPair(XYPair(xMaximum, yMaximum)));
}

ParameterImpl& ParameterSet::findParameter(const String& name, const wchar_t* tail) const
{
    const auto found = m_parameters.find(name);
    if (found == m_parameters.end()) {
        throw Exception(L"Parameter >" + name + tail);
    }
    return *found->second;
}

ParameterArrayImpl* ParameterSet::findArrayOrNull(const String& name) const
{
    const auto found = m_arrays.find(name);
    return found == m_arrays.end() ? nullptr : found->second.get();
}

ParameterArrayImpl& ParameterSet::findArray(const String& name) const
{
    ParameterArrayImpl* array = findArrayOrNull(name);
    if (array == nullptr) {
        throw Exception(L"Parameter array >" + name + L"< is unsupported");
    }
    return *array;
}

void ParameterSet::setValue(String name, const Value* value)
{
    setValue(std::move(name), notNull(value));
}

void ParameterSet::setValue(String name, const Value& value)
{
    if (isParameterArrayValue(name)) {
        setParameterArrayValue(name, value, false);
        return;
    }
    ParameterImpl& parameter = findParameter(name, L"< is unsupported -- can't assign value");
    if (!parameter.isLocked()) {
        parameter.setValue(value);
    }
}

void ParameterSet::setValue(unsigned int index, const Value& value)
{
    const auto found = m_indexes.find(index);
    if (found == m_indexes.end()) {
        throw Exception(L"Parameter index >" + indexToDecimal(index) + L"< does not specify a supported parameter");
    }
    setValue(found->second, value);
}

void ParameterSet::enforceValue(String name, const Value& value)
{
    if (isParameterArrayValue(name)) {
        setParameterArrayValue(name, value, true);
        return;
    }
    findParameter(name, L"< is unsupported -- can't enforce value").enforceValue(value);
}

void ParameterSet::setMinimum(String name, const Value* value)
{
    const Value& minimum = notNull(value);
    if (isParameterArrayValue(name)) {
        setParameterArrayMinimum(name, minimum);
        return;
    }
    findParameter(name, L"< is unsupported -- can't set minimum value").setMinimum(minimum);
}

void ParameterSet::setMaximum(String name, const Value* value)
{
    const Value& maximum = notNull(value);
    if (isParameterArrayValue(name)) {
        setParameterArrayMaximum(name, maximum);
        return;
    }
    findParameter(name, L"< is unsupported -- can't set maximum value").setMaximum(maximum);
}

void ParameterSet::setRange(String name, const Value* minimum, const Value* maximum)
{
    const Value& lower = notNull(minimum);
    const Value& upper = notNull(maximum);
    if (isParameterArrayValue(name)) {
        setParameterArrayRange(name, lower, upper);
        return;
    }
    findParameter(name, L"< is unsupported -- can't set value range").setRange(lower, upper);
}

const Value& ParameterSet::getMinimum(String name)
{
    return findParameter(name, L"< is unsupported -- cannot obtain minimum value").getMinimum();
}

const Value& ParameterSet::getMaximum(String name)
{
    return findParameter(name, L"< is unsupported -- cannot obtain maximum value").getMaximum();
}

void ParameterSet::lock(String name)
{
    findParameter(name, L"< is unsupported -- can't enable lock").lock(true);
}

void ParameterSet::unlock(String name)
{
    findParameter(name, L"< is unsupported -- can't disable lock").lock(false);
}

bool ParameterSet::isLocked(String name)
{
    return findParameter(name, L"< is unsupported -- can't disable lock").isLocked();
}

std::vector<String> ParameterSet::getParameterNames() const
{
    std::vector<String> names;
    names.reserve(m_parameters.size());
    for (const auto& entry : m_parameters) {
        names.push_back(entry.first);
    }
    return names;
}

bool ParameterSet::hasParameter(String name) const
{
    return m_parameters.count(name) != 0;
}

ParameterImpl* ParameterSet::getParameter(String name)
{
    if (ParameterImpl* element = getParameterFromPArray(name)) {
        return element;
    }
    return &findParameter(name, L"< is unsupported");
}

ParameterImpl* ParameterSet::getParameter(unsigned int index)
{
    const auto found = m_indexes.find(index);
    if (found == m_indexes.end()) {
        throw Exception(L"A parameter with the assigned index >" + indexToDecimal(index) + L"< is unsupported");
    }
    return m_parameters.at(found->second).get();
}

void ParameterSet::removeParameterArray(String name)
{
    const auto found = m_arrays.find(name);
    if (found == m_arrays.end()) {
        throw Exception(L"Parameter array >" + name + L"< does not exist");
    }
    m_arrays.erase(found);
}

unsigned int ParameterSet::getParameterArraySize(String name) const
{
    return static_cast<unsigned int>(findArray(name).size());
}

Value* ParameterSet::getParameterArrayValue(String name, unsigned int index)
{
    return findArray(name).peekValue(index);
}

void ParameterSet::addEntriesToParameterArray(String name, unsigned int count, unsigned int position)
{
    findArray(name).addEntries(count, position);
}

void ParameterSet::removeEntriesFromParameterArray(String name, unsigned int count, unsigned int position)
{
    findArray(name).removeEntries(count, position);
}

unsigned int ParameterSet::getParameterArrayCount() const
{
    return static_cast<unsigned int>(m_arrays.size());
}

void ParameterSet::lockParameterArray(String name, bool locked)
{
    findArray(name).lock(locked);
}

bool ParameterSet::isParameterArrayLocked(String name) const
{
    return findArray(name).isLocked();
}

const Value& ParameterSet::getParameterArrayMinimum(String name) const
{
    return findArray(name).getMinimum();
}

const Value& ParameterSet::getParameterArrayMaximum(String name) const
{
    return findArray(name).getMaximum();
}

ParameterArrayImpl& ParameterSet::getParameterArray(String name)
{
    return findArray(name);
}

bool ParameterSet::hasParameterArray(String name) const
{
    return m_arrays.count(name) != 0;
}

bool ParameterSet::setParameterArrayMinimum(String name, const Value& value)
{
    ParameterArrayImpl* array = findArrayOrNull(name);
    if (array == nullptr) {
        return false;
    }
    array->setMinimum(value);
    return true;
}

bool ParameterSet::setParameterArrayMaximum(String name, const Value& value)
{
    ParameterArrayImpl* array = findArrayOrNull(name);
    if (array == nullptr) {
        return false;
    }
    array->setMaximum(value);
    return true;
}

bool ParameterSet::setParameterArrayRange(String name, const Value& minimum, const Value& maximum)
{
    ParameterArrayImpl* array = findArrayOrNull(name);
    if (array == nullptr) {
        return false;
    }
    array->setRange(minimum, maximum);
    return true;
}

void ParameterSet::addParameterArrayListener(String name, ParameterArrayListener& listener)
{
    findArray(name).addParameterArrayListener(listener);
}

void ParameterSet::removeParameterArrayListener(String name, ParameterArrayListener& listener)
{
    findArray(name).removeParameterArrayListener(listener);
}

void ParameterSet::addParameterArrayListener(ParameterArrayListener* listener)
{
    if (listener == nullptr) {
        throw Exception(L"No parameter array listener given to the parameter set");
    }
    for (auto& entry : m_arrays) {
        entry.second->addParameterArrayListener(*listener);
    }
}

void ParameterSet::removeParameterArrayListener(ParameterArrayListener* listener)
{
    if (listener == nullptr) {
        throw Exception(L"No parameter array listener given to the parameter set");
    }
    for (auto& entry : m_arrays) {
        entry.second->removeParameterArrayListener(*listener);
    }
}

bool ParameterSet::isParameterArrayValue(String name) const
{
    return name.find(L'.') != String::npos;
}

ParameterImpl* ParameterSet::getParameterFromPArray(String elementName)
{
    String arrayName;
    unsigned int index = 0;
    if (!splitElementName(elementName, arrayName, index)) {
        return nullptr;
    }
    ParameterArrayImpl* array = findArrayOrNull(arrayName);
    if (array == nullptr || array->count(index) == 0) {
        return nullptr;
    }
    return array->getParameter(index);
}

bool ParameterSet::setParameterArrayValue(String elementName, const Value* value, bool enforce)
{
    return setParameterArrayValue(std::move(elementName), notNull(value), enforce);
}

bool ParameterSet::setParameterArrayValue(String elementName, const Value& value, bool enforce)
{
    String arrayName;
    unsigned int index = 0;
    if (!splitElementName(elementName, arrayName, index)) {
        return false;
    }
    ParameterArrayImpl* array = findArrayOrNull(arrayName);
    if (array == nullptr || array->count(index) == 0) {
        return false;
    }
    ParameterImpl& element = *array->getParameter(index);
    const std::unique_ptr<Value> before = element.getValue().clone();
    if (enforce) {
        element.enforceValue(value);
    } else {
        element.setValue(value);
    }
    if (value != *before) {
        const ParameterArrayEvent event(array->getName(), index, ParameterArrayEvent::ELEMENT_VALUE_CHANGED,
                                        before.get(), &value);
        array->notifyListeners(&ParameterArrayListener::parameterArrayChanged, event);
    }
    return true;
}

String ParameterSet::getParameterName(String arrayName, unsigned int index) const
{
    if (const ParameterArrayImpl* array = findArrayOrNull(arrayName)) {
        return array->getParameterName(index);
    }
    return arrayName + L"." + indexToDecimal(index);
}

}  // namespace Base
