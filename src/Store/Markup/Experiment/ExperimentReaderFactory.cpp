/*
 * Checks the arguments for an experiment reader and creates the XML implementation behind the
 * abstract interface, so callers need to know only ExperimentReader. The defaulted members of the
 * interface and its factory are defined here as well.
 */
#include "Store/Markup/Experiment/ExperimentReader.h"
#include "Store/Markup/Experiment/XmlExperimentReader.h"

#include "Base/Core/Exception.h"

namespace Store {

ExperimentReader::ExperimentReader() = default;
ExperimentReader::ExperimentReader(const ExperimentReader&) = default;
ExperimentReader& ExperimentReader::operator=(const ExperimentReader&) = default;
// Virtual in the class, so deleting the XmlExperimentReader through the base pointer that the
// factory returns also runs the derived destructor.
ExperimentReader::~ExperimentReader() = default;

ExperimentReaderFactory::ExperimentReaderFactory() = default;
ExperimentReaderFactory::ExperimentReaderFactory(const ExperimentReaderFactory&) = default;
ExperimentReaderFactory& ExperimentReaderFactory::operator=(const ExperimentReaderFactory&) = default;
ExperimentReaderFactory::~ExperimentReaderFactory() = default;

ExperimentReader* ExperimentReaderFactory::createFileExperimentReader(const Base::String& fileName,
                                                                      Base::UserMessage* userMessage,
                                                                      ExperimentFactory* experimentFactory,
                                                                      ExperimentStructureFactory* structureFactory,
                                                                      ViewSystemFactory* viewSystemFactory)
{
    // Checked before anything is allocated, so a throw leaves nothing to release. The other two
    // pointers are passed on unchecked because they may be null.
    if (experimentFactory == nullptr || structureFactory == nullptr) {
        throw Base::Exception(L"ExperimentReader: Factories missing");
    }
    return new XmlExperimentReader(fileName, userMessage, experimentFactory, structureFactory, viewSystemFactory);
}

}  // namespace Store
