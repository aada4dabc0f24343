/*
 * Decodes a marker text into the fields of SupplementaryData. parse cuts the text after the
 * marker, lowers the rest and splits it at "|"; the start of an entry chooses the field, and
 * readNumbers supplies the numbers of points, pairs and raster. Fields are written as their
 * entries are met and m_valid comes last, so an exception midway leaves m_valid at its former
 * value.
 */
#include "PlugIns/Utilities/Bricklets/SupplementaryData.h"

#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"

namespace PlugIn {

namespace {

const wchar_t* const invalidSupplementaryData = L"Invalid supplementary data.";

bool entryStartsWith(const Base::String& text, const wchar_t* prefix)
{
    // A text shorter than the prefix compares unequal, so no length test is needed.
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

// The numbers between the first "(" and the last ")" of the entry; false when it has no such pair of
// parentheses. Any other count than the expected one is a malformed entry.
bool readNumbers(const Base::String& entry, size_t expected, std::vector<double>& numbers)
{
    const size_t open = entry.find(L'(');
    const size_t close = entry.rfind(L')');
    if (open == Base::String::npos || close == Base::String::npos || close < open) {
        return false;
    }
    // In "fov(1.5;2)" open is 3 and close is 9, so the five characters "1.5;2" are split into two
    // pieces.
    const std::vector<Base::String> pieces = Base::String(entry.substr(open + 1, close - open - 1)).tokenize(L';', false);
    if (pieces.size() != expected) {
        PLUGIN_BRICKLET_PROC_ERROR(invalidSupplementaryData, invalidSupplementaryData);
    }
    numbers.clear();
    for (const Base::String& piece : pieces) {
        numbers.push_back(Base::Double(piece).toDouble());
    }
    return true;
}

}  // namespace

const wchar_t* const SupplementaryData::markerPrefix = L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-";

IntPair::IntPair(const DoublePair& pair)
    : first(Base::Double(pair.first).toInt()), second(Base::Double(pair.second).toInt())
{
}

DoublePair SupplementaryData::parsePair(const Base::String& entry)
{
    std::vector<double> numbers;
    if (!readNumbers(entry, 2, numbers)) {
        return DoublePair();
    }
    return DoublePair{numbers[0], numbers[1]};
}

ReducedRaster SupplementaryData::parseReducedRaster(const Base::String& entry)
{
    std::vector<double> numbers;
    if (!readNumbers(entry, 4, numbers)) {
        return ReducedRaster();
    }
    // "redr(1;2;30;40)" gives first 30, second 40, third 1 and fourth 2, so isEmpty judges the
    // first two numbers of the entry.
    return ReducedRaster{numbers[2], numbers[3], numbers[0], numbers[1]};
}

void SupplementaryData::parse(const Base::String& text)
{
    if (text.empty()) {
        *this = SupplementaryData();
        m_iText = L"0-0-0-0";
        return;
    }
    const size_t at = text.find(markerPrefix);
    // Even m_valid keeps the value of an earlier parse here.
    if (at == Base::String::npos) {
        return;
    }
    // The marker is matched in its exact case; only what follows is lowered, which lets the entry
    // names below be compared in lower case. The i text is stored lowered too.
    const Base::String payload =
        Base::String(text.substr(at + std::char_traits<wchar_t>::length(markerPrefix))).toLower();
    for (const Base::String& entry : payload.tokenize(L'|', false)) {
        if (entry[0] == L'p') {
            // A piece without a parenthesised pair holds no coordinates, so it adds no point.
            std::vector<DoublePair> points;
            std::vector<double> numbers;
            // Commas separate points and semicolons the numbers inside one: "p(1;2),(3;4)" gives
            // the points (1, 2) and (3, 4).
            for (const Base::String& piece : entry.tokenize(L',', false)) {
                if (readNumbers(piece, 2, numbers)) {
                    points.push_back(DoublePair{numbers[0], numbers[1]});
                }
            }
            // Appended only after the whole entry is read, so a malformed piece keeps all points
            // of its entry out. Further p entries add to the list, as do later calls, until an
            // empty text resets it.
            m_points.insert(m_points.end(), points.begin(), points.end());
        } else if (entry[0] == L'i') {
            m_iText = entry.substr(1);
        } else if (entryStartsWith(entry, L"fov")) {
            m_fieldOfView = parsePair(entry);
        } else if (entry[0] == L's') {
            m_sPair = IntPair(parsePair(entry));
        } else if (entryStartsWith(entry, L"redr")) {
            m_reducedRaster = parseReducedRaster(entry);
        } else if (entryStartsWith(entry, L"mcycle")) {
            // The number follows the six letters directly: "mcycle12" gives 12.
            m_cycle = Base::Integer(Base::String(entry.substr(6))).toInt();
        } else if (entryStartsWith(entry, L"type")) {
            // One separator character follows "type"; an entry of four or five characters has no rest.
            const Base::String rest = entry.size() > 5 ? Base::String(entry.substr(5)) : Base::String();
            // An unknown name leaves the scan type as it was.
            if (rest == L"linescan") {
                m_scanType = ScanTypeLineScan;
            } else if (rest == L"multipoint") {
                m_scanType = ScanTypeMultiPoint;
            } else if (rest == L"reducedraster") {
                m_scanType = ScanTypeReducedRaster;
            }
        }
    }
    m_valid = true;
}

bool SupplementaryData::isPointSet() const
{
    // Without a known scan type the raster decides: "redr(0;0;5;5)" is empty and still counts as a
    // point set, "redr(1;2;30;40)" does not.
    return m_valid && (m_scanType == ScanTypeLineScan || m_scanType == ScanTypeMultiPoint ||
                       (m_scanType == ScanTypeUnknown && m_reducedRaster.isEmpty()));
}

}  // namespace PlugIn
