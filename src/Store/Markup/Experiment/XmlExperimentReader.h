#ifndef STORE_XMLEXPERIMENTREADER_H
#define STORE_XMLEXPERIMENTREADER_H

#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Experiment/ExperimentReader.h"

#include "Base/Core/String.h"

#include <memory>

namespace Store {

class XmlExperimentInfo;

// Validates an experiment document against its schema and reads it into an experiment that its factory
// makes, together with the documents it names: the structure, the view system, the element-parameter
// files and the view-system parameters.
class XmlExperimentReader : public ExperimentReader {
public:
    XmlExperimentReader();
    XmlExperimentReader(const Base::String& fileName, Base::UserMessage* userMessage,
                        ExperimentFactory* experimentFactory, ExperimentStructureFactory* structureFactory,
                        ViewSystemFactory* viewSystemFactory);
    ~XmlExperimentReader() override;

    XmlExperimentReader(const XmlExperimentReader&) = delete;
    XmlExperimentReader& operator=(const XmlExperimentReader&) = delete;

    // Throws StoreException, XmlReadException or the exceptions of the nested readers; an experiment
    // made before the failure is deleted.
    Experiment* read(Project* project) override;
    Base::String getFileName() override { return m_fileName; }
    ExperimentFactory* getExperimentFactory() override { return m_experimentFactory; }
    ExperimentStructureFactory* getExperimentStructureFactory() override { return m_structureFactory; }
    // The context of the latest read; null before the first.
    virtual XmlExperimentInfo* getXmlExperimentInfo();
    // Reads the view-system document at path and hands the view system to the info's experiment.
    virtual void readViewSystem(const Base::String& path, XmlExperimentInfo* info);
    virtual ViewSystemFactory* getViewSystemFactory() { return m_viewSystemFactory; }
    virtual Base::UserMessage* getUserMessage() { return m_userMessage; }

private:
    void readExperimentStructure(const Base::String& experimentStructureURI, const Base::String& experimentName,
                                 const Base::String& projectName, const XmlExperimentInfo& info);

    XmlPlatform m_platform;
    Base::String m_fileName;
    ExperimentFactory* m_experimentFactory = nullptr;
    ExperimentStructureFactory* m_structureFactory = nullptr;
    ViewSystemFactory* m_viewSystemFactory = nullptr;
    Base::UserMessage* m_userMessage = nullptr;
    std::unique_ptr<XmlExperimentInfo> m_info;
};

}  // namespace Store

#endif
