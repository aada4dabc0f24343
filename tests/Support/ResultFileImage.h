#ifndef TESTS_SUPPORT_RESULTFILEIMAGE_H
#define TESTS_SUPPORT_RESULTFILEIMAGE_H

// Byte images of result files for tests, built field by field from the format's own tables, never
// through the product's writer: so a writer and a reader that agree on a wrong layout still fail.
//
// Layout: the 12 characters "TAVOZELB0101", then chunks; a chunk is four little-endian Int32 (id,
// body length, time stamp, creation cause) and the body. Body fields: Int32 and Int64 little-endian,
// Double as its 8 IEEE bytes, String an Int32 count of UTF-16 units and the units, Array an Int32
// byte count and the bytes, Value an Int32 type identifier and its payload, Signature an Array.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace ResultImage {

// Four letters as the big-endian Int32 that the format stores: "META" is 0x4D455441.
constexpr int32_t fourLetters(const char (&letters)[5])
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(letters[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(letters[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(letters[2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(letters[3])));
}

const int32_t idBool = fourLetters("BOOL");
const int32_t idLong = fourLetters("LONG");
const int32_t idQuad = fourLetters("QUAD");
const int32_t idDouble = fourLetters("DOUB");
const int32_t idString = fourLetters("STRG");

// 2012-01-01 00:00:00 UTC.
const int32_t newYear2012 = 1325376000;

// A run of encoded fields.
class Fields {
public:
    Fields& addBytes(const std::string& bytes)
    {
        m_data += bytes;
        return *this;
    }
    Fields& addInt32(int32_t value) { return addLittleEndian(static_cast<uint32_t>(value), 4); }
    Fields& addInt64(int64_t value) { return addLittleEndian(static_cast<uint64_t>(value), 8); }
    Fields& addDouble(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, 8);
        return addLittleEndian(bits, 8);
    }
    // The count is the number of units given, whatever they hold.
    Fields& addString(const std::u16string& units)
    {
        addInt32(static_cast<int32_t>(units.size()));
        for (char16_t unit : units) {
            addLittleEndian(unit, 2);
        }
        return *this;
    }
    Fields& addArray(const std::string& bytes)
    {
        addInt32(static_cast<int32_t>(bytes.size()));
        return addBytes(bytes);
    }
    // The placeholder signature: an empty text, the Int32 0.
    Fields& addSignature() { return addInt32(0); }
    Fields& addBoolValue(int32_t payload) { return addInt32(idBool).addInt32(payload); }
    Fields& addLongValue(int32_t value) { return addInt32(idLong).addInt32(value); }
    Fields& addQuadValue(int64_t value) { return addInt32(idQuad).addInt64(value); }
    Fields& addDoubleValue(double value) { return addInt32(idDouble).addDouble(value); }
    Fields& addStringValue(const std::u16string& units) { return addInt32(idString).addString(units); }

    const std::string& getData() const { return m_data; }
    size_t getSize() const { return m_data.size(); }

private:
    Fields& addLittleEndian(uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i) {
            m_data += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return *this;
    }

    std::string m_data;
};

// A chunk header as the file holds it, with where it starts.
struct ChunkEntry {
    int64_t offset;
    int32_t id;
    int32_t length;
    int32_t timeStamp;
    int32_t cause;

    bool operator==(const ChunkEntry& other) const
    {
        return offset == other.offset && id == other.id && length == other.length && timeStamp == other.timeStamp &&
            cause == other.cause;
    }
};

inline std::ostream& operator<<(std::ostream& stream, const ChunkEntry& entry)
{
    return stream << "{offset " << entry.offset << ", id 0x" << std::hex << static_cast<uint32_t>(entry.id) << std::dec
                  << ", length " << entry.length << ", stamp " << entry.timeStamp << ", cause " << entry.cause << "}";
}

// A whole file: header, then chunks; it keeps the list of the chunks it holds.
class ResultFile {
public:
    explicit ResultFile(const std::string& magic = "TAVOZELB0101") { m_fields.addBytes(magic); }

    ResultFile& addChunk(int32_t id, const Fields& body, int32_t timeStamp = newYear2012, int32_t cause = 0)
    {
        addChunkHeader(id, static_cast<int32_t>(body.getSize()), timeStamp, cause);
        m_fields.addBytes(body.getData());
        return *this;
    }
    ResultFile& addChunk(int32_t id, int32_t timeStamp = newYear2012, int32_t cause = 0)
    {
        return addChunk(id, Fields(), timeStamp, cause);
    }
    // A header alone, with whatever length it claims.
    ResultFile& addChunkHeader(int32_t id, int32_t length, int32_t timeStamp = newYear2012, int32_t cause = 0)
    {
        m_chunks.push_back(ChunkEntry{static_cast<int64_t>(m_fields.getSize()), id, length, timeStamp, cause});
        m_fields.addInt32(id).addInt32(length).addInt32(timeStamp).addInt32(cause);
        return *this;
    }
    ResultFile& addBytes(const std::string& bytes)
    {
        m_fields.addBytes(bytes);
        return *this;
    }

    const std::string& getData() const { return m_fields.getData(); }
    size_t getSize() const { return m_fields.getSize(); }
    const std::vector<ChunkEntry>& getChunks() const { return m_chunks; }

    void writeTo(const std::string& path) const { writeBytes(path, getData()); }

    static void writeBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    Fields m_fields;
    std::vector<ChunkEntry> m_chunks;
};

}  // namespace ResultImage

#endif
