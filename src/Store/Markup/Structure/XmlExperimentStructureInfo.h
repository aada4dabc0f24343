#ifndef STORE_XMLEXPERIMENTSTRUCTUREINFO_H
#define STORE_XMLEXPERIMENTSTRUCTUREINFO_H

#include "Base/Core/String.h"

namespace Store {

class ExperimentStructure;
class ExperimentStructureReader;

// The context of one structure document being read, copied into every node.
class XmlExperimentStructureInfo {
public:
    XmlExperimentStructureInfo(ExperimentStructure* structure, const Base::String& fileName,
                               const Base::String& directory, const Base::String& contextText1,
                               const Base::String& contextText2, ExperimentStructureReader* reader);
    XmlExperimentStructureInfo(const XmlExperimentStructureInfo& other);
    XmlExperimentStructureInfo& operator=(const XmlExperimentStructureInfo& other);
    virtual ~XmlExperimentStructureInfo();

    ExperimentStructure* getExperimentStructure() const { return m_structure; }
    // The completed path of the document and its folder.
    const Base::String& getFileName() const { return m_fileName; }
    const Base::String& getDirectory() const { return m_directory; }
    const Base::String& getContextText1() const { return m_contextText1; }
    const Base::String& getContextText2() const { return m_contextText2; }
    ExperimentStructureReader* getReader() const { return m_reader; }

private:
    ExperimentStructure* m_structure;
    Base::String m_fileName;
    Base::String m_directory;
    Base::String m_contextText1;
    Base::String m_contextText2;
    ExperimentStructureReader* m_reader;
};

}  // namespace Store

#endif
