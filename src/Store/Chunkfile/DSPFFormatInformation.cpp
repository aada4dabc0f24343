#include "Store/Chunkfile/DSPFFormatInformation.h"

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

}  // namespace Store
