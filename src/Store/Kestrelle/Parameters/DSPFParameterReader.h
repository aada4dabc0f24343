#ifndef STORE_KESTRELLE_DSPFPARAMETERREADER_H
#define STORE_KESTRELLE_DSPFPARAMETERREADER_H

#include "Base/Values/Value.h"

#include <memory>

namespace Store {

class DSPFResultInFile;

// Reads one experiment-element parameter value (a tag and its payload) at the file's read position:
// a plain Value, a table set, an x/y pair (two Doubles at structure level "0101", two Int32 at
// "0100"), a move vector or a pair of them. The base of the EEParams and EEParamMod readers.
class DSPFParameterReader {
public:
    DSPFParameterReader() = default;
    DSPFParameterReader(const DSPFParameterReader&) = default;
    DSPFParameterReader& operator=(const DSPFParameterReader&) = default;
    virtual ~DSPFParameterReader();

    // The value and its Base::ValueType code (left as it was when nothing was made); ok tells
    // whether every read succeeded. Tag 3 and unknown tags throw ResultStoreException.
    std::unique_ptr<Base::Value> readParameterValue(DSPFResultInFile& file, int& valueType, bool& ok);
};

}  // namespace Store

#endif
