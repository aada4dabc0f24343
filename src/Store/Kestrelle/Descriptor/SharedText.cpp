#include "Store/Kestrelle/Descriptor/SharedText.h"

#include "Base/Threads/RelaxProcessor.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Store {

namespace {

class TextTable {
public:
    SharedText::Entry* acquire(std::wstring_view text)
    {
        const std::unique_lock<std::mutex> lock = lockTable();
        auto found = _entries.find(text);
        if (found == _entries.end()) {
            auto made = std::make_unique<SharedText::Entry>(text);
            // The key views the entry's own text, which stays where it is while the entry lives.
            found = _entries.emplace(std::wstring_view(made->text), made.get()).first;
            made.release();
        }
        found->second->holders.fetch_add(1, std::memory_order_relaxed);
        return found->second;
    }

    // `entry` has a holder that stays while this one is added: its count cannot reach 0 meanwhile.
    static void addHolder(SharedText::Entry* entry) { entry->holders.fetch_add(1, std::memory_order_relaxed); }

    void release(SharedText::Entry* entry)
    {
        // Not the last holder: one less, without the lock.
        size_t holders = entry->holders.load(std::memory_order_relaxed);
        while (holders > 1) {
            if (entry->holders.compare_exchange_weak(holders, holders - 1, std::memory_order_acq_rel,
                                                     std::memory_order_relaxed)) {
                return;
            }
        }
        // Perhaps the last: under the lock, where a look-up may have added one meanwhile.
        std::unique_ptr<SharedText::Entry> last;
        {
            const std::unique_lock<std::mutex> lock = lockTable();
            if (entry->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                _entries.erase(std::wstring_view(entry->text));
                last.reset(entry);
            }
        }
    }

private:
    // Every chain reader looks its texts up here, each for a moment.
    std::unique_lock<std::mutex> lockTable()
    {
        std::unique_lock<std::mutex> lock(_mutex, std::defer_lock);
        if (!Base::tryLockSpinning([&lock] { return lock.try_lock(); })) {
            lock.lock();
        }
        return lock;
    }

    std::mutex _mutex;
    std::unordered_map<std::wstring_view, SharedText::Entry*> _entries;
};

TextTable& table()
{
    // Never destroyed: holders in objects of static duration may outlive any other static.
    static TextTable* const instance = new TextTable;
    return *instance;
}

}  // namespace

SharedText::SharedText(const Base::String& text) : _entry(table().acquire(text))
{
}

SharedText::~SharedText()
{
    reset();
}

SharedText& SharedText::operator=(SharedText&& other) noexcept
{
    if (this != &other) {
        reset();
        _entry = other._entry;
        other._entry = nullptr;
    }
    return *this;
}

void SharedText::assign(std::wstring_view text)
{
    if (_entry != nullptr && std::wstring_view(_entry->text) == text) {
        return;
    }
    Entry* held = table().acquire(text);
    reset();
    _entry = held;
}

void SharedText::share(const SharedText& other)
{
    if (other._entry == _entry) {
        return;
    }
    if (other._entry != nullptr) {
        TextTable::addHolder(other._entry);
    }
    reset();
    _entry = other._entry;
}

void SharedText::reset()
{
    if (_entry != nullptr) {
        table().release(_entry);
        _entry = nullptr;
    }
}

}  // namespace Store
