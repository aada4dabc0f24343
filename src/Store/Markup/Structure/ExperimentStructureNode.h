#ifndef STORE_EXPERIMENTSTRUCTURENODE_H
#define STORE_EXPERIMENTSTRUCTURENODE_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/Structure/XmlExperimentStructureInfo.h"

namespace Store {

class ExperimentElementInstance;
class XmlConnectionInfo;

// An element of a structure document with its reading context: the connection whose ends it
// names, or the element instance whose parameters it sets, where it has one.
class ExperimentStructureNode : public BaseNode {
public:
    ExperimentStructureNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlExperimentStructureInfo& info);
    ExperimentStructureNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlExperimentStructureInfo& info,
                            ExperimentElementInstance* elementInstance);
    ExperimentStructureNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlExperimentStructureInfo& info,
                            XmlConnectionInfo* connectionInfo);

    void visit() override;

    ExperimentStructure* getExperimentStructure() const { return m_info.getExperimentStructure(); }
    XmlExperimentStructureInfo& getInfo() { return m_info; }
    Base::String getFileName() const { return m_info.getFileName(); }
    Base::String getDirectory() const { return m_info.getDirectory(); }
    XmlConnectionInfo* getConnectionInfo() const { return m_connectionInfo; }
    ExperimentElementInstance* getElementInstance() const { return m_elementInstance; }

private:
    XmlExperimentStructureInfo m_info;
    XmlConnectionInfo* m_connectionInfo = nullptr;
    ExperimentElementInstance* m_elementInstance = nullptr;
};

}  // namespace Store

#endif
