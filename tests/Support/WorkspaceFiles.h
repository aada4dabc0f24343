#ifndef TESTS_SUPPORT_WORKSPACEFILES_H
#define TESTS_SUPPORT_WORKSPACEFILES_H

// Documents and reads shared by the window-description, project and session document tests.

#include "Support/RecordingExperiment.h"
#include "Support/RecordingStructure.h"
#include "Support/RecordingViewSystem.h"
#include "Support/RecordingWorkspace.h"
#include "Support/ViewSystemFiles.h"

#include "Store/Markup/ProjectDocument/ProjectDocuments.h"
#include "Store/Markup/SessionDocument/SessionDocuments.h"

#include <memory>
#include <string>

// A project document around `body`, which holds what comes between the ProjectWindow and the ActiveLayout.
inline std::string projectDocument(const std::string& body, const std::string& before = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Project xmlns=\"urn:kestrelle:experiment-documents\" name=\"P\" version=\"1\">\n" +
        before + "  <ProjectWindow icon=\"p.png\" name=\"Project\"/>\n" + body +
        "  <ActiveLayout name=\"L\"/>\n</Project>\n";
}

// Everything a project or session read needs, recording into one log.
struct WorkspaceReadSetup {
    CallLog log;
    RecordingExperimentFactory experiments{log};
    RecordingStructureFactory structures{log, ""};
    ViewSystemLookups lookups;
    RecordingViewSystemFactory viewSystems{log, &lookups};
    RecordingProjectFactory projects{log};
    RecordingSessionFactory sessions{log};

    RecordingProject* readProject(const std::string& file)
    {
        const std::unique_ptr<Store::ProjectReader> reader(Store::ProjectReaderFactory().createFileProjectReader(
            Base::String(file, false), nullptr, &projects, &experiments, &structures, &viewSystems));
        return static_cast<RecordingProject*>(reader->read());
    }
    RecordingSession* readSession(const std::string& file)
    {
        const std::unique_ptr<Store::SessionReader> reader(Store::SessionReaderFactory().createFileSessionReader(
            Base::String(file, false), nullptr, &sessions, &projects, &experiments, &structures, &viewSystems));
        return static_cast<RecordingSession*>(reader->read());
    }
};

#endif
