// The element-parameter snapshot against a plain model of what it holds, over seeded sequences of
// changes in chunk order: EEParams chunks, repeated and out-of-order EEParamMod chunks, foreign
// parameters and array resizes, with frozen copies and clones taken in between. The snapshot shares
// its trees, sets and parameters with the chunk's records and its frozen copies; the model copies
// everything, so a change that reaches a copy it should not shows as a difference.
#include "Store/Kestrelle/Snapshots/ExpParameterSnapshot.h"

#include "Base/Units/UnitType.h"
#include "Base/Values/Value.h"
#include "Store/Chunkfile/Model/ChunkEEParamMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Support/StoreChunkImages.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace FrozenCopiesModel {

using namespace Store;
using namespace StoreChunks;

// Names in natural order, written apart from the store's: digit runs compare as numbers without
// their leading zeros.
struct NaturalLess {
    // Only ASCII digits count, so a minus sign is compared as a character: "Gain.-1" sorts before
    // "Gain.0".
    static bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
    // Moves i past the run, so the caller goes on behind it. There must be a digit at i: for an
    // empty run, size() - 1 below would wrap around.
    static std::wstring digitRun(const std::wstring& text, size_t& i)
    {
        const size_t begin = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        const std::wstring run = text.substr(begin, i - begin);
        // The min keeps one digit of a run of zeros: "000" gives npos, is cut at index 2 and stays
        // "0", while "01" is cut at index 1 and becomes "1".
        const size_t first = std::min(run.find_first_not_of(L'0'), run.size() - 1);
        return run.substr(first);
    }
    bool operator()(const std::wstring& a, const std::wstring& b) const
    {
        size_t i = 0;
        size_t j = 0;
        while (i < a.size() && j < b.size()) {
            if (isDigit(a[i]) && isDigit(b[j])) {
                const std::wstring x = digitRun(a, i);
                const std::wstring y = digitRun(b, j);
                // Without leading zeros the longer run is the larger number, and runs of one
                // length compare as text. "2" thus comes before "10", and no run is too long, as
                // none is converted to an integer.
                if (x.size() != y.size() || x != y) {
                    return x.size() != y.size() ? x.size() < y.size() : x < y;
                }
                continue;
            }
            if (a[i] != b[j]) {
                return a[i] < b[j];
            }
            ++i;
            ++j;
        }
        // Here one name is a prefix of the other, or both ended. Both ended means neither is less,
        // so "Gain.1" and "Gain.01" are one key in a map with this order.
        return i == a.size() && j < b.size();
    }
};

// The type codes and the value's text stand in for the objects, so nothing here points into the
// store.
struct Parameter {
    std::wstring name;
    int unitType;
    int valueType;
    std::wstring value;
    bool active;
};

// A snapshot as plain copies.
struct Model {
    // Whole texts are compared, so these two orders must be the ones in which the snapshot lists
    // its sets and parameters: plain text order outside, natural order inside.
    std::map<std::wstring, std::map<std::wstring, Parameter, NaturalLess>> sets;
    int64_t timeStamp = 0;

    static int unitTypeOf(const std::wstring& unit)
    {
        return static_cast<int>(Base::UnitTypeConverter().getUnitType(unit));
    }
    void add(const std::wstring& set, const std::wstring& name, const std::wstring& unit, const Base::Value& value)
    {
        auto& parameters = sets[set];
        // emplace leaves an equivalent key alone, so the old entry has to go first. Adding
        // "Gain.01" over "Gain.1" then also changes the spelling of the name and makes the
        // parameter active again.
        parameters.erase(name);
        parameters.emplace(name, Parameter{name, unitTypeOf(unit), value.getTypeCode(), value.toString(), true});
    }
    // Looks up without operator[], which would create an empty set and so an extra heading in
    // text().
    Parameter* find(const std::wstring& set, const std::wstring& name)
    {
        const auto held = sets.find(set);
        if (held == sets.end()) {
            return nullptr;
        }
        const auto parameter = held->second.find(name);
        return parameter != held->second.end() ? &parameter->second : nullptr;
    }
    // Unlike add, this keeps the spelling and the activity of a held parameter: one that was
    // removed stays inactive after an update.
    void update(const std::wstring& set, const std::wstring& name, const std::wstring& unit, const Base::Value& value)
    {
        Parameter* parameter = find(set, name);
        if (parameter == nullptr) {
            add(set, name, unit, value);
            return;
        }
        // The activity stays; a value of the same type is assigned, which for these types is its text.
        parameter->unitType = unitTypeOf(unit);
        parameter->valueType = value.getTypeCode();
        parameter->value = value.toString();
    }
    // The entry is only marked, so it still shows in text() with activity 0 but is missing from
    // frozenText(). An unknown name changes nothing.
    void remove(const std::wstring& set, const std::wstring& name)
    {
        if (Parameter* parameter = find(set, name)) {
            parameter->active = false;
        }
    }
    void resize(const std::wstring& set, const std::wstring& name, int oldSize, int newSize)
    {
        const auto held = sets.find(set);
        // From 4 to 2 this erases "Gain.3" and "Gain.2"; growing erases nothing. Negative sizes
        // count on below zero: from 1 to -1 it erases "Gain.0" and "Gain.-1". An index 1 also
        // takes an element spelled "Gain.01".
        for (int i = oldSize - 1; held != sets.end() && i >= newSize; --i) {
            held->second.erase(name + L"." + std::to_wstring(i));
        }
    }
    // What a clone holds.
    std::wstring frozenText() const { return text(true); }
    std::wstring text(bool activeOnly = false) const
    {
        std::wostringstream out;
        for (const auto& set : sets) {
            // The heading is written even if no parameter follows, so a set that is left empty
            // still counts in the comparison.
            out << L"[" << set.first << L"]\n";
            for (const auto& entry : set.second) {
                const Parameter& p = entry.second;
                if (!activeOnly || p.active) {
                    out << p.name << L"|" << p.unitType << L"|" << p.valueType << L"|" << p.value << L"|" << p.active
                        << L"\n";
                }
            }
        }
        out << L"at " << timeStamp;
        return out.str();
    }
};

// Writes the same format as Model::text, and the two must change together. Nothing is filtered
// here, so an inactive parameter left in a frozen copy shows up as a difference.
std::wstring textOf(const ExpParameterSnapshot& snapshot)
{
    std::wostringstream out;
    for (const auto& set : snapshot.getExpParameters()->getParameterSets()) {
        out << L"[" << set.first << L"]\n";
        for (const auto& entry : set.second->getParameterMap()) {
            const ExpParameter& p = *entry.second;
            out << p.getName() << L"|" << static_cast<int>(p.getUnitType()) << L"|" << p.getType() << L"|"
                << p.getValue()->toString() << L"|" << p.isActive() << L"\n";
        }
    }
    out << L"at " << snapshot.getTimeStamp();
    return out.str();
}

// A modification chunk made in memory instead of read from a file. It owns its value, which must
// not be null because the type getter dereferences it.
class ParameterChange : public ChunkEEParamMod {
public:
    ParameterChange(std::wstring instance, std::wstring name, std::wstring unit, std::unique_ptr<Base::Value> value,
                    int64_t timeStamp)
        : ChunkEEParamMod(ChunkCreationCause::cause_Mandatory), m_instance(std::move(instance)),
          m_name(std::move(name)), m_unit(std::move(unit)), m_value(std::move(value))
    {
        setHeaderInformation(timeStamp, ChunkCreationCause::cause_Mandatory);
    }
    Base::String getInstanceName() const override { return m_instance; }
    Base::String getParameterName() const override { return m_name; }
    Base::String getParameterUnit() const override { return m_unit; }
    const Base::Value* getParameterValue() const override { return m_value.get(); }
    int getParameterValueType() const override { return m_value->getTypeCode(); }
    std::map<int64_t, int64_t> getAxisPositions() const override { return {}; }

private:
    std::wstring m_instance;
    std::wstring m_name;
    std::wstring m_unit;
    std::unique_ptr<Base::Value> m_value;
};

// Array elements with and without leading zeros, a negative index, names that differ in case only,
// an empty name and non-ASCII text.
const std::vector<std::wstring> setNames = {L"Scan", L"Tip", L"-Foreign", L"", L"\u00c4rm"};
// These eleven names make ten keys. "Gain.10" lies beyond the sizes that the test resizes from, so
// a resize has to leave it alone.
const std::vector<std::wstring> parameterNames = {L"Gain",   L"Gain.0", L"Gain.1", L"Gain.01",  L"Gain.2", L"Gain.10",
                                                  L"Gain.3", L"gain",   L"",       L"\u00fc.5", L"Gain.-1"};
const std::vector<std::wstring> units = {L"V", L"", L"m", L"no unit known"};

std::u16string utf16(const std::wstring& text)
{
    // Converts unit by unit without building surrogate pairs, which is enough for the names used
    // here; with a 32-bit wchar_t, a character above U+FFFF would be cut.
    return std::u16string(text.begin(), text.end());
}

std::unique_ptr<Base::Value> someValue(std::mt19937& random)
{
    switch (random() % 3) {
    case 0: return Base::Value::factory(L"Integer", std::to_wstring(static_cast<int>(random() % 100) - 50));
    // Eighths are exact in binary and need three decimals at most, so the text loses nothing: 999
    // / 8 becomes "124.875000".
    case 1: return Base::Value::factory(L"Double", std::to_wstring(static_cast<double>(random() % 1000) / 8));
    default: return Base::Value::factory(L"String", L"s" + std::to_wstring(random() % 10));
    }
}

// An EEParams chunk read from a file, and what the model makes of it.
std::unique_ptr<DSPFInChunkEEParams> someParameters(std::mt19937& random, Model& model, int32_t timeStamp)
{
    // A new chunk replaces everything, so no set, inactive parameter or time of the previous one
    // may carry over.
    model = Model();
    model.timeStamp = timeStamp;
    Fields body;
    const int32_t instances = static_cast<int32_t>(random() % 3);
    body.addSignature().addInt32(instances);
    for (int32_t i = 0; i < instances; ++i) {
        const std::wstring& set = setNames[random() % setNames.size()];
        const int32_t count = static_cast<int32_t>(random() % 5);
        // With a count of 0 the model gets no set, so no heading is expected for this instance
        // unless another one of the same name has parameters.
        body.addString(utf16(set)).addInt32(count);
        for (int32_t p = 0; p < count; ++p) {
            const std::wstring& name = parameterNames[random() % parameterNames.size()];
            const int32_t value = static_cast<int32_t>(random() % 100);
            const std::wstring unit = random() % 2 != 0 ? L"V" : L"";
            addParameterEntry(body, utf16(name), utf16(unit), longValue(value));
            // Goes through add in the order of the file, so if a name repeats within a set, the
            // last entry counts.
            model.add(set, name, unit, *Base::Value::factory(L"Integer", std::to_wstring(value)));
        }
    }
    return readChunk<DSPFInChunkEEParams>("EEPA", body, timeStamp);
}

TEST(FrozenCopiesModelTest, SnapshotsAndTheirCopiesHoldWhatPlainCopiesHold)
{
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        std::mt19937 random(seed);
        int32_t clock = 1000;
        Model model;
        // Declared before the snapshot and the copies, so the chunks whose records they share are
        // destroyed after them.
        std::vector<std::unique_ptr<DSPFInChunkEEParams>> chunks;
        chunks.push_back(someParameters(random, model, clock));
        auto snapshot = std::make_unique<ExpElParameterSnapshot>(chunks.back().get());
        // Every copy handed out, with what it held when it was made.
        std::vector<std::pair<std::unique_ptr<ExpElParameterSnapshot>, std::wstring>> copies;
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
            // Several changes in one second, and now and then an older time.
            clock += static_cast<int32_t>(random() % 3) - (random() % 8 == 0 ? 2 : 0);
            const std::wstring& set = setNames[random() % setNames.size()];
            const std::wstring& name = parameterNames[random() % parameterNames.size()];
            const std::wstring& unit = units[random() % units.size()];
            switch (random() % 10) {
            case 0:
            case 1: {
                std::unique_ptr<Base::Value> value = someValue(random);
                // The model goes first because the value is moved into the change below. The
                // change ends with this block, and the snapshot is read after that.
                model.update(set, name, unit, *value);
                model.timeStamp = clock;
                const ParameterChange change(set, name, unit, std::move(value), clock);
                snapshot->applyParameterModification(&change);
                break;
            }
            case 2:
            case 3: {
                const bool addition = random() % 2 == 0;
                const std::unique_ptr<Base::Value> value = someValue(random);
                if (addition) {
                    // The foreign calls take no set name; their parameters belong in "-Foreign".
                    // That name is also in setNames, so the modifications above can hit the same
                    // parameters.
                    model.add(L"-Foreign", name, unit, *value);
                    snapshot->addForeignParameter(name, unit, value->getType(), value->toString(), clock);
                } else {
                    model.update(L"-Foreign", name, unit, *value);
                    snapshot->updateForeignParameter(name, unit, value->getType(), value->toString(), clock);
                }
                model.timeStamp = clock;
                break;
            }
            case 4:
                model.remove(L"-Foreign", name);
                // The time moves on even if there was no such parameter, and likewise for a resize
                // that erases nothing.
                model.timeStamp = clock;
                snapshot->removeForeignParameter(name, clock);
                break;
            case 5: {
                // Old sizes run from -1 to 4 and new ones from -2 to 3, so shrinking, growing and
                // negative sizes all occur.
                const int oldSize = static_cast<int>(random() % 6) - 1;
                const int newSize = static_cast<int>(random() % 6) - 2;
                model.resize(set, L"Gain", oldSize, newSize);
                model.timeStamp = clock;
                snapshot->resizeParameterArray(set, L"Gain", 0, oldSize, newSize, clock);
                break;
            }
            case 6:
            // Freezing and cloning must give the same content: the active parameters and the time
            // of the last change, which may differ from the clock. The model stays untouched, so
            // the snapshot has to keep its inactive parameters.
            case 7: copies.emplace_back(snapshot->freeze(), model.frozenText()); break;
            case 8: copies.emplace_back(snapshot->clone(), model.frozenText()); break;
            default:
                // A new EEParams chunk; the copies of the last one stay as they were.
                if (random() % 3 == 0) {
                    chunks.push_back(someParameters(random, model, ++clock));
                    // The old snapshot ends here, while copies taken from it are still compared
                    // below.
                    snapshot = std::make_unique<ExpElParameterSnapshot>(chunks.back().get());
                }
                break;
            }
            ASSERT_EQ(textOf(*snapshot), model.text());
            // Earlier copies are compared again after each step, so a failure names the step whose
            // change reached a copy.
            for (size_t c = 0; c < copies.size(); ++c) {
                ASSERT_EQ(textOf(*copies[c].first), copies[c].second) << "copy " << c;
            }
        }
    }
}

}  // namespace FrozenCopiesModel
