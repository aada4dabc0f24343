#ifndef STORE_EXPERIMENTSTRUCTUREWRITER_H
#define STORE_EXPERIMENTSTRUCTUREWRITER_H

namespace Store {

class Experiment;

// Writes the document of the structure it was made for.
class ExperimentStructureWriter {
public:
    ExperimentStructureWriter();
    ExperimentStructureWriter(const ExperimentStructureWriter& other);
    ExperimentStructureWriter& operator=(const ExperimentStructureWriter& other);
    virtual ~ExperimentStructureWriter();

    virtual void write() = 0;
};

class ExperimentStructureWriterFactory {
public:
    ExperimentStructureWriterFactory();
    ExperimentStructureWriterFactory(const ExperimentStructureWriterFactory& other);
    ExperimentStructureWriterFactory& operator=(const ExperimentStructureWriterFactory& other);
    virtual ~ExperimentStructureWriterFactory();

    // A writer for the experiment's first structure; the caller deletes it.
    virtual ExperimentStructureWriter* createFileExperimentStructureWriter(Experiment* experiment);
};

}  // namespace Store

#endif
