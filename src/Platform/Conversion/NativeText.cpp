/*
 * Wraps the conversion functions for callers that work with standard strings, and holds the locale
 * used for case mapping. A null or failed conversion comes back as an empty string, so callers
 * cannot tell a failure from an empty text.
 */
#include "Platform/Conversion/NativeText.h"

#include "Platform/Conversion/Conversion.h"

#include <vector>

namespace PlatformText {

namespace {

template <typename Out, typename In, typename Convert> std::basic_string<Out> convert(const In* text, Convert function)
{
    // Asks for the size, then converts. An empty text needs 1 element for its terminator, so 0 can
    // only mean failure.
    const unsigned needed = function(text, nullptr, 0);
    if (needed == 0) {
        return std::basic_string<Out>();
    }
    std::vector<Out> buffer(needed);
    if (function(text, buffer.data(), needed) == 0) {
        return std::basic_string<Out>();
    }
    return std::basic_string<Out>(buffer.data());
}

}  // namespace

std::string toUtf8(const std::wstring& text)
{
    return convert<char>(text.c_str(), wchartomb);
}

std::wstring fromUtf8(const char* text)
{
    if (text == nullptr) {
        return std::wstring();
    }
    // Plain ASCII (most names of a folder's listing) is its own conversion: made in one pass.
    const auto* end = reinterpret_cast<const unsigned char*>(text);
    while (*end != 0 && *end < 0x80) {
        ++end;
    }
    if (*end == 0) {
        return std::wstring(reinterpret_cast<const unsigned char*>(text), end);
    }
    return convert<wchar_t>(text, mbtowchar);
}

std::string toAnsi(const std::wstring& text)
{
    return convert<char>(text.c_str(), wchartoa);
}

locale_t getCaseLocale()
{
    // Created once, on the first call, and shared from then on; callers must not free it.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l != static_cast<locale_t>(nullptr) ? l : LC_GLOBAL_LOCALE;
    }();
    return locale;
}

}  // namespace PlatformText
