/*
 * Defines the constructors, assignments and destructors of the two abstract reader classes. They
 * declare no data members, so copying has nothing to transfer.
 */
#include "Store/Markup/Parameters/ExperimentElementParameterReader.h"

namespace Store {

ExperimentElementParameterReader::ExperimentElementParameterReader() = default;

ExperimentElementParameterReader::ExperimentElementParameterReader(const ExperimentElementParameterReader&)
{
}

// A derived reader with members of its own has to assign them itself; this operator leaves the
// object unchanged, and self-assignment needs no test.
ExperimentElementParameterReader& ExperimentElementParameterReader::operator=(const ExperimentElementParameterReader&)
{
    return *this;
}

ExperimentElementParameterReader::~ExperimentElementParameterReader() = default;

ExperimentElementParameterGroupReader::ExperimentElementParameterGroupReader() = default;

ExperimentElementParameterGroupReader::ExperimentElementParameterGroupReader(
    const ExperimentElementParameterGroupReader&)
{
}

ExperimentElementParameterGroupReader&
ExperimentElementParameterGroupReader::operator=(const ExperimentElementParameterGroupReader&)
{
    return *this;
}

ExperimentElementParameterGroupReader::~ExperimentElementParameterGroupReader() = default;

}  // namespace Store
