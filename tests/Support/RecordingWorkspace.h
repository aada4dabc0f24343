/*
 * Implements the store's project, session and user profile interfaces in memory, so that a reader
 * can fill them and a writer can query them. A factory logs the call, makes a recording object on
 * the same CallLog and returns a raw pointer to it; later calls on that object append to the same
 * log, so the entries show the order of calls across objects. Setters log and then store, while
 * the getters written out here answer from the stored values without logging. Experiments and
 * users pass to the object they are added to, whereas a session merely points at its projects. The
 * log is held by reference and has to outlive everything here.
 */
#ifndef TESTS_SUPPORT_RECORDINGWORKSPACE_H
#define TESTS_SUPPORT_RECORDINGWORKSPACE_H

// Projects, window layouts, sessions and user profiles with their factories for the workspace-document
// tests: every call that fills them goes to a shared call log ("<operation>(<arguments>)"), and what they
// were given is kept, so that a writer can be pointed at them and a read compared with what was written.
// Made objects belong to their factories.

#include "Support/RecordingExperiment.h"
#include "Support/RecordingWindows.h"

#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/ProjectDocument/ProjectDocuments.h"
#include "Store/Markup/ProjectDocument/WindowLayout.h"
#include "Store/Markup/SessionDocument/SessionDocuments.h"
#include "Store/Markup/UserProfileDocument/UserProfileDocuments.h"

#include <memory>
#include <string>
#include <vector>

// One entry per addWindowSettings call. Visibility is kept as the text that was given, not as a
// bool, so a test compares the exact spelling.
struct TestWindowSettings {
    Base::String windowRef;
    int sizeX, sizeY, posX, posY;
    Base::String visible, glueParentWindowRef;
};

// Settings stay in call order, and a window reference given twice makes two entries. The index of
// getWindowSettings is the position in that order.
class RecordingWindowLayout : public Store::WindowLayout {
public:
    RecordingWindowLayout(CallLog& log, const Base::String& name) : m_log(log), m_name(name) { }

    void getName(Base::String& name) override { name = m_name; }
    void setFloating(bool floating) override
    {
        // The layout's name leads the entry, unlike the project's own calls, because one project
        // can have several layouts writing to the same log.
        m_log.push_back(windowText(m_name) + ".setFloating(" + (floating ? "true" : "false") + ")");
        m_floating = floating;
    }
    bool isFloating() override { return m_floating; }
    void addWindowSettings(const Base::String& windowRef, int sizeX, int sizeY, int posX, int posY,
                           const Base::String& visible, const Base::String& glue) override
    {
        // Size comes before position here, the reverse of setMainWindowSettings in the session: a
        // 300 by 200 window at 10, 20 is logged as 300, 200, 10, 20.
        m_log.push_back(windowText(m_name) + ".addWindowSettings(" + windowText(windowRef) + ", " +
                        std::to_string(sizeX) + ", " + std::to_string(sizeY) + ", " + std::to_string(posX) + ", " +
                        std::to_string(posY) + ", " + windowText(visible) + ", " + windowText(glue) + ")");
        // The braces fill TestWindowSettings by member order. Four neighbouring members are int,
        // so reordering them there would still compile and swap values silently.
        settings.push_back({windowRef, sizeX, sizeY, posX, posY, visible, glue});
    }
    void getWindowSettings(int index, Base::String& windowRef, int& sizeX, int& sizeY, int& posX, int& posY,
                           Base::String& visible, Base::String& glue) override
    {
        // at() checks the range and throws std::out_of_range for a bad index. A negative one is
        // caught too, since -1 becomes the largest size_t in the cast.
        const TestWindowSettings& entry = settings.at(static_cast<size_t>(index));
        windowRef = entry.windowRef;
        sizeX = entry.sizeX;
        sizeY = entry.sizeY;
        posX = entry.posX;
        posY = entry.posY;
        visible = entry.visible;
        glue = entry.glueParentWindowRef;
    }
    int getWindowSettingsCount() override { return static_cast<int>(settings.size()); }

    std::vector<TestWindowSettings> settings;

private:
    CallLog& m_log;
    Base::String m_name;
    // A layout that was never told reports false, the same as one set to false; only the log tells
    // the two apart.
    bool m_floating = false;
};

class RecordingProject : public Store::Project {
public:
    // The member windows is declared before m_log and so is initialised first. It therefore takes
    // the log from the parameter, as m_log is not bound yet at that point.
    RecordingProject(CallLog& log, const Base::String& name, const Base::String& version,
                     const Base::String& description, const Base::String& fileName)
        : windows(log), m_log(log), m_name(name), m_version(version), m_description(description), m_fileName(fileName)
    {
    }

    // Window and group calls are passed on to the member that shares this log, and nothing is
    // logged here. The counts below are read straight from that member's containers.
    Store::Window* createWindow(const Base::String& name, const Base::String& caption) override
    {
        return windows.createWindow(name, caption);
    }
    Store::WindowGroup* createWindowGroup(const Base::String& name, const Base::String& caption,
                                          const Base::String& groupIcon, const Base::String& primaryWindow) override
    {
        return windows.createWindowGroup(name, caption, groupIcon, primaryWindow);
    }
    void getWindows(std::vector<Store::Window*>& list) override { windows.getWindows(list); }
    int getWindowCount() override { return static_cast<int>(windows.windows.size()); }
    void getWindowGroups(std::vector<Store::WindowGroup*>& list) override { windows.getWindowGroups(list); }
    int getWindowGroupCount() override { return static_cast<int>(windows.windowGroups.size()); }

    // Takes ownership: the pointer must come from new, must not be null and must not be added
    // twice, since each entry deletes its experiment when the project goes.
    void addExperiment(Store::Experiment* experiment) override
    {
        Base::String name, version, description, fileName, structure, viewSystem, state;
        // The call fills all seven strings, but just the name is logged. It also means that an
        // experiment needs its name before it is added.
        experiment->getExperimentInfo(name, version, description, fileName, structure, viewSystem, state);
        m_log.push_back("addExperiment(" + windowText(name) + ")");
        experiments.emplace_back(experiment);
    }
    void addScriptUri(const Base::String& fileSpec) override
    {
        m_log.push_back("addScriptUri(" + windowText(fileSpec) + ")");
        scripts.push_back(fileSpec);
    }
    // A second call replaces the stored text, while the log keeps both calls. A test for a single
    // call has to look at the log, not at the value.
    void setProjectWindowIcon(const Base::String& text) override
    {
        m_log.push_back("setProjectWindowIcon(" + windowText(text) + ")");
        icon = text;
    }
    void getProjectWindowIcon(Base::String& text) override { text = icon; }
    void setProjectWindowName(const Base::String& text) override
    {
        m_log.push_back("setProjectWindowName(" + windowText(text) + ")");
        windowName = text;
    }
    Base::String getProjectWindowName() override { return windowName; }
    void getIdentity(Base::String& name, Base::String& version, Base::String& description,
                     Base::String& fileName) override
    {
        name = m_name;
        version = m_version;
        description = m_description;
        fileName = m_fileName;
    }
    void getScriptUris(std::vector<Base::String>& list) override { list = scripts; }
    void getExperiments(std::vector<Store::Experiment*>& list) override
    {
        // The caller's list is emptied first, so a reused list ends up with exactly this project's
        // experiments. The pointers are borrowed and end with the project.
        list.clear();
        for (const auto& experiment : experiments) {
            list.push_back(experiment.get());
        }
    }
    int getExperimentCount() override { return static_cast<int>(experiments.size()); }
    void getWindowLayouts(std::vector<Store::WindowLayout*>& list) override
    {
        list.clear();
        for (const auto& layout : layouts) {
            list.push_back(layout.get());
        }
    }
    Store::WindowLayout* createWindowLayout(const Base::String& name) override
    {
        m_log.push_back("createWindowLayout(" + windowText(name) + ")");
        // Each layout has its own allocation, so the returned pointer stays valid when the vector
        // grows. A repeated name makes a second layout rather than returning the first.
        layouts.push_back(std::make_unique<RecordingWindowLayout>(m_log, name));
        return layouts.back().get();
    }
    // The name is stored without looking for such a layout, so it may be set before the layout is
    // created.
    void setActiveLayout(const Base::String& name) override
    {
        m_log.push_back("setActiveLayout(" + windowText(name) + ")");
        activeLayout = name;
    }
    Base::String getActiveLayout() override { return activeLayout; }

    RecordingWindows windows;
    std::vector<std::unique_ptr<Store::Experiment>> experiments;
    std::vector<Base::String> scripts;
    Base::String icon, windowName, activeLayout;
    std::vector<std::unique_ptr<RecordingWindowLayout>> layouts;

private:
    CallLog& m_log;
    Base::String m_name, m_version, m_description, m_fileName;
};

class RecordingProjectFactory : public Store::ProjectFactory {
public:
    explicit RecordingProjectFactory(CallLog& log) : m_log(log) { }

    Store::Project* createProject(const Base::String& name, const Base::String& version,
                                  const Base::String& description, const Base::String& fileName) override
    {
        m_log.push_back("createProject(" + windowText(name) + ", " + windowText(version) + ", " +
                        windowText(description) + ", " + windowText(fileName) + ")");
        made.push_back(std::make_unique<RecordingProject>(m_log, name, version, description, fileName));
        return made.back().get();
    }

    // Keeps each project alive until the factory goes. Pointers handed out, including those in a
    // RecordingSession, are valid no longer than that.
    std::vector<std::unique_ptr<RecordingProject>> made;

private:
    CallLog& m_log;
};

class RecordingSession : public Store::Session {
public:
    RecordingSession(CallLog& log, const Base::String& name) : m_log(log), m_name(name) { }

    // The project is asked for its identity to log the name, so it must not be null. Adding it
    // twice gives two entries, which is harmless here because the session does not delete
    // projects.
    void addProject(Store::Project* project) override
    {
        Base::String name, version, description, fileName;
        project->getIdentity(name, version, description, fileName);
        m_log.push_back("addProject(" + windowText(name) + ")");
        projects.push_back(project);
    }
    void setMainWindowSettings(int xPos, int yPos, int width, int height) override
    {
        m_log.push_back("setMainWindowSettings(" + std::to_string(xPos) + ", " + std::to_string(yPos) + ", " +
                        std::to_string(width) + ", " + std::to_string(height) + ")");
        // The slots are x, y, width and height, and getMainWindowSettings reads them back in that
        // order: (10, 20, 800, 600) is stored as {10, 20, 800, 600}.
        settings[0] = xPos;
        settings[1] = yPos;
        settings[2] = width;
        settings[3] = height;
    }
    void getIdentity(Base::String& name, Base::String& second) override
    {
        name = m_name;
        // The second text comes back empty, whatever the caller's string held before.
        second.clear();
    }
    void getProjects(std::vector<Store::Project*>& list) override { list = projects; }
    // A yes or no as an int: three projects still give 1, not 3.
    int hasProjects() override { return projects.empty() ? 0 : 1; }
    void getMainWindowSettings(int& xPos, int& yPos, int& width, int& height) override
    {
        xPos = settings[0];
        yPos = settings[1];
        width = settings[2];
        height = settings[3];
    }

    // Not owned: the projects belong to their factory.
    std::vector<Store::Project*> projects;
    // Zeros until setMainWindowSettings is called, so a reader that skips the call and one that
    // passes four zeros differ in the log alone.
    int settings[4] = {0, 0, 0, 0};

private:
    CallLog& m_log;
    Base::String m_name;
};

class RecordingSessionFactory : public Store::SessionFactory {
public:
    explicit RecordingSessionFactory(CallLog& log) : m_log(log) { }

    Store::Session* createSession(const Base::String& name, const Base::String& fileName) override
    {
        m_log.push_back("createSession(" + windowText(name) + ", " + windowText(fileName) + ")");
        // The session gets the name but not the file name, which can be checked through the log
        // entry only.
        made.push_back(std::make_unique<RecordingSession>(m_log, name));
        return made.back().get();
    }

    std::vector<std::unique_ptr<RecordingSession>> made;

private:
    CallLog& m_log;
};

class RecordingUser : public Store::User {
public:
    RecordingUser(const Base::String& accountName, const Base::String& realName, const Base::String& keyCode)
        : account(accountName), name(realName), key(keyCode)
    {
    }
    void getUserData(Base::String& accountName, Base::String& realName, Base::String& keyCode) override
    {
        accountName = account;
        realName = name;
        keyCode = key;
    }

    Base::String account, name, key;
};

class RecordingUserProfile : public Store::UserProfile {
public:
    explicit RecordingUserProfile(CallLog& log) : m_log(log) { }

    // Takes ownership of a user made with new, such as one from createUser, so the same pointer
    // must not be added twice. The entry names the account alone.
    void addUser(Store::User* user) override
    {
        Base::String account, name, key;
        user->getUserData(account, name, key);
        m_log.push_back("addUser(" + windowText(account) + ")");
        users.emplace_back(user);
    }
    // Leaves no log entry, so a test cannot notice a call to it through the log.
    void reservedProfileOperation() override { }
    void getUsers(std::vector<Store::User*>& list) override
    {
        list.clear();
        for (const auto& user : users) {
            list.push_back(user.get());
        }
    }
    int getUserCount() override { return static_cast<int>(users.size()); }

    std::vector<std::unique_ptr<Store::User>> users;

private:
    CallLog& m_log;
};

// One object serves as both factories, so profile and user creation land in one log in the order
// in which they happen.
class RecordingUserProfileFactory : public Store::UserProfileFactory, public Store::UserFactory {
public:
    explicit RecordingUserProfileFactory(CallLog& log) : m_log(log) { }

    Store::UserProfile* createUserProfile(const Base::String& fileName) override
    {
        m_log.push_back("createUserProfile(" + windowText(fileName) + ")");
        made.push_back(std::make_unique<RecordingUserProfile>(m_log));
        return made.back().get();
    }
    // The key code is left out of the log: a test can then look for it anywhere else.
    Store::User* createUser(const Base::String& accountName, const Base::String& realName,
                            const Base::String& keyCode) override
    {
        m_log.push_back("createUser(" + windowText(accountName) + ", " + windowText(realName) + ")");
        // Not kept in made, unlike the profiles: the caller owns the user until
        // RecordingUserProfile::addUser takes it over.
        return new RecordingUser(accountName, realName, keyCode);
    }

    // The profiles own their users, so these live as long as the factory once they have been
    // added.
    std::vector<std::unique_ptr<RecordingUserProfile>> made;

private:
    CallLog& m_log;
};

#endif
