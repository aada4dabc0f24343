/*
 * Builds the unit table once and converts values for display. A value is looked up by key,
 * multiplied by its unit's factor to reach the base unit of its type, and divided by the factor of
 * the unit that the type's set picks for that size. The text methods all start from this
 * conversion and then format the number, the unit or both. After construction the maps no longer
 * change, so units can be handed out by pointer and reference.
 */
#include "Base/Utilities/UnitManager.h"

#include "Base/Core/Exception.h"
#include "Base/Numeric/Math.h"
#include "Base/Utilities/UnitExceptions.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Base {

namespace {

// Symbols use the real micro sign while keys spell it "u". The escapes keep the characters
// independent of the source file's encoding.
const wchar_t* const micro = L"\u00B5";
const wchar_t* const degree = L"\u00B0";

// A value this close to zero is shown as zero; not-a-number counts as zero as well.
bool isZero(double value)
{
    return Math::equal(value, 0.0, Math::EPSILON_D);
}

// Floating-point traps are masked on this platform, so an overflow that would have faulted
// is detected explicitly and raised as the same exception.
double checkedResult(double operand, double result)
{
    // Only a finite operand that turns infinite is an overflow; an operand that was already
    // infinite passes through.
    if (std::isfinite(operand) && !std::isfinite(result)) {
        throw MathException(L"Floating point overflow");
    }
    return result;
}

// Replaces a single match, so the replacement may contain the searched text, as in "e-" to " e-".
void replaceFirst(std::string& text, const char* what, const char* replacement)
{
    const std::string::size_type p = text.find(what);
    if (p != std::string::npos) {
        text.replace(p, std::char_traits<char>::length(what), replacement);
    }
}

// Searches from the start after each replacement, so a match formed by the previous one is found
// too: "e+00" becomes "e+0" and then "e+". The replacement must not contain the searched text, or
// the loop would not end.
void replaceAll(std::string& text, const char* what, const char* replacement)
{
    const std::string::size_type length = std::char_traits<char>::length(what);
    for (std::string::size_type p = text.find(what); p != std::string::npos; p = text.find(what)) {
        text.replace(p, length, replacement);
    }
}

}  // namespace

UnitManager& UnitManager::getInstance()
{
    // Static initialisation makes concurrent first calls wait for the one that builds it.
    static UnitManager instance;
    return instance;
}

// Each factor is the size of the unit in base units, so 1 nm is 1e-9 m. The units of a type are
// added before its set, because the set receives this manager while it is still being built.
// Nothing called from here may use getInstance, whose static object is not yet initialised.
UnitManager::UnitManager()
{
    const String mu(micro);
    const String deg(degree);

    addUnit(L"_", L"", 1.0, UnitType::None);

    addUnit(L"Meter", L"m", 1.0, UnitType::Meter);
    addUnit(L"m", L"m", 1.0, UnitType::Meter);
    addUnit(L"cm", L"cm", 0.01, UnitType::Meter);
    addUnit(L"mm", L"mm", 0.001, UnitType::Meter);
    addUnit(L"um", mu + L"m", 1e-6, UnitType::Meter);
    addUnit(L"nm", L"nm", 1e-9, UnitType::Meter);
    addUnit(L"Angstrom", L"\u00C5", 1e-10, UnitType::Meter);
    addUnit(L"pm", L"pm", 1e-12, UnitType::Meter);
    // A set may list fewer units than are registered. Values given in cm, Angstrom or pm are
    // converted, but they are shown in mm, um or nm.
    addUnitSet(UnitType::Meter, L"mm,um,nm", L"nm");

    addUnit(L"MeterPerSecond", L"m/s", 1.0, UnitType::MeterPerSecond);
    addUnit(L"m/s", L"m/s", 1.0, UnitType::MeterPerSecond);
    addUnit(L"mm/s", L"mm/s", 0.001, UnitType::MeterPerSecond);
    addUnit(L"um/s", mu + L"m/s", 1e-6, UnitType::MeterPerSecond);
    addUnit(L"nm/s", L"nm/s", 1e-9, UnitType::MeterPerSecond);
    addUnit(L"pm/s", L"pm/s", 1e-12, UnitType::MeterPerSecond);
    addUnitSet(UnitType::MeterPerSecond, L"m/s,mm/s,um/s,nm/s", L"m/s");

    addUnit(L"Second", L"s", 1.0, UnitType::Second);
    addUnit(L"s", L"s", 1.0, UnitType::Second);
    addUnit(L"ms", L"ms", 0.001, UnitType::Second);
    addUnit(L"us", mu + L"s", 1e-6, UnitType::Second);
    addUnit(L"ns", L"ns", 1e-9, UnitType::Second);
    addUnit(L"ps", L"ps", 1e-12, UnitType::Second);
    addUnitSet(UnitType::Second, L"s,ms,us", L"s");

    addUnit(L"Ampere", L"A", 1.0, UnitType::Ampere);
    addUnit(L"A", L"A", 1.0, UnitType::Ampere);
    addUnit(L"mA", L"mA", 0.001, UnitType::Ampere);
    addUnit(L"uA", mu + L"A", 1e-6, UnitType::Ampere);
    addUnit(L"nA", L"nA", 1e-9, UnitType::Ampere);
    addUnit(L"pA", L"pA", 1e-12, UnitType::Ampere);
    addUnitSet(UnitType::Ampere, L"uA,mA,nA", L"nA");

    addUnit(L"Hertz", L"Hz", 1.0, UnitType::Hertz);
    addUnit(L"Hz", L"Hz", 1.0, UnitType::Hertz);
    addUnit(L"kHz", L"kHz", 1000.0, UnitType::Hertz);
    addUnit(L"MHz", L"MHz", 1e6, UnitType::Hertz);
    addUnit(L"GHz", L"GHz", 1e9, UnitType::Hertz);
    // Differs from "MHz" only in case, which is why keys must never be folded to one case.
    addUnit(L"mHz", L"mHz", 0.001, UnitType::Hertz);
    addUnit(L"1/s", L"1/s", 1.0, UnitType::Hertz);
    addUnit(L"1/ms", L"1/ms", 1000.0, UnitType::Hertz);
    addUnit(L"OnePerSecond", L"1/s", 1.0, UnitType::Hertz);
    addUnitSet(UnitType::Hertz, L"Hz,kHz,MHz", L"Hz");

    addUnit(L"Volt", L"V", 1.0, UnitType::Volt);
    addUnit(L"V", L"V", 1.0, UnitType::Volt);
    addUnit(L"kV", L"kV", 1000.0, UnitType::Volt);
    addUnit(L"mV", L"mV", 0.001, UnitType::Volt);
    addUnit(L"uV", mu + L"V", 1e-6, UnitType::Volt);
    addUnitSet(UnitType::Volt, L"mV,V,kV", L"V");

    addUnit(L"VoltagePerSecond", L"V/s", 1.0, UnitType::VoltPerSecond);
    addUnit(L"V/s", L"V/s", 1.0, UnitType::VoltPerSecond);
    addUnit(L"mV/s", L"mV/s", 0.001, UnitType::VoltPerSecond);
    addUnitSet(UnitType::VoltPerSecond, L"mV/s,V/s", L"V/s");

    addUnit(L"ElectronVolt", L"eV", 1.0, UnitType::ElectronVolt);
    addUnit(L"eV", L"eV", 1.0, UnitType::ElectronVolt);
    addUnit(L"keV", L"keV", 1000.0, UnitType::ElectronVolt);
    addUnit(L"MeV", L"MeV", 1e6, UnitType::ElectronVolt);
    addUnitSet(UnitType::ElectronVolt, L"eV,keV,MeV", L"eV");

    addUnit(L"Newton", L"N", 1.0, UnitType::Newton);
    addUnit(L"N", L"N", 1.0, UnitType::Newton);
    addUnit(L"mN", L"mN", 0.001, UnitType::Newton);
    addUnit(L"uN", mu + L"N", 1e-6, UnitType::Newton);
    addUnit(L"nN", L"nN", 1e-9, UnitType::Newton);
    addUnitSet(UnitType::Newton, L"nN,mN,N", L"nN");

    addUnit(L"NewtonPerMeter", L"N/m", 1.0, UnitType::NewtonPerMeter);
    addUnit(L"N/m", L"N/m", 1.0, UnitType::NewtonPerMeter);
    addUnit(L"mN/m", L"mN/m", 0.001, UnitType::NewtonPerMeter);
    addUnitSet(UnitType::NewtonPerMeter, L"mN/m,N/m", L"N/m");

    addUnit(L"MeterPerVolt", L"m/V", 1.0, UnitType::MeterPerVolt);
    addUnit(L"m/V", L"m/V", 1.0, UnitType::MeterPerVolt);
    addUnit(L"mm/V", L"mm/V", 0.001, UnitType::MeterPerVolt);
    addUnit(L"um/V", mu + L"m/V", 1e-6, UnitType::MeterPerVolt);
    addUnit(L"nm/V", L"nm/V", 1e-9, UnitType::MeterPerVolt);
    addUnit(L"pm/V", L"pm/V", 1e-12, UnitType::MeterPerVolt);
    addUnitSet(UnitType::MeterPerVolt, L"m/V,mm/V,um/V,nm/V", L"nm/V");

    addUnit(L"NewtonPerVolt", L"N/V", 1.0, UnitType::NewtonPerVolt);
    addUnit(L"N/V", L"N/V", 1.0, UnitType::NewtonPerVolt);
    addUnit(L"mN/V", L"mN/V", 0.001, UnitType::NewtonPerVolt);
    addUnit(L"uN/V", mu + L"N/V", 1e-6, UnitType::NewtonPerVolt);
    addUnit(L"nN/V", L"nN/V", 1e-9, UnitType::NewtonPerVolt);
    addUnit(L"pN/V", L"pN/V", 1e-12, UnitType::NewtonPerVolt);
    addUnitSet(UnitType::NewtonPerVolt, L"N/V,mN/V,uN/V,nN/V", L"N/V");

    addUnit(L"Watt", L"W", 1.0, UnitType::Watt);
    addUnit(L"W", L"W", 1.0, UnitType::Watt);
    addUnit(L"mW", L"mW", 0.001, UnitType::Watt);
    addUnit(L"kW", L"kW", 1000.0, UnitType::Watt);
    addUnitSet(UnitType::Watt, L"mW,W,kW", L"W");

    addUnit(L"Degree", deg, 1.0, UnitType::Degree);
    addUnit(L"deg", deg, 1.0, UnitType::Degree);
    addUnit(deg, deg, 1.0, UnitType::Degree);
    addUnitSet(UnitType::Degree, deg, deg);

    addUnit(L"deg/Hz", deg + L"/Hz", 1.0, UnitType::DegreePerHertz);
    addUnit(deg + L"/Hz", deg + L"/Hz", 1.0, UnitType::DegreePerHertz);
    addUnitSet(UnitType::DegreePerHertz, L"deg/Hz," + deg + L"/Hz", deg + L"/Hz");

    // A zero count is shown in the base unit of its own set, so it keeps its type.
    addUnit(L"Count", L"cts", 1.0, UnitType::Count);
    addUnit(L"cts", L"cts", 1.0, UnitType::Count);
    addUnit(L"kcts", L"kcts", 1000.0, UnitType::Count);
    addUnit(L"Mcts", L"Mcts", 1e6, UnitType::Count);
    addUnit(L"Gcts", L"Gcts", 1e9, UnitType::Count);
    addUnitSet(UnitType::Count, L"cts,kcts,Mcts", L"cts");

    addUnit(L"CountPerSecond", L"cts/s", 1.0, UnitType::CountPerSecond);
    addUnit(L"cts/s", L"cts/s", 1.0, UnitType::CountPerSecond);
    addUnit(L"kcts/s", L"kcts/s", 1000.0, UnitType::CountPerSecond);
    addUnit(L"Mcts/s", L"Mcts/s", 1e6, UnitType::CountPerSecond);
    addUnit(L"Gcts/s", L"Gcts/s", 1e9, UnitType::CountPerSecond);
    addUnitSet(UnitType::CountPerSecond, L"cts/s,kcts/s,Mcts/s", L"cts/s");

    addUnit(L"decibel", L"dB", 1.0, UnitType::Decibel);
    addUnit(L"dB", L"dB", 1.0, UnitType::Decibel);
    addUnitSet(UnitType::Decibel, L"dB", L"dB");

    addUnit(L"Percent", L"%", 1.0, UnitType::Percent);
    addUnit(L"percent", L"%", 1.0, UnitType::Percent);
    addUnit(L"%", L"%", 1.0, UnitType::Percent);
    addUnitSet(UnitType::Percent, L"%", L"%");

    // Kelvin has units but no set, so 250 mK stays 250 mK instead of being rescaled.
    addUnit(L"Kelvin", L"K", 1.0, UnitType::Kelvin);
    addUnit(L"K", L"K", 1.0, UnitType::Kelvin);
    addUnit(L"mK", L"mK", 0.001, UnitType::Kelvin);

    // Registered with type None, so these keys share the set of "--" below. Since that unit has an
    // empty symbol, the text shown for it is the key the caller passed.
    addUnit(L"ArbitraryUnit", L"a.u.", 1.0, UnitType::None);
    addUnit(L"a.u.", L"a.u.", 1.0, UnitType::None);
    // getPreferredQuantity falls back to this entry without checking for null, so it must stay
    // registered.
    addUnit(L"--", L"", 1.0, UnitType::None);
    addUnitSet(UnitType::None, L"--", L"--");
}

// Members are destroyed in reverse order of declaration, so the unit sets go before the units they
// were built from.
UnitManager::~UnitManager() = default;

// The table owns the unit. Adding a key a second time destroys the earlier unit, and pointers
// already taken to it would dangle.
void UnitManager::addUnit(const String& key, const String& symbol, double factor, UnitType type)
{
    std::unique_ptr<Unit> unit(new Unit(symbol, factor, type));
    unit->m_registeredKey = key;
    units[key] = std::move(unit);
}

void UnitManager::addUnitSet(UnitType type, const String& keys, const String& zeroUnitKey)
{
    // Passing this object lets the set work with the table during construction. A second call for
    // the same type replaces both its set and its zero unit.
    unitSets[type].reset(new UnitSet(keys, *this));
    zeroUnitKeys[type] = zeroUnitKey;
}

Unit* UnitManager::findUnit(const String& key) const
{
    const auto it = units.find(key);
    if (it == units.end()) {
        return nullptr;
    }
    // The flag is atomic because lookups may run on several threads at once; it is the one thing a
    // lookup writes. The map being const does not make the units it points to const.
    it->second->m_fetched.store(true, std::memory_order_release);
    return it->second.get();
}

// Returns the table's own object, not a copy, so a change made through the reference is seen by
// every other user of that unit.
Unit& UnitManager::getUnit(const String& key) const
{
    Unit* unit = findUnit(key);
    if (unit == nullptr) {
        throw UnitNotFoundException();
    }
    return *unit;
}

std::vector<String> UnitManager::getKeys() const
{
    std::vector<String> keys;
    keys.reserve(units.size());
    // The map sorts by key, so the result does not follow the order of registration.
    for (const auto& entry : units) {
        keys.push_back(entry.first);
    }
    return keys;
}

// Every path returns a quantity with a unit, and the callers below dereference it unchecked. The
// cases are tried in order: unknown key, type without a set, zero, then the real conversion.
Quantity UnitManager::getPreferredQuantity(double value, const String& key) const
{
    const Unit* unit = findUnit(key);
    if (unit == nullptr) {
        return Quantity(value, findUnit(L"--"));
    }
    const auto set = unitSets.find(unit->type);
    if (set == unitSets.end()) {
        return Quantity(value, unit);
    }
    // Tested on the value as given, before the factor is applied. The result is a literal 0.0, so
    // a tiny remainder or a minus sign is dropped: 0 um becomes 0 nm.
    if (isZero(value)) {
        const auto zeroKey = zeroUnitKeys.find(unit->type);
        const Unit* zeroUnit = zeroKey == zeroUnitKeys.end() ? nullptr : findUnit(zeroKey->second);
        return Quantity(0.0, zeroUnit != nullptr ? zeroUnit : findUnit(L"--"));
    }
    // For 1500 um this is 1500 * 1e-6 = 0.0015 m; if the set picks mm, the division by 0.001 gives
    // 1.5. Both steps are checked, as dividing by a small factor can overflow too.
    const double inBaseUnits = checkedResult(value, value * unit->factor);
    const Unit& preferred = set->second->getPreferredUnit(inBaseUnits);
    return Quantity(checkedResult(inBaseUnits, inBaseUnits / preferred.factor), &preferred);
}

Quantity UnitManager::getPreferredQuantity(Quantity quantity) const
{
    if (quantity.unit == nullptr) {
        throw InvalidQuanitityException();
    }
    return getPreferredQuantity(quantity.value, quantity.unit->symbol);
}

// The reference stays valid after the temporary quantity is gone, because the quantity only points
// to a unit that lives as long as the manager.
const Unit& UnitManager::getPreferredUnit(double value, const String& key) const
{
    return *getPreferredQuantity(value, key).unit;
}

double UnitManager::getPreferredValue(double value, const String& key) const
{
    return getPreferredQuantity(value, key).value;
}

namespace {

// The text of a preferred value: general notation with the given significant digits as the
// classic locale writes it, then normalised so that exponents read " e6" / " e-5" whatever
// width the runtime writes.
String formatValue(double shown, double given, int precision, bool decimalPoint)
{
    // Ample for six significant digits with sign and exponent, so the write cannot run out of
    // room.
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof(buffer), shown, std::chars_format::general, precision);
    std::string text(buffer, written.ptr);

    // Only a written zero loses its sign: a tiny negative value of a unit without preferred
    // set is shown unchanged and keeps it.
    if (!text.empty() && text[0] == '-' && isZero(given) && shown == 0.0) {
        text.erase(0, 1);
    }
    // Done while the exponent still directly follows the digits: "1e+06" becomes "1.0e+06". After
    // the rewriting below, ".0" would land behind the space.
    if (decimalPoint && text.find('.') == std::string::npos) {
        const std::string::size_type e = text.find('e');
        if (e != std::string::npos) {
            text.insert(e, ".0");
        } else {
            text += ".0";
        }
    }
    // Leading zeros go first, while the sign still marks where the exponent starts. 1234567 is
    // written as "1.23457e+06", then "1.23457e+6", and ends as "1.23457 e6"; an exponent such as
    // e+10 keeps its zero.
    replaceAll(text, "e+0", "e+");
    replaceAll(text, "e-0", "e-");
    replaceFirst(text, "e+", " e");
    replaceFirst(text, "e-", " e-");
    return String(text.begin(), text.end());
}

// An unknown key resolves to "--" with its empty symbol, so 5 "foo" is still shown as "5 foo". The
// result refers to one of the arguments and must not outlive them.
const String& unitText(const Unit& unit, const String& key)
{
    return unit.symbol.empty() ? key : unit.symbol;
}

}  // namespace

String UnitManager::getPreferredValueString(double value, const String& key, bool decimalPoint) const
{
    return formatValue(getPreferredQuantity(value, key).value, value, PREF_PRECISION, decimalPoint);
}

// Integers are limited to six digits as well, so 1234567 with an unknown key reads "1.23457 e6".
String UnitManager::getPreferredValueString(int value, const String& key) const
{
    return getPreferredValueString(static_cast<double>(value), key, false);
}

String UnitManager::getPreferredUnitString(double value, const String& key) const
{
    const Quantity quantity = getPreferredQuantity(value, key);
    return unitText(*quantity.unit, key);
}

String UnitManager::getPreferredQuantityString(double value, const String& key, bool decimalPoint) const
{
    // Converted once, so number and unit belong together. Zero um with the decimal-point flag
    // gives "0.0 nm".
    const Quantity quantity = getPreferredQuantity(value, key);
    String text = formatValue(quantity.value, value, PREF_PRECISION, decimalPoint);
    const String& unit = unitText(*quantity.unit, key);
    // Empty only when symbol and key are both empty; then no trailing space is written.
    if (!unit.empty()) {
        text += L' ';
        text += unit;
    }
    return text;
}

String UnitManager::getPreferredQuantityString(int value, const String& key) const
{
    return getPreferredQuantityString(static_cast<double>(value), key, false);
}

int UnitManager::unitExponent3(double value)
{
    if (value == 0.0) {
        return 0;
    }
    // Converting an infinite or undefined exponent to int is the invalid operation that
    // would have faulted with traps unmasked.
    if (!std::isfinite(value)) {
        throw Exception(L"Invalid floating point operation");
    }
    // Rounding down instead of truncating matters below 1: 0.05 has exponent -2, and floor(-2 / 3)
    // is -1, giving -3. 12345 has exponent 4 and gives 3.
    return static_cast<int>(3.0 * std::floor(std::floor(std::log10(std::fabs(value))) / 3.0));
}

String UnitManager::unitPrefix(int power)
{
    // The index is the power plus 24, so -24 to 24 fill slots 0 to 48. Powers without a name, such
    // as 4, keep a default empty string.
    static const std::array<String, 49> prefixes = [] {
        std::array<String, 49> table;
        const struct {
            int power;
            const wchar_t* prefix;
        } named[] = {{-24, L"y"}, {-21, L"z"}, {-18, L"a"}, {-15, L"f"}, {-12, L"p"}, {-10, L"A"}, {-9, L"n"},
                     {-6, L"u"},  {-3, L"m"},  {-2, L"c"},  {-1, L"d"},  {1, L"da"},  {2, L"h"},   {3, L"k"},
                     {6, L"M"},   {9, L"G"},   {12, L"T"},  {15, L"P"},  {18, L"E"},  {21, L"Z"},  {24, L"Y"}};
        for (const auto& entry : named) {
            table[static_cast<size_t>(entry.power + 24)] = entry.prefix;
        }
        return table;
    }();
    if (power < -24 || power > 24) {
        return String();
    }
    return prefixes[static_cast<size_t>(power + 24)];
}

}  // namespace Base
