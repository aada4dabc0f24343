#include "Store/Kestrelle/Loading/ResultFileNames.h"

#include <algorithm>
#include <string_view>

namespace Store {

const wchar_t* const ResultFileNames::firstFilePattern = L"*_0001.zelb";
const wchar_t* const ResultFileNames::dataFilePattern = L"*--*.*zelb";

namespace {

// Both texts upper-cased already.
bool matchesUpper(std::wstring_view upperText, std::wstring_view upperPattern)
{
    size_t t = 0;
    size_t p = 0;
    // Where the last '*' stands in the pattern and where the text it takes ends.
    size_t starPattern = std::wstring_view::npos;
    size_t starText = 0;
    while (t < upperText.size()) {
        if (p < upperPattern.size() && upperPattern[p] == L'*') {
            while (p < upperPattern.size() && upperPattern[p] == L'*') {
                ++p;
            }
            if (p == upperPattern.size()) {
                return true;
            }
            starPattern = p;
            starText = t;
        } else if (p < upperPattern.size() &&
                   (upperPattern[p] == upperText[t] || (upperPattern[p] == L'?' && upperText[t] != L'.'))) {
            ++p;
            ++t;
        } else if (starPattern != std::wstring_view::npos) {
            // The last '*' takes one code unit more.
            p = starPattern;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < upperPattern.size() && upperPattern[p] == L'*') {
        ++p;
    }
    return p == upperPattern.size();
}

}  // namespace

bool ResultFileNames::matches(const Base::String& text, const Base::String& pattern)
{
    return matchesUpper(text.toUpper(), pattern.toUpper());
}

Base::String ResultFileNames::getFirstFileName(const Base::String& fileName)
{
    // A folder of a million files asks for each: the name is upper-cased once for both patterns.
    // The patterns as toUpper gives them (plain texts: nothing is left to destroy at the program's end
    // while a load still runs).
    constexpr std::wstring_view upperFirstFilePattern = L"*_0001.ZELB";
    constexpr std::wstring_view upperDataFilePattern = L"*--*.*ZELB";
    const Base::String upperName = fileName.toUpper();
    if (matchesUpper(upperName, upperFirstFilePattern)) {
        return fileName;
    }
    if (!matchesUpper(upperName, upperDataFilePattern)) {
        return Base::String();
    }
    const size_t separator = fileName.find(L"--");
    if (separator == Base::String::npos) {
        return Base::String();
    }
    const size_t extension = fileName.find_last_of(L"_.");
    return fileName.substr(0, separator) + L"_0001" + L"." + fileName.substr(extension + 1);
}

bool ResultFileNames::isPlainFileName(const Base::String& fileName)
{
    // By hand: the standard search looks up each character in the set with a call of its own, and a
    // chain of data files asks for every bricklet.
    return !fileName.empty() && fileName != L"." && fileName != L".." &&
        std::none_of(fileName.begin(), fileName.end(), [](wchar_t c) { return c == L'/' || c == L'\\' || c == L':'; });
}

}  // namespace Store
