#ifndef STORE_SESSIONDOCUMENTS_H
#define STORE_SESSIONDOCUMENTS_H

#include "Base/Core/String.h"

#include <vector>

namespace Base {
class UserMessage;
}

namespace Store {

class ExperimentFactory;
class ExperimentStructureFactory;
class Project;
class ProjectFactory;
class ViewSystemFactory;

// A user's workspace: its projects and the place of the main window. Implemented by the library's users.
class Session {
public:
    Session();
    Session(const Session& other);
    Session& operator=(const Session& other);
    virtual ~Session();

    // The project belongs to the session from now on.
    virtual void addProject(Project* project) = 0;
    virtual void setMainWindowSettings(int xPos, int yPos, int width, int height) = 0;
    // The session's name and a second text that the documents do not use.
    virtual void getIdentity(Base::String& name, Base::String& second) = 0;
    virtual void getProjects(std::vector<Project*>& projects) = 0;
    // Non-zero when there are projects to write.
    virtual int hasProjects() = 0;
    virtual void getMainWindowSettings(int& xPos, int& yPos, int& width, int& height) = 0;
};

// Makes the sessions that a session reader reads; implemented by the library's users, who own them.
class SessionFactory {
public:
    SessionFactory();
    SessionFactory(const SessionFactory& other);
    SessionFactory& operator=(const SessionFactory& other);
    virtual ~SessionFactory();

    virtual Session* createSession(const Base::String& name, const Base::String& fileName) = 0;
};

// Reads a session document with the project documents it names.
class SessionReader {
public:
    SessionReader();
    SessionReader(const SessionReader& other);
    SessionReader& operator=(const SessionReader& other);
    virtual ~SessionReader();

    // The session, owned by the caller.
    virtual Session* read() = 0;
    virtual Base::String getFileName() = 0;
    virtual SessionFactory* getSessionFactory() = 0;
    virtual ProjectFactory* getProjectFactory() = 0;
    virtual ExperimentFactory* getExperimentFactory() = 0;
    virtual ExperimentStructureFactory* getExperimentStructureFactory() = 0;
    virtual ViewSystemFactory* getViewSystemFactory() = 0;
    virtual Base::UserMessage* getUserMessage() = 0;
};

// Writes a session document and the project documents of its projects.
class SessionWriter {
public:
    SessionWriter();
    SessionWriter(const SessionWriter& other);
    SessionWriter& operator=(const SessionWriter& other);
    virtual ~SessionWriter();

    virtual void write() = 0;
    virtual Session* getSession() = 0;
    // Assigns the file name to fileName and returns it.
    virtual Base::String& getFileName(Base::String& fileName) = 0;
};

class SessionReaderFactory {
public:
    SessionReaderFactory();
    SessionReaderFactory(const SessionReaderFactory& other);
    SessionReaderFactory& operator=(const SessionReaderFactory& other);
    virtual ~SessionReaderFactory();

    // The user-message sink may be null; any null factory throws Base::Exception "SessionReaderFactory:
    // Missing Factory.". The caller deletes the reader.
    virtual SessionReader* createFileSessionReader(const Base::String& fileName, Base::UserMessage* userMessage,
                                                   SessionFactory* sessionFactory, ProjectFactory* projectFactory,
                                                   ExperimentFactory* experimentFactory,
                                                   ExperimentStructureFactory* structureFactory,
                                                   ViewSystemFactory* viewSystemFactory);
};

class SessionWriterFactory {
public:
    SessionWriterFactory();
    SessionWriterFactory(const SessionWriterFactory& other);
    SessionWriterFactory& operator=(const SessionWriterFactory& other);
    virtual ~SessionWriterFactory();

    // A null session throws Base::Exception "Error writing session: No session specified".
    virtual SessionWriter* createFileSessionWriter(const Base::String& fileName, Session* session);
};

}  // namespace Store

#endif
