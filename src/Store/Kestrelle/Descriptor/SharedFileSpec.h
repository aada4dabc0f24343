#ifndef STORE_KESTRELLE_SHAREDFILESPEC_H
#define STORE_KESTRELLE_SHAREDFILESPEC_H

#include "Base/Core/String.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Store {

// The full name of the file a chunk was read from, held in two parts: the folder (up to and with its
// last '/' or '\'), one text for every file of the folder, and the file's own name, one for every
// chunk of the file. A recording with most bricklets in a data file of their own then holds one
// short name per bricklet rather than a full wide path; a name of plain ASCII takes a byte a
// character. A spec made on a thread takes over the parts of the one made last on that thread where
// they are equal. Copies share both parts; copies may be made and destroyed on any thread.
class SharedFileSpec {
public:
    SharedFileSpec() = default;
    explicit SharedFileSpec(std::wstring_view fileSpec);
    SharedFileSpec(const SharedFileSpec& other) noexcept;
    SharedFileSpec(SharedFileSpec&& other) noexcept;
    SharedFileSpec& operator=(const SharedFileSpec& other) noexcept;
    SharedFileSpec& operator=(SharedFileSpec&& other) noexcept;
    ~SharedFileSpec();

    bool isEmpty() const { return !m_folder && m_name == nullptr; }
    // Folder and name in one text.
    Base::String getText() const;
    // The name without the folder (as split here, at the last '/' or '\').
    Base::String getName() const;
    size_t getSize() const;
    // Without making the text.
    bool equals(std::wstring_view fileSpec) const;
    bool operator==(const SharedFileSpec& other) const;
    bool operator!=(const SharedFileSpec& other) const { return !(*this == other); }
    // Equal specs have equal hashes.
    size_t getHash() const;
    // Whether both hold the very same parts (then they are equal).
    bool isSameShare(const SharedFileSpec& other) const { return m_folder == other.m_folder && m_name == other.m_name; }

    // Calls `visit` with a view of the folder (std::wstring_view) and one of the name: a
    // std::string_view when the name is plain ASCII, else a std::wstring_view.
    template <class Visit> decltype(auto) visit(Visit&& visit) const
    {
        const std::wstring_view folder = m_folder ? std::wstring_view(*m_folder) : std::wstring_view();
        if (m_name == nullptr) {
            return visit(folder, std::string_view());
        }
        if (m_name->wide) {
            return visit(folder, std::wstring_view(reinterpret_cast<const wchar_t*>(m_name + 1), m_name->length));
        }
        return visit(folder, std::string_view(reinterpret_cast<const char*>(m_name + 1), m_name->length));
    }

    // Appends the characters to `text`, bytes widened one by one: an append of a range of bytes
    // would first make a wide text of them.
    static void appendCharacters(Base::String& text, std::string_view characters);
    static void appendCharacters(Base::String& text, std::wstring_view characters)
    {
        text.append(characters.data(), characters.size());
    }

    // The spec made last on this thread, made anew when `fileSpec` differs from it. A text known by
    // a number (a result file's name serial, never 0) is not compared again while the number stays.
    static const SharedFileSpec& shareOnThisThread(std::wstring_view fileSpec, uint64_t serial = 0);

private:
    // A name and its count of holders, followed by its characters (chars or wchar_ts).
    struct Name {
        mutable std::atomic<uint32_t> holders;
        uint32_t length;
        bool wide;
    };
    static const Name* makeName(std::wstring_view name);
    static void release(const Name* name);

    std::shared_ptr<const Base::String> m_folder;
    const Name* m_name = nullptr;
};

}  // namespace Store

#endif
