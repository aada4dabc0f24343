#ifndef STORE_VIEWSYSTEMREADER_H
#define STORE_VIEWSYSTEMREADER_H

#include "Base/Core/String.h"

namespace Store {

class Experiment;
class ViewSystem;
class ViewSystemFactory;

// Reads a view-system document into a view system that its factory makes.
class ViewSystemReader {
public:
    ViewSystemReader();
    ViewSystemReader(const ViewSystemReader& other);
    ViewSystemReader& operator=(const ViewSystemReader& other);
    virtual ~ViewSystemReader();

    // The view system read for the experiment; the caller hands it to the experiment.
    virtual ViewSystem* read(Experiment* experiment) = 0;
    virtual ViewSystemFactory* getViewSystemFactory() = 0;
};

class ViewSystemReaderFactory {
public:
    ViewSystemReaderFactory();
    ViewSystemReaderFactory(const ViewSystemReaderFactory& other);
    ViewSystemReaderFactory& operator=(const ViewSystemReaderFactory& other);
    virtual ~ViewSystemReaderFactory();

    // The caller deletes the reader. A null factory throws Base::Exception "Factory undefined at creation
    // of ViewSystemReader" and makes nothing.
    virtual ViewSystemReader* createFileViewSystemReader(const Base::String& fileName, ViewSystemFactory* factory);
};

// Reads a view-system parameters document (".viep") and applies its values to a view system.
class ViewSystemParametersReader {
public:
    ViewSystemParametersReader();
    ViewSystemParametersReader(const ViewSystemParametersReader& other);
    ViewSystemParametersReader& operator=(const ViewSystemParametersReader& other);
    virtual ~ViewSystemParametersReader();

    virtual void read() = 0;
    // The file name given to the factory.
    virtual Base::String getFileName() = 0;
    virtual ViewSystem* getViewSystem() = 0;
};

class ViewSystemParametersReaderFactory {
public:
    ViewSystemParametersReaderFactory();
    ViewSystemParametersReaderFactory(const ViewSystemParametersReaderFactory& other);
    ViewSystemParametersReaderFactory& operator=(const ViewSystemParametersReaderFactory& other);
    virtual ~ViewSystemParametersReaderFactory();

    // The caller deletes the reader; null, without a message, when the view system is null.
    virtual ViewSystemParametersReader* createFileViewSystemParametersReader(const Base::String& fileName,
                                                                             ViewSystem* viewSystem);
};

}  // namespace Store

#endif
