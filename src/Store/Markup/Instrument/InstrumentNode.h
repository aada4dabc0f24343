/*
 * Carries one document element together with what its command has to know, and starts that command
 * through visit. Each node holds its own copy of the document context, while the instrument and
 * the devices are shared by pointer and not owned.
 */
#ifndef STORE_INSTRUMENTNODE_H
#define STORE_INSTRUMENTNODE_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/Instrument/XmlInstrumentInfo.h"

namespace Store {

class ForeignDevice;
class PhysicalDevice;

// An element of an instrument document with its reading context: the device whose parts it
// names, where it has one.
class InstrumentNode : public BaseNode {
public:
    InstrumentNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlInstrumentInfo& info);
    InstrumentNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlInstrumentInfo& info,
                   ForeignDevice* foreignDevice);
    InstrumentNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlInstrumentInfo& info,
                   PhysicalDevice* physicalDevice);

    void visit() override;

    // Returns the node's own copy. An image set stored in it reaches only nodes that are built
    // from this context afterwards, not the parent or nodes that exist already.
    XmlInstrumentInfo& getInstrumentInfo() { return m_info; }
    ForeignDevice* getForeignDevice() const { return m_foreignDevice; }
    PhysicalDevice* getPhysicalDevice() const { return m_physicalDevice; }
    Base::String getFileName() const { return m_info.getFileName(); }
    Base::String getDirectory() const { return m_info.getDirectory(); }
    Instrument* getInstrument() const { return m_info.getInstrument(); }

private:
    XmlInstrumentInfo m_info;
    ForeignDevice* m_foreignDevice = nullptr;
    PhysicalDevice* m_physicalDevice = nullptr;
};

}  // namespace Store

#endif
