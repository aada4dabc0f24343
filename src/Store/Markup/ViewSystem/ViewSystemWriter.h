#ifndef STORE_VIEWSYSTEMWRITER_H
#define STORE_VIEWSYSTEMWRITER_H

#include "Base/Core/String.h"

namespace Store {

class ViewSystem;

// Writes the document of a view system.
class ViewSystemWriter {
public:
    ViewSystemWriter();
    ViewSystemWriter(const ViewSystemWriter& other);
    ViewSystemWriter& operator=(const ViewSystemWriter& other);
    virtual ~ViewSystemWriter();

    virtual void write() = 0;
};

class ViewSystemWriterFactory {
public:
    ViewSystemWriterFactory();
    ViewSystemWriterFactory(const ViewSystemWriterFactory& other);
    ViewSystemWriterFactory& operator=(const ViewSystemWriterFactory& other);
    virtual ~ViewSystemWriterFactory();

    // A new XmlViewSystemWriter, which the caller deletes. A null view system throws Base::Exception "Error
    // writing View system: No View system specified".
    virtual ViewSystemWriter* createFileViewSystemWriter(const Base::String& fileName, ViewSystem* viewSystem);
};

}  // namespace Store

#endif
