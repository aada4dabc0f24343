#ifndef STORE_XMLPROJECTREADER_H
#define STORE_XMLPROJECTREADER_H

#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/ProjectDocument/ProjectDocuments.h"
#include "Store/Markup/ProjectDocument/XmlProjectInfo.h"

#include <memory>

namespace Store {

// Validates a project document against its schema and reads it, with the experiment documents it names,
// into a project that its factory makes.
class XmlProjectReader : public ProjectReader {
public:
    XmlProjectReader(const Base::String& fileName, Base::UserMessage* userMessage, ProjectFactory* projectFactory,
                     ExperimentFactory* experimentFactory, ExperimentStructureFactory* structureFactory,
                     ViewSystemFactory* viewSystemFactory);
    ~XmlProjectReader() override;

    XmlProjectReader(const XmlProjectReader&) = delete;
    XmlProjectReader& operator=(const XmlProjectReader&) = delete;

    // Throws StoreException, XmlReadException, the exceptions of the values and whatever the model throws.
    Project* read() override;
    ProjectFactory* getProjectFactory() override { return m_projectFactory; }
    ExperimentFactory* getExperimentFactory() override { return m_experimentFactory; }
    ExperimentStructureFactory* getExperimentStructureFactory() override { return m_structureFactory; }
    ViewSystemFactory* getViewSystemFactory() override { return m_viewSystemFactory; }
    Base::UserMessage* getUserMessage() override { return m_userMessage; }
    // The name as given, not the completed path.
    virtual Base::String getFileName() { return m_fileName; }
    // The context of the latest read, null before the first.
    virtual XmlProjectInfo* getProjectInfo() { return m_info.get(); }

private:
    XmlPlatform m_platform;
    Base::String m_fileName;
    Base::UserMessage* m_userMessage;
    ProjectFactory* m_projectFactory;
    ExperimentFactory* m_experimentFactory;
    ExperimentStructureFactory* m_structureFactory;
    ViewSystemFactory* m_viewSystemFactory;
    std::unique_ptr<XmlProjectInfo> m_info;
};

// Writes a project document; each experiment that asks for it is written where the document's reader
// will look for it, and the project document is replaced last.
class XmlProjectWriter : public ProjectWriter {
public:
    XmlProjectWriter(const Base::String& fileName, Project* project);
    ~XmlProjectWriter() override;

    // Throws StoreException; the old document stays when it does.
    void write() override;
    Project* getProject() override { return m_project; }
    Base::String& getFileName(Base::String& fileName) override;

private:
    Base::String m_fileName;
    Project* m_project;
};

// The last "/"-separated piece of a file name, empty pieces passed over; the whole name when it has no "/"
// (backslashes do not separate). A document names the documents it refers to so.
Base::String getLastSlashPiece(const Base::String& fileName);

}  // namespace Store

#endif
