/*
 * Keeps package levels in 64 buckets of singly linked entries. Writers queue on m_writeLock and
 * put a new entry at the head of its bucket, while readers walk the lists without a lock. Entries
 * are freed only in the destructor, so a reader's pointer stays valid.
 */
#include "Base/Logging/LogLevelCache.h"

#include <algorithm>

namespace Base {

LogLevelCache::~LogLevelCache()
{
    // Relaxed loads are enough here, since no other thread may use the cache while it is
    // destroyed.
    for (std::atomic<Entry*>& bucket : m_buckets) {
        for (Entry* entry = bucket.load(std::memory_order_relaxed); entry != nullptr;) {
            Entry* next = entry->next;
            delete entry;
            entry = next;
        }
    }
}

int LogLevelCache::insert(const String& package, int level)
{
    std::lock_guard<std::mutex> lock(m_writeLock);
    // Searched again under the lock, since another writer may have added the package after the
    // caller's miss.
    if (Entry* entry = findEntry(package)) {
        return entry->level.load(std::memory_order_relaxed);
    }
    std::atomic<Entry*>& bucket = m_buckets[getBucket(package.data(), package.size())];
    // The release store comes after the entry is complete, so a reader that sees the pointer also
    // sees its contents.
    bucket.store(new Entry(package, level, bucket.load(std::memory_order_relaxed)), std::memory_order_release);
    return level;
}

void LogLevelCache::set(const String& package, int level)
{
    std::lock_guard<std::mutex> lock(m_writeLock);
    if (Entry* entry = findEntry(package)) {
        entry->level.store(level, std::memory_order_relaxed);
        return;
    }
    std::atomic<Entry*>& bucket = m_buckets[getBucket(package.data(), package.size())];
    bucket.store(new Entry(package, level, bucket.load(std::memory_order_relaxed)), std::memory_order_release);
}

bool LogLevelCache::isEmpty() const
{
    return std::all_of(m_buckets.begin(), m_buckets.end(), [](const std::atomic<Entry*>& bucket) {
        return bucket.load(std::memory_order_acquire) == nullptr;
    });
}

std::vector<std::pair<String, int>> LogLevelCache::getEntries() const
{
    std::vector<std::pair<String, int>> entries;
    for (const std::atomic<Entry*>& bucket : m_buckets) {
        for (Entry* entry = bucket.load(std::memory_order_acquire); entry != nullptr; entry = entry->next) {
            entries.emplace_back(entry->package, entry->level.load(std::memory_order_relaxed));
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return static_cast<const std::wstring&>(a.first) < b.first; });
    return entries;
}

}  // namespace Base
