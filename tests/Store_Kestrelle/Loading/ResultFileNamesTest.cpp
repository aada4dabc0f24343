// The file-name rules of recordings: the folder patterns, the first file of a data file, and the names
// that files carry of other files.
#include "Store/Kestrelle/Loading/ResultFileNames.h"

#include <gtest/gtest.h>

namespace {

using Store::ResultFileNames;

TEST(ResultFileNamesTest, PatternRule)
{
    struct Row {
        const wchar_t* text;
        const wchar_t* pattern;
        bool matches;
    };
    const Row rows[] = {
        {L"a_0001.zelb", L"*_0001.zelb", true},
        {L"X_0001.ZELB", L"*_0001.zelb", true},
        {L"_0001.zelb", L"*_0001.zelb", true},
        {L"a_0002.zelb", L"*_0001.zelb", false},
        {L"a_0001.zelbx", L"*_0001.zelb", false},
        {L"a_0001_0001.zelb", L"*_0001.zelb", true},
        {L"B_0002.zelb", L"*_????.zelb", true},
        // '?' never takes a '.'.
        {L"B_00.2.zelb", L"*_????.zelb", false},
        {L"B_10000.zelb", L"*_????.zelb", false},
        {L"X--1_1.Z_zelb", L"*--*.*zelb", true},
        {L"X--1_1.I(V)X_zelb", L"*--*.*zelb", true},
        {L"X--1_1.Z_ZELB", L"*--*.*zelb", true},
        {L"X-1_1.Z_zelb", L"*--*.*zelb", false},
        {L"X--1_1Z_zelb", L"*--*.*zelb", false},
        // Runs of '*' count as one; a trailing '*' takes the rest.
        {L"abc", L"a**c", true},
        {L"abc", L"a*", true},
        {L"", L"*", true},
        {L"", L"?", false},
        {L"ab", L"a?", true},
        {L"a.", L"a?", false},
        // Backtracking to the last '*' only.
        {L"aXbXbc", L"a*bc", true},
        {L"abcabd", L"*abd", true},
    };
    // In "aXbXbc" against "a*bc" the first 'b' is followed by 'X', so the '*' has to widen until
    // the closing "bc" fits.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::wstring(row.text) + L" ~ " + row.pattern);
        EXPECT_EQ(ResultFileNames::matches(row.text, row.pattern), row.matches);
    }
}

// A data file leads to its first file by the text before its first "--", then "_0001." and the
// ending in its own spelling: "Scan--Run--3_4.Z.fwd_zelb" gives "Scan_0001.zelb", and "_ZeLb"
// gives ".ZeLb". An empty result means that the name was not recognised.
TEST(ResultFileNamesTest, FirstFileOfAName)
{
    struct Row {
        const wchar_t* name;
        const wchar_t* firstFile;
    };
    const Row rows[] = {
        {L"X_0001.zelb", L"X_0001.zelb"},
        {L"X_0001.ZELB", L"X_0001.ZELB"},
        {L"X--1_1.Z_zelb", L"X_0001.zelb"},
        {L"X--2_17.I(V)X_zelb", L"X_0001.zelb"},
        {L"Scan--Run--3_4.Z.fwd_zelb", L"Scan_0001.zelb"},
        {L"X--1_1.Z.zelb", L"X_0001.zelb"},
        {L"X--1_1.Z_ZeLb", L"X_0001.ZeLb"},
        {L"x_0001.zElB", L"x_0001.zElB"},
        // A further file of a chain is not recognised by itself.
        {L"X_0002.zelb", L""},
        {L"X_10000.zelb", L""},
        {L"notes.txt", L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ResultFileNames::getFirstFileName(row.name), row.firstFile);
    }
}

// Slash, backslash and colon are refused wherever they stand in these rows, but dots only when
// they are the whole name: ".." is refused and "..x" is accepted.
TEST(ResultFileNamesTest, OnlyPlainNamesNameFilesOfTheFolder)
{
    struct Row {
        const wchar_t* name;
        bool plain;
    };
    const Row rows[] = {
        {L"B_0002.zelb", true},
        {L"B--2_7.I(V)X_zelb", true},
        {L"..x", true},
        {L"", false},
        {L".", false},
        {L"..", false},
        {L"../x", false},
        {L"/abs", false},
        {L"a\\b", false},
        {L"C:x", false},
        {L"sub/B_0002.zelb", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ResultFileNames::isPlainFileName(row.name), row.plain);
    }
}

}  // namespace
