#ifndef BASE_UTILITIES_DEADCHANNELHANDLER_H
#define BASE_UTILITIES_DEADCHANNELHANDLER_H

#include <vector>

namespace Base {

// Repairs multi-channel-detector readouts in place: disabled channels between enabled ones
// get a ramp from their enabled neighbours, channels outside the enabled range become 0.
class DeadChannelHandler {
public:
    // `data` holds whole readouts of channelEnables.size() values each. Throws Base::Exception
    // "Data size is incorrect. " when it does not, and "Invalid channel count. " for an empty
    // enable list; the data is then unchanged.
    void process(std::vector<bool> channelEnables, std::vector<double>& data);
};

}  // namespace Base

#endif
