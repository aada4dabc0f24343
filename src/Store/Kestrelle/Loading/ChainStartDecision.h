#ifndef STORE_KESTRELLE_CHAINSTARTDECISION_H
#define STORE_KESTRELLE_CHAINSTARTDECISION_H

#include "Base/Core/String.h"

#include <functional>
#include <set>

namespace Store {

// Where a chain reader starts, decided from what its result set holds already: read a new set,
// continue where an earlier read stopped, read again from the first file with a wider bricklet
// filter, or leave the set alone.
struct ChainStartDecision {
    enum enAction { ReadNew, Continue, Reread, Nothing };

    // readStatus: the result set's read status; current: its bricklet filter; wanted: the reader's
    // filter; hasChanged: whether the chain's files changed since they were read, asked first for the
    // finished statuses 3, 4 and 5 and not at all for the others.
    static ChainStartDecision decide(int readStatus, const std::set<Base::String>& current,
                                     const std::set<Base::String>& wanted, const std::function<bool()>& hasChanged);

    enAction action = Nothing;
    // The bricklet filter of a new read or a re-read.
    std::set<Base::String> filter;
    // The trace line, empty for a new read; an error line (not a warning) when isError is set.
    Base::String trace;
    bool isError = false;
};

}  // namespace Store

#endif
