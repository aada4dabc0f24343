#ifndef STORE_PROJECTDOCUMENTS_H
#define STORE_PROJECTDOCUMENTS_H

#include "Base/Core/String.h"

namespace Base {
class UserMessage;
}

namespace Store {

class ExperimentFactory;
class ExperimentStructureFactory;
class Project;
class ViewSystemFactory;

// Makes the projects that a project reader reads; implemented by the library's users, who own them.
class ProjectFactory {
public:
    ProjectFactory();
    ProjectFactory(const ProjectFactory& other);
    ProjectFactory& operator=(const ProjectFactory& other);
    virtual ~ProjectFactory();

    virtual Project* createProject(const Base::String& name, const Base::String& version,
                                   const Base::String& description, const Base::String& fileName) = 0;
};

// Reads a project document, with the experiment documents it names.
class ProjectReader {
public:
    ProjectReader();
    ProjectReader(const ProjectReader& other);
    ProjectReader& operator=(const ProjectReader& other);
    virtual ~ProjectReader();

    // The project, owned by the caller.
    virtual Project* read() = 0;
    virtual ProjectFactory* getProjectFactory() = 0;
    virtual ExperimentFactory* getExperimentFactory() = 0;
    virtual ExperimentStructureFactory* getExperimentStructureFactory() = 0;
    virtual ViewSystemFactory* getViewSystemFactory() = 0;
    virtual Base::UserMessage* getUserMessage() = 0;
};

// Writes a project document and the documents of the experiments that ask for it.
class ProjectWriter {
public:
    ProjectWriter();
    ProjectWriter(const ProjectWriter& other);
    ProjectWriter& operator=(const ProjectWriter& other);
    virtual ~ProjectWriter();

    virtual void write() = 0;
    virtual Project* getProject() = 0;
    // Assigns the file name to fileName and returns it.
    virtual Base::String& getFileName(Base::String& fileName) = 0;
};

class ProjectReaderFactory {
public:
    ProjectReaderFactory();
    ProjectReaderFactory(const ProjectReaderFactory& other);
    ProjectReaderFactory& operator=(const ProjectReaderFactory& other);
    virtual ~ProjectReaderFactory();

    // The user-message sink and the view-system factory may be null; a null project, experiment or
    // structure factory throws Base::Exception "ProjectReaderFactory: No ProjectFactory given.". The caller
    // deletes the reader.
    virtual ProjectReader* createFileProjectReader(const Base::String& fileName, Base::UserMessage* userMessage,
                                                   ProjectFactory* projectFactory, ExperimentFactory* experimentFactory,
                                                   ExperimentStructureFactory* structureFactory,
                                                   ViewSystemFactory* viewSystemFactory);
};

class ProjectWriterFactory {
public:
    ProjectWriterFactory();
    ProjectWriterFactory(const ProjectWriterFactory& other);
    ProjectWriterFactory& operator=(const ProjectWriterFactory& other);
    virtual ~ProjectWriterFactory();

    // A null project throws Base::Exception "Error in ProjectWriter: No Project!". The caller deletes the
    // writer.
    virtual ProjectWriter* createFileProjectWriter(const Base::String& fileName, Project* project);
};

}  // namespace Store

#endif
