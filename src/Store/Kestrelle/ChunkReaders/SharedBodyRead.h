#ifndef STORE_KESTRELLE_SHAREDBODYREAD_H
#define STORE_KESTRELLE_SHAREDBODYREAD_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Store {

// A chain reader meets the same channel system, parameters and views in file after file. A reader
// class that keeps what it decoded as records nobody changes afterwards can share the records of
// an earlier body of the same bytes instead of decoding them again.
//
// Whether a body may be shared at all: a decoding writes trace lines of its steps when the result
// store's tracing is on, and then each body is decoded so that they are written as before.
bool mayShareBodies();

// The records this thread decoded last from bodies of one kind, by their bytes, the file's header
// and the detail level: at most `capacity` of them, holding at most `budget` bytes of bodies
// together, the oldest given up first. So what a thread keeps after its load stays small however
// large the bodies of a hostile file are.
template <class Records> class RecentBodies {
public:
    static constexpr size_t capacity = 16;
    static constexpr size_t budget = 1 << 20;

    static RecentBodies& getForThread()
    {
        thread_local RecentBodies recent;
        return recent;
    }

    std::shared_ptr<const Records> find(std::string_view bytes, const Base::String& magicWord, int level) const
    {
        for (const Entry& entry : m_entries) {
            if (entry.level == level && entry.bytes.size() == bytes.size() && entry.magicWord == magicWord &&
                std::memcmp(entry.bytes.data(), bytes.data(), bytes.size()) == 0) {
                return entry.records;
            }
        }
        return nullptr;
    }

    // A body larger than the budget is not kept.
    void keep(const std::string& bytes, const Base::String& magicWord, int level,
              std::shared_ptr<const Records> records)
    {
        if (bytes.size() > budget) {
            return;
        }
        while (!m_entries.empty() && (m_entries.size() == capacity || m_bytes + bytes.size() > budget)) {
            m_bytes -= m_entries.front().bytes.size();
            m_entries.pop_front();
        }
        m_entries.push_back(Entry{bytes, magicWord, level, std::move(records)});
        m_bytes += bytes.size();
    }

private:
    struct Entry {
        std::string bytes;
        Base::String magicWord;
        int level;
        std::shared_ptr<const Records> records;
    };
    std::deque<Entry> m_entries;
    size_t m_bytes = 0;
};

// What a reader holds before it has read a body: one empty record for all readers of the kind.
template <class Records> const std::shared_ptr<const Records>& getNoRecords()
{
    static const std::shared_ptr<const Records> none = std::make_shared<Records>();
    return none;
}

// Reads a body of `length` bytes at the read position into records: those of an earlier body of
// the same bytes that this thread read, or fresh ones that `decode(Records&)` fills from the file
// (it returns whether the body read). Only records that read completely are shared later; a shared
// body is stepped over, and so is left where a decoding leaves it.
template <class Records, class Decode>
bool readSharedBody(DSPFResultInFile& file, int length, int level, std::shared_ptr<const Records>& records,
                    Decode decode)
{
    // Larger bodies are decoded each time: the copy kept for the comparison would outweigh the gain.
    constexpr int maxSharedBytes = 1 << 18;
    thread_local std::string bytes;
    RecentBodies<Records>& recent = RecentBodies<Records>::getForThread();
    bool shareable = length > 0 && length <= maxSharedBytes && mayShareBodies();
    if (shareable) {
        // Compared where the body lies in the file's buffer; copied only to be kept, before the
        // decoding reads on (and may fill the buffer anew).
        const char* inPlace = file.peekBytesInPlace(length);
        const std::string_view body = inPlace != nullptr ? std::string_view(inPlace, static_cast<size_t>(length))
            : file.peekBytes(bytes, length)              ? std::string_view(bytes)
                                                         : std::string_view();
        shareable = !body.empty();
        if (shareable) {
            if (std::shared_ptr<const Records> found = recent.find(body, file.getMagicWord(), level)) {
                records = std::move(found);
                return file.step(length);
            }
            if (inPlace != nullptr) {
                bytes.assign(body);
            }
        }
    }
    // Set before the decoding, so that what a decoding that throws has read is kept as before.
    auto fresh = std::make_shared<Records>();
    records = fresh;
    const bool read = decode(*fresh);
    if (shareable && read) {
        recent.keep(bytes, file.getMagicWord(), level, std::move(fresh));
    }
    return read;
}

}  // namespace Store

#endif
