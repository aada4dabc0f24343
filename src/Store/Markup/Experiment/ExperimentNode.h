/*
 * Pairs one element of an experiment document with the info needed to read it, so that a command
 * gets everything from the node it is executed on.
 */
#ifndef STORE_EXPERIMENTNODE_H
#define STORE_EXPERIMENTNODE_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/Experiment/XmlExperimentInfo.h"

namespace Store {

// An element of an experiment document with its reading context.
class ExperimentNode : public BaseNode {
public:
    ExperimentNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlExperimentInfo& info);

    void visit() override;

    XmlExperimentInfo& getInfo() { return m_info; }
    Experiment* getExperiment() const { return m_info.getExperiment(); }
    Base::String getFileName() const { return m_info.getFileName(); }
    Base::String getDirectory() const { return m_info.getDirectory(); }

private:
    // A copy, so the node does not depend on the life of the info it was made from. The experiment
    // behind it is a shared pointer target, not copied.
    XmlExperimentInfo m_info;
};

}  // namespace Store

#endif
