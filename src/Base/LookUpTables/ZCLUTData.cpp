#include "Base/LookUpTables/ZCLUTData.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/ESpectroscopy/AlgorithmFailure.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/NumberText.h"
#include "Base/Values/Double.h"
#include "Base/Values/VString.h"

#include <algorithm>
#include <climits>
#include <locale>
#include <sstream>
#include <string>
#include <utility>

// Every refused operation of a set reports itself under this one general message; the trace
// tells the checks apart.
#define LUT_INTERNAL_ERROR(detail) BASE_ALGORITHM_FAILURE(::Base::Exception, (detail), L"Internal Error.")

namespace Base {

namespace {

const wchar_t* const nameSeparator = L": ";

int readWholeNumber(const String& text)
{
    return VString(text).toInt();
}

bool isZcBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n';
}

// A name takes a line of its own and the reader trims lines, so it must survive that.
bool isWritableName(const String& name)
{
    return !name.empty() && name.find(L'\n') == String::npos && !isZcBlank(name.front()) && !isZcBlank(name.back());
}

[[noreturn]] void refuseName(const wchar_t* kind, const String& name)
{
    const String text = kind + name +
        L"< cannot be written as LUT set text: a name must not be empty, hold a line feed, or "
        L"begin or end with a blank.";
    BASE_ERRLOG(getPackageName(), Error, text);
    throw Exception(text);
}

// Names are stored as their Windows-1252 bytes, one character per byte.
String toEightBit(const String& name)
{
    const std::string bytes = name.getString(true);
    String text;
    text.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        text += static_cast<wchar_t>(byte);
    }
    return text;
}

// Undoes toEightBit; a line with characters beyond one byte was not written that way and is
// taken as it stands.
String fromEightBit(const String& line)
{
    std::string bytes;
    bytes.reserve(line.size());
    for (wchar_t ch : line) {
        if (static_cast<unsigned long>(ch) > 0xFF) {
            return line;
        }
        bytes += static_cast<char>(static_cast<unsigned char>(ch));
    }
    return String(bytes, true);
}

String readLine(std::wistream& stream)
{
    std::wstring line;
    std::getline(stream, line);
    return String(std::move(line));
}

String readTrimmedLine(std::wistream& stream)
{
    return readLine(stream).trim();
}

// A count line must be there; 0 is what the writer produces for an empty block.
bool readCount(std::wistream& stream, int& count)
{
    const String line = readTrimmedLine(stream);
    if (line.empty()) {
        return false;
    }
    count = readWholeNumber(line);
    return count >= 0;
}

// The number in front of a LUT name line, when that part is a plain decimal number.
bool readLUTNumber(const String& line, int& number)
{
    const size_t separator = line.find(nameSeparator);
    if (separator == String::npos || separator == 0) {
        return false;
    }
    const String digits = line.substr(0, separator);
    if (digits.find_first_not_of(L"0123456789") != String::npos) {
        return false;
    }
    return readLeadingInt(digits, number);
}

bool isNumber(const String& text)
{
    try {
        Double value(text);
        return true;
    } catch (const ValueException&) {
        return false;
    }
}

class EventCounter final : public ILUTListener {
public:
    void lutChanged(const LUTEvents&) override { ++m_count; }
    int getCount() const { return m_count; }

private:
    int m_count = 0;
};

}  // namespace

ZCLUTData::ZCLUTData() : m_minV2(-2000.0), m_maxV2(200.0), m_minV3(-2000.0), m_maxV3(2000.0), m_assignmentLength(0)
{
}

ZCLUTData::ZCLUTData(const ZCLUTData& other)
    : ObservedSubject<ILUTListener, ILUTListener::LUTEvents>(other), ILUTListener(), m_minV2(other.m_minV2),
      m_maxV2(other.m_maxV2), m_minV3(other.m_minV3), m_maxV3(other.m_maxV3), m_sources(other.m_sources),
      m_assignmentLength(other.m_assignmentLength), m_luts(other.m_luts)
{
    adoptLUTs(other);
}

ZCLUTData& ZCLUTData::operator=(const ZCLUTData& other)
{
    if (this != &other) {
        ObservedSubject<ILUTListener, ILUTListener::LUTEvents>::operator=(other);
        m_minV2 = other.m_minV2;
        m_maxV2 = other.m_maxV2;
        m_minV3 = other.m_minV3;
        m_maxV3 = other.m_maxV3;
        m_sources = other.m_sources;
        m_assignmentLength = other.m_assignmentLength;
        m_luts = other.m_luts;
        adoptLUTs(other);
    }
    return *this;
}

ZCLUTData::~ZCLUTData() = default;

// Copied tables still report to the set they came from; make them report to this one.
void ZCLUTData::adoptLUTs(const ZCLUTData& previousOwner)
{
    ILUTListener& previous = const_cast<ZCLUTData&>(previousOwner);
    for (auto& entry : m_luts) {
        entry.second.removeListener(previous);
        entry.second.addListener(*this);
    }
}

void ZCLUTData::setLimit(double& limit, double value)
{
    if (limit != value) {
        limit = value;
        notifyListeners(&ILUTListener::lutChanged, VoltagesChanged);
    }
}

void ZCLUTData::setMinV2(double value)
{
    setLimit(m_minV2, value);
}
void ZCLUTData::setMaxV2(double value)
{
    setLimit(m_maxV2, value);
}
void ZCLUTData::setMinV3(double value)
{
    setLimit(m_minV3, value);
}
void ZCLUTData::setMaxV3(double value)
{
    setLimit(m_maxV3, value);
}

void ZCLUTData::setNumApertures(int count)
{
    m_assignmentLength = count > 0 ? static_cast<int>(std::min<long long>(3LL * count, INT_MAX)) : 0;
}

void ZCLUTData::addSource(const String& name)
{
    if (hasSource(name)) {
        return;
    }
    m_sources.emplace(name.toUpper(), std::vector<int>(m_assignmentLength, 0));
    notifyListeners(&ILUTListener::lutChanged, SourcesChanged);
}

bool ZCLUTData::hasSource(const String& name) const
{
    return m_sources.count(name.toUpper()) != 0;
}

void ZCLUTData::removeSource(const String& name)
{
    if (m_sources.erase(name.toUpper()) != 0) {
        notifyListeners(&ILUTListener::lutChanged, SourcesChanged);
    }
}

void ZCLUTData::renameSource(const String& oldName, const String& newName)
{
    const auto old = m_sources.find(oldName.toUpper());
    if (old == m_sources.end()) {
        LUT_INTERNAL_ERROR(L"Invalid old source name >" + oldName + L"<");
    }
    if (oldName.toLower() == newName.toLower()) {
        return;
    }
    if (hasSource(newName)) {
        LUT_INTERNAL_ERROR(L"Source with new name already exists >" + newName + L"<");
    }
    m_sources.emplace(newName.toUpper(), old->second);
    removeSource(oldName);
}

std::vector<String> ZCLUTData::sourceNames() const
{
    std::vector<String> names;
    names.reserve(m_sources.size());
    for (const auto& entry : m_sources) {
        names.push_back(entry.first);
    }
    return names;
}

const std::vector<int>& ZCLUTData::assignment(const String& name) const
{
    const auto found = m_sources.find(name.toUpper());
    if (found == m_sources.end()) {
        LUT_INTERNAL_ERROR(L"Invalid Source Name >" + name + L"<");
    }
    return found->second;
}

std::vector<int>& ZCLUTData::assignment(const String& name)
{
    return const_cast<std::vector<int>&>(static_cast<const ZCLUTData&>(*this).assignment(name));
}

bool ZCLUTData::isPlaneLUTName(const String& name)
{
    return name.find(nameSeparator) == String::npos;
}

String ZCLUTData::makePlaneLUTName(const String& name)
{
    const size_t separator = name.find(nameSeparator);
    return separator == String::npos ? name : String(name.substr(separator + 2));
}

String ZCLUTData::makeFullLUTName(int number, const String& name)
{
    return isPlaneLUTName(name) ? String(std::to_wstring(number)) + nameSeparator + name : name;
}

int ZCLUTData::giveIdFromFullLUT(const String& fullName) const
{
    if (isPlaneLUTName(fullName)) {
        LUT_INTERNAL_ERROR(L"This is no full LUT name >" + fullName + L"<");
    }
    return readWholeNumber(fullName.substr(0, fullName.find(nameSeparator)));
}

int ZCLUTData::giveNextLUTId() const
{
    int largest = 0;
    for (const auto& entry : m_luts) {
        largest = std::max(largest, giveIdFromFullLUT(entry.first));
    }
    if (largest == INT_MAX) {
        LUT_INTERNAL_ERROR(L"No LUT number left after >" + String(std::to_wstring(largest)) + L"<");
    }
    return largest + 1;
}

LUTData& ZCLUTData::initializeLut(const String& fullName)
{
    LUTData& table = m_luts[fullName];
    table.init(0, 4);
    table.setHeaderData(LUTData::Vertical, 0, L"mv2");
    table.setHeaderData(LUTData::Vertical, 1, L"cv2");
    table.setHeaderData(LUTData::Vertical, 2, L"mv3");
    table.setHeaderData(LUTData::Vertical, 3, L"cv3");
    // Registered only now, so that the set does not hear its own set-up.
    table.addListener(*this);
    return table;
}

int ZCLUTData::addLUT(const String& name, String* fullName)
{
    const String plane = makePlaneLUTName(name);
    int number = 0;
    if (hasLUT(plane, &number)) {
        if (fullName != nullptr) {
            *fullName = makeFullLUTName(number, plane);
        }
        return number;
    }
    number = giveNextLUTId();
    const String full = makeFullLUTName(number, plane);
    initializeLut(full);
    if (fullName != nullptr) {
        *fullName = full;
    }
    notifyListeners(&ILUTListener::lutChanged, LUTsChanged);
    return number;
}

bool ZCLUTData::hasLUT(const String& name, int* number) const
{
    if (isPlaneLUTName(name)) {
        for (const auto& entry : m_luts) {
            if (makePlaneLUTName(entry.first) == name) {
                if (number != nullptr) {
                    *number = giveIdFromFullLUT(entry.first);
                }
                return true;
            }
        }
        return false;
    }
    const auto found = m_luts.find(name);
    if (found == m_luts.end()) {
        return false;
    }
    if (number != nullptr) {
        *number = giveIdFromFullLUT(found->first);
    }
    return true;
}

bool ZCLUTData::hasLUT(int number, String* fullName) const
{
    for (const auto& entry : m_luts) {
        if (giveIdFromFullLUT(entry.first) == number) {
            if (fullName != nullptr) {
                *fullName = entry.first;
            }
            return true;
        }
    }
    return false;
}

void ZCLUTData::removeLUT(const String& fullName)
{
    if (!hasLUT(fullName)) {
        return;
    }
    if (isPlaneLUTName(fullName)) {
        LUT_INTERNAL_ERROR(L"To remove a LUT a full LUT name has to be specified.");
    }

    // Every number is read before anything changes, so a malformed key leaves the set intact.
    const auto removed = m_luts.find(fullName);
    std::map<int, int> renumbered;
    std::vector<std::pair<String, String>> moves;
    int next = 0;
    for (auto entry = m_luts.begin(); entry != m_luts.end(); ++entry) {
        if (entry == removed) {
            continue;
        }
        const int old = giveIdFromFullLUT(entry->first);
        renumbered[old] = ++next;
        if (old != next) {
            moves.emplace_back(entry->first,
                               String(std::to_wstring(next)) + nameSeparator + makePlaneLUTName(entry->first));
        }
    }

    m_luts.erase(removed);
    // Every key ends up with a number of its own, 1 to the count, so the moves cannot collide.
    LUTMap moved;
    for (const auto& move : moves) {
        auto node = m_luts.extract(move.first);
        node.key() = move.second;
        moved.insert(std::move(node));
    }
    m_luts.merge(moved);

    const int remaining = next;
    for (auto& source : m_sources) {
        for (int& number : source.second) {
            const auto found = renumbered.find(number);
            if (found != renumbered.end()) {
                number = found->second;
            } else {
                number = number > remaining ? 1 : 0;
            }
        }
    }
    notifyListeners(&ILUTListener::lutChanged, LUTsChanged);
}

String ZCLUTData::renameLUT(const String& oldName, const String& newName)
{
    if (isPlaneLUTName(oldName) || isPlaneLUTName(newName)) {
        LUT_INTERNAL_ERROR(L"Either the old or the new name is not a full LUT name.");
    }
    if (!hasLUT(oldName)) {
        LUT_INTERNAL_ERROR(L"Invalid LUT Name >" + oldName + L"<");
    }
    if (oldName == newName) {
        return newName;
    }
    if (hasLUT(newName)) {
        LUT_INTERNAL_ERROR(L"New LUT name already exists >" + newName + L"<");
    }
    auto node = m_luts.extract(oldName);
    node.key() = newName;
    m_luts.insert(std::move(node));
    notifyListeners(&ILUTListener::lutChanged, LUTsChanged);
    return newName;
}

std::vector<String> ZCLUTData::lutNames() const
{
    std::vector<String> names;
    names.reserve(m_luts.size());
    for (const auto& entry : m_luts) {
        names.push_back(entry.first);
    }
    return names;
}

ZCLUTData::LUTMap::const_iterator ZCLUTData::findLUT(const String& name) const
{
    int number = 0;
    LUTMap::const_iterator found = m_luts.end();
    if (hasLUT(name, &number)) {
        found = m_luts.find(isPlaneLUTName(name) ? makeFullLUTName(number, name) : name);
    }
    if (found == m_luts.end()) {
        LUT_INTERNAL_ERROR(L"Invalid LUT name >" + name + L"<");
    }
    return found;
}

ZCLUTData::LUTMap::const_iterator ZCLUTData::findLUT(int number) const
{
    String fullName;
    if (!hasLUT(number, &fullName)) {
        LUT_INTERNAL_ERROR(L"Invalid LUT name ><");
    }
    return m_luts.find(fullName);
}

const LUTData& ZCLUTData::lut(const String& name) const
{
    return findLUT(name)->second;
}
LUTData& ZCLUTData::lut(const String& name)
{
    return const_cast<LUTData&>(findLUT(name)->second);
}
const LUTData& ZCLUTData::lut(int number) const
{
    return findLUT(number)->second;
}
LUTData& ZCLUTData::lut(int number)
{
    return const_cast<LUTData&>(findLUT(number)->second);
}

void ZCLUTData::lutChanged(const LUTEvents&)
{
    notifyListeners(&ILUTListener::lutChanged, LUTsChanged);
}

String ZCLUTData::data2String() const
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    saveVoltages(stream);
    saveSources(stream);
    saveLUTs(stream);
    return String(stream.str());
}

void ZCLUTData::saveVoltages(std::wostream& stream) const
{
    stream << m_minV2 << L',' << m_maxV2 << L',' << m_minV3 << L',' << m_maxV3 << L'\n';
}

void ZCLUTData::saveSources(std::wostream& stream) const
{
    stream << m_sources.size() << L'\n';
    for (const auto& source : m_sources) {
        if (!isWritableName(source.first)) {
            refuseName(L"Source name >", source.first);
        }
        stream << toEightBit(source.first) << L'\n';
        const wchar_t* separator = L"";
        for (int number : source.second) {
            stream << separator << number;
            separator = L",";
        }
        stream << L'\n';
    }
}

void ZCLUTData::saveLUTs(std::wostream& stream) const
{
    stream << m_luts.size() << L'\n';
    for (const auto& entry : m_luts) {
        if (!isWritableName(entry.first)) {
            refuseName(L"LUT name >", entry.first);
        }
        stream << toEightBit(entry.first) << L'\n';
        entry.second.lut2Stream(stream);
    }
}

void ZCLUTData::string2Data(const String& text)
{
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());

    // The text is read into a set of its own and taken over only when all of it was read, so
    // that a bad text leaves this set as it was.
    EventCounter changes;
    ZCLUTData reading;
    reading.addListener(changes);
    try {
        reading.loadVoltages(stream);
        reading.loadSources(stream);
        reading.loadLUTs(stream);
    } catch (const Exception& exception) {
        BASE_ERRLOG(getPackageName(), Error, L"Error while extracting LUT data: " << exception.getMessage());
        throw;
    }
    reading.removeListener(changes);

    m_minV2 = reading.m_minV2;
    m_maxV2 = reading.m_maxV2;
    m_minV3 = reading.m_minV3;
    m_maxV3 = reading.m_maxV3;
    m_sources.swap(reading.m_sources);
    m_luts.swap(reading.m_luts);
    adoptLUTs(reading);

    // Listeners hear what they would have heard had the set been read in place: one change per
    // LUT created and per table read, then the whole.
    for (int i = 0; i < changes.getCount(); ++i) {
        notifyListeners(&ILUTListener::lutChanged, LUTsChanged);
    }
    notifyListeners(&ILUTListener::lutChanged, AllChanged);
}

void ZCLUTData::loadVoltages(std::wistream& stream)
{
    const std::vector<String> fields = readLine(stream).tokenize(L',', false);
    if (fields.size() != 4) {
        throw Exception(L"Invalid voltages.");
    }
    m_minV2 = Double(fields[0]).toDouble();
    m_maxV2 = Double(fields[1]).toDouble();
    m_minV3 = Double(fields[2]).toDouble();
    m_maxV3 = Double(fields[3]).toDouble();
}

void ZCLUTData::loadSources(std::wistream& stream)
{
    int count = 0;
    if (!readCount(stream, count)) {
        LUT_INTERNAL_ERROR(L"Invalid number of sources.");
    }
    for (int i = 0; i < count; ++i) {
        const String name = readTrimmedLine(stream);
        if (name.empty()) {
            LUT_INTERNAL_ERROR(L"Invalid source name.");
        }
        std::vector<int> numbers;
        for (const String& field : readTrimmedLine(stream).tokenize(L',', false)) {
            numbers.push_back(readWholeNumber(field));
        }
        m_sources[fromEightBit(name).toUpper()] = std::move(numbers);
    }
}

void ZCLUTData::loadLUTs(std::wistream& stream)
{
    int count = 0;
    if (!readCount(stream, count)) {
        LUT_INTERNAL_ERROR(L"Invalid number of LUTs.");
    }
    // LUTs are numbered anew in the order read; the numbers they were written with are kept
    // here so that the assignments can follow them. A number written twice is ambiguous and
    // left alone.
    std::map<int, int> renumbered;
    std::map<int, bool> ambiguous;
    for (int i = 0; i < count; ++i) {
        const String line = fromEightBit(readTrimmedLine(stream));
        const String plane = makePlaneLUTName(line);
        if (plane.empty()) {
            LUT_INTERNAL_ERROR(L"Invalid LUT name.");
        }
        String fullName;
        const int number = addLUT(plane, &fullName);
        // A key kept as it stands (see below) can begin with a blank that its line had inside: a set
        // holding it could not be written.
        if (!isWritableName(fullName)) {
            LUT_INTERNAL_ERROR(L"Invalid LUT name >" + fullName + L"<");
        }
        // A key without a plain number in front (a name with ": " in it more than once) can report
        // a full name that no LUT has: such a text is refused.
        lut(fullName).stream2lut(stream);

        int written = 0;
        if (readLUTNumber(line, written)) {
            const auto known = renumbered.find(written);
            if (known == renumbered.end()) {
                renumbered[written] = number;
            } else if (known->second != number) {
                ambiguous[written] = true;
            }
        }
    }
    for (auto& source : m_sources) {
        for (int& number : source.second) {
            const auto found = renumbered.find(number);
            if (found != renumbered.end() && ambiguous.count(number) == 0) {
                number = found->second;
            }
        }
    }
}

bool ZCLUTData::verify(String& report) const
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    bool result = verifyVoltages(stream);
    result = verifyAssignment(stream) && result;
    for (const auto& entry : m_luts) {
        result = entry.second.verify(entry.first, stream) && result;
    }
    report = String(stream.str());
    return result;
}

bool ZCLUTData::verifyVoltages(std::wostream& report) const
{
    for (const auto& entry : m_luts) {
        const LUTData& table = entry.second;
        if (table.getCount(LUTData::Vertical) != 4) {
            BASE_ALGORITHM_FAILURE(Exception, L"Vector of size 4 is expected. ", L"Internal error. ");
        }
        const int columns = table.getCount(LUTData::Horizontal);
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < 4; ++row) {
                const String cell = table.getData(row, column);
                const wchar_t* finding = nullptr;
                if (cell.empty()) {
                    finding = L"must not be empty. ";
                } else if (!isNumber(cell)) {
                    finding = L"is not a number. ";
                }
                if (finding != nullptr) {
                    report << L"Value #" << column + 1 << L" in row #" << row + 1 << L" of LUT '" << entry.first
                           << L"' " << finding;
                    return false;
                }
            }
        }
    }
    return true;
}

bool ZCLUTData::verifyAssignment(std::wostream& report) const
{
    const size_t lutCount = m_luts.size();
    bool result = true;
    for (const auto& source : m_sources) {
        const bool valid = std::all_of(source.second.begin(), source.second.end(), [lutCount](int number) {
            return number >= 1 && static_cast<size_t>(number) <= lutCount;
        });
        if (!valid) {
            result = false;
            report << L"Assignment numbers for LUTs must not be smaller than 1 and greater than " << lutCount << L". ";
        }
    }
    return result;
}

}  // namespace Base
