#ifndef STORE_EXPERIMENTSTRUCTURECOMMANDS_H
#define STORE_EXPERIMENTSTRUCTURECOMMANDS_H

#include "Store/Markup/Structure/BaseExperimentStructureCommand.h"

namespace Store {

// One command per element of a structure document.

class ExperimentStructureCommand : public BaseExperimentStructureCommand {
public:
    void execute(ExperimentStructureNode& node) override;
};

// Reads an included structure file and adds its structure.
class ExperimentstructureURICommand : public BaseExperimentStructureCommand {
public:
    void execute(ExperimentStructureNode& node) override;
};

class ExperimentElementInstanceCommand : public BaseExperimentStructureCommand {
public:
    void execute(ExperimentStructureNode& node) override;
};

class ScriptCodeCommand : public BaseExperimentStructureCommand {
public:
    void execute(ExperimentStructureNode& node) override;
};

class ConnectionCommand : public BaseExperimentStructureCommand {
public:
    void execute(ExperimentStructureNode& node) override;
};

class DeploymentParameterCommand : public BaseExperimentStructureCommand {
public:
    void execute(ExperimentStructureNode& node) override;
};

class SourceRefCommand : public BaseExperimentStructureCommand {
public:
    void execute(ExperimentStructureNode& node) override;
};

class DestinationRefCommand : public BaseExperimentStructureCommand {
public:
    void execute(ExperimentStructureNode& node) override;
};

}  // namespace Store

#endif
