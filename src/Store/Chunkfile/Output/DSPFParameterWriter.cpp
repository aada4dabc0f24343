#include "Store/Chunkfile/Output/DSPFParameterWriter.h"

#include "Base/Logging/LogManager.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"
#include "Store/Markup/Core/PackageName.h"

namespace Store {

DSPFParameterWriter::~DSPFParameterWriter() = default;

void DSPFParameterWriter::writeParameterValue(int valueType, const Base::Value* value, DSPFResultOutFile& file) const
{
    DSPFBodyEncoder encoder;
    ParameterValueLayout::encode(encoder, valueType, value);
    file.writeEncoded(encoder);
}

void DSPFParameterWriter::writeParameterValue(int valueType, const Base::Value& value, DSPFResultOutFile& file) const
{
    writeParameterValue(valueType, &value, file);
}

int DSPFParameterWriter::getParameterValueLength(int valueType, const Base::Value* value) const
{
    const int64_t length = ParameterValueLayout::getLength(valueType, value);
    if (length < 0) {
        BASE_ERRLOG(getPackageName(), Base::Warning,
                    L"Parameters of type >" << valueType << L"< cannot be stored in a DSPF file");
        return 0;
    }
    return static_cast<int>(length);
}

int DSPFParameterWriter::getParameterValueLength(int valueType, const Base::Value& value) const
{
    return getParameterValueLength(valueType, &value);
}

}  // namespace Store
