#ifndef STORE_EXPERIMENTELEMENTPARAMETERGROUPNODE_H
#define STORE_EXPERIMENTELEMENTPARAMETERGROUPNODE_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/Parameters/XmlExperimentElementInstanceInfo.h"

namespace Store {

// A node of a parameter group and everything inside it. All nodes of one group share one reading context,
// which carries the current value, array name, index and flags from command to command.
class ExperimentElementParameterGroupNode : public BaseNode {
public:
    // The context is not owned and outlives the node.
    ExperimentElementParameterGroupNode(xercesc::DOMElement* element, XmlExperimentElementInstanceInfo* info);
    ~ExperimentElementParameterGroupNode() override;

    // Runs the command registered for the element's name; an unknown name is warned about and the element
    // is skipped with everything below it.
    void visit() override;

    XmlExperimentElementInstanceInfo& getInfo() { return *m_info; }
    Base::String getFileName() const { return m_info->fileName; }
    Base::String getDirectory() const { return m_info->directory; }
    ExperimentElementParameterSetter* getSetter() const { return m_info->setter; }

private:
    XmlExperimentElementInstanceInfo* m_info;
};

}  // namespace Store

#endif
