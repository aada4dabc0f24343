#ifndef BASE_LOGLEVELCACHE_H
#define BASE_LOGLEVELCACHE_H

#include "Base/Core/String.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace Base {

// The level of each package in one log category. Every call site of the system asks it, so a
// lookup takes no lock and never waits: entries are only ever added (under a lock of the
// writers) and published with release/acquire ordering; a level changes atomically in place.
class LogLevelCache {
public:
    LogLevelCache() = default;
    ~LogLevelCache();

    LogLevelCache(const LogLevelCache&) = delete;
    LogLevelCache& operator=(const LogLevelCache&) = delete;

    // Lock-free. False when the package has no entry yet. Inline: it is the whole cost of a
    // disabled call site.
    bool find(const String& package, int& level) const
    {
        const Entry* entry = findEntry(package);
        if (entry == nullptr) {
            return false;
        }
        level = entry->level.load(std::memory_order_relaxed);
        return true;
    }
    // Enters the package with the level unless it has an entry already; returns the level the
    // package has afterwards.
    int insert(const String& package, int level);
    // Enters or overwrites.
    void set(const String& package, int level);
    bool isEmpty() const;
    // The entries in ascending order of the package name.
    std::vector<std::pair<String, int>> getEntries() const;

private:
    struct Entry {
        Entry(const String& name, int value, Entry* following) : package(name), level(value), next(following) { }
        const String package;
        std::atomic<int> level;
        Entry* const next;
    };

    static constexpr size_t BucketCount = 64;

    static size_t getBucket(const wchar_t* text, size_t length)
    {
        // Length and three characters tell the few package names of a process apart well
        // enough; hashing every character would cost more than the rest of the enabled test.
        if (length == 0) {
            return 0;
        }
        const uint32_t mixed = static_cast<uint32_t>(length) ^ (static_cast<uint32_t>(text[0]) << 4) ^
            (static_cast<uint32_t>(text[length / 2]) << 9) ^ (static_cast<uint32_t>(text[length - 1]) << 14);
        static_assert(BucketCount == 64, "the top six bits of the product choose the bucket");
        return (mixed * 2654435761u) >> 26;
    }

    Entry* findEntry(const String& package) const
    {
        const size_t length = package.size();
        const wchar_t* text = package.data();
        for (Entry* entry = m_buckets[getBucket(text, length)].load(std::memory_order_acquire); entry != nullptr;
             entry = entry->next) {
            if (entry->package.size() == length && std::equal(text, text + length, entry->package.data())) {
                return entry;
            }
        }
        return nullptr;
    }

    std::array<std::atomic<Entry*>, BucketCount> m_buckets{};
    std::mutex m_writeLock;
};

}  // namespace Base

#endif
