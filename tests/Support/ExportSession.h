#ifndef TESTS_SUPPORT_EXPORTSESSION_H
#define TESTS_SUPPORT_EXPORTSESSION_H

// The session of a test that exports recordings through a test plug-in it has installed: opened
// with the plug-ins loaded, a tester logged in and no result sets; closed once any export has ended,
// with its result sets gone.

#include "Base/Names/UserManager.h"
#include "Foundation/Session/Session.h"

inline Kestrelle::Session* openExportSession()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    Kestrelle::Session* session = getSessionObject(true);
    session->eraseResultSets();
    return session;
}

inline void closeExportSession(Kestrelle::Session* session)
{
    session->waitForExporterTermination(L"");
    session->eraseResultSets();
    releaseSessionObject();
}

#endif
