#ifndef BASE_STRING_H
#define BASE_STRING_H

#include <iosfwd>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace Base {

// The text type of every interface: a wide string with a few additions. 8-bit text crosses
// in one of two encodings chosen by a flag: true for the ANSI code page (Windows-1252),
// false for UTF-8.
class String : public std::wstring {
public:
    String() = default;
    String(const char* text, bool ansi);
    String(const std::string& text, bool ansi);
    String(const wchar_t* text);
    String(const unsigned short* utf16);
    String(const std::wstring& text) : std::wstring(text) { }
    String(std::wstring&& text) noexcept : std::wstring(std::move(text)) { }
    String(const wchar_t* text, size_type count) : std::wstring(text, count) { }
    String(size_type count, wchar_t ch) : std::wstring(count, ch) { }
    template <typename It, typename = typename std::iterator_traits<It>::iterator_category>
    String(It first, It last) : std::wstring(first, last)
    {
    }
    String(const String&) = default;
    String(String&&) noexcept = default;
    virtual ~String() = default;

    String& operator=(const String&) = default;
    String& operator=(String&&) noexcept = default;
    String& operator=(const std::wstring& text);
    String& operator=(const wchar_t* text);
    String& operator=(const char* text);
    String& operator=(const std::string& text);

    operator const wchar_t*() const { return c_str(); }

    std::string getString(bool ansi) const;
    // The same into a string that keeps its room, for a text made again and again.
    void getString(std::string& target, bool ansi) const;
    // Copies the text as UTF-16 units, bounded by size, with a terminator at the text length.
    void toUCS2(short* destination, unsigned size) const;
    void fromUCS2(const short* source, unsigned size);

    String& operator+=(const String& text);
    String& operator+=(const wchar_t* text);
    String& operator+=(wchar_t ch);

    String toLower() const;
    String toUpper() const;
    String& trim();
    std::vector<String> tokenize(wchar_t separator, bool keepEmpty) const;
    String& remove(const String& pattern, int start);
    String& findAndReplace(const String& what, const String& replacement, int start);
    String& replaceEnvironment();
};

// A std::wstring operand is taken by value: then a String beside a temporary std::wstring (such as
// std::to_wstring's result) picks these overloads rather than the standard library's
// basic_string&& ones, which would need the String converted to its base.
String operator+(const String& a, const String& b);
String operator+(const String& a, std::wstring b);
String operator+(std::wstring a, const String& b);
String operator+(const String& a, const wchar_t* b);
String operator+(const wchar_t* a, const String& b);
String operator+(const String& a, wchar_t b);

// Narrow streams: output in the ANSI code page, input as UTF-8.
std::ostream& operator<<(std::ostream& stream, const String& text);
std::istream& operator>>(std::istream& stream, String& text);

// A String that is also a wide output stream writing straight into its own text.
class OString : public String, public std::wostream {
public:
    OString();
    explicit OString(const String& text);
    OString(const OString& other);
    ~OString() override;

    // Keeps the text unchanged.
    OString& operator=(const String&) { return *this; }

private:
    class StreamBuffer : public std::wstreambuf {
    public:
        explicit StreamBuffer(OString& owner) : m_owner(owner) { }

    protected:
        int_type overflow(int_type ch) override;
        std::streamsize xsputn(const wchar_t* text, std::streamsize count) override;

    private:
        OString& m_owner;
    };

    std::unique_ptr<StreamBuffer> m_buffer;
};

}  // namespace Base

namespace std {
template <> struct hash<Base::String> {
    size_t operator()(const Base::String& s) const noexcept { return hash<wstring>()(s); }
};
}  // namespace std

#endif
