#ifndef IGOROUT_IGORWAVEFILE_H
#define IGOROUT_IGORWAVEFILE_H

// One IGOR binary wave file of version 5 being written: a 64-byte binary header, a 320-byte wave
// header, the data (dimension 0 fastest), the wave note and the unit texts longer than the header's
// four-byte fields. All numbers little-endian.
//
// A writer makes one on its stack per file: `prepare`, set the note, `fillHeaders`, then
// `writeHeaders`, the data through `writeBytes`, and `writeTrailer`. Every write reports a short
// write as `writeError`; texts are written in the ANSI code page.

#include "Base/Core/String.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace PlugIn {

struct WaveLayout;

class IgorWaveFile {
public:
    static constexpr int writeError = 10004;
    static constexpr size_t binaryHeaderSize = 64;
    static constexpr size_t waveHeaderSize = 320;
    static constexpr int typeDouble = 4;
    static constexpr int typeInt32 = 0x20;
    static constexpr size_t maxWaveNameLength = 31;
    static const wchar_t* const flushKey;

    IgorWaveFile();

    // Binds the layout (which must outlive the record), names the wave and reads the flush key.
    bool prepare(const WaveLayout* layout, const Base::String& waveName, bool raw);
    // The complete wave note as 8-bit text in the ANSI code page; its size is its byte count.
    void setNote(std::string note) { m_note = std::move(note); }
    const std::string& getNote() const { return m_note; }

    // Fills both headers from the layout. False for a layout without dimensions (the binary header
    // then stays unfilled), for a direction code outside 1 to 4, and for a wave whose point count or
    // byte size does not fit the headers' 32-bit fields.
    bool fillHeaders();
    // Each returns 0 or writeError.
    int writeHeaders(FILE* file);
    // Writes the block (nothing for length 0), flushed when the flush key is set; the bytes written
    // go to the optional counter.
    int writeBytes(FILE* file, size_t length, const void* data, size_t* written = nullptr);
    int writeTrailer(FILE* file);

    int getType() const;
    int64_t getDataSize() const { return m_dataSize; }
    int64_t getPointCount() const { return m_pointCount; }
    const Base::String& getWaveName() const { return m_waveName; }
    bool isFlushEnabled() const { return m_flush; }
    const unsigned char* getBinaryHeader() const { return m_binaryHeader.data(); }
    const unsigned char* getWaveHeader() const { return m_waveHeader.data(); }
    // 0 the data unit, 1 to 4 the units of dimensions 0 to 3.
    const Base::String& getExtendedUnit(int index) const { return m_extendedUnits[index]; }

    // Bytes per point of an IGOR number type: 2 -> 4, 4 -> 8, 8 -> 1, 0x10 -> 2, 0x20 -> 4, the unsigned
    // bit 0x40 ignored, doubled by the complex bit 1; 0 for any other type.
    static int getBytesPerPoint(int type);

private:
    void setUnit(const Base::String& unit, size_t fieldOffset, int extendedIndex);
    int writeText(FILE* file, const std::string& text);

    std::string m_note;
    Base::String m_waveName;
    bool m_flush = false;
    std::array<unsigned char, binaryHeaderSize> m_binaryHeader{};
    const WaveLayout* m_layout = nullptr;
    bool m_raw = false;
    int64_t m_dataSize = 0;
    int64_t m_pointCount = 0;
    // Four bytes beyond the wave header are cleared with it and never written.
    std::array<unsigned char, waveHeaderSize + 4> m_waveHeader{};
    Base::String m_extendedUnits[5];
};

}  // namespace PlugIn

#endif
