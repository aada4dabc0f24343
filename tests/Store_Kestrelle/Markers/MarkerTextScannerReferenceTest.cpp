// The marker scanner against a plain reference: a scanf-like walk over the same formats that
// finds each number's extent character by character and converts it with the C library's
// strtoll_l, strtoull_l and strtod_l in the "C" locale, as the scanner did before it read decimal
// numbers on its own. Both must agree on every field, bit for bit, on what they accept and on where
// they stop, over generated numbers, the texts of every marker kind and the fuzz corpus.
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/Markers/MarkerTextScanner.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using Store::MarkerTextScanner;

namespace referencescan {

// Where each conversion of a format puts its value: the k-th "%d" into ints[k], the k-th "%I64d" or
// "%I64x" into longs[k], the k-th "%le" into doubles[k].
struct Fields {
    // The array sizes cap what a format may hold: neither filler checks an index, so a format may
    // have at most 8 "%d", 4 "%I64" and 8 "%le". The longest parse format uses 7, 1 and 4 of them.
    int32_t ints[8];
    int64_t longs[4];
    double doubles[8];

    Fields()
    {
        // Both scans start from the same -777, so a field that one of them writes and the other
        // leaves alone shows up as a difference, even past the last conversion that was counted.
        std::fill(std::begin(ints), std::end(ints), -777);
        std::fill(std::begin(longs), std::end(longs), -777);
        std::fill(std::begin(doubles), std::end(doubles), -777.0);
    }
};

locale_t classic()
{
    // Created once, on first use, and kept for the whole run. All character tests and conversions
    // of the reference go through this handle, so setlocale has no effect on them.
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

class Reference {
public:
    // Keeps only a reference to the text, so the string must outlive the object. The cursor starts
    // at 0 and is not rewound between calls; take a fresh object for each scan.
    explicit Reference(const std::wstring& text) : m_text(text) { }

    // Walks the format and the text side by side and returns the number of values stored, stopping
    // at the first directive that does not match. "%d,%d" on "5;6" stores 5, fails on the comma
    // and returns 1, with ints[1] still -777. Empty text gives 0, not the EOF of scanf.
    int scan(const wchar_t* format, Fields& fields)
    {
        int assigned = 0;
        int ints = 0;
        int longs = 0;
        int doubles = 0;
        for (const wchar_t* f = format; *f != L'\0';) {
            // White space in the format matches any run of white space in the text, including
            // none, so "%le %d" does not demand a blank.
            if (isCSpace(*f)) {
                skipSpace();
                ++f;
            } else if (*f != L'%') {
                // A literal must stand exactly at the cursor, with no blanks skipped before it:
                // "%le;%le" on "1 ;2" stores one value only. At the end of the text at(0) is 0,
                // which no literal equals.
                if (at(0) != *f || m_pos >= m_text.size()) {
                    return assigned;
                }
                ++m_pos;
                ++f;
            } else if (std::wcsncmp(f, L"%%", 2) == 0) {
                // Unlike other literals, "%%" skips white space first, as scanf does, so "%le%%"
                // gets past the blank in "1 %".
                skipSpace();
                if (m_pos >= m_text.size() || at(0) != L'%') {
                    return assigned;
                }
                ++m_pos;
                f += 2;
            } else if (std::wcsncmp(f, L"%d", 2) == 0) {
                skipSpace();
                long long value = 0;
                // The digits are read as 64 bits and then held to the 32-bit range, so 2147483648
                // is refused and nothing is stored, rather than wrapped to -2147483648.
                if (!integer(10, value) || value < INT32_MIN || value > INT32_MAX) {
                    return assigned;
                }
                fields.ints[ints++] = static_cast<int32_t>(value);
                ++assigned;
                f += 2;
            } else if (std::wcsncmp(f, L"%I64d", 5) == 0 || std::wcsncmp(f, L"%I64x", 5) == 0) {
                skipSpace();
                long long value = 0;
                // f[4] is the letter after "%I64" and chooses the base.
                if (!integer(f[4] == L'x' ? 16 : 10, value)) {
                    return assigned;
                }
                fields.longs[longs++] = value;
                ++assigned;
                f += 5;
            } else if (std::wcsncmp(f, L"%le", 3) == 0) {
                skipSpace();
                double value = 0;
                if (!floating(value)) {
                    return assigned;
                }
                fields.doubles[doubles++] = value;
                ++assigned;
                f += 3;
            } else {
                // Fails the test instead of guessing, so a format with a directive that the
                // reference lacks cannot pass as an ordinary mismatch.
                ADD_FAILURE() << "reference: unknown directive";
                return assigned;
            }
        }
        return assigned;
    }

private:
    // The bound of 128 keeps wide characters out of the C library's narrow tests and limits every
    // class to ASCII: U+00A0 is no space here and U+0661 no digit.
    static bool isCSpace(wchar_t c) { return c < 128 && ::isspace_l(static_cast<int>(c), classic()); }
    static bool isCDigit(wchar_t c) { return c < 128 && ::isdigit_l(static_cast<int>(c), classic()); }
    static bool isCHexDigit(wchar_t c) { return c < 128 && ::isxdigit_l(static_cast<int>(c), classic()); }
    static bool isCAlnum(wchar_t c) { return c < 128 && ::isalnum_l(static_cast<int>(c), classic()); }
    static wchar_t lowered(wchar_t c) { return c < 128 ? static_cast<wchar_t>(::tolower_l(c, classic())) : c; }

    // Looks ahead without reading past the text. Beyond the end it gives 0, which is no space,
    // digit, sign or letter, so the loops over at() end there. A zero character inside the text
    // looks the same, and only comparing m_pos with the size tells the two apart.
    wchar_t at(size_t ahead) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : L'\0'; }
    void skipSpace()
    {
        while (m_pos < m_text.size() && isCSpace(m_text[m_pos])) {
            ++m_pos;
        }
    }

    // The piece from `start` to the cursor, narrowed: the extents below take only ASCII.
    std::string piece(size_t start) const
    {
        std::string narrow;
        for (size_t i = start; i < m_pos; ++i) {
            narrow.push_back(static_cast<char>(m_text[i]));
        }
        return narrow;
    }

    // The extent of a conversion is what scanf takes character by character: a sign, for base 16
    // a "0x", then the digits. The piece must convert whole and in range.
    bool integer(int base, long long& value)
    {
        // The sign belongs to the piece, so the C library applies it. It also does so for base 16:
        // "-0x10" becomes -16 after the cast to signed.
        const size_t start = m_pos;
        if (at(0) == L'+' || at(0) == L'-') {
            ++m_pos;
        }
        // Once "0x" is seen both characters are taken for good. "0xg" therefore yields the piece
        // "0x", of which the library converts only the "0", and the whole conversion is refused
        // instead of giving 0.
        if (base == 16 && at(0) == L'0' && lowered(at(1)) == L'x') {
            m_pos += 2;
        }
        while (base == 16 ? isCHexDigit(at(0)) : isCDigit(at(0))) {
            ++m_pos;
        }
        const std::string narrow = piece(start);
        char* end = nullptr;
        // The library sets errno on a range error but does not clear it on success, so a leftover
        // ERANGE would refuse the next good number.
        errno = 0;
        if (base == 16) {
            const unsigned long long converted = ::strtoull_l(narrow.c_str(), &end, 16, classic());
            // The full unsigned range is accepted and its bits reinterpreted: "ffffffffffffffff"
            // gives -1, while "0x10000000000000000" is out of range.
            value = static_cast<long long>(converted);
        } else {
            value = ::strtoll_l(narrow.c_str(), &end, 10, classic());
        }
        // The empty check is needed because with no characters end equals the start and the length
        // test would hold. A lone "-" fails the length test, since nothing is converted and end
        // stays at the start.
        return !narrow.empty() && end == narrow.c_str() + narrow.size() && errno != ERANGE;
    }

    // A sign; "inf", "infinity", "nan", "nan(...)" in any case; else a decimal or, after "0x", a
    // hexadecimal mantissa with its point, and an exponent letter once a digit was seen, its sign
    // and digits.
    bool floating(double& value)
    {
        const size_t start = m_pos;
        if (at(0) == L'+' || at(0) == L'-') {
            ++m_pos;
        }
        // One letter decides for a word, and there is no way back to a number after that.
        if (lowered(at(0)) == L'i' || lowered(at(0)) == L'n') {
            const wchar_t* word = lowered(at(0)) == L'i' ? L"infinity" : L"nan";
            size_t matched = 0;
            // Takes as many letters of the word as match, then leaves the verdict to strtod_l.
            // "infx" gives "inf" and is accepted with the cursor on the x; "infin" gives five
            // letters of which the library reads three, so it is refused.
            while (word[matched] != L'\0' && lowered(at(matched)) == word[matched]) {
                ++matched;
            }
            m_pos += matched;
            // word[1] is 'a' only for "nan". The parenthesis is taken before its end is known, so
            // "nan(a b)" yields the piece "nan(a"; the library reads just "nan" of it and the
            // conversion fails.
            if (word[1] == L'a' && matched == 3 && at(0) == L'(') {
                ++m_pos;
                while (isCAlnum(at(0)) || at(0) == L'_') {
                    ++m_pos;
                }
                if (at(0) == L')') {
                    ++m_pos;
                }
            }
        } else {
            const bool hexadecimal = at(0) == L'0' && lowered(at(1)) == L'x';
            if (hexadecimal) {
                // As with integers, the "0x" is not given back: "0x" and "0x." are refused
                // although they start with a readable zero.
                m_pos += 2;
            }
            auto isMantissaDigit = [&](wchar_t c) { return hexadecimal ? isCHexDigit(c) : isCDigit(c); };
            bool digit = false;
            bool point = false;
            // The cursor moves only over characters that were accepted, so it is left on the first
            // one that does not belong. A second point ends the mantissa: "1.5.5" gives 1.5 and
            // leaves ".5" for the next directive.
            for (;; ++m_pos) {
                if (isMantissaDigit(at(0))) {
                    digit = true;
                } else if (at(0) == L'.' && !point) {
                    point = true;
                } else {
                    break;
                }
            }
            // Base 16 needs 'p' because 'e' is one of its digits: "0x1e5" is 485, not a number
            // with an exponent. Without a digit before it the letter is not taken, so "e5" leaves
            // an empty piece.
            if (digit && lowered(at(0)) == (hexadecimal ? L'p' : L'e')) {
                // The letter and its sign are taken even if no digit follows. "1e" and "1e+" are
                // then longer than what the library converts and are refused, not read as 1.
                ++m_pos;
                if (at(0) == L'+' || at(0) == L'-') {
                    ++m_pos;
                }
                while (isCDigit(at(0))) {
                    ++m_pos;
                }
            }
        }
        const std::string narrow = piece(start);
        char* end = nullptr;
        errno = 0;
        value = ::strtod_l(narrow.c_str(), &end, classic());
        // Only overflow is refused: "1e400" gives infinity with ERANGE. Underflow also may set
        // ERANGE but is accepted with the rounded value, so "1e-400" gives 0. A written "inf"
        // passes because it sets no error.
        return !narrow.empty() && end == narrow.c_str() + narrow.size() && !(errno == ERANGE && std::isinf(value));
    }

    const std::wstring& m_text;
    // Index of the next unread character. Every piece starts here and runs to where the extent
    // loops leave it.
    size_t m_pos = 0;
};

// The targets of a format in order, pointing into `fields` as the reference fills them.
std::vector<MarkerTextScanner::Target> targetsOf(const wchar_t* format, Fields& fields)
{
    // The targets are pointers, so `fields` must stay alive and in place until the scan is done.
    // The order and the counters must match those of Reference::scan, or equal values would land
    // in different slots.
    std::vector<MarkerTextScanner::Target> targets;
    int ints = 0;
    int longs = 0;
    int doubles = 0;
    for (const wchar_t* f = format; *f != L'\0'; ++f) {
        if (std::wcsncmp(f, L"%%", 2) == 0) {
            // Steps over the second sign too, so that in "%%d" it is not taken for the start of a
            // "%d".
            ++f;
        } else if (std::wcsncmp(f, L"%d", 2) == 0) {
            targets.emplace_back(&fields.ints[ints++]);
        } else if (std::wcsncmp(f, L"%I64", 4) == 0) {
            // Decimal and hexadecimal both store into an int64_t, so the shared start of the two
            // directives is enough here.
            targets.emplace_back(&fields.longs[longs++]);
        } else if (std::wcsncmp(f, L"%le", 3) == 0) {
            targets.emplace_back(&fields.doubles[doubles++]);
        }
    }
    return targets;
}

// Expands the vector into a braced list t[0], t[1] and so on. The length of such a list is fixed
// at compile time, which is why it comes from an index sequence; that must have exactly as many
// indices as `t` has elements.
template <size_t... I>
int scanWith(const std::wstring& text, const wchar_t* format, const std::vector<MarkerTextScanner::Target>& t,
             locale_t locale, std::index_sequence<I...>)
{
    // An exact copy, so that a read past the end is seen by the address sanitizer.
    const std::unique_ptr<wchar_t[]> exact(new wchar_t[text.size() + 1]);
    std::copy(text.begin(), text.end(), exact.get());
    return MarkerTextScanner::scan(exact.get(), text.size(), format, {t[I]...}, locale);
}

int realScan(const std::wstring& text, const wchar_t* format, Fields& fields, locale_t locale)
{
    const std::vector<MarkerTextScanner::Target> t = targetsOf(format, fields);
    // Turns the run-time number of targets into a compile-time one. A format with a number of
    // conversions not listed here needs its own case. Until then the test fails, and -1 also
    // differs from every count the reference can return.
    switch (t.size()) {
    case 1: return scanWith(text, format, t, locale, std::make_index_sequence<1>());
    case 2: return scanWith(text, format, t, locale, std::make_index_sequence<2>());
    case 3: return scanWith(text, format, t, locale, std::make_index_sequence<3>());
    case 4: return scanWith(text, format, t, locale, std::make_index_sequence<4>());
    case 8: return scanWith(text, format, t, locale, std::make_index_sequence<8>());
    case 12: return scanWith(text, format, t, locale, std::make_index_sequence<12>());
    default: ADD_FAILURE() << "no call for " << t.size() << " targets"; return -1;
    }
}

// NaNs count as equal when their signs agree, whatever their other bits, since "nan(abc)" may
// carry a payload. All other values are compared by their bytes, so that -0.0 differs from 0.0,
// which == would hide.
bool sameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string printable(const std::wstring& text)
{
    std::ostringstream out;
    // Long texts are cut to their first 60 and last 40 characters; the full length follows, so a
    // number of 800 digits stays recognisable in a message.
    for (wchar_t c : text.size() > 120 ? text.substr(0, 60) + L"..." + text.substr(text.size() - 40) : text) {
        if (c >= 32 && c < 127) {
            out << static_cast<char>(c);
        } else {
            // std::hex would stay in force on the stream, so it is reset before the next output;
            // otherwise the length at the end would print in base 16.
            out << "\\u" << std::hex << static_cast<unsigned>(c) << std::dec;
        }
    }
    out << " (" << text.size() << " characters)";
    return out.str();
}

std::string narrowFormat(const wchar_t* format)
{
    // Copies character by character, which is enough because the formats are plain ASCII.
    return std::string(format, format + std::wcslen(format));
}

class Comparison {
public:
    // Scans the text with the format both ways; reports the first few differences.
    void compare(const std::wstring& text, const wchar_t* format, locale_t locale = static_cast<locale_t>(0))
    {
        ++m_compared;
        Fields expected;
        Fields actual;
        // The reference sees the same string that realScan copies, and each side has its own
        // Fields, so neither scan can touch the other's results.
        const int expectedCount = Reference(text).scan(format, expected);
        const int actualCount = realScan(text, format, actual, locale);
        bool same = expectedCount == actualCount;
        // All slots are compared, not only those that were assigned, so a stray write after a
        // failed conversion is found. Where a scan stopped is not compared as such; it shows in
        // what the following directives read.
        for (size_t i = 0; i < 8; ++i) {
            same = same && expected.ints[i] == actual.ints[i] && sameDouble(expected.doubles[i], actual.doubles[i]);
        }
        for (size_t i = 0; i < 4; ++i) {
            same = same && expected.longs[i] == actual.longs[i];
        }
        // Differences beyond the 25th are counted but not printed. The test has already failed by
        // then, so this limits the output and not the verdict.
        if (!same && ++m_differences <= 25) {
            std::ostringstream fields;
            // 17 significant digits tell any two different doubles apart. Each pair is printed as
            // reference/scanner.
            fields.precision(17);
            for (size_t i = 0; i < 4; ++i) {
                fields << " d" << i << " " << expected.doubles[i] << "/" << actual.doubles[i];
            }
            ADD_FAILURE() << "\"" << narrowFormat(format) << "\" on \"" << printable(text) << "\": reference "
                          << expectedCount << ", scanner " << actualCount << ";" << fields.str() << " i0 "
                          << expected.ints[0] << "/" << actual.ints[0] << " l0 " << expected.longs[0] << "/"
                          << actual.longs[0];
        }
    }

    // The text and every piece of it cut short.
    void compareTruncated(const std::wstring& text, const wchar_t* format)
    {
        // Runs from the empty text up to and including the whole one, so "P(0.5;0.25)" with its 11
        // characters makes 12 comparisons. The cuts fall inside numbers as well, where a trailing
        // "." or "e" decides between accepting and refusing.
        for (size_t length = 0; length <= text.size(); ++length) {
            compare(text.substr(0, length), format);
        }
    }

    size_t compared() const { return m_compared; }

private:
    size_t m_compared = 0;
    size_t m_differences = 0;
};

// Numbers of every form the directives meet, as written and as they are cut.
std::vector<std::wstring> numberTexts()
{
    // Many entries sit on a limit. 2147483647 fits "%d" and 2147483648 does not.
    // 2.4703282292062327e-324 rounds to 0, while the same ending in 8 rounds up to the smallest
    // double. 1.7976931348623158e308 still rounds to the largest double and 1.7976931348623159e308
    // overflows. 9007199254740993 lies halfway between two doubles and goes to the even one,
    // 9007199254740992.
    std::vector<std::wstring> numbers = {L"0",
                                         L"1",
                                         L"-1",
                                         L"+1",
                                         L"007",
                                         L"-007",
                                         L"+0",
                                         L"-0",
                                         L"123456789",
                                         L"2147483647",
                                         L"2147483648",
                                         L"-2147483648",
                                         L"-2147483649",
                                         L"9223372036854775807",
                                         L"9223372036854775808",
                                         L"-9223372036854775808",
                                         L"-9223372036854775809",
                                         L"12345678901234567890",
                                         L"18446744073709551615",
                                         L"18446744073709551616",
                                         L"1.",
                                         L".5",
                                         L".",
                                         L"-.",
                                         L"+.5",
                                         L"-.5e-3",
                                         L"1e5",
                                         L"1E5",
                                         L"1e+5",
                                         L"1e-5",
                                         L"1e",
                                         L"1e+",
                                         L"1e-",
                                         L"1E",
                                         L"e5",
                                         L"1e400",
                                         L"-1e400",
                                         L"1e-400",
                                         L"-1e-400",
                                         L"1e-330",
                                         L"4.9e-324",
                                         L"2.4703282292062327e-324",
                                         L"2.4703282292062328e-324",
                                         L"2.2250738585072011e-308",
                                         L"2.2250738585072012e-308",
                                         L"2.2250738585072014e-308",
                                         L"1.7976931348623157e308",
                                         L"1.7976931348623158e308",
                                         L"1.7976931348623159e308",
                                         L"-1.7976931348623159e308",
                                         L"1e308",
                                         L"2e308",
                                         L"1e99999999999999999999",
                                         L"1e-99999999999999999999",
                                         L"0e99999999999999999999",
                                         L"1e0000000000000000000000000000000000001",
                                         L"0x1p3",
                                         L"0X1P3",
                                         L"0x1.8",
                                         L"0x.8",
                                         L"0x.",
                                         L"0x",
                                         L"0x1p",
                                         L"0x1p-1074",
                                         L"0x1p-1075",
                                         L"0x1p1024",
                                         L"0x1.fffffffffffffp1023",
                                         L"0xg",
                                         L"0x1A2b",
                                         L"-0x10",
                                         L"0x1e5",
                                         L"0x10000000000000000",
                                         L"ffffffffffffffff",
                                         L"1a2b",
                                         L"inf",
                                         L"INF",
                                         L"Inf",
                                         L"-inf",
                                         L"+inf",
                                         L"infinity",
                                         L"INFINITY",
                                         L"InFiNiTy",
                                         L"-Infinity",
                                         L"in",
                                         L"infin",
                                         L"infinit",
                                         L"infinityx",
                                         L"infx",
                                         L"nan",
                                         L"NAN",
                                         L"-nan",
                                         L"+NaN",
                                         L"nan()",
                                         L"nan(abc)",
                                         L"nan(1_2)",
                                         L"nan(",
                                         L"nan(a b)",
                                         L"nanx",
                                         L"na",
                                         L"0.1",
                                         L"1,5",
                                         L"1..5",
                                         L"1.5.5",
                                         L"--1",
                                         L"+-1",
                                         L"-+1",
                                         L"1e5.5",
                                         L"1e-5e5",
                                         L"0.000e1",
                                         L"00.00",
                                         L"9007199254740993",
                                         L"1.00000000000000011102230246251565404236316680908203125",
                                         L"1.00000000000000011102230246251565404236316680908203124",
                                         L"123.456e-7",
                                         L"0.000000000000000000000000000000000000000001e42",
                                         L"1\u00e9",
                                         L"\u0661",
                                         L"\uff11",
                                         L"1\u00a0",
                                         L"\u00a01",
                                         L"-\u0661",
                                         L"1e\u0661",
                                         L"",
                                         L"-",
                                         L"+"};
    // More than 17 digits, more than 800, behind leading zeros and before an exponent.
    numbers.push_back(std::wstring(40, L'3'));
    numbers.push_back(std::wstring(800, L'9'));
    numbers.push_back(L"1." + std::wstring(900, L'0') + L"1");
    // The digits and the exponent cancel: the 1 stands at decimal place 901, so the value is
    // exactly 1. Looking at either part alone would suggest underflow or overflow.
    numbers.push_back(L"0." + std::wstring(900, L'0') + L"1e901");
    // 850 leading zeros add nothing to the value, which is 1 for the integer directives too.
    numbers.push_back(std::wstring(850, L'0') + L"1");
    numbers.push_back(L"0." + std::wstring(330, L'0') + L"24703282292062327208828439643411068618252990130716238221279");
    // Close to half the smallest double, where rounding turns from 0 to 4.9e-324, with one last
    // nonzero digit behind 700 zeros.
    numbers.push_back(L"2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593" +
                      std::wstring(700, L'0') + L"1e-324");
    // Written out without an exponent, this is 1e308 and finite; the next one, with one zero more,
    // is 1e309 and overflows.
    numbers.push_back(L"1" + std::wstring(308, L'0'));
    numbers.push_back(L"1" + std::wstring(309, L'0'));
    // 17 digits and 292 more make a 309-digit number. This one and the next lie just above the
    // largest double but still round down to it, so both are accepted.
    numbers.push_back(L"17976931348623158" + std::wstring(292, L'0'));
    numbers.push_back(L"17976931348623157" + std::wstring(292, L'9'));

    // Seeded random numbers: decimal mantissas of every length and exponents over the whole range,
    // and doubles as a program writes them.
    std::mt19937_64 random(20261219);
    // Draws from the shared generator, so an added or removed call changes all random numbers
    // after it.
    auto digits = [&random](size_t count) {
        std::wstring text;
        for (size_t i = 0; i < count; ++i) {
            text.push_back(static_cast<wchar_t>(L'0' + random() % 10));
        }
        return text;
    };
    for (int i = 0; i < 400; ++i) {
        // Every tenth mantissa may have up to 820 digits, the others up to 25.
        const size_t length = 1 + random() % (i % 10 == 0 ? 820 : 25);
        std::wstring text = (random() % 3 == 0 ? L"-" : L"") + digits(length);
        if (random() % 2 == 0) {
            // The point goes 0 to length - 1 places before the end, so at least one digit stays in
            // front of it and the sign is never split off. "-123" can become "-123.", "-12.3" or
            // "-1.23".
            text.insert(text.size() - random() % length, L".");
        }
        if (random() % 2 == 0) {
            // The cast comes before the subtraction because the generator is unsigned and would
            // wrap. The result runs from -350 to 349, past both ends of what a double can hold.
            const long exponent = static_cast<long>(random() % 700) - 350;
            text += (random() % 2 == 0 ? L"e" : L"E") + std::to_wstring(exponent);
        }
        numbers.push_back(text);
    }
    for (int i = 0; i < 200; ++i) {
        uint64_t bits = random();
        double value = 0;
        // Random bits taken as a double spread over all magnitudes, where a random value from a
        // plain range would cluster near its upper end.
        std::memcpy(&value, &bits, sizeof value);
        char written[64];
        // "%a" leads into the hexadecimal branch; the two decimal forms both carry 17 significant
        // digits, enough to restore the value.
        std::snprintf(written, sizeof written, i % 4 == 0 ? "%a" : (i % 4 == 1 ? "%.17g" : "%.16e"), value);
        numbers.emplace_back(written, written + std::strlen(written));
        // The shift leaves 53 bits, which a double holds exactly. Scaled by 2^-1126 the value
        // stays below 2^-1073, so ldexp rounds it to 0 or to one or two times the smallest double,
        // 4.9406564584124654e-324.
        std::snprintf(written, sizeof written, "%.17g", std::ldexp(static_cast<double>(bits >> 11), -1074 - 52));
        numbers.emplace_back(written, written + std::strlen(written));
    }
    return numbers;
}

// A second directive reveals where the first one stopped: "%le%le" on "1.5.5" must give 1.5 and
// 0.5, so a scanner that stops elsewhere differs in the second value.
const wchar_t* const numberFormats[] = {
    L"%le",   L"%le%le",   L"%le;%le", L"%lex",     L"%le%d", L"%le %d", L"%d",   L"%d%le",
    L"%I64d", L"%I64d%le", L"%I64x",   L"%I64x%le", L"%le%%", L"%d%%%d", L" %le", L"%le,%le",
};

// The second head holds all six ASCII white space characters, which conversions skip. The third is
// a no-break space, on which they must fail.
const wchar_t* const before[] = {L"", L" \t\n\r\v\f", L"\u00a0"};
// Many tails can grow into the number before them: "5" lengthens it, "e5" and "p3" add an
// exponent, "x" turns "0" into an unfinished "0x", and "(1)" after "nan" becomes part of the word.
const wchar_t* const after[] = {L"",  L";",  L"x",  L"e",  L"E",   L"abc",    L"%",  L"%%",   L",2",  L";2.5",
                                L"5", L".5", L"e5", L"p3", L"nan", L"\u00e9", L" 7", L"\t-3", L"inf", L"(1)"};

// The formats of the marker parses, whole and without their prefix.
const wchar_t* const parseFormats[] = {
    L"ZELB$STS_LOCATION-%d,%d;%le,%le%%%%",
    L"ZELB$STS_LOCATION-%d,%d;%le,%le%%%%%I64x-%d-%d-%d%%%%",
    L"ZELB$PROFILE_LOCATIONS-%d,%d;%d,%d;%le,%le;%le,%le%%%%",
    L"ZELB$PROFILE_LOCATIONS-%d,%d;%d,%d;%le,%le;%le,%le%%%%%I64x-%d-%d-%d%%%%",
    L"%d,%d;%le,%le%%%%%I64x-%d-%d-%d%%%%",
    L"%I64d-%d-%d-%d",
    L"I%I64x-%d-%d-%d",
    L"P(%le;%le)",
    L"S(%d;%d)",
    L"FoV(%le;%le)",
    L"%le %le",
};

}  // namespace referencescan

namespace {

using namespace referencescan;

TEST(MarkerTextScannerReferenceTest, NumbersReadAsTheCLibraryReadsThem)
{
    // Each number goes through 3 heads, 20 tails and 16 formats, which is 960 scans, and 9 more
    // below. A new entry in any of these lists multiplies the running time.
    Comparison comparison;
    const std::vector<std::wstring> numbers = numberTexts();
    for (const std::wstring& number : numbers) {
        for (const wchar_t* head : before) {
            for (const wchar_t* tail : after) {
                const std::wstring text = head + number + tail;
                for (const wchar_t* format : numberFormats) {
                    comparison.compare(text, format);
                }
            }
        }
        // In the fields of the parses' formats.
        comparison.compare(L"ZELB$STS_LOCATION-" + number + L"," + number + L";" + number + L"," + number + L"%%",
                           parseFormats[0]);
        // The formats are picked by index, here and in the next test, so new ones belong at the
        // end of parseFormats.
        comparison.compare(L"ZELB$STS_LOCATION-1,2;" + number + L",3%%" + number + L"-4-5-6%%", parseFormats[1]);
        comparison.compare(L"ZELB$PROFILE_LOCATIONS-1,2;3,4;" + number + L",5;6," + number + L"%%1-2-3-4%%",
                           parseFormats[3]);
        comparison.compare(number + L"-1-2-3", L"%I64d-%d-%d-%d");
        comparison.compare(L"I" + number + L"-1-2-3", L"I%I64x-%d-%d-%d");
        comparison.compare(L"P(" + number + L";" + number + L")", L"P(%le;%le)");
        comparison.compare(L"FoV(" + number + L";1)", L"FoV(%le;%le)");
        comparison.compare(L"S(" + number + L";" + number + L")", L"S(%d;%d)");
        // With the locale given as the markers give it.
        comparison.compare(number, L"%le", classic());
    }
    std::cout << "compared " << comparison.compared() << " scans of generated numbers\n";
}

TEST(MarkerTextScannerReferenceTest, MarkerTextsAndTheirTruncationsScanAsTheReferenceScansThem)
{
    // One text of each form that the parses scan, as recordings write them, cut at every length.
    const std::pair<const wchar_t*, const wchar_t*> texts[] = {
        {L"ZELB$STS_LOCATION-12,34;1.5e-9,2e-9%%", parseFormats[0]},
        {L"ZELB$STS_LOCATION-12,34;1.5e-9,2e-9%%1a2b-3-4-0%%", parseFormats[1]},
        {L"ZELB$STS_LOCATION-128,-7;0.000001953125,-2.5E-10%%0x500200049-12-1-2%%", parseFormats[1]},
        {L"ZELB$PROFILE_LOCATIONS-10,20;30,40;1e-9,2e-9;3e-9,4e-9%%", parseFormats[2]},
        {L"ZELB$PROFILE_LOCATIONS-10,20;30,40;1e-9,2e-9;3e-9,4e-9%%ff-1-2-3%%", parseFormats[3]},
        {L"1325376000-2-3-4", parseFormats[5]},
        {L"I1a2b-3-0-1", parseFormats[6]},
        {L"P(0.5;0.25)", parseFormats[7]},
        {L"P(-10;20)", parseFormats[7]},
        {L"S(256;256)", parseFormats[8]},
        {L"FoV(1000.5;0.125)", parseFormats[9]},
        {L"1.5 \t 2.5e3", parseFormats[10]},
    };
    Comparison comparison;
    for (const auto& text : texts) {
        comparison.compareTruncated(text.first, text.second);
    }
    std::cout << "compared " << comparison.compared() << " scans of marker texts\n";
}

// Every text of the fuzz corpus, with its marker prefix as the fuzz target builds it, through every
// format of the parses.
TEST(MarkerTextScannerReferenceTest, FuzzCorpusScansAsTheReferenceScansIt)
{
    const std::string folder = std::string(KESTRELLE_TEST_DATA_DIR) + "/../../fuzz/Store_Kestrelle/corpus/Markers";
    DIR* directory = ::opendir(folder.c_str());
    ASSERT_NE(directory, nullptr) << folder;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) {
        // Leaves out "." and ".." as well as hidden files. The order in which readdir returns
        // names is not fixed, but no comparison depends on another.
        if (entry->d_name[0] != '.') {
            names.push_back(entry->d_name);
        }
    }
    ::closedir(directory);
    // Without this an empty folder would let the test pass with nothing compared.
    ASSERT_FALSE(names.empty());
    Comparison comparison;
    for (const std::string& name : names) {
        std::ifstream file(folder + "/" + name, std::ios::binary);
        // The parentheses around the first iterator keep the line from being parsed as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.empty()) {
            continue;
        }
        std::wstring text;
        // The first byte selects the marker kind, reduced to 0 to 31. It is taken as unsigned,
        // since a negative char would give a negative remainder. Without a prefix for that kind
        // the text is just the remaining bytes.
        const wchar_t* prefix = Store::DSPFInChunkMarker::getPrefix(static_cast<unsigned char>(bytes[0]) % 32);
        if (prefix != nullptr) {
            text = prefix;
        }
        std::wstring rest;
        for (size_t i = 1; i < bytes.size(); ++i) {
            // Going through unsigned char maps each byte to a character from 0 to 255; a direct
            // cast could sign-extend 0xE9 to a huge or negative value.
            rest += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
        }
        text += rest;
        for (const wchar_t* format : parseFormats) {
            comparison.compareTruncated(text, format);
            // Without the prefix, so that formats beginning with a conversion reach the bytes of
            // the corpus instead of failing on the prefix. Only the whole rest is scanned here,
            // not its cuts.
            comparison.compare(rest, format);
        }
    }
    std::cout << "compared " << comparison.compared() << " scans of the fuzz corpus\n";
}

// A decimal comma in the program's locale changes nothing: the scanner reads with the locale it is
// given, or the "C" locale.
TEST(MarkerTextScannerReferenceTest, ProgramLocaleWithDecimalCommaChangesNothing)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the query
    // returned.
    const std::string saved = previous == nullptr ? "C" : previous;
    // Systems spell the name differently, so both are tried. A failed call leaves the locale as it
    // was, so the skip has nothing to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr && std::setlocale(LC_ALL, "de_DE.utf8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    Comparison comparison;
    for (const std::wstring& number : numberTexts()) {
        for (const wchar_t* tail : after) {
            // The default locale argument is null. "1,5" must still give 1 and stop at the comma;
            // read with the program's locale it would be 1.5.
            comparison.compare(number + tail, L"%le;%le");
            comparison.compare(number + tail, L"%d%le", classic());
        }
    }
    // The locale belongs to the whole process, so tests that run afterwards would otherwise see
    // the decimal comma.
    std::setlocale(LC_ALL, saved.c_str());
    std::cout << "compared " << comparison.compared() << " scans in a decimal-comma locale\n";
}

}  // namespace
