#ifndef TESTS_SUPPORT_DOCUMENTTESTENVIRONMENT_H
#define TESTS_SUPPORT_DOCUMENTTESTENVIRONMENT_H

#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Names/UserManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

// A private home for the tests of the document library, made before the first test of the program: the
// user's configuration folder (and with it the document folders) and cache folder (and with it the schema
// folder) below a fresh temporary folder, and the user "tester" logged in. A test program registers it
// once, next to its version record:
//     static ::testing::Environment* const environment =
//         ::testing::AddGlobalTestEnvironment(new DocumentTestEnvironment);
// Given configuration lines, it writes them to the program's configuration file first, which the tests
// may then change with Base::Configuration::setValue.
class DocumentTestEnvironment : public ::testing::Environment {
public:
    explicit DocumentTestEnvironment(std::string configuration = std::string())
        : m_configuration(std::move(configuration))
    {
    }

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
        if (!m_configuration.empty()) {
            const std::filesystem::path data(
                Base::Configuration::getInstance().getApplicationDataPath().getString(false));
            std::filesystem::create_directories(data);
            const std::string product = Base::LocalVersionInfo::getInstance().getProductName().getString(false);
            std::ofstream(data / (product + ".cfg")) << m_configuration;
        }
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
    std::string m_configuration;

    static void removeRoot()
    {
        std::error_code error;
        std::filesystem::remove_all(getRoot(), error);
    }
};

#endif
