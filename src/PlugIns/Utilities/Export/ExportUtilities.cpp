/*
 * Builds export file names from session data, splits labels into a name and a number, and writes
 * lists as lines of text. The two list writers share one layout, a line break between elements and
 * none at the end, so the caller decides what follows the last line.
 */
#include "PlugIns/Utilities/Export/ExportUtilities.h"

#include "Base/Values/Integer.h"
#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"

#include <algorithm>
#include <string>

namespace PlugIn {

namespace {

// Only the ASCII digits count, whatever the locale.
bool isDecimalDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// A line break inside a text would shift every later line of the file: it becomes a blank.
void writeAnsi(std::ostream& stream, const Base::String& text)
{
    std::string bytes = Kestrelle::unicodeToAnsi(text);
    std::replace(bytes.begin(), bytes.end(), '\r', ' ');
    std::replace(bytes.begin(), bytes.end(), '\n', ' ');
    stream << bytes;
}

}  // namespace

Base::String makeBrickletExportPath(Kestrelle::Session* session, const BrickletInfo& info,
                                    const Base::String& targetFolder)
{
    void* bricklet = info.getBricklet();
    const std::wstring parentFile = session->getParentResultFileSpec(bricklet);
    const std::wstring dataFile = Kestrelle::getExportNameSource(session->getResultDataFileSpec(bricklet), parentFile);
    const std::vector<std::wstring> parts = session->splitPath(dataFile);
    std::wstring name = parts.empty() ? std::wstring() : parts.back();
    // Without a dot rfind gives npos and the whole name is kept.
    name = name.substr(0, name.rfind(L'.'));
    if (dataFile == parentFile) {
        // The chain file's "_0001" goes, whatever the last five characters are; a shorter name goes whole.
        name.resize(name.size() > 5 ? name.size() - 5 : 0);
        // Data in the chain file "scan_0001.x" at run cycle 3 and scan cycle 1 becomes
        // "scan--3_1"; the cycles tell apart bricklets that share this file.
        name += L"--" +
            static_cast<const std::wstring&>(Base::Integer(session->getRunCycleCount(bricklet)).toString()) + L"_" +
            static_cast<const std::wstring&>(Base::Integer(session->getScanCycleCount(bricklet)).toString());
    }
    const std::wstring group = session->getChannelGroupName(bricklet);
    return session->makePath(targetFolder, name + L"-" + group.substr(0, group.find(L'.')));
}

void splitNameAndNumber(const Base::String& text, Base::String& first, Base::String& second)
{
    first.clear();
    second.clear();
    if (text.empty()) {
        return;
    }
    // A blank decides the method: such a text is split at blanks only, and digits inside its words
    // are left alone.
    if (text.find(L' ') != Base::String::npos) {
        const std::vector<Base::String> words = text.tokenize(L' ', false);
        if (words.size() == 2) {
            first = words[0];
            second = words[1];
        } else if (words.size() == 1) {
            first = words[0];
        }
        return;
    }
    // The search starts at the second character, so the first part is never empty: "2p3" gives
    // "2p" and "3".
    size_t digit = 1;
    while (digit < text.size() && !isDecimalDigit(text[digit])) {
        ++digit;
    }
    first = text.substr(0, digit);
    if (digit < text.size()) {
        second = text.substr(digit);
    }
}

std::ostream& operator<<(std::ostream& stream, const std::vector<double>& values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        if (i != 0) {
            stream << '\n';
        }
        stream << values[i];
    }
    return stream;
}

// Each pair takes two lines, so a reader can rely on fixed positions: three pairs give six lines.
std::ostream& operator<<(std::ostream& stream, const std::vector<std::pair<Base::String, Base::String>>& pairs)
{
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i != 0) {
            stream << '\n';
        }
        writeAnsi(stream, pairs[i].first);
        stream << '\n';
        writeAnsi(stream, pairs[i].second);
    }
    return stream;
}

}  // namespace PlugIn
