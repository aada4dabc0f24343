#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Structure/ExperimentStructureReader.h"
#include "Store/Markup/Structure/ExperimentStructureWriter.h"
#include "Store/Markup/Structure/XmlExperimentStructureReader.h"
#include "Store/Markup/Structure/XmlExperimentStructureWriter.h"

#include "Base/Core/Exception.h"

#include <vector>

namespace Store {

ExperimentStructureReader::ExperimentStructureReader() = default;
ExperimentStructureReader::ExperimentStructureReader(const ExperimentStructureReader&) = default;
ExperimentStructureReader& ExperimentStructureReader::operator=(const ExperimentStructureReader&) = default;
ExperimentStructureReader::~ExperimentStructureReader() = default;

ExperimentStructureReaderFactory::ExperimentStructureReaderFactory() = default;
ExperimentStructureReaderFactory::ExperimentStructureReaderFactory(const ExperimentStructureReaderFactory&) = default;
ExperimentStructureReaderFactory&
ExperimentStructureReaderFactory::operator=(const ExperimentStructureReaderFactory&) = default;
ExperimentStructureReaderFactory::~ExperimentStructureReaderFactory() = default;

ExperimentStructureReader* ExperimentStructureReaderFactory::createFileExperimentStructureReader(
    const Base::String& fileName, const Base::String& contextText1, const Base::String& contextText2,
    ExperimentStructureFactory* factory)
{
    if (factory == nullptr) {
        throw Base::Exception(L"NO ExperimentStructureFactory given at creation of ExperimentStructureReader");
    }
    return new XmlExperimentStructureReader(fileName, factory, contextText1, contextText2);
}

ExperimentStructureWriter::ExperimentStructureWriter() = default;
ExperimentStructureWriter::ExperimentStructureWriter(const ExperimentStructureWriter&) = default;
ExperimentStructureWriter& ExperimentStructureWriter::operator=(const ExperimentStructureWriter&) = default;
ExperimentStructureWriter::~ExperimentStructureWriter() = default;

ExperimentStructureWriterFactory::ExperimentStructureWriterFactory() = default;
ExperimentStructureWriterFactory::ExperimentStructureWriterFactory(const ExperimentStructureWriterFactory&) = default;
ExperimentStructureWriterFactory&
ExperimentStructureWriterFactory::operator=(const ExperimentStructureWriterFactory&) = default;
ExperimentStructureWriterFactory::~ExperimentStructureWriterFactory() = default;

ExperimentStructureWriter* ExperimentStructureWriterFactory::createFileExperimentStructureWriter(Experiment* experiment)
{
    if (experiment == nullptr) {
        throw StoreException(L"No experiment given at creation of ExperimentStructureWriter");
    }
    const std::vector<ExperimentStructure*> structures = experiment->getExperimentStructures();
    if (structures.empty() || structures.front() == nullptr) {
        Base::String name, version, description, fileName, structureURI, viewSystemURI, stateRepresentative;
        experiment->getExperimentInfo(name, version, description, fileName, structureURI, viewSystemURI,
                                      stateRepresentative);
        throw StoreException(L"Experiment " + name + L" of XML file " + fileName +
                             L" has no experiment structure to write");
    }
    return new XmlExperimentStructureWriter(structures.front());
}

}  // namespace Store
