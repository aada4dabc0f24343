#ifndef STORE_XMLEXPERIMENTINFO_H
#define STORE_XMLEXPERIMENTINFO_H

#include "Base/Core/String.h"

namespace Store {

class Experiment;
class XmlExperimentReader;

// The context of one experiment document being read, copied into every node.
class XmlExperimentInfo {
public:
    XmlExperimentInfo(Experiment* experiment, const Base::String& fileName, const Base::String& directory,
                      XmlExperimentReader* reader);
    XmlExperimentInfo(const XmlExperimentInfo& other);
    XmlExperimentInfo& operator=(const XmlExperimentInfo& other);
    virtual ~XmlExperimentInfo();

    Experiment* getExperiment() const { return m_experiment; }
    // The full path of the document, named in messages.
    const Base::String& getFileName() const { return m_fileName; }
    // The folder against which the document's references are resolved.
    const Base::String& getDirectory() const { return m_directory; }
    // Nested readers take their factories from it.
    XmlExperimentReader* getReader() const { return m_reader; }

private:
    Experiment* m_experiment;
    Base::String m_fileName;
    Base::String m_directory;
    XmlExperimentReader* m_reader;
};

}  // namespace Store

#endif
