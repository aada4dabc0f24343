#ifndef STORE_DSPFRESULTINFILE_H
#define STORE_DSPFRESULTINFILE_H

#include "Store/Chunkfile/File/DSPFResultFile.h"
#include "Store/Chunkfile/File/FileReadBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <string>
#include <type_traits>

namespace Base {
class MemoryMappedFile;
class Value;
}  // namespace Base

namespace Store {

class FolderHandle;
class Signature;

// One result file opened for reading: checks the file header, then reads the base types one after
// the other from a read position. It reads through a stream (the default) or through a memory
// mapping of the whole file.
//
// Every read exists as a form that fills a target and returns whether it succeeded, a form that
// returns the value and reports success through ok, and NoStep forms of both that put the read
// position back afterwards. Nothing throws: a failure is a false result, logged when it is a fault
// of the file. A failed stream stays failed, so every later read fails too; in the mapped mode a
// failed read leaves the position where it was.
//
// Counts and lengths read from the file are checked against the bytes left before anything is
// allocated. While a read limit is set (the end of the chunk body being read, see ReadLimit), no
// read or step passes it, so a body decoder cannot run into the next chunk.
class DSPFResultInFile : public DSPFResultFile {
public:
    // Sets a read limit for its lifetime and puts the previous one back afterwards. A limit never
    // reaches beyond one that is already set.
    class ReadLimit {
    public:
        ReadLimit(DSPFResultInFile& file, int64_t end);
        ~ReadLimit();

        ReadLimit(const ReadLimit&) = delete;
        ReadLimit& operator=(const ReadLimit&) = delete;

    private:
        DSPFResultInFile& m_file;
        int64_t m_previous;
    };

    // Neither touches the file.
    explicit DSPFResultInFile(const Base::String& path);
    DSPFResultInFile(const Base::String& path, bool memoryMapped);
    ~DSPFResultInFile() override;

    enum OpenResult { Opened, NotRegular, Failed };

    // Opens the file, or rewinds it when it is open, and checks its header; the read position is
    // then 12. A file whose first 8 bytes are not "TAVOZELB" is closed again.
    bool open();
    // As open, for a path that has to name a regular file (a FIFO would block, a device never end):
    // anything else, or nothing, gives NotRegular without a word, and nothing is read; Failed is
    // everything that open logs and refuses.
    OpenResult openRegularFile();
    // The same through the open folder of the file, by the file's name alone (UTF-8); the path stays
    // the file's name in messages. A mapped file is opened by its path.
    OpenResult openRegularFile(const FolderHandle& folder, const std::string& name);
    // Stream mode, while the file is open: its size and last write time (seconds since the epoch) as they
    // were when it was opened, before any of its bytes was read. False otherwise.
    bool getOpenedFileStatus(int64_t& size, int64_t& writeTime) const;
    // Always true.
    bool close();
    // Closes the file and stands for the file at the path from then on, as a new object for it
    // would: a reader of many small files keeps one stream instead of making one for each.
    void resetTo(const Base::String& path);
    bool isClosed() const;
    bool isMemoryMapped() const { return m_memoryMapped; }

    // The 12 header characters as read, e.g. "TAVOZELB0101"; empty before.
    const Base::String& getMagicWord() const { return m_magicWord; }
    std::istream& getStream() { return m_stream; }

    // The read position, counted from the start of the file (stream mode: -1 once the stream failed).
    int64_t whereAmI();
    // Move the read position by n bytes, or to an offset. Neither goes before the start, past the
    // read limit or past the file's end (in the stream mode its size at this moment, so a file that
    // is still being written can be read on); a refused move leaves the position.
    bool step(int64_t n);
    bool stepTo(int64_t offset);
    // Mapped: whether the position is before the end. Stream: whether no read has met the end of
    // the file yet, so it is still true directly behind the last byte until a read fails there.
    bool moreToRead();

    // The end of the chunk body being read, -1 when there is none.
    int64_t getReadLimit() const { return m_readLimit; }
    // How many bytes a read may still take: up to the read limit and the file's end. Without a
    // limit, in the stream mode, the file's end is that last seen while bytes were left before it:
    // the file may have grown since. 0 at the end.
    int64_t getBytesLeft();

    // The fields that are read alike, by the type they are read into: Int32 (int), Int64 (int64_t),
    // Double (double), String (Base::String) and Array (std::string). A String is the text up to the
    // first zero code unit, an Array the bytes up to the first zero byte; for both a count of 0
    // leaves the target unchanged and succeeds, and a negative count, or one that the bytes left
    // cannot hold, fails.
    template <typename T> bool read(T& value);
    template <typename T> T read(bool& ok)
    {
        T value{};
        ok = read(value);
        return value;
    }
    template <typename T> bool readNoStep(T& value);
    template <typename T> T readNoStep(bool& ok)
    {
        T value{};
        ok = readNoStep(value);
        return value;
    }

    // The same reads under the names of their fields.
    bool readInt32(int& value) { return read(value); }
    int readInt32(bool& ok) { return read<int>(ok); }
    bool readInt32NoStep(int& value) { return readNoStep(value); }
    int readInt32NoStep(bool& ok) { return readNoStep<int>(ok); }

    bool readInt64(int64_t& value) { return read(value); }
    int64_t readInt64(bool& ok) { return read<int64_t>(ok); }
    bool readInt64NoStep(int64_t& value) { return readNoStep(value); }
    int64_t readInt64NoStep(bool& ok) { return readNoStep<int64_t>(ok); }

    bool readDouble(double& value) { return read(value); }
    double readDouble(bool& ok) { return read<double>(ok); }
    bool readDoubleNoStep(double& value) { return readNoStep(value); }
    double readDoubleNoStep(bool& ok) { return readNoStep<double>(ok); }

    bool readString(Base::String& value) { return read(value); }
    Base::String readString(bool& ok) { return read<Base::String>(ok); }
    bool readStringNoStep(Base::String& value) { return readNoStep(value); }
    Base::String readStringNoStep(bool& ok) { return readNoStep<Base::String>(ok); }

    bool readArray(std::string& value) { return read(value); }
    std::string readArray(bool& ok) { return read<std::string>(ok); }
    bool readArrayNoStep(std::string& value) { return readNoStep(value); }
    std::string readArrayNoStep(bool& ok) { return readNoStep<std::string>(ok); }

    // Reads at most n bytes of the array into the buffer and sets n to the stored count. Bytes
    // beyond n are not stepped over: the position is then inside the array.
    bool readArray(char* buffer, int& n);
    bool readArrayNoStep(char* buffer, int& n);

    // A Value field: Boolean (true only for the payload 1), Integer, VRawValue, Double or VString.
    // An unknown type identifier fails, with the position behind it.
    std::unique_ptr<Base::Value> readValue(bool& ok);
    std::unique_ptr<Base::Value> readValueNoStep(bool& ok);

    // Read as an Array and not looked at: a TemporarySignature whenever the file is open.
    std::unique_ptr<Signature> readSignature(bool& ok);
    std::unique_ptr<Signature> readSignatureNoStep(bool& ok);

    // The next k bytes as they stand, the read position kept. False, without a word and with the
    // stream untouched, when fewer than k are left before the read limit and the file's end.
    bool peekBytes(std::string& bytes, int64_t k);
    // The next k bytes where they lie, when they are already in the buffer (mapped: inside the
    // mapping) before the read limit; otherwise null, and the caller peeks with peekBytes. Valid
    // until the next read, step or close.
    const char* peekBytesInPlace(int64_t k);
    // Moves on by k bytes that peekBytesInPlace found, without a check.
    void skipPeekedBytes(int64_t k);
    // Count Int32 fields one after the other, taken from where they lie when the buffer (mapped: the
    // mapping) holds them all before the read limit; otherwise false, with nothing read.
    bool readInt32sInPlace(int32_t* values, int count);
    // The text of a String field's count units (the bytes behind its count), when none of them is
    // a surrogate: up to the first zero unit. False, with the text unchanged, otherwise.
    static bool takePlainText(const char* units, int count, Base::String& value);
    // An integer field of Size bytes as stored, in the host's order: reversed when the file's byte
    // order is the other one.
    template <int Size> static void takeInteger(const void* stored, void* target, bool reversed)
    {
        unsigned char bytes[Size];
        std::memcpy(bytes, stored, Size);
        if (reversed) {
            std::reverse(bytes, bytes + Size);
        }
        std::memcpy(target, bytes, Size);
    }

private:
    class Position;

    void logClosed() const;
    // The folder and the name within it, when given, open a file in stream mode.
    OpenResult openFile(bool regularOnly, const FolderHandle* folder = nullptr, const std::string* name = nullptr);
    bool readHeader();
    // Copies k bytes from the read position; a mapped read that would pass the end copies nothing.
    bool readBytes(void* target, int64_t k);
    bool readBytesQuickly(void* target, int64_t k);
    // As readBytesQuickly, the read position kept.
    bool peekBytesQuickly(void* target, int64_t k);
    // Of a fixed size, so that a field taken from the buffer is copied without a call.
    template <int Size> bool readNumber(void* target);
    bool readStringField(Base::String& value);
    bool readArrayField(std::string& value);
    // Runs the read and puts the read position back afterwards.
    template <typename Read> auto keepingPosition(Read read) -> decltype(read());
    // Whether k more bytes lie before the read limit; a refusal is logged.
    bool isWithinReadLimit(int64_t k);
    // Checks a count of a String or Array field.
    bool checkCount(int count, int64_t bytes, const wchar_t* field);
    int64_t getFileEnd(int64_t wanted);
    int64_t getPosition();
    bool setPosition(int64_t target);
    // Stream mode: moves the stream's read position as seekg does.
    void seekStream(int64_t target);

    bool m_memoryMapped;
    std::unique_ptr<FileReadBuffer> m_buffer;
    std::istream m_stream;
    std::unique_ptr<Base::MemoryMappedFile> m_mapping;
    const unsigned char* m_mappedBase;
    const unsigned char* m_currentAddress;
    uint64_t m_mappedLength;
    int64_t m_readPosition;
    Base::String m_magicWord;
    int64_t m_readLimit;
    // Stream mode: the file's size when last asked.
    int64_t m_knownFileSize;
};

// The usual case of a field read, here so that it inlines into every body reader: the file is open,
// the stream is good, the bytes lie before the read limit and are in the buffer (mapped: inside the
// mapping). Anything else copies nothing and leaves the read, its checks and its log lines to
// readBytes.
inline const char* DSPFResultInFile::peekBytesInPlace(int64_t k)
{
    if (k < 0) {
        return nullptr;
    }
    if (m_memoryMapped) {
        if (!m_mapping || m_readPosition < 0 || static_cast<uint64_t>(m_readPosition) > m_mappedLength ||
            static_cast<uint64_t>(k) > m_mappedLength - static_cast<uint64_t>(m_readPosition) ||
            (m_readLimit >= 0 && k > m_readLimit - m_readPosition)) {
            return nullptr;
        }
        return reinterpret_cast<const char*>(m_currentAddress);
    }
    if (m_stream.rdstate() != std::ios_base::goodbit || !m_buffer->isOpen() ||
        (m_readLimit >= 0 && k > m_readLimit - m_buffer->getReadPosition())) {
        return nullptr;
    }
    return m_buffer->getBuffered(static_cast<size_t>(k));
}

inline bool DSPFResultInFile::peekBytesQuickly(void* target, int64_t k)
{
    const char* bytes = peekBytesInPlace(k);
    if (bytes == nullptr) {
        return false;
    }
    if (k > 0) {
        std::memcpy(target, bytes, static_cast<size_t>(k));
    }
    return true;
}

inline bool DSPFResultInFile::readBytesQuickly(void* target, int64_t k)
{
    if (!peekBytesQuickly(target, k)) {
        return false;
    }
    skipPeekedBytes(k);
    return true;
}

inline void DSPFResultInFile::skipPeekedBytes(int64_t k)
{
    if (m_memoryMapped) {
        m_currentAddress += k;
        m_readPosition += k;
    } else {
        m_buffer->skipBuffered(static_cast<size_t>(k));
    }
}

inline bool DSPFResultInFile::readInt32sInPlace(int32_t* values, int count)
{
    const int64_t bytes = 4 * static_cast<int64_t>(count);
    const char* inPlace = peekBytesInPlace(bytes);
    if (inPlace == nullptr) {
        return false;
    }
    for (int index = 0; index < count; ++index) {
        takeInteger<4>(inPlace + 4 * index, values + index, !m_endiOk);
    }
    skipPeekedBytes(bytes);
    return true;
}

template <int Size> inline bool DSPFResultInFile::readNumber(void* target)
{
    unsigned char bytes[Size];
    if (!readBytesQuickly(bytes, Size) && !readBytes(bytes, Size)) {
        return false;
    }
    takeInteger<Size>(bytes, target, !m_endiOk);
    return true;
}

template <typename T> inline bool DSPFResultInFile::read(T& value)
{
    if constexpr (std::is_same_v<T, Base::String>) {
        return readStringField(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return readArrayField(value);
    } else {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, int64_t> || std::is_same_v<T, double>,
                      "a field of the result file");
        static_assert(sizeof(int) == 4, "an Int32 field is read into an int");
        T field{};
        // Doubles are copied as they stand, on every host; integers are turned into the host's order.
        if constexpr (std::is_same_v<T, double>) {
            if (!readBytesQuickly(&field, sizeof field) && !readBytes(&field, sizeof field)) {
                return false;
            }
        } else if (!readNumber<static_cast<int>(sizeof field)>(&field)) {
            return false;
        }
        value = field;
        return true;
    }
}

}  // namespace Store

#endif
