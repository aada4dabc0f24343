#ifndef STORE_EXPERIMENTFACTORY_H
#define STORE_EXPERIMENTFACTORY_H

#include "Base/Core/String.h"

namespace Store {

class Experiment;
class Project;

// Makes the experiment that an experiment reader fills, implemented by the library's users.
class ExperimentFactory {
public:
    ExperimentFactory();
    ExperimentFactory(const ExperimentFactory& other);
    ExperimentFactory& operator=(const ExperimentFactory& other);
    virtual ~ExperimentFactory();

    // The seven texts of Experiment::getExperimentInfo and the project the document is read for.
    virtual Experiment* createExperiment(const Base::String& name, const Base::String& version,
                                         const Base::String& description, const Base::String& fileName,
                                         const Base::String& experimentStructureURI, const Base::String& viewSystemURI,
                                         const Base::String& experimentStateRepresentative, Project* project) = 0;
};

}  // namespace Store

#endif
