#ifndef STORE_EXPERIMENTREADER_H
#define STORE_EXPERIMENTREADER_H

#include "Base/Core/String.h"

namespace Base {
class UserMessage;
}

namespace Store {

class Experiment;
class ExperimentFactory;
class ExperimentStructureFactory;
class Project;
class ViewSystemFactory;

// Reads an experiment document, with the documents it names, into an experiment that its factory makes.
class ExperimentReader {
public:
    ExperimentReader();
    ExperimentReader(const ExperimentReader& other);
    ExperimentReader& operator=(const ExperimentReader& other);
    virtual ~ExperimentReader();

    // The experiment for the project; the caller owns it.
    virtual Experiment* read(Project* project) = 0;
    // The file name the reader was made for.
    virtual Base::String getFileName() = 0;
    virtual ExperimentFactory* getExperimentFactory() = 0;
    virtual ExperimentStructureFactory* getExperimentStructureFactory() = 0;
};

class ExperimentReaderFactory {
public:
    ExperimentReaderFactory();
    ExperimentReaderFactory(const ExperimentReaderFactory& other);
    ExperimentReaderFactory& operator=(const ExperimentReaderFactory& other);
    virtual ~ExperimentReaderFactory();

    // A reader for the file (a bare name is looked for in the "Experiments" folder); the user-message sink
    // and the view-system factory may be null. The caller deletes the reader. A null experiment or
    // structure factory throws Base::Exception "ExperimentReader: Factories missing" and makes nothing.
    virtual ExperimentReader* createFileExperimentReader(const Base::String& fileName, Base::UserMessage* userMessage,
                                                         ExperimentFactory* experimentFactory,
                                                         ExperimentStructureFactory* structureFactory,
                                                         ViewSystemFactory* viewSystemFactory);
};

}  // namespace Store

#endif
