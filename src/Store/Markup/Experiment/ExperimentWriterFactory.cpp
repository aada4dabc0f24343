/*
 * Creates the XML implementation of the experiment writer for callers that know only the abstract
 * interface, and defines the defaulted members of both classes.
 */
#include "Store/Markup/Experiment/ExperimentWriter.h"
#include "Store/Markup/Experiment/XmlExperimentWriter.h"

#include "Base/Core/Exception.h"

namespace Store {

ExperimentWriter::ExperimentWriter() = default;
ExperimentWriter::ExperimentWriter(const ExperimentWriter&) = default;
ExperimentWriter& ExperimentWriter::operator=(const ExperimentWriter&) = default;
// The caller deletes the XmlExperimentWriter through this base, which needs the destructor to be
// virtual.
ExperimentWriter::~ExperimentWriter() = default;

ExperimentWriterFactory::ExperimentWriterFactory() = default;
ExperimentWriterFactory::ExperimentWriterFactory(const ExperimentWriterFactory&) = default;
ExperimentWriterFactory& ExperimentWriterFactory::operator=(const ExperimentWriterFactory&) = default;
ExperimentWriterFactory::~ExperimentWriterFactory() = default;

ExperimentWriter* ExperimentWriterFactory::createFileExperimentWriter(const Base::String& fileName,
                                                                      Experiment* experiment)
{
    // Refused before the allocation, so the writer created below starts with a non-null
    // experiment.
    if (experiment == nullptr) {
        throw Base::Exception(L"Error in ExperimentWriter: No Experiment!");
    }
    return new XmlExperimentWriter(fileName, experiment);
}

}  // namespace Store
