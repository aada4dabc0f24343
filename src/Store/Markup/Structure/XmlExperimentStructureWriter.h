#ifndef STORE_XMLEXPERIMENTSTRUCTUREWRITER_H
#define STORE_XMLEXPERIMENTSTRUCTUREWRITER_H

#include "Store/Markup/Structure/ExperimentStructureWriter.h"

#include "Base/Core/String.h"

namespace Store {

class ExperimentStructure;

// Writes a structure as an experiment-structure document to the file name that the structure
// gives, and the structures it includes to theirs, each file complete or not at all.
class XmlExperimentStructureWriter : public ExperimentStructureWriter {
public:
    XmlExperimentStructureWriter();
    explicit XmlExperimentStructureWriter(ExperimentStructure* structure);
    ~XmlExperimentStructureWriter() override;

    // Throws StoreException for a file that cannot be written, an included structure outside the
    // document's folder or one that includes itself; the target files stay as they were.
    void write() override;

private:
    Base::String m_fileName;
    ExperimentStructure* m_structure = nullptr;
};

}  // namespace Store

#endif
