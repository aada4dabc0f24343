#ifndef STORE_EXPPARAMGROUPCOMMANDS_H
#define STORE_EXPPARAMGROUPCOMMANDS_H

#include "Store/Markup/Parameters/BaseExperimentElementParameterGroupCommand.h"

namespace Store {

// Group read through a group node (the root of a group document, or a group inside a group): reads its
// content; its name is reported by the group reader, not here.
class ExpParamGroupCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// ParameterArray: announces the array to the setter; its Parameter children become its elements, named
// array name + "." + index.
class ExpParamParameterArrayCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// Parameter: reads the value element among its children and hands the parameter to the setter.
class ExpParamParameterCommand : public BaseExperimentElementParameterGroupCommand {
public:
    void execute(ExperimentElementParameterGroupNode& node) override;
};

// The monitoring flag of a text: true for "true", "True" and "1" (the schema's boolean), false otherwise.
bool isMonitoringFlagSet(const Base::String& text);

}  // namespace Store

#endif
