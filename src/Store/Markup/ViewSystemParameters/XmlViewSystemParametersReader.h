#ifndef STORE_XMLVIEWSYSTEMPARAMETERSREADER_H
#define STORE_XMLVIEWSYSTEMPARAMETERSREADER_H

#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/ViewSystemParameters/ViewSystemParametersReader.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersInfo.h"

#include <memory>

namespace Store {

// Validates a view-system parameters document against its schema and sets its values on the processors
// of the view system, which it finds by the names of their views and their own. Makes no model object.
class XmlViewSystemParametersReader : public ViewSystemParametersReader {
public:
    XmlViewSystemParametersReader(const Base::String& fileName, ViewSystem* viewSystem);
    ~XmlViewSystemParametersReader() override;

    XmlViewSystemParametersReader(const XmlViewSystemParametersReader&) = delete;
    XmlViewSystemParametersReader& operator=(const XmlViewSystemParametersReader&) = delete;

    // Throws StoreException, XmlReadException, the exceptions of the values and whatever the model throws;
    // values set before a failure stay set.
    void read() override;
    Base::String getFileName() override { return m_fileName; }
    ViewSystem* getViewSystem() override { return m_viewSystem; }
    // The context of the latest read, null before the first.
    virtual XmlViewSystemParametersInfo* getViewSystemParametersInfo() { return m_info.get(); }

private:
    XmlPlatform m_platform;
    Base::String m_fileName;
    ViewSystem* m_viewSystem;
    std::unique_ptr<XmlViewSystemParametersInfo> m_info;
};

}  // namespace Store

#endif
