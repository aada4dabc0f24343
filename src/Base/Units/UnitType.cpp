/*
 * Maps unit types to names, symbols and accepted spellings through one constant table whose row
 * number is the numeric value of the type. Going from type to text indexes the table after a range
 * check; going from text to type looks up the lower-cased text in a hash map built once from the
 * same table. Input that matches nothing is logged and falls back to None.
 */
#include "Base/Units/UnitType.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <initializer_list>
#include <string>
#include <unordered_map>

namespace Base {

namespace {

// The initializer_list does not own its strings; its backing array lives as long as the table
// because the entries are initialised in place at namespace scope.
struct UnitTypeEntry {
    const wchar_t* name;
    const wchar_t* symbol;
    // Lower-case forms; matching is case-insensitive.
    std::initializer_list<const wchar_t*> accepted;
};

// Rows must stay in the order of the UnitType values, since the index is the value: row 5 is
// Degree, row 21 is None.
const UnitTypeEntry unitTypeTable[] = {
    {L"a.u.", L"a.u.", {L"arbitrary", L"a.u."}},
    {L"Ampere", L"A", {L"ampere", L"a"}},
    {L"Count", L"cts", {L"count", L"cnt", L"counts", L"cts"}},
    {L"Count/second", L"cts/s", {L"counts/second", L"cts/s"}},
    {L"Decibel", L"dB", {L"decibel", L"db"}},
    {L"Degree", L"\u00B0", {L"degree", L"deg", L"\u00B0"}},
    {L"Degree/Hertz", L"\u00B0Hz", {L"degree/hertz", L"deg/hertz", L"\u00B0hz"}},
    {L"ElectronVolt", L"eV", {L"electronvolt", L"ev"}},
    {L"Hertz", L"Hz", {L"hertz", L"hz"}},
    {L"Kelvin", L"K", {L"kelvin", L"k"}},
    {L"Meter", L"m", {L"meter", L"m"}},
    {L"Meter/second", L"m/s", {L"meter/second", L"m/s"}},
    {L"Meter/Volt", L"m/V", {L"meter/volt", L"m/v"}},
    {L"Newton", L"N", {L"newton", L"n"}},
    {L"Newton/meter", L"N/m", {L"newton/meter", L"n/m"}},
    {L"Newton/Volt", L"N/V", {L"newton/volt", L"n/v"}},
    {L"Percent", L"%", {L"percent", L"%"}},
    {L"Second", L"s", {L"seconds", L"second", L"s"}},
    {L"Volt", L"V", {L"volt", L"v"}},
    {L"Volt/second", L"V/s", {L"volt/second", L"v/s"}},
    {L"Watt", L"W", {L"watt", L"w"}},
    {L"--", L"", {L"--", L""}},
};

constexpr int unitTypeCount = static_cast<int>(sizeof(unitTypeTable) / sizeof(unitTypeTable[0]));

const UnitTypeEntry* findEntry(UnitType type)
{
    // A UnitType can hold any int32_t, for example one cast from a stored number, so the range is
    // checked before indexing. Callers must handle the null answer.
    const int value = static_cast<int>(type);
    if (value < 0 || value >= unitTypeCount) {
        BASE_ERRLOG(Base::getPackageName(), Base::Warning,
                    L"Unknown unit type >" << value << L"< interpreted as 'None'");
        return nullptr;
    }
    return &unitTypeTable[value];
}

// Every accepted form with its type, the first type that accepts it where two would: a load
// converts the unit of every parameter it reads.
const std::unordered_map<std::wstring, int>& getAcceptedForms()
{
    static const std::unordered_map<std::wstring, int> forms = [] {
        std::unordered_map<std::wstring, int> made;
        for (int i = 0; i < unitTypeCount; ++i) {
            for (const wchar_t* accepted : unitTypeTable[i].accepted) {
                // Unlike operator[], emplace leaves an existing key alone, which is what lets the
                // first type win.
                made.emplace(accepted, i);
            }
        }
        return made;
    }();
    return forms;
}

}  // namespace

UnitType UnitTypeConverter::getUnitType(String text) const
{
    // The accepted forms are stored in lower case, so "CTS/S" becomes "cts/s", finds row 3 and
    // gives CountPerSecond. The original text is kept for the warning.
    const String lower = text.toLower();
    const auto& forms = getAcceptedForms();
    const auto found = forms.find(lower);
    if (found != forms.end()) {
        return static_cast<UnitType>(found->second);
    }
    BASE_ERRLOG(Base::getPackageName(), Base::Warning, L"Unknown unit type >" << text << L"< interpreted as 'None'");
    return UnitType::None;
}

String UnitTypeConverter::getUnitName(UnitType type) const
{
    const UnitTypeEntry* entry = findEntry(type);
    // The None row itself is named "--"; the text "None" appears only for values outside the
    // table.
    return entry ? String(entry->name) : String(L"None");
}

String UnitTypeConverter::getUnitSymbol(UnitType type) const
{
    const UnitTypeEntry* entry = findEntry(type);
    return entry ? String(entry->symbol) : String();
}

// Going through the type normalises the spelling: "deg" and "Degree" both give the degree sign.
String UnitTypeConverter::getUnitSymbol(String text) const
{
    return getUnitSymbol(getUnitType(std::move(text)));
}

}  // namespace Base
