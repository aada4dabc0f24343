#ifndef STORE_XMLEXPERIMENTWRITER_H
#define STORE_XMLEXPERIMENTWRITER_H

#include "Store/Markup/Experiment/ExperimentWriter.h"

#include "Base/Core/String.h"

namespace Store {

// Writes an experiment as an experiment document, and on the way its companion documents: the structure
// (and those it includes), the element-parameter files, the view system and the view-system parameters.
// Every file is written complete or not at all; the experiment document is put in place last, so a
// failing companion leaves the old one intact.
//
// "StoreMarkup.ExperimentParameterOutputMode" (0) chooses one parameter file for all groups (0), one per
// group (1) or none; "StoreMarkup.ViewSystemParameters.GenerateViep" (false) writes a view-system
// parameters file for an experiment that names none.
class XmlExperimentWriter : public ExperimentWriter {
public:
    XmlExperimentWriter();
    XmlExperimentWriter(const Base::String& fileName, Experiment* experiment);
    ~XmlExperimentWriter() override;

    // Throws StoreException when a document cannot be written, and the exceptions of the experiment's
    // operations and of the companion writers.
    void write() override;
    Experiment* getExperiment() override { return m_experiment; }
    void getFileName(Base::String& fileName) override { fileName = m_fileName; }

private:
    Base::String m_fileName;
    Experiment* m_experiment = nullptr;
};

}  // namespace Store

#endif
