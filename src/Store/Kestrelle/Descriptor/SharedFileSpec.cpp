#include "Store/Kestrelle/Descriptor/SharedFileSpec.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace Store {

namespace {

size_t findNameStart(std::wstring_view fileSpec)
{
    // From the end by hand: the standard search calls a look-up in the set for each character.
    size_t start = fileSpec.size();
    while (start > 0 && fileSpec[start - 1] != L'/' && fileSpec[start - 1] != L'\\') {
        --start;
    }
    return start;
}

template <class First, class Second>
bool equalCharacters(std::basic_string_view<First> first, std::basic_string_view<Second> second)
{
    if (first.size() != second.size()) {
        return false;
    }
    // Without an early exit, so that the loop runs over many characters at once: a name is mostly
    // compared with an equal one (the spec of the chunk read before).
    uint32_t difference = 0;
    for (size_t index = 0; index < first.size(); ++index) {
        difference |= static_cast<uint32_t>(static_cast<std::make_unsigned_t<First>>(first[index])) ^
            static_cast<uint32_t>(static_cast<std::make_unsigned_t<Second>>(second[index]));
    }
    return difference == 0;
}

}  // namespace

const SharedFileSpec::Name* SharedFileSpec::makeName(std::wstring_view name)
{
    const bool wide = std::any_of(name.begin(), name.end(),
                                  [](wchar_t character) { return static_cast<uint32_t>(character) >= 0x80; });
    const size_t bytes = sizeof(Name) + name.size() * (wide ? sizeof(wchar_t) : 1);
    void* block = ::operator new(bytes);
    Name* made = new (block) Name{{1}, static_cast<uint32_t>(name.size()), wide};
    if (wide) {
        std::memcpy(static_cast<void*>(made + 1), name.data(), name.size() * sizeof(wchar_t));
    } else {
        char* characters = reinterpret_cast<char*>(made + 1);
        for (size_t index = 0; index < name.size(); ++index) {
            characters[index] = static_cast<char>(name[index]);
        }
    }
    return made;
}

void SharedFileSpec::release(const Name* name)
{
    if (name != nullptr && name->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        name->~Name();
        ::operator delete(const_cast<Name*>(name));
    }
}

SharedFileSpec::SharedFileSpec(std::wstring_view fileSpec)
{
    if (fileSpec.empty()) {
        return;
    }
    const size_t nameStart = findNameStart(fileSpec);
    if (nameStart > 0) {
        m_folder = std::make_shared<const Base::String>(fileSpec.data(), nameStart);
    }
    m_name = makeName(fileSpec.substr(nameStart));
}

SharedFileSpec::SharedFileSpec(const SharedFileSpec& other) noexcept : m_folder(other.m_folder), m_name(other.m_name)
{
    if (m_name != nullptr) {
        m_name->holders.fetch_add(1, std::memory_order_relaxed);
    }
}

SharedFileSpec::SharedFileSpec(SharedFileSpec&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_name(other.m_name)
{
    other.m_name = nullptr;
}

SharedFileSpec& SharedFileSpec::operator=(const SharedFileSpec& other) noexcept
{
    if (this != &other) {
        SharedFileSpec copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SharedFileSpec& SharedFileSpec::operator=(SharedFileSpec&& other) noexcept
{
    if (this != &other) {
        release(m_name);
        m_folder = std::move(other.m_folder);
        m_name = other.m_name;
        other.m_name = nullptr;
    }
    return *this;
}

SharedFileSpec::~SharedFileSpec()
{
    release(m_name);
}

void SharedFileSpec::appendCharacters(Base::String& text, std::string_view characters)
{
    const size_t start = text.size();
    text.resize(start + characters.size());
    std::transform(characters.begin(), characters.end(), text.begin() + static_cast<std::ptrdiff_t>(start),
                   [](char character) { return static_cast<wchar_t>(static_cast<unsigned char>(character)); });
}

Base::String SharedFileSpec::getText() const
{
    return visit([](std::wstring_view folder, auto name) {
        Base::String text;
        text.reserve(folder.size() + name.size());
        text.append(folder.data(), folder.size());
        appendCharacters(text, name);
        return text;
    });
}

Base::String SharedFileSpec::getName() const
{
    return visit([](std::wstring_view, auto name) {
        Base::String text;
        appendCharacters(text, name);
        return text;
    });
}

size_t SharedFileSpec::getSize() const
{
    return visit([](std::wstring_view folder, auto name) { return folder.size() + name.size(); });
}

bool SharedFileSpec::equals(std::wstring_view fileSpec) const
{
    return visit([fileSpec](std::wstring_view folder, auto name) {
        return fileSpec.size() == folder.size() + name.size() && fileSpec.compare(0, folder.size(), folder) == 0 &&
            equalCharacters(fileSpec.substr(folder.size()), name);
    });
}

bool SharedFileSpec::operator==(const SharedFileSpec& other) const
{
    if (isSameShare(other)) {
        return true;
    }
    // A folder text that both hold is not compared.
    const bool sharedFolder = m_folder == other.m_folder;
    return visit([&other, sharedFolder](std::wstring_view folder, auto name) {
        return other.visit([folder, name, sharedFolder](std::wstring_view otherFolder, auto otherName) {
            return (sharedFolder || folder == otherFolder) && equalCharacters(name, otherName);
        });
    });
}

size_t SharedFileSpec::getHash() const
{
    // Equal texts have equal parts held alike (a name is held in bytes exactly when it is plain
    // ASCII), so the parts' own hashes will do.
    return visit([](std::wstring_view folder, auto name) {
        return std::hash<std::wstring_view>()(folder) * 31 + std::hash<decltype(name)>()(name);
    });
}

const SharedFileSpec& SharedFileSpec::shareOnThisThread(std::wstring_view fileSpec, uint64_t serial)
{
    thread_local SharedFileSpec last;
    thread_local uint64_t lastSerial = 0;
    if (serial != 0 && serial == lastSerial) {
        return last;
    }
    lastSerial = serial;
    if (last.equals(fileSpec)) {
        return last;
    }
    const size_t nameStart = findNameStart(fileSpec);
    SharedFileSpec made;
    if (!fileSpec.empty()) {
        const std::wstring_view folder = fileSpec.substr(0, nameStart);
        if (nameStart == 0) {
            // No folder.
        } else if (last.m_folder && std::wstring_view(*last.m_folder) == folder) {
            made.m_folder = last.m_folder;
        } else {
            made.m_folder = std::make_shared<const Base::String>(folder.data(), folder.size());
        }
        made.m_name = makeName(fileSpec.substr(nameStart));
    }
    last = std::move(made);
    return last;
}

}  // namespace Store
