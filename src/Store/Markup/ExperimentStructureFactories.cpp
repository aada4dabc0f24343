/*
 * Compiles the defaulted constructors, copy operations and destructors of the structure reader and
 * writer bases and of their factories, and holds the factories' creation functions. For reading, a
 * caller asks the factory for a file reader and works with it through the base class, so the XML
 * class is named only here. The structure factory given by the caller is handed on to that reader.
 */
#include "Store/Markup/ExperimentStructureReader.h"
#include "Store/Markup/ExperimentStructureWriter.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/XmlExperimentStructureReader.h"
#include "Store/Markup/XmlExperimentStructureWriter.h"

#include "Base/Core/Exception.h"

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

// Returns a new object that this factory does not keep, so deleting it falls to the caller. The
// constructor takes the structure factory before the two context texts, unlike this function; the
// texts share a type, so swapping them would still compile.
ExperimentStructureReader* ExperimentStructureReaderFactory::createFileExperimentStructureReader(
    const Base::String& fileName, const Base::String& contextText1, const Base::String& contextText2,
    ExperimentStructureFactory* factory)
{
    // Checked before the reader is allocated, so a null factory fails at creation and not later in
    // the middle of a read. The file name is passed on unchecked.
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
    // The experiment model comes with the experiment documents; until then no experiment can be
    // given here.
    if (experiment == nullptr) {
        throw StoreException(L"No experiment given at creation of ExperimentStructureWriter");
    }
    throw StoreException(L"Experiment structures cannot be written from an experiment yet");
}

}  // namespace Store
