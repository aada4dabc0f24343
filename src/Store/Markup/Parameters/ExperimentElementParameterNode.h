#ifndef STORE_EXPERIMENTELEMENTPARAMETERNODE_H
#define STORE_EXPERIMENTELEMENTPARAMETERNODE_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/Parameters/XmlExperimentElementInstanceInfo.h"

namespace Store {

// A node of an element-parameters document above the groups (the root, its instances and their groups).
// It holds its own copy of the reading context, so what its command stores there reaches its descendants
// only, never its siblings.
class ExperimentElementParameterNode : public BaseNode {
public:
    ExperimentElementParameterNode(xercesc::DOMElement* element, XmlExperimentElementInstanceInfo& info);
    ~ExperimentElementParameterNode() override;

    // Runs the command registered for the element's name; an unknown name is warned about and the element
    // is skipped with everything below it.
    void visit() override;

    XmlExperimentElementInstanceInfo& getInfo() { return m_info; }
    Base::String getFileName() const { return m_info.fileName; }
    Base::String getDirectory() const { return m_info.directory; }
    ExperimentElementParameterSetter* getSetter() const { return m_info.setter; }

private:
    XmlExperimentElementInstanceInfo m_info;
};

}  // namespace Store

#endif
