/*
 * Serialises a MultiPak file held in memory: a text header of "key: value" lines, then
 * little-endian binary words, fixed-size descriptors and raw data blocks. The table of header keys
 * drives everything textual: its order is the line order, and counting single fields and lists
 * separately along it gives each value's slot. The look-up map, the header's constructor and its
 * write all repeat that count, so they agree only while they walk the same table in the same way.
 * The binary part is composed byte by byte and does not depend on the memory layout of the
 * structs. Counts and offsets are written as they stand, so a caller sets them before writing.
 */
#include "PlugIns/MultiPakOut/Format/MultiPakFile.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace PlugIn {

namespace {

// The flag decides whether a key's values live in the header's array of single values or in its
// array of lists.
struct HeaderKey {
    const wchar_t* key;
    bool isList;
};

// A key's position here fixes both its line in the file and its slot in a header. A new key needs
// fieldCount raised, and listCount too if it is a list; an array longer than its initialisers
// would end in entries with a null key, which the look-up map cannot take.
const HeaderKey headerKeys[MultiPakHeader::fieldCount] = {{L"Platform", false},
                                                          {L"Technique", false},
                                                          {L"FileType", false},
                                                          {L"FileDesc", false},
                                                          {L"Comment", true},
                                                          {L"SoftwareVersion", false},
                                                          {L"InstrumentModel", false},
                                                          {L"Institution", false},
                                                          {L"FileDate", false},
                                                          {L"AcqFileDate", false},
                                                          {L"AcqFilename", false},
                                                          {L"Operator", false},
                                                          {L"ExperimentID", false},
                                                          {L"StagePosition", false},
                                                          {L"SampleID", false},
                                                          {L"SampleDesc", false},
                                                          {L"ScanMode", false},
                                                          {L"EBeamEnergy", false},
                                                          {L"EBeamCurrent", false},
                                                          {L"EBeamDiameter", false},
                                                          {L"PhotoFilename", false},
                                                          {L"SXIFilename", false},
                                                          {L"XraySource", false},
                                                          {L"XrayPower", false},
                                                          {L"XrayBeamDiameter", false},
                                                          {L"NeutralizerEnergy", false},
                                                          {L"NeutralizerCurrent", false},
                                                          {L"SourceAnalyzerAngle", false},
                                                          {L"AnalyzerMode", false},
                                                          {L"AnalyzerWorkFcn", false},
                                                          {L"IntensityRecal", false},
                                                          {L"IntensityCalCoeff", false},
                                                          {L"EnergyRecal", false},
                                                          {L"EnergyReference", false},
                                                          {L"SputterIon", false},
                                                          {L"SputterEnergy", false},
                                                          {L"SputterCurrent", false},
                                                          {L"SputterRaster", false},
                                                          {L"PreAcqSputterTime", false},
                                                          {L"PreAcqSputterRate", false},
                                                          {L"NoSpectralReg", false},
                                                          {L"SpectralRegDef", true},
                                                          {L"NoDpDataCyc", false},
                                                          {L"NoPreSputterCyc", false},
                                                          {L"SputterInterval", false},
                                                          {L"SputterMode", false},
                                                          {L"SampleRotation", false},
                                                          {L"DepthRecal", false},
                                                          {L"NoDepthReg", false},
                                                          {L"DepthCalDef", true},
                                                          {L"NoPolarAngles", false},
                                                          {L"PolarIncrement", false},
                                                          {L"PolarMode", false},
                                                          {L"NoLinePts", false},
                                                          {L"NoMapPixelsXY", false},
                                                          {L"EBeamScanIncXY", false},
                                                          {L"Magnification", false},
                                                          {L"XrayScanIncXY", false},
                                                          {L"NoSpatialArea", false},
                                                          {L"SpatialAreaDef", true},
                                                          {L"SpatialAreaDesc", true}};

const char* const lineEnd = "\r\n";

// Writes the lowest byte first by shifting, so the result is the same on any host: 96 becomes the
// bytes 60 00 00 00 in hexadecimal.
void putWord(char* out, uint32_t word)
{
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((word >> (8 * i)) & 0xffu);
    }
}

// Copies at most size bytes and writes neither terminator nor padding. The caller's buffer must
// already be zeroed, and a text that fills its field ends without a NUL.
void putText(char* out, const std::string& text, size_t size)
{
    std::memcpy(out, text.data(), std::min(text.size(), size));
}

// Where each key's field or list stands in the header; built once, read by every header.
struct KeyPlace {
    // Tells which of the two arrays the index belongs to. Each array is counted from 0 on its own:
    // "FileDesc" is field 3, "Comment" is list 0 and "SoftwareVersion" is field 4.
    bool isList = false;
    size_t index = 0;
};

// The keys differ in length and in their first, middle and last characters enough for a hash of those.
struct KeyHash {
    size_t operator()(std::wstring_view key) const noexcept
    {
        // An empty key has no first or last character, and size - 1 would wrap around.
        if (key.empty()) {
            return 0;
        }
        const size_t size = key.size();
        // For "Platform" this mixes the length 8 with 'P', 'f' and 'm'. Two keys with the same
        // hash are still told apart, because the map compares the whole texts.
        return size * 1000003u ^ static_cast<size_t>(key[0]) * 8191u ^ static_cast<size_t>(key[size / 2]) * 131u ^
            static_cast<size_t>(key[size - 1]);
    }
};

// Keyed by views of the fixed key texts: a look-up makes no string of its own.
const std::unordered_map<std::wstring_view, KeyPlace, KeyHash>& keyPlaces()
{
    // A local static is initialised once, even when several threads arrive together. The views
    // point at string literals, which live as long as the program, so they cannot dangle.
    static const std::unordered_map<std::wstring_view, KeyPlace, KeyHash> places = [] {
        std::unordered_map<std::wstring_view, KeyPlace, KeyHash> made;
        size_t fields = 0;
        size_t lists = 0;
        for (const HeaderKey& key : headerKeys) {
            // Only the counter of the key's own kind advances, which keeps both index ranges free
            // of gaps.
            made[key.key] = KeyPlace{key.isList, key.isList ? lists++ : fields++};
        }
        return made;
    }();
    return places;
}

size_t findKey(const wchar_t* key, bool isList)
{
    const auto& places = keyPlaces();
    const auto place = places.find(key);
    // The kind must match as well as the text, since an index counted for one array would pick an
    // unrelated entry in the other.
    if (place == places.end() || place->second.isList != isList) {
        throw std::out_of_range("not a MultiPak header key of this kind");
    }
    return place->second.index;
}

}  // namespace

// Works on the converted bytes and replaces one for one, so a CR LF pair inside a value becomes
// two blanks.
std::string toHeaderText(const Base::String& text)
{
    std::string bytes;
    // ASCII is the same in the ANSI code page: only other texts need the conversion.
    if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x80; })) {
        bytes.assign(text.begin(), text.end());
    } else {
        bytes = text.getString(true);
    }
    std::replace(bytes.begin(), bytes.end(), '\r', ' ');
    std::replace(bytes.begin(), bytes.end(), '\n', ' ');
    return bytes;
}

std::ostream& operator<<(std::ostream& stream, const MultiPakHeaderField& field)
{
    // An empty value leaves out the whole line, key included, so an unset field leaves no trace in
    // the file.
    if (!field.value.empty()) {
        stream << toHeaderText(field.key) << ": " << toHeaderText(field.value) << lineEnd;
    }
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const MultiPakHeaderList& list)
{
    for (const Base::String& value : list.values) {
        // Going through the field operator gives list lines the same cleaning, and skips empty
        // values.
        stream << MultiPakHeaderField{list.key, value};
    }
    return stream;
}

// Lists carry their key so that they can be streamed on their own. The slots are numbered in table
// order, as in keyPlaces, or a list would be found under another's key.
MultiPakHeader::MultiPakHeader()
{
    size_t list = 0;
    for (const HeaderKey& key : headerKeys) {
        if (key.isList) {
            m_lists[list++].key = key.key;
        }
    }
}

Base::String& MultiPakHeader::operator[](const wchar_t* key)
{
    return m_values[findKey(key, false)];
}

const Base::String& MultiPakHeader::operator[](const wchar_t* key) const
{
    return m_values[findKey(key, false)];
}

// Pairs the key with a copy of the value; later changes to the header do not reach the returned
// field.
MultiPakHeaderField MultiPakHeader::getField(const wchar_t* key) const
{
    return MultiPakHeaderField{key, m_values[findKey(key, false)]};
}

MultiPakHeaderList& MultiPakHeader::getList(const wchar_t* key)
{
    return m_lists[findKey(key, true)];
}

const MultiPakHeaderList& MultiPakHeader::getList(const wchar_t* key) const
{
    return m_lists[findKey(key, true)];
}

void MultiPakHeader::write(std::ostream& stream) const
{
    // One text for the whole header, written at once.
    std::string text;
    // A starting capacity only; a longer header makes the text grow.
    text.reserve(4096);
    size_t value = 0;
    size_t list = 0;
    const auto addLine = [&text](const HeaderKey& key, const Base::String& line) {
        if (line.empty()) {
            return;
        }
        text.append(key.key, key.key + std::wcslen(key.key));
        text += ": ";
        // As toHeaderText, in one pass and without a text of its own for the common ASCII line.
        const size_t start = text.size();
        // The full length is made available first, so the pointer taken next stays valid while the
        // characters are stored through it.
        text.resize(start + line.size());
        char* out = &text[start];
        for (const wchar_t c : static_cast<const std::wstring&>(line)) {
            if (c < 0 || c >= 0x80) {
                // The first non-ASCII character discards what was stored of this value and
                // converts the whole value anew, as the converted text may differ in length. The
                // pointer is stale from here on, hence the break; the line end still follows.
                text.resize(start);
                text += toHeaderText(line);
                break;
            }
            *out++ = c == L'\r' || c == L'\n' ? ' ' : static_cast<char>(c);
        }
        text += lineEnd;
    };
    for (const HeaderKey& key : headerKeys) {
        if (key.isList) {
            for (const Base::String& line : m_lists[list].values) {
                addLine(key, line);
            }
            // Advances for an empty list too, otherwise the lists after it would be written under
            // the wrong key. The index of single values below moves on in the same way.
            ++list;
        } else {
            addLine(key, m_values[value++]);
        }
    }
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::array<char, MultiPakRegionDescriptor::size> MultiPakRegionDescriptor::toBytes() const
{
    // Starting from zeros supplies the NUL padding of the texts and the last eight bytes, 88 to
    // 95, which no field covers.
    std::array<char, size> bytes{};
    putWord(&bytes[0], blockNumber);
    putWord(&bytes[4], firstFormatCode);
    putWord(&bytes[8], secondFormatCode);
    putWord(&bytes[12], layoutFlag);
    putWord(&bytes[16], blockCode);
    for (size_t i = 0; i < 3; ++i) {
        // The three extents fill bytes 20 to 31 and the three labels bytes 32 to 55, directly
        // followed by the unit label at 56.
        putWord(&bytes[20 + 4 * i], extents[i]);
        putText(&bytes[32 + 8 * i], axisLabels[i], 8);
    }
    putText(&bytes[56], unitLabel, 16);
    putText(&bytes[72], elementType, 4);
    putWord(&bytes[76], byteCount);
    putWord(&bytes[80], dataOffset);
    putWord(&bytes[84], trailingCode);
    return bytes;
}

MultiPakFile::MultiPakFile() = default;

// The parts follow each other without padding, so a block's place depends on the length of
// everything written before it.
void MultiPakFile::write(std::ostream& stream) const
{
    writeHeader(stream);
    writeBinaryHeader(stream);
    writeRegionDescriptors(stream);
    writeDataBlocks(stream);
}

void MultiPakFile::writeHeader(std::ostream& stream) const
{
    // The stream must be binary: one in text mode could translate the line ends and shift the
    // binary part.
    stream << "SOFH" << lineEnd;
    header.write(stream);
    stream << "EOFH" << lineEnd;
}

void MultiPakFile::writeBinaryHeader(std::ostream& stream) const
{
    char bytes[16];
    for (size_t i = 0; i < 4; ++i) {
        putWord(bytes + 4 * i, binaryHeader.words[i]);
    }
    stream.write(bytes, sizeof bytes);
}

void MultiPakFile::writeRegionDescriptors(std::ostream& stream) const
{
    for (const MultiPakRegionDescriptor& descriptor : regionDescriptors) {
        const auto bytes = descriptor.toBytes();
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

void MultiPakFile::writeDataBlocks(std::ostream& stream) const
{
    for (const std::vector<char>& block : dataBlocks) {
        stream.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

// Tests presence only, not content. It reads through the key look-up, so a misspelt key here would
// throw instead of returning false.
bool MultiPakFile::hasMandatoryFields() const
{
    for (const wchar_t* key :
         {L"Platform", L"Technique", L"FileType", L"FileDate", L"NoSpectralReg", L"NoSpatialArea"}) {
        if (header[key].empty()) {
            return false;
        }
    }
    return true;
}

std::vector<char> MultiPakFile::toBlock(const double* values, size_t count)
{
    std::vector<char> block(count * 8);
    toBlock(values, count, block.data());
    return block;
}

void MultiPakFile::toBlock(const double* values, size_t count, char* out)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // An empty vector may hand over a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (count != 0) {
        std::memcpy(out, values, count * 8);
    }
#else
    // Also taken by compilers that do not define the byte-order macros; on a little-endian host it
    // yields the same bytes as the copy.
    for (size_t i = 0; i < count; ++i) {
        uint64_t bits = 0;
        // Copying the bits into an integer allows shifting them without breaking aliasing rules.
        // The value 1.0 comes out as six zero bytes followed by F0 3F.
        std::memcpy(&bits, &values[i], 8);
        for (int b = 0; b < 8; ++b) {
            out[8 * i + static_cast<size_t>(b)] = static_cast<char>((bits >> (8 * b)) & 0xffu);
        }
    }
#endif
}

}  // namespace PlugIn
