#ifndef STORE_EXPERIMENTWRITER_H
#define STORE_EXPERIMENTWRITER_H

#include "Base/Core/String.h"

namespace Store {

class Experiment;

// Writes the document of an experiment with its companion documents.
class ExperimentWriter {
public:
    ExperimentWriter();
    ExperimentWriter(const ExperimentWriter& other);
    ExperimentWriter& operator=(const ExperimentWriter& other);
    virtual ~ExperimentWriter();

    virtual void write() = 0;
    virtual Experiment* getExperiment() = 0;
    // Assigns the writer's file name to fileName.
    virtual void getFileName(Base::String& fileName) = 0;
};

class ExperimentWriterFactory {
public:
    ExperimentWriterFactory();
    ExperimentWriterFactory(const ExperimentWriterFactory& other);
    ExperimentWriterFactory& operator=(const ExperimentWriterFactory& other);
    virtual ~ExperimentWriterFactory();

    // The caller deletes the writer. A null experiment throws Base::Exception "Error in ExperimentWriter:
    // No Experiment!" and makes nothing.
    virtual ExperimentWriter* createFileExperimentWriter(const Base::String& fileName, Experiment* experiment);
};

}  // namespace Store

#endif
