/*
 * Supplies the default factories that hide the XML classes behind the InstrumentReader and
 * InstrumentWriter interfaces. Each create method checks the one pointer its product cannot work
 * without, then returns a new object that the caller has to delete. The remaining definitions are
 * the defaulted special members of the two interfaces and their factories.
 */
#include "Store/Markup/Instrument/InstrumentReader.h"
#include "Store/Markup/Instrument/InstrumentWriter.h"
#include "Store/Markup/Instrument/XmlInstrumentReader.h"
#include "Store/Markup/Instrument/XmlInstrumentWriter.h"

#include "Base/Core/Exception.h"

namespace Store {

InstrumentReader::InstrumentReader() = default;
InstrumentReader::InstrumentReader(const InstrumentReader&) = default;
InstrumentReader& InstrumentReader::operator=(const InstrumentReader&) = default;
// Virtual in the header, so a delete through InstrumentReader also runs the destructor of the
// XmlInstrumentReader behind it.
InstrumentReader::~InstrumentReader() = default;

InstrumentReaderFactory::InstrumentReaderFactory() = default;
InstrumentReaderFactory::InstrumentReaderFactory(const InstrumentReaderFactory&) = default;
InstrumentReaderFactory& InstrumentReaderFactory::operator=(const InstrumentReaderFactory&) = default;
InstrumentReaderFactory::~InstrumentReaderFactory() = default;

InstrumentReader* InstrumentReaderFactory::createFileInstrumentReader(const Base::String& fileName,
                                                                      InstrumentFactory* factory)
{
    // Checked before the allocation, so a failed call leaves nothing to delete.
    if (factory == nullptr) {
        throw Base::Exception(L"NO Factory given at creation of InstrumentReader");
    }
    // The reader keeps the factory pointer without owning it; the factory has to live until the
    // last read is over.
    return new XmlInstrumentReader(fileName, factory);
}

InstrumentWriter::InstrumentWriter() = default;
InstrumentWriter::InstrumentWriter(const InstrumentWriter&) = default;
InstrumentWriter& InstrumentWriter::operator=(const InstrumentWriter&) = default;
InstrumentWriter::~InstrumentWriter() = default;

InstrumentWriterFactory::InstrumentWriterFactory() = default;
InstrumentWriterFactory::InstrumentWriterFactory(const InstrumentWriterFactory&) = default;
InstrumentWriterFactory& InstrumentWriterFactory::operator=(const InstrumentWriterFactory&) = default;
InstrumentWriterFactory::~InstrumentWriterFactory() = default;

InstrumentWriter* InstrumentWriterFactory::createFileInstrumentWriter(const Base::String& fileName,
                                                                      Instrument* instrument)
{
    if (instrument == nullptr) {
        throw Base::Exception(L"Error in InstrumentWriter: No instrument!");
    }
    // Nothing is written yet. The instrument is read only in write(), so it has to outlive the
    // writer's last write.
    return new XmlInstrumentWriter(fileName, instrument);
}

}  // namespace Store
