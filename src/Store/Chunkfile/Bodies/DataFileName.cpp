/*
 * Joins the parts of a bricklet's data file name; only the channel part passes through
 * adaptFileName.
 */
#include "Store/Chunkfile/Bodies/DataFileName.h"

#include "Platform/FileSystem/FileSystem.h"

#include <string>

namespace Store {

Base::String makeBrickletDataFileName(const Base::String& baseName, int runCount, int cycleCount,
                                      const Base::String& channelName,
                                      const std::map<Base::String, Base::String>& fileTypePostfixes)
{
    // Without a dot, find returns npos and the whole channel name is kept.
    Base::String channelPart = channelName.substr(0, channelName.find(L'.'));
    // The full name is the key: "Z.fwd" with postfix "_f" gives the channel part "Z_f".
    const auto postfix = fileTypePostfixes.find(channelName);
    if (postfix != fileTypePostfixes.end()) {
        channelPart += postfix->second;
    }
    Base::String name = baseName;
    name += L"--";
    name += std::to_wstring(runCount);
    name += L'_';
    name += std::to_wstring(cycleCount);
    name += L'.';
    name += Base::String(adaptFileName(channelPart));
    name += L"_zelb";
    return name;
}

}  // namespace Store
