// The multipoint marker of electron-spectroscopy bricklets, read from result files: whatever the
// text, the parse ends with a record or with the plug-in's or a value's refusal, and the points it
// keeps stay within what the text can hold (a pair in parentheses takes five characters at least).
//
// Input: the first byte chooses whether the marker prefix goes before the rest (bit 0) and whether a
// second text is parsed into the same record after it (bit 1, the rest split at its first newline).
#include "FuzzSupport.h"

#include "Base/Values/Value.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Bricklets/SupplementaryData.h"

namespace {

void parseInto(PlugIn::SupplementaryData& data, const Base::String& text)
{
    const size_t before = data.getPoints().size();
    try {
        data.parse(text);
    } catch (const PlugIn::BrickletProcException&) {
    } catch (const Base::ValueException&) {
    }
    if (data.getPoints().size() - before > text.size() / 5) {
        Fuzz::fail("a marker keeps at most a point per five characters", text);
    }
    data.isPointSet();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned choice = 0;
    if (!Fuzz::split(data, size, 4, choice)) {
        return 0;
    }
    Base::String text = Fuzz::textOf(data, size);
    Base::String second;
    if ((choice & 2) != 0) {
        const size_t newline = text.find(L'\n');
        if (newline != Base::String::npos) {
            second = text.substr(newline + 1);
            text = text.substr(0, newline);
        }
    }
    const Base::String prefix =
        (choice & 1) != 0 ? Base::String(PlugIn::SupplementaryData::markerPrefix) : Base::String();
    PlugIn::SupplementaryData record;
    parseInto(record, prefix + text);
    if (!second.empty()) {
        parseInto(record, prefix + second);
    }
    return 0;
}
