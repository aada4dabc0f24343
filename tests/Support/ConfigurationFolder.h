#ifndef TESTS_SUPPORT_CONFIGURATIONFOLDER_H
#define TESTS_SUPPORT_CONFIGURATIONFOLDER_H

// A plug-in test program's own application-data folder, so that its tests can write settings: a fresh
// folder below /tmp (named after the program's area) as $XDG_CONFIG_HOME and $HOME for the whole
// program, with a configuration file that keeps the heartbeat from starting. A test program registers
// it once:
//     KESTRELLE_CONFIGURATION_FOLDER(duduvarurConfiguration, "duduvarur")
// A boolean setting that lives as long as a scope goes with it.

#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

class ConfigurationFolderEnvironment : public ::testing::Environment {
public:
    explicit ConfigurationFolderEnvironment(std::string area) : m_area(std::move(area)) { }

    void SetUp() override
    {
        std::string pattern = "/tmp/kestrelle-" + m_area + "-XXXXXX";
        const char* folder = ::mkdtemp(pattern.data());
        ASSERT_NE(folder, nullptr);
        m_folder = folder;
        ::setenv("XDG_CONFIG_HOME", folder, 1);
        ::setenv("HOME", folder, 1);
        const std::filesystem::path data(Base::Configuration::getInstance().getApplicationDataPath().getString(false));
        std::filesystem::create_directories(data);
        const std::string product = Base::LocalVersionInfo::getInstance().getProductName().getString(false);
        std::ofstream(data / (product + ".cfg")) << "Monitoring.HeartBeat.Start = false\n";
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::string m_area;
    std::filesystem::path m_folder;
};

// Sets a boolean key for the life of the object and puts the default back afterwards.
class ScopedBoolSetting {
public:
    ScopedBoolSetting(const wchar_t* key, bool value, bool defaultValue = true) : m_key(key), m_default(defaultValue)
    {
        Base::Configuration::getInstance().setValue(m_key, value);
    }
    ~ScopedBoolSetting() { Base::Configuration::getInstance().setValue(m_key, m_default); }
    ScopedBoolSetting(const ScopedBoolSetting&) = delete;
    ScopedBoolSetting& operator=(const ScopedBoolSetting&) = delete;

private:
    Base::String m_key;
    bool m_default;
};

// Registers the configuration folder of a test program under a file-scope name of its own; use once
// per program.
#define KESTRELLE_CONFIGURATION_FOLDER(name, area)                                                                     \
    namespace {                                                                                                        \
    const auto* const name = ::testing::AddGlobalTestEnvironment(new ConfigurationFolderEnvironment(area));            \
    }

#endif
