#ifndef STORE_EXPERIMENT_H
#define STORE_EXPERIMENT_H

#include "Base/Core/String.h"

#include <vector>

namespace Store {

class ExperimentElementParameterSetter;
class ExperimentStructure;

// An experiment as the software that runs it describes it; implemented by that software. The
// result-file writer reads its name and texts, its structures and its element parameters.
// The document operations of the experiment (windows, scripts, instruments, view system) join
// this interface with the experiment documents.
class Experiment {
public:
    Experiment() = default;
    Experiment(const Experiment&) { }
    Experiment& operator=(const Experiment&) { return *this; }
    virtual ~Experiment();

    // The seven texts the experiment was created with: name, version, description, file name,
    // structure reference, view-system reference, state representative.
    virtual void getExperimentInfo(Base::String& name, Base::String& version, Base::String& description,
                                   Base::String& fileName, Base::String& experimentStructureURI,
                                   Base::String& viewSystemURI, Base::String& experimentStateRepresentative) = 0;
    // The top-level structures, owned by the experiment.
    virtual std::vector<ExperimentStructure*> getExperimentStructures() = 0;
    // The store of the experiment's element parameters, owned by the experiment.
    virtual ExperimentElementParameterSetter* getExperimentElementParameterSetter() = 0;
};

}  // namespace Store

#endif
