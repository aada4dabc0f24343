/*
 * Copy construction passes through the base class, but neither level has fields, so nothing is
 * carried over.
 */
#include "Store/Markup/Writing/MatchWriter.h"

namespace Store {

MatchWriter::MatchWriter() = default;

MatchWriter::MatchWriter(const MatchWriter& other) : BaseMatchWriter(other)
{
}

MatchWriter& MatchWriter::operator=(const MatchWriter&)
{
    return *this;
}

MatchWriter::~MatchWriter() = default;

}  // namespace Store
