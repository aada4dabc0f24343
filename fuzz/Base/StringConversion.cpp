// Text conversions at the system's boundaries: 8-bit text read as UTF-8 converts to the same
// characters again after writing; Windows-1252 text gives back its bytes; UTF-16 carries every
// character there and back; splitting keeps every character; case changes keep the length.
#include "FuzzSupport.h"

#include <vector>

namespace {

using Base::String;

// Compares the decoded texts rather than the bytes, so malformed input may be written differently
// as long as it decodes to the same characters.
void checkUtf8(const std::string& bytes)
{
    const String text(bytes, false);
    const std::string written = text.getString(false);
    if (String(written, false) != text) {
        Fuzz::fail("UTF-8 text converts to the same characters again", text, String(written, false));
    }
}

// The size check demands exactly one character per byte, on top of the bytes coming back.
void checkAnsi(const std::string& bytes)
{
    const String text(bytes, true);
    if (text.getString(true) != bytes || text.size() != bytes.size()) {
        Fuzz::fail("Windows-1252 text gives back its bytes", text);
    }
}

void checkUtf16(const String& text)
{
    // A character above U+FFFF takes two units, so 3 characters need up to 6, plus one for a
    // closing zero: 7. Unused units stay zero and must not come back as characters.
    std::vector<short> units(2 * text.size() + 1, 0);
    text.toUCS2(units.data(), static_cast<unsigned>(units.size()));
    String again;
    again.fromUCS2(units.data(), static_cast<unsigned>(units.size()));
    if (again != text) {
        Fuzz::fail("UTF-16 carries every character there and back", text, again);
    }
}

void checkEditing(const String& text)
{
    String joined;
    // Empty pieces are kept here, so joining can restore the text: "a;;b" gives "a", "" and "b".
    const std::vector<String> pieces = text.tokenize(L';', true);
    for (size_t i = 0; i < pieces.size(); ++i) {
        joined += (i == 0 ? L"" : L";") + pieces[i];
    }
    if (joined != text) {
        Fuzz::fail("splitting keeps every character", text, joined);
    }
    for (const String& piece : text.tokenize(L';', false)) {
        if (piece.empty() || piece.find(L';') != String::npos) {
            Fuzz::fail("splitting without empty pieces gives pieces without separators", text, piece);
        }
    }
    // Case mapping must be one to one; turning "ß" into "SS" would fail here.
    if (text.toLower().size() != text.size() || text.toUpper().size() != text.size()) {
        Fuzz::fail("case changes keep the length", text);
    }
    // The edits below run on copies and their results are not compared, so only a crash or hang
    // shows.
    String trimmed(text);
    trimmed.trim();
    String copy(text);
    // The replacement contains the searched text, so rescanning inserted characters would never
    // finish.
    copy.remove(L"%", 0).findAndReplace(L"a", L"aa", 0);
    String expanded(text);
    expanded.replaceEnvironment();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = Fuzz::bytesOf(data, size);
    checkUtf8(bytes);
    checkAnsi(bytes);
    const String text(bytes, false);
    checkUtf16(text);
    checkEditing(text);
    return 0;
}
