#ifndef STORE_KESTRELLE_SHAREDTEXT_H
#define STORE_KESTRELLE_SHAREDTEXT_H

#include "Base/Core/String.h"

namespace Store {

// A text held once for all holders of an equal text, in a process-wide table that counts them: a
// result set has a handful of channel groups and very many bricklets, and a filter match that reads
// the text of a bricklet then finds it among the few that stay in the processor's caches. A holder
// is one pointer wide; the text leaves the table with its last holder. Holders may be made, assigned
// and destroyed from any thread; one holder is changed by one thread at a time.
class SharedText {
public:
    SharedText() = default;
    explicit SharedText(const Base::String& text);
    SharedText(const SharedText&) = delete;
    SharedText& operator=(const SharedText&) = delete;
    ~SharedText();

    // Holds `text` instead of what was held.
    void assign(const Base::String& text);
    void reset();
    // Null while nothing is held.
    const Base::String* get() const { return _text; }

private:
    const Base::String* _text = nullptr;
};

}  // namespace Store

#endif
