#ifndef STORE_VIEWSYSTEMREADER_H
#define STORE_VIEWSYSTEMREADER_H

#include "Base/Core/String.h"

namespace Store {

class ControllerFactory;
class Experiment;
class ProcessorFactory;
class ViewFactory;
class ViewSystem;
class ViewSystemFactory;

// Reads a view-system document into a view system that its factory makes.
class ViewSystemReader {
public:
    ViewSystemReader();
    ViewSystemReader(const ViewSystemReader& other);
    ViewSystemReader& operator=(const ViewSystemReader& other);
    virtual ~ViewSystemReader();

    // The view system read for the experiment (not null); the caller owns it and hands it to the experiment.
    virtual ViewSystem* read(Experiment* experiment) = 0;
    virtual ViewSystemFactory* getViewSystemFactory() = 0;
    virtual ViewFactory* getViewFactory() = 0;
    virtual ProcessorFactory* getProcessorFactory() = 0;
    virtual ControllerFactory* getControllerFactory() = 0;
};

class ViewSystemReaderFactory {
public:
    ViewSystemReaderFactory();
    ViewSystemReaderFactory(const ViewSystemReaderFactory& other);
    ViewSystemReaderFactory& operator=(const ViewSystemReaderFactory& other);
    virtual ~ViewSystemReaderFactory();

    // A new XmlViewSystemReader, which the caller deletes. A null factory throws Base::Exception "Factory
    // undefined at creation of ViewSystemReader" and makes nothing.
    virtual ViewSystemReader* createFileViewSystemReader(const Base::String& fileName, ViewSystemFactory* factory);
};

}  // namespace Store

#endif
