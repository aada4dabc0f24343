#ifndef STORE_VIEWSYSTEMPARAMETERSREADER_H
#define STORE_VIEWSYSTEMPARAMETERSREADER_H

#include "Base/Core/String.h"

namespace Store {

class ViewSystem;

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

    // A new XmlViewSystemParametersReader, which the caller deletes; null, without a message, when the view
    // system is null.
    virtual ViewSystemParametersReader* createFileViewSystemParametersReader(const Base::String& fileName,
                                                                             ViewSystem* viewSystem);
};

}  // namespace Store

#endif
