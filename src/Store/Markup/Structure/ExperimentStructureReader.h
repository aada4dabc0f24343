#ifndef STORE_EXPERIMENTSTRUCTUREREADER_H
#define STORE_EXPERIMENTSTRUCTUREREADER_H

#include "Base/Core/String.h"

namespace Store {

class ExperimentStructure;
class ExperimentStructureFactory;

// Reads one experiment-structure document into a structure that its factory makes.
class ExperimentStructureReader {
public:
    ExperimentStructureReader();
    ExperimentStructureReader(const ExperimentStructureReader& other);
    ExperimentStructureReader& operator=(const ExperimentStructureReader& other);
    virtual ~ExperimentStructureReader();

    // The structure that the factory made and the reader filled; the caller owns it.
    virtual ExperimentStructure* read() = 0;
    virtual Base::String getFileName() = 0;
    virtual ExperimentStructureFactory* getExperimentStructureFactory() = 0;
};

class ExperimentStructureReaderFactory {
public:
    ExperimentStructureReaderFactory();
    ExperimentStructureReaderFactory(const ExperimentStructureReaderFactory& other);
    ExperimentStructureReaderFactory& operator=(const ExperimentStructureReaderFactory& other);
    virtual ~ExperimentStructureReaderFactory();

    // A reader for the file (a bare name is looked for in the "Experiments" folder); the two
    // context texts reach the factory unchanged. The caller deletes the reader. A null factory
    // throws Base::Exception and makes nothing.
    virtual ExperimentStructureReader* createFileExperimentStructureReader(const Base::String& fileName,
                                                                           const Base::String& contextText1,
                                                                           const Base::String& contextText2,
                                                                           ExperimentStructureFactory* factory);
};

}  // namespace Store

#endif
