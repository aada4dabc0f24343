#ifndef STORE_DSPFFORMATINFORMATION_H
#define STORE_DSPFFORMATINFORMATION_H

#include "Base/Core/String.h"

#include <ostream>

namespace Store {

// Prints a plain-text description of the result-file format.
class DSPFFormatInformation {
public:
    // The base types, between rules of 68 "-".
    std::wostream& writeAllDSPFBaseFormat(std::wostream& stream) const;
    Base::String getAllDSPFBaseFormat() const;
};

}  // namespace Store

#endif
