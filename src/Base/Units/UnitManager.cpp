/*
 * Converts a value to the preferred unit of its type and writes it as text. The constructor
 * registers the units of one static table, then the preferred sets and zero units of another; the
 * lookups afterwards change only an atomic flag in the unit. Every getter of a preferred value,
 * unit or text goes through getPreferredQuantity(double, key), which scales to base units, picks a
 * unit from the set of that type and divides by its factor. unitExponent3 and unitPrefix stand
 * apart and use none of these tables.
 */
#include "Base/Units/UnitManager.h"

#include "Base/Core/Exception.h"
#include "Base/Numeric/Math.h"
#include "Base/Units/UnitExceptions.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Base {

namespace {

// The unit table: every key the manager knows, with the symbol shown, the factor to the base
// unit of its type and the type. Several keys may name one unit ("Meter" and "m").
struct UnitRow {
    const wchar_t* key;
    const wchar_t* symbol;
    // Multiplying by it leads to the base unit and dividing leads back: 5 mm is 5 * 0.001 = 0.005
    // m. It must not be zero, as values are divided by it.
    double factor;
    UnitType type;
};

// Case matters in the keys: "mHz" has factor 0.001 and "MHz" 1e6. The row "--" has to stay, since
// it is the unit given to unknown keys here and in Quantity; its empty symbol makes the text
// getters show the caller's key.
const UnitRow unitTable[] = {
    {L"_", L"", 1.0, UnitType::None},

    {L"Meter", L"m", 1.0, UnitType::Meter},
    {L"m", L"m", 1.0, UnitType::Meter},
    {L"cm", L"cm", 0.01, UnitType::Meter},
    {L"mm", L"mm", 0.001, UnitType::Meter},
    {L"um", L"\u00B5m", 1e-6, UnitType::Meter},
    {L"nm", L"nm", 1e-9, UnitType::Meter},
    {L"Angstrom", L"\u00C5", 1e-10, UnitType::Meter},
    {L"pm", L"pm", 1e-12, UnitType::Meter},

    {L"MeterPerSecond", L"m/s", 1.0, UnitType::MeterPerSecond},
    {L"m/s", L"m/s", 1.0, UnitType::MeterPerSecond},
    {L"mm/s", L"mm/s", 0.001, UnitType::MeterPerSecond},
    {L"um/s", L"\u00B5m/s", 1e-6, UnitType::MeterPerSecond},
    {L"nm/s", L"nm/s", 1e-9, UnitType::MeterPerSecond},
    {L"pm/s", L"pm/s", 1e-12, UnitType::MeterPerSecond},

    {L"Second", L"s", 1.0, UnitType::Second},
    {L"s", L"s", 1.0, UnitType::Second},
    {L"ms", L"ms", 0.001, UnitType::Second},
    {L"us", L"\u00B5s", 1e-6, UnitType::Second},
    {L"ns", L"ns", 1e-9, UnitType::Second},
    {L"ps", L"ps", 1e-12, UnitType::Second},

    {L"Ampere", L"A", 1.0, UnitType::Ampere},
    {L"A", L"A", 1.0, UnitType::Ampere},
    {L"mA", L"mA", 0.001, UnitType::Ampere},
    {L"uA", L"\u00B5A", 1e-6, UnitType::Ampere},
    {L"nA", L"nA", 1e-9, UnitType::Ampere},
    {L"pA", L"pA", 1e-12, UnitType::Ampere},

    {L"Hertz", L"Hz", 1.0, UnitType::Hertz},
    {L"Hz", L"Hz", 1.0, UnitType::Hertz},
    {L"kHz", L"kHz", 1000.0, UnitType::Hertz},
    {L"MHz", L"MHz", 1e6, UnitType::Hertz},
    {L"GHz", L"GHz", 1e9, UnitType::Hertz},
    {L"mHz", L"mHz", 0.001, UnitType::Hertz},
    {L"1/s", L"1/s", 1.0, UnitType::Hertz},
    {L"1/ms", L"1/ms", 1000.0, UnitType::Hertz},
    {L"OnePerSecond", L"1/s", 1.0, UnitType::Hertz},

    {L"Volt", L"V", 1.0, UnitType::Volt},
    {L"V", L"V", 1.0, UnitType::Volt},
    {L"kV", L"kV", 1000.0, UnitType::Volt},
    {L"mV", L"mV", 0.001, UnitType::Volt},
    {L"uV", L"\u00B5V", 1e-6, UnitType::Volt},

    {L"VoltagePerSecond", L"V/s", 1.0, UnitType::VoltPerSecond},
    {L"V/s", L"V/s", 1.0, UnitType::VoltPerSecond},
    {L"mV/s", L"mV/s", 0.001, UnitType::VoltPerSecond},

    {L"ElectronVolt", L"eV", 1.0, UnitType::ElectronVolt},
    {L"eV", L"eV", 1.0, UnitType::ElectronVolt},
    {L"keV", L"keV", 1000.0, UnitType::ElectronVolt},
    {L"MeV", L"MeV", 1e6, UnitType::ElectronVolt},

    {L"Newton", L"N", 1.0, UnitType::Newton},
    {L"N", L"N", 1.0, UnitType::Newton},
    {L"mN", L"mN", 0.001, UnitType::Newton},
    {L"uN", L"\u00B5N", 1e-6, UnitType::Newton},
    {L"nN", L"nN", 1e-9, UnitType::Newton},

    {L"NewtonPerMeter", L"N/m", 1.0, UnitType::NewtonPerMeter},
    {L"N/m", L"N/m", 1.0, UnitType::NewtonPerMeter},
    {L"mN/m", L"mN/m", 0.001, UnitType::NewtonPerMeter},

    {L"MeterPerVolt", L"m/V", 1.0, UnitType::MeterPerVolt},
    {L"m/V", L"m/V", 1.0, UnitType::MeterPerVolt},
    {L"mm/V", L"mm/V", 0.001, UnitType::MeterPerVolt},
    {L"um/V", L"\u00B5m/V", 1e-6, UnitType::MeterPerVolt},
    {L"nm/V", L"nm/V", 1e-9, UnitType::MeterPerVolt},
    {L"pm/V", L"pm/V", 1e-12, UnitType::MeterPerVolt},

    {L"NewtonPerVolt", L"N/V", 1.0, UnitType::NewtonPerVolt},
    {L"N/V", L"N/V", 1.0, UnitType::NewtonPerVolt},
    {L"mN/V", L"mN/V", 0.001, UnitType::NewtonPerVolt},
    {L"uN/V", L"\u00B5N/V", 1e-6, UnitType::NewtonPerVolt},
    {L"nN/V", L"nN/V", 1e-9, UnitType::NewtonPerVolt},
    {L"pN/V", L"pN/V", 1e-12, UnitType::NewtonPerVolt},

    {L"Watt", L"W", 1.0, UnitType::Watt},
    {L"W", L"W", 1.0, UnitType::Watt},
    {L"mW", L"mW", 0.001, UnitType::Watt},
    {L"kW", L"kW", 1000.0, UnitType::Watt},

    {L"Degree", L"\u00B0", 1.0, UnitType::Degree},
    {L"deg", L"\u00B0", 1.0, UnitType::Degree},
    {L"\u00B0", L"\u00B0", 1.0, UnitType::Degree},

    {L"deg/Hz", L"\u00B0/Hz", 1.0, UnitType::DegreePerHertz},
    {L"\u00B0/Hz", L"\u00B0/Hz", 1.0, UnitType::DegreePerHertz},

    {L"Count", L"cts", 1.0, UnitType::Count},
    {L"cts", L"cts", 1.0, UnitType::Count},
    {L"kcts", L"kcts", 1000.0, UnitType::Count},
    {L"Mcts", L"Mcts", 1e6, UnitType::Count},
    {L"Gcts", L"Gcts", 1e9, UnitType::Count},

    {L"CountPerSecond", L"cts/s", 1.0, UnitType::CountPerSecond},
    {L"cts/s", L"cts/s", 1.0, UnitType::CountPerSecond},
    {L"kcts/s", L"kcts/s", 1000.0, UnitType::CountPerSecond},
    {L"Mcts/s", L"Mcts/s", 1e6, UnitType::CountPerSecond},
    {L"Gcts/s", L"Gcts/s", 1e9, UnitType::CountPerSecond},

    {L"decibel", L"dB", 1.0, UnitType::Decibel},
    {L"dB", L"dB", 1.0, UnitType::Decibel},

    {L"Percent", L"%", 1.0, UnitType::Percent},
    {L"percent", L"%", 1.0, UnitType::Percent},
    {L"%", L"%", 1.0, UnitType::Percent},

    {L"Kelvin", L"K", 1.0, UnitType::Kelvin},
    {L"K", L"K", 1.0, UnitType::Kelvin},
    {L"mK", L"mK", 0.001, UnitType::Kelvin},

    {L"ArbitraryUnit", L"a.u.", 1.0, UnitType::None},
    {L"a.u.", L"a.u.", 1.0, UnitType::None},
    {L"--", L"", 1.0, UnitType::None},
};

// The units among which a value of a type picks its preferred one, and the unit that shows a
// zero of that type.
struct UnitSetRow {
    UnitType type;
    const wchar_t* keys;
    // Zero has no magnitude to choose by, and the usual rule would end at the smallest unit: 0 V
    // would read 0 mV.
    const wchar_t* zeroUnitKey;
};

// The order inside a key list is free, since UnitSet sorts by factor, but the units of one row
// must share a type or their comparison throws. A unit left out, such as "cm" or "pA", is still
// accepted as input but not chosen as a result. Kelvin has no row, so its values keep the unit
// they came in.
const UnitSetRow unitSetTable[] = {
    {UnitType::Meter, L"mm,um,nm", L"nm"},
    {UnitType::MeterPerSecond, L"m/s,mm/s,um/s,nm/s", L"m/s"},
    {UnitType::Second, L"s,ms,us", L"s"},
    {UnitType::Ampere, L"uA,mA,nA", L"nA"},
    {UnitType::Hertz, L"Hz,kHz,MHz", L"Hz"},
    {UnitType::Volt, L"mV,V,kV", L"V"},
    {UnitType::VoltPerSecond, L"mV/s,V/s", L"V/s"},
    {UnitType::ElectronVolt, L"eV,keV,MeV", L"eV"},
    {UnitType::Newton, L"nN,mN,N", L"nN"},
    {UnitType::NewtonPerMeter, L"mN/m,N/m", L"N/m"},
    {UnitType::MeterPerVolt, L"m/V,mm/V,um/V,nm/V", L"nm/V"},
    {UnitType::NewtonPerVolt, L"N/V,mN/V,uN/V,nN/V", L"N/V"},
    {UnitType::Watt, L"mW,W,kW", L"W"},
    {UnitType::Degree, L"\u00B0", L"\u00B0"},
    {UnitType::DegreePerHertz, L"deg/Hz,\u00B0/Hz", L"\u00B0/Hz"},
    // A zero count is shown in the base unit of its own set, so it keeps its type.
    {UnitType::Count, L"cts,kcts,Mcts", L"cts"},
    {UnitType::CountPerSecond, L"cts/s,kcts/s,Mcts/s", L"cts/s"},
    {UnitType::Decibel, L"dB", L"dB"},
    {UnitType::Percent, L"%", L"%"},
    {UnitType::None, L"--", L"--"},
};

// A value this close to zero is shown as zero; not-a-number counts as zero as well.
bool isZero(double value)
{
    return Math::equal(value, 0.0, Math::EPSILON_D);
}

// Floating-point traps are masked on this platform, so an overflow that would have faulted
// is detected explicitly and raised as the same exception.
double checkedResult(double operand, double result)
{
    // Only a finite operand can overflow; an infinite or NaN one passes through. 1e308 in MHz
    // gives 1e308 * 1e6, which is beyond a double, and throws.
    if (std::isfinite(operand) && !std::isfinite(result)) {
        throw MathException(L"Floating point overflow");
    }
    return result;
}

void replaceFirst(std::string& text, const char* what, const char* replacement)
{
    const std::string::size_type p = text.find(what);
    if (p != std::string::npos) {
        text.replace(p, std::char_traits<char>::length(what), replacement);
    }
}

// Each search starts again at the front, so what one replacement leaves can match again: "e+006"
// becomes "e+06" and then "e+6". The replacement must not contain the searched text, or the loop
// would never end.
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

UnitManager::UnitManager()
{
    // Units come first: addUnitSet looks its keys up among them, and a key missing there is only
    // traced and left out of the set.
    for (const UnitRow& row : unitTable) {
        addUnit(row.key, row.symbol, row.factor, row.type);
    }
    for (const UnitSetRow& row : unitSetTable) {
        addUnitSet(row.type, row.keys, row.zeroUnitKey);
    }
}

UnitManager::~UnitManager() = default;

void UnitManager::addUnit(const String& key, const String& symbol, double factor, UnitType type)
{
    std::unique_ptr<Unit> unit(new Unit(symbol, factor, type));
    unit->m_registeredKey = key;
    // Registering a key twice would destroy the first unit and leave any pointer to it dangling,
    // so keys have to be unique.
    units[key] = std::move(unit);
}

void UnitManager::addUnitSet(UnitType type, const String& keys, const String& zeroUnitKey)
{
    // The set gets *this because getInstance would re-enter the initialisation of the static
    // instance that is still running.
    unitSets[type].reset(new UnitSet(keys, *this));
    zeroUnitKeys[type] = zeroUnitKey;
}

Unit* UnitManager::findUnit(const String& key) const
{
    const auto it = units.find(key);
    if (it == units.end()) {
        return nullptr;
    }
    // Pairs with the acquire load in Unit::getLookupKey. Internal lookups pass here too, so
    // building a set already marks its units as fetched.
    it->second->m_fetched.store(true, std::memory_order_release);
    return it->second.get();
}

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
    for (const auto& entry : units) {
        keys.push_back(entry.first);
    }
    return keys;
}

Quantity UnitManager::getPreferredQuantity(double value, const String& key) const
{
    const Unit* unit = findUnit(key);
    if (unit == nullptr) {
        // An unknown key is no error here: the value comes back unscaled.
        return Quantity(value, findUnit(L"--"));
    }
    const auto set = unitSets.find(unit->type);
    // This stands before the zero test, so a zero in mK stays in mK.
    if (set == unitSets.end()) {
        return Quantity(value, unit);
    }
    if (isZero(value)) {
        const auto zeroKey = zeroUnitKeys.find(unit->type);
        const Unit* zeroUnit = zeroKey == zeroUnitKeys.end() ? nullptr : findUnit(zeroKey->second);
        return Quantity(0.0, zeroUnit != nullptr ? zeroUnit : findUnit(L"--"));
    }
    const double inBaseUnits = checkedResult(value, value * unit->factor);
    const Unit& preferred = set->second->getPreferredUnit(inBaseUnits);
    // The division can overflow as well: 1e306 m is finite, but in mm it would be 1e309.
    return Quantity(checkedResult(inBaseUnits, inBaseUnits / preferred.factor), &preferred);
}

Quantity UnitManager::getPreferredQuantity(Quantity quantity) const
{
    if (quantity.unit == nullptr) {
        throw InvalidQuanitityException();
    }
    return getPreferredQuantity(quantity.value, quantity.unit->symbol);
}

const Unit& UnitManager::getPreferredUnit(double value, const String& key) const
{
    // The temporary Quantity ends here, but its unit belongs to the manager, so the reference
    // stays valid.
    return *getPreferredQuantity(value, key).unit;
}

double UnitManager::getPreferredValue(double value, const String& key) const
{
    // Runs the same selection as getPreferredUnit, so for equal arguments the number and the unit
    // belong together.
    return getPreferredQuantity(value, key).value;
}

namespace {

// The text of a preferred value: general notation with the given significant digits as the
// classic locale writes it, then normalised so that exponents read " e6" / " e-5" whatever
// width the runtime writes.
String formatValue(double shown, double given, int precision, bool decimalPoint)
{
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof(buffer), shown, std::chars_format::general, precision);
    std::string text(buffer, written.ptr);

    // Only a written zero loses its sign: a tiny negative value of a unit without preferred
    // set is shown unchanged and keeps it.
    if (!text.empty() && text[0] == '-' && isZero(given) && shown == 0.0) {
        text.erase(0, 1);
    }
    // General notation drops trailing zeros, so 2.0 arrives as "2" and becomes "2.0". In "1e+06"
    // the ".0" goes before the exponent, giving "1.0e+06".
    if (decimalPoint && text.find('.') == std::string::npos) {
        const std::string::size_type e = text.find('e');
        if (e != std::string::npos) {
            text.insert(e, ".0");
        } else {
            text += ".0";
        }
    }
    // Leading zeros of the exponent go first, while the sign they follow is still there: "1e+06"
    // turns into "1e+6" and then "1 e6", "1e-05" into "1e-5" and then "1 e-5". There is one
    // exponent at most, so replacing the first match is enough.
    replaceAll(text, "e+0", "e+");
    replaceAll(text, "e-0", "e-");
    replaceFirst(text, "e+", " e");
    replaceFirst(text, "e-", " e-");
    return String(text.begin(), text.end());
}

// Returns a reference to its key or to the unit's symbol, so both arguments must outlive the
// result. With the unknown key "foo" the unit is "--", whose symbol is empty, and the text shows
// "foo".
const String& unitText(const Unit& unit, const String& key)
{
    return unit.symbol.empty() ? key : unit.symbol;
}

}  // namespace

String UnitManager::getPreferredValueString(double value, const String& key, bool decimalPoint) const
{
    return formatValue(getPreferredQuantity(value, key).value, value, PREF_PRECISION, decimalPoint);
}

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
    const Quantity quantity = getPreferredQuantity(value, key);
    String text = formatValue(quantity.value, value, PREF_PRECISION, decimalPoint);
    const String& unit = unitText(*quantity.unit, key);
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

// Gives the largest multiple of three not above the decimal exponent: 12345 has exponent 4 and
// gives 3; 0.05 has floor(-1.3) = -2, and 3 * floor(-2 / 3) gives -3, where truncation would give
// 0. The sign of the value is ignored.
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
    return static_cast<int>(3.0 * std::floor(std::floor(std::log10(std::fabs(value))) / 3.0));
}

String UnitManager::unitPrefix(int power)
{
    // The 49 slots hold the powers -24 to 24 at index power + 24, so -24 is slot 0 and 3 is slot
    // 27. Powers without a name, 0 among them, stay empty. The table is filled once, on the first
    // call.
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
    // Outside this range the index would leave the array. unitExponent3 can give such powers: 1e30
    // gives 30.
    if (power < -24 || power > 24) {
        return String();
    }
    return prefixes[static_cast<size_t>(power + 24)];
}

}  // namespace Base
