#ifndef STORE_EXPPARAMELEMENTCOMMANDS_H
#define STORE_EXPPARAMELEMENTCOMMANDS_H

#include "Store/Markup/Parameters/BaseExperimentElementParameterCommand.h"

namespace Store {

// ExperimentElementParameters, the root of an element-parameters document: visits its instances.
class ExpParamElementParametersCommand : public BaseExperimentElementParameterCommand {
public:
    void execute(ExperimentElementParameterNode& node) override;
};

// ExperimentElementInstance: the identity (name, elementType, optional catalogue) that every group below
// carries.
class ExpParamElementInstanceCommand : public BaseExperimentElementParameterCommand {
public:
    void execute(ExperimentElementParameterNode& node) override;
};

// Group inside an element instance: reports the group to the setter, then reads its content with one
// shared context.
class ExpParamElGroupCommand : public BaseExperimentElementParameterCommand {
public:
    void execute(ExperimentElementParameterNode& node) override;
};

}  // namespace Store

#endif
