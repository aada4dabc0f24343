#ifndef STORE_EXPERIMENTCOMMANDS_H
#define STORE_EXPERIMENTCOMMANDS_H

#include "Store/Markup/Experiment/BaseExperimentCommand.h"

namespace Store {

// One command per element of an experiment document.

class ExperimentCommand : public BaseExperimentCommand {
public:
    void execute(ExperimentNode& node) override;
};

class ExpInstrumentCommand : public BaseExperimentCommand {
public:
    void execute(ExperimentNode& node) override;
};

class ExperimentScriptUriCommand : public BaseExperimentCommand {
public:
    void execute(ExperimentNode& node) override;
};

// Records an element-parameter file and reads it into the experiment's parameter store.
class ExperimentStructureParametersURICommand : public BaseExperimentCommand {
public:
    void execute(ExperimentNode& node) override;
};

// Records the view-system parameters file and applies it to the experiment's view system.
class ViewSystemParametersURICommand : public BaseExperimentCommand {
public:
    void execute(ExperimentNode& node) override;
};

class ExpWindowDescriptionCommand : public BaseExperimentCommand {
public:
    void execute(ExperimentNode& node) override;
};

}  // namespace Store

#endif
