#ifndef MAIN_IMAGING_CHANNELORDER_H
#define MAIN_IMAGING_CHANNELORDER_H

// The order in which a multi-channel electron detector hands out its channels, written once for the
// program's previewers and the plug-in library (header only, so that the plug-ins need not link the
// program's libraries). With an odd count n the first value belongs to the centre channel n/2, the
// following ones alternately to the next position below and above it; with an even count the first
// value belongs to the last position.

#include <cstddef>
#include <vector>

// The position (0-based) of received element r of n.
inline size_t getCentreOrderPosition(size_t r, size_t n)
{
    if (n % 2 == 0) {
        return n - 1 - r;
    }
    const size_t offset = (r + 1) / 2;
    return r % 2 == 0 ? n / 2 + offset : n / 2 - offset;
}

// Puts channel data from received order into ascending position order, in place.
template <class T> void reorderFromCentre(std::vector<T>& values)
{
    const size_t n = values.size();
    std::vector<T> ordered(n);
    for (size_t r = 0; r < n; ++r) {
        ordered[getCentreOrderPosition(r, n)] = values[r];
    }
    values.swap(ordered);
}

#endif
