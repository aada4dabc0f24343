#ifndef STORE_KESTRELLE_RESULTCHAINFINDER_H
#define STORE_KESTRELLE_RESULTCHAINFINDER_H

#include "Base/Core/String.h"

#include <map>
#include <set>

namespace Store {

// Finds the chains of result files that a load's list of file specifications names, for the
// result-set collector.
class ResultChainFinder {
public:
    // Key: the full path of a chain's first file. Value: the names (without folder) of the data files
    // to load, or empty for the whole chain. Ordered by code unit, so chains are read in that order.
    using ChainMap = std::map<Base::String, std::set<Base::String>>;

    // The list is split at ';'; each part is a folder and a file pattern (or a file name). A first
    // file names its chain, a data file its chain's first file, which is looked up in the folder
    // without regard to case; every other entry, a missing folder and a data file without its chain
    // are logged and skipped. True when at least one chain was found.
    static bool findChains(const Base::String& fileList, ChainMap& chains);
};

}  // namespace Store

#endif
