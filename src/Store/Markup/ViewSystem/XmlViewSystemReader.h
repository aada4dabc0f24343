#ifndef STORE_XMLVIEWSYSTEMREADER_H
#define STORE_XMLVIEWSYSTEMREADER_H

#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/ViewSystem/ViewSystemReader.h"
#include "Store/Markup/ViewSystem/XmlViewSystemInfo.h"

#include <memory>

namespace Store {

// Validates a view-system document against its schema and reads it into a view system that its factory
// makes, with views, processors and controllers from the factories the view-system factory names.
class XmlViewSystemReader : public ViewSystemReader {
public:
    // Asks the factory for its view, processor and controller factories, in this order. Without all of
    // them, read fails with StoreException.
    XmlViewSystemReader(const Base::String& fileName, ViewSystemFactory* factory);
    ~XmlViewSystemReader() override;

    XmlViewSystemReader(const XmlViewSystemReader&) = delete;
    XmlViewSystemReader& operator=(const XmlViewSystemReader&) = delete;

    // Throws StoreException, XmlReadException, the exceptions of the values and whatever the model throws;
    // on failure the view system made is deleted.
    ViewSystem* read(Experiment* experiment) override;
    ViewSystemFactory* getViewSystemFactory() override { return m_factory; }
    ViewFactory* getViewFactory() override { return m_viewFactory; }
    ProcessorFactory* getProcessorFactory() override { return m_processorFactory; }
    ControllerFactory* getControllerFactory() override { return m_controllerFactory; }
    // The context of the latest read, null before the first.
    virtual XmlViewSystemInfo* getViewSystemInfo() { return m_info.get(); }
    // The name as given, not the completed path.
    virtual Base::String getFileName() { return m_fileName; }

private:
    XmlPlatform m_platform;
    Base::String m_fileName;
    ViewSystemFactory* m_factory;
    ViewFactory* m_viewFactory = nullptr;
    ProcessorFactory* m_processorFactory = nullptr;
    ControllerFactory* m_controllerFactory = nullptr;
    std::unique_ptr<XmlViewSystemInfo> m_info;
};

}  // namespace Store

#endif
