#ifndef TESTS_SUPPORT_DOCUMENTTESTENVIRONMENT_H
#define TESTS_SUPPORT_DOCUMENTTESTENVIRONMENT_H

#include "Base/Config/Configuration.h"
#include "Base/Names/UserManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A private home for the tests of the document library, made before the first test of the program: the
// user's configuration folder (and with it the document folders) and cache folder (and with it the schema
// folder) below a fresh temporary folder, and the user "tester" logged in. A test program registers it
// once, next to its version record:
//     static ::testing::Environment* const environment =
//         ::testing::AddGlobalTestEnvironment(new DocumentTestEnvironment);
class DocumentTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-documents-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        getRoot() = pattern;
        std::atexit(&removeRoot);
        ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
        Base::UserManager::getInstance().login(L"tester", L"");
    }

    static std::string& getRoot()
    {
        static std::string root;
        return root;
    }

    // The logged-in user's data folder, the folder of the document kind "Session".
    static std::string getUserDataFolder()
    {
        return Base::Configuration::getInstance().getApplicationUserDataPath().getString(false);
    }

private:
    static void removeRoot()
    {
        std::error_code error;
        std::filesystem::remove_all(getRoot(), error);
    }
};

#endif
