#include "Store/Kestrelle/Descriptor/SharedText.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Store {

namespace {

struct TextHash {
    size_t operator()(const Base::String& text) const { return std::hash<std::wstring>()(text); }
};

class TextTable {
public:
    const Base::String* acquire(const Base::String& text)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto entry = _holders.try_emplace(text, 0).first;
        ++entry->second;
        // The keys of a node-based map stay where they are while other entries come and go.
        return &entry->first;
    }

    void release(const Base::String* text)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto entry = _holders.find(*text);
        if (--entry->second == 0) {
            _holders.erase(entry);
        }
    }

private:
    std::mutex _mutex;
    std::unordered_map<Base::String, size_t, TextHash> _holders;
};

TextTable& table()
{
    // Never destroyed: holders in objects of static duration may outlive any other static.
    static TextTable* const instance = new TextTable;
    return *instance;
}

}  // namespace

SharedText::SharedText(const Base::String& text) : _text(table().acquire(text))
{
}

SharedText::~SharedText()
{
    reset();
}

void SharedText::assign(const Base::String& text)
{
    if (_text != nullptr && *_text == text) {
        return;
    }
    const Base::String* held = table().acquire(text);
    reset();
    _text = held;
}

void SharedText::reset()
{
    if (_text != nullptr) {
        table().release(_text);
        _text = nullptr;
    }
}

}  // namespace Store
