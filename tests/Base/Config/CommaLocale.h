#ifndef TESTS_BASE_CONFIG_COMMALOCALE_H
#define TESTS_BASE_CONFIG_COMMALOCALE_H

#include <locale>

// Makes the program's global C++ locale write numbers the German way ("0,5", "1.234") for
// the lifetime of the object, as a desktop session in such a locale would.
class CommaLocale {
public:
    CommaLocale() : m_previous(std::locale::global(makeLocale())) { }
    ~CommaLocale() { std::locale::global(m_previous); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

private:
    template <typename Char> struct Punctuation : std::numpunct<Char> {
        Char do_decimal_point() const override { return Char(','); }
        Char do_thousands_sep() const override { return Char('.'); }
        std::string do_grouping() const override { return "\3"; }
    };

    static std::locale makeLocale()
    {
        const std::locale narrow(std::locale::classic(), new Punctuation<char>);
        return std::locale(narrow, new Punctuation<wchar_t>);
    }

    std::locale m_previous;
};

#endif
