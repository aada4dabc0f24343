// The reader and writer interfaces of the view-system documents and their factories.
#include "Store/Markup/ViewSystem/ViewSystemReader.h"
#include "Store/Markup/ViewSystem/ViewSystemWriter.h"
#include "Store/Markup/ViewSystem/XmlViewSystemReader.h"
#include "Store/Markup/ViewSystem/XmlViewSystemWriter.h"

#include "Base/Core/Exception.h"

namespace Store {

// Defaulted outside the class, so the definitions live in this unit and users' subclasses have to
// link against it.
ViewSystemReader::ViewSystemReader() = default;
ViewSystemReader::ViewSystemReader(const ViewSystemReader&) = default;
ViewSystemReader& ViewSystemReader::operator=(const ViewSystemReader&) = default;
// Virtual in the class, which lets a caller delete the concrete reader through this interface.
ViewSystemReader::~ViewSystemReader() = default;

ViewSystemReaderFactory::ViewSystemReaderFactory() = default;
ViewSystemReaderFactory::ViewSystemReaderFactory(const ViewSystemReaderFactory&) = default;
ViewSystemReaderFactory& ViewSystemReaderFactory::operator=(const ViewSystemReaderFactory&) = default;
ViewSystemReaderFactory::~ViewSystemReaderFactory() = default;

ViewSystemReader* ViewSystemReaderFactory::createFileViewSystemReader(const Base::String& fileName,
                                                                      ViewSystemFactory* factory)
{
    // Refused here because the XmlViewSystemReader constructor accepts a null factory and would
    // report it only when read is called.
    if (factory == nullptr) {
        throw Base::Exception(L"Factory undefined at creation of ViewSystemReader");
    }
    // The document is not opened yet. The constructor keeps the name and asks the factory for its
    // three part factories, so those getters already run during this call.
    return new XmlViewSystemReader(fileName, factory);
}

ViewSystemWriter::ViewSystemWriter() = default;
ViewSystemWriter::ViewSystemWriter(const ViewSystemWriter&) = default;
ViewSystemWriter& ViewSystemWriter::operator=(const ViewSystemWriter&) = default;
ViewSystemWriter::~ViewSystemWriter() = default;

ViewSystemWriterFactory::ViewSystemWriterFactory() = default;
ViewSystemWriterFactory::ViewSystemWriterFactory(const ViewSystemWriterFactory&) = default;
ViewSystemWriterFactory& ViewSystemWriterFactory::operator=(const ViewSystemWriterFactory&) = default;
ViewSystemWriterFactory::~ViewSystemWriterFactory() = default;

// Virtual, so a subclass of the factory can supply another writer.
ViewSystemWriter* ViewSystemWriterFactory::createFileViewSystemWriter(const Base::String& fileName,
                                                                      ViewSystem* viewSystem)
{
    // Tested before the writer is made, so a refused call leaves nothing to delete.
    if (viewSystem == nullptr) {
        throw Base::Exception(L"Error writing View system: No View system specified");
    }
    // The view system is passed on as a plain pointer; no copy of it is made here.
    return new XmlViewSystemWriter(fileName, viewSystem);
}

}  // namespace Store
