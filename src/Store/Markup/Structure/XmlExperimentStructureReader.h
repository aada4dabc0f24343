#ifndef STORE_XMLEXPERIMENTSTRUCTUREREADER_H
#define STORE_XMLEXPERIMENTSTRUCTUREREADER_H

#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Structure/ExperimentStructureReader.h"

#include "Base/Core/String.h"

namespace Store {

// Validates an experiment-structure document against its schema and reads it, with the files it
// includes, into a structure that its factory makes.
class XmlExperimentStructureReader : public ExperimentStructureReader {
public:
    XmlExperimentStructureReader();
    XmlExperimentStructureReader(const Base::String& fileName, ExperimentStructureFactory* factory,
                                 const Base::String& contextText1, const Base::String& contextText2);
    ~XmlExperimentStructureReader() override;

    XmlExperimentStructureReader(const XmlExperimentStructureReader&) = delete;
    XmlExperimentStructureReader& operator=(const XmlExperimentStructureReader&) = delete;

    // Throws StoreException or XmlReadException; on failure the structure made is deleted.
    ExperimentStructure* read() override;
    // The name as given, not the completed path.
    Base::String getFileName() override { return m_fileName; }
    ExperimentStructureFactory* getExperimentStructureFactory() override { return m_factory; }

private:
    XmlPlatform m_platform;
    Base::String m_fileName;
    Base::String m_contextText1;
    Base::String m_contextText2;
    ExperimentStructureFactory* m_factory = nullptr;
};

}  // namespace Store

#endif
