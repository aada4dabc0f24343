#include "Store/Kestrelle/Parameters/DSPFParameterReader.h"

#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"

namespace Store {

DSPFParameterReader::~DSPFParameterReader() = default;

std::unique_ptr<Base::Value> DSPFParameterReader::readParameterValue(DSPFResultInFile& file, int& valueType, bool& ok)
{
    // The value may take whatever is left before the body's end (or the file's).
    DSPFBodyDecoder decoder(file, file.getBytesLeft());
    std::unique_ptr<Base::Value> value;
    int type = valueType;
    ok = ParameterValueLayout::decode(decoder, value, type);
    if (value) {
        valueType = type;
    }
    return value;
}

}  // namespace Store
