#ifndef STORE_DATAFILENAME_H
#define STORE_DATAFILENAME_H

#include "Base/Core/String.h"

#include <map>

namespace Store {

// The name of the data file that holds one bricklet outside the result file:
// base name + "--" + run count + "_" + cycle count + "." + channel part + postfix + "_zelb".
// The channel part is the channel name up to its first "."; the postfix is the one the map holds for
// the whole channel name. Channel part and postfix are made fit for one file name, so that a channel
// such as "dI/dV" never leads the data file out of the result folder.
Base::String makeBrickletDataFileName(const Base::String& baseName, int runCount, int cycleCount,
                                      const Base::String& channelName,
                                      const std::map<Base::String, Base::String>& fileTypePostfixes);

}  // namespace Store

#endif
