/*
 * Defines the empty special members of an interface without fields, so copying or assigning
 * transfers nothing.
 */
#include "Store/Markup/Writing/BaseMatchWriter.h"

namespace Store {

BaseMatchWriter::BaseMatchWriter() = default;

BaseMatchWriter::BaseMatchWriter(const BaseMatchWriter&)
{
}

BaseMatchWriter& BaseMatchWriter::operator=(const BaseMatchWriter&)
{
    return *this;
}

BaseMatchWriter::~BaseMatchWriter() = default;

}  // namespace Store
