#ifndef STORE_EXPERIMENT_H
#define STORE_EXPERIMENT_H

#include "Base/Core/String.h"
#include "Store/Markup/Experiment/WindowOwner.h"
#include "Store/Markup/Instrument/InstrumentCalibrationInfo.h"

#include <map>
#include <vector>

namespace Store {

class ExperimentElementParameterSetter;
class ExperimentStructure;
class ViewSystem;

// An experiment as its experiment document describes it, implemented by the library's users: the
// experiment reader fills it, the experiment writer writes it back, and the result-file library reads
// its texts, structures and element parameters. The order and the signatures of the operations are the
// contract with those users. Structures and the view system handed to it belong to it.
class Experiment : public WindowOwner {
public:
    Experiment();
    Experiment(const Experiment& other);
    Experiment& operator=(const Experiment& other);
    ~Experiment() override;

    // One ScriptURI of the document, as written there.
    virtual void addScriptURI(const Base::String& fileSpec) = 0;
    // The ViewSystemParametersURI of the document, as written there.
    virtual void setViewSystemParametersURI(const Base::String& fileSpec) = 0;
    // One element-parameter file, as the resolved path of its reference.
    virtual void addExperimentStructureParametersURI(const Base::String& path) = 0;
    virtual void addExperimentStructure(ExperimentStructure* structure) = 0;
    virtual void setViewSystem(ViewSystem* viewSystem) = 0;
    // parameterSet and the two variants are empty when the document gives none.
    virtual void addInstrument(const Base::String& name, const Base::String& dataSet, const Base::String& parameterSet,
                               const Base::String& dataSetVariant, const Base::String& parameterSetVariant) = 0;
    // The seven texts the experiment was created with: name, version, description, the full path of its
    // document, the structure and view-system references as written in it, and the state representative.
    virtual void getExperimentInfo(Base::String& name, Base::String& version, Base::String& description,
                                   Base::String& fileName, Base::String& experimentStructureURI,
                                   Base::String& viewSystemURI, Base::String& experimentStateRepresentative) = 0;
    // Kept free so that the later operations keep their places; nothing in the system calls it.
    virtual void reservedOperation1() = 0;
    virtual ViewSystem* getViewSystem() = 0;
    // Empty when the experiment has none.
    virtual const Base::String& getViewSystemParametersURI() = 0;
    // In the order to be written.
    virtual std::vector<Base::String> getScriptURIs() = 0;
    // Kept free so that the later operations keep their places; nothing in the system calls it.
    virtual void reservedOperation2() = 0;
    // The writer writes the first one.
    virtual std::vector<ExperimentStructure*> getExperimentStructures() = 0;
    // Kept free so that the later operations keep their places; nothing in the system calls it.
    virtual void reservedOperation3() = 0;
    // The store of the experiment's element parameters, owned by the experiment.
    virtual ExperimentElementParameterSetter* getExperimentElementParameterSetter() = 0;
    // By instrument name, one entry per addInstrument.
    virtual std::map<Base::String, InstrumentCalibrationInfo> getInstruments() = 0;
    // Whether the experiment's document is to be written with its project's.
    virtual bool needsWriting() = 0;
};

}  // namespace Store

#endif
