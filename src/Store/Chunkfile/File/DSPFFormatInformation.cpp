#include "Store/Chunkfile/File/DSPFFormatInformation.h"

#include "Store/Chunkfile/Output/ChunkFormatRegistry.h"

#include <sstream>

namespace Store {

std::wostream& DSPFFormatInformation::writeAllDSPFBaseFormat(std::wostream& stream) const
{
    const std::wstring rule(68, L'-');
    stream << rule << std::endl;
    stream << L"Base Format definitions:" << std::endl;
    stream << rule << std::endl;
    stream << L"Int32     : 4 bytes with ENDI=LTTI" << std::endl;
    stream << L"Int64     : 8 bytes with ENDI=LTTI" << std::endl;
    stream << L"Double    : 8 bytes " << std::endl;
    stream << L"String    : length as Int32 and n 2 bytes widecharactes" << std::endl;
    stream << L"Array     : length as Int32 and n bytes data " << std::endl;
    stream << L"Value     : 4 bytes Identifier and then a double or string "
           << L"or int64 or int32 as defined by the identifier" << std::endl;
    stream << L"Signature : as Array (might be changed to as String)" << std::endl;
    stream << rule << std::endl;
    return stream;
}

Base::String DSPFFormatInformation::getAllDSPFBaseFormat() const
{
    std::wostringstream stream;
    writeAllDSPFBaseFormat(stream);
    return stream.str();
}

std::wostream& DSPFFormatInformation::writeDSPFChunkFormat(std::wostream& stream, ChunkKinds::KindOfChunk kind) const
{
    const std::wstring doubleRule(68, L'=');
    const std::wstring rule(68, L'-');
    stream << doubleRule << std::endl;
    stream << L"DSPF Format Description for: " << ChunkKinds::getName(kind) << std::endl;
    stream << doubleRule << std::endl;
    stream << rule << std::endl;
    if (kind == ChunkKinds::chnk_Magic) {
        stream << L"-- Header --" << std::endl;
    } else if (const ChunkFormatDescription* description = getChunkFormatDescription(kind)) {
        ChunkFormatDescription::renderSection(stream, description->getHeaderFields());
        stream << rule << std::endl;
        ChunkFormatDescription::renderSection(stream, description->getBodyFields());
        stream << rule << std::endl;
        ChunkFormatDescription::renderSection(stream, description->getFooterFields());
    }
    stream << rule << std::endl;
    stream.flush();
    return stream;
}

Base::String DSPFFormatInformation::getDSPFChunkFormat(ChunkKinds::KindOfChunk kind) const
{
    std::wostringstream stream;
    writeDSPFChunkFormat(stream, kind);
    return stream.str();
}

std::wostream& DSPFFormatInformation::writeAllDSPFChunkFormat(std::wostream& stream) const
{
    for (ChunkKinds::KindOfChunk kind : ChunkKinds::getKinds()) {
        writeDSPFChunkFormat(stream, kind);
    }
    return stream;
}

Base::String DSPFFormatInformation::getAllDSPFChunkFormat() const
{
    std::wostringstream stream;
    writeAllDSPFChunkFormat(stream);
    return stream.str();
}

std::wostream& DSPFFormatInformation::writeFormatInfo(std::wostream& stream) const
{
    writeAllDSPFBaseFormat(stream);
    return writeAllDSPFChunkFormat(stream);
}

Base::String DSPFFormatInformation::getFormatInfo() const
{
    std::wostringstream stream;
    writeFormatInfo(stream);
    return stream.str();
}

}  // namespace Store
