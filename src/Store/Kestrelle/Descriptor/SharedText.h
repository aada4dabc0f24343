#ifndef STORE_KESTRELLE_SHAREDTEXT_H
#define STORE_KESTRELLE_SHAREDTEXT_H

#include "Base/Core/String.h"

#include <atomic>
#include <cstddef>
#include <string_view>

namespace Store {

// A text held once for all holders of an equal text, in a process-wide table that counts them: a
// result set has a handful of channel groups and very many bricklets, and a filter match that reads
// the text of a bricklet then finds it among the few that stay in the processor's caches. A holder
// is one pointer wide; the text leaves the table with its last holder. Holders may be made, assigned
// and destroyed from any thread; one holder is changed by one thread at a time.
//
// A text already in the table is found from a view of its characters, so a holder of an equal text
// costs no allocation; `share` takes another holder's text without looking it up at all.
class SharedText {
public:
    SharedText() = default;
    explicit SharedText(const Base::String& text);
    SharedText(const SharedText&) = delete;
    SharedText& operator=(const SharedText&) = delete;
    SharedText(SharedText&& other) noexcept : _entry(other._entry) { other._entry = nullptr; }
    SharedText& operator=(SharedText&& other) noexcept;
    ~SharedText();

    // Holds `text` instead of what was held.
    void assign(const Base::String& text) { assign(std::wstring_view(text)); }
    void assign(const wchar_t* text) { assign(std::wstring_view(text)); }
    void assign(std::wstring_view text);
    // Holds what `other` holds (nothing, when it holds nothing).
    void share(const SharedText& other);
    void reset();
    // Null while nothing is held.
    const Base::String* get() const { return _entry != nullptr ? &_entry->text : nullptr; }

    // The text and its holders. A holder that is not the last one comes and goes without the
    // table's lock; the last one leaves under it, so that a look-up meanwhile either finds the
    // entry still held or no entry.
    struct Entry {
        explicit Entry(std::wstring_view characters) : text(characters.data(), characters.size()) { }
        const Base::String text;
        std::atomic<size_t> holders{0};
    };

private:
    Entry* _entry = nullptr;
};

}  // namespace Store

#endif
