#ifndef TESTS_IGOROUT_IGOROUTTESTSUPPORT_H
#define TESTS_IGOROUT_IGOROUTTESTSUPPORT_H

// What the IgorOut test programs share: a configuration file of their own (so that a test can set
// the plug-in's keys), a setting that lives as long as a scope, and a fake session that counts the
// loads of bricklet contents and can fail a conversion.

#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"
#include "Support/FakeSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

namespace IgorOutTests {

// A fresh application-data folder with the program's configuration file, for the whole program.
class ConfigurationFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/kestrelle-igorout-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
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
    std::filesystem::path m_folder;
};

// Sets a boolean key for the life of the object and puts the default back afterwards.
class ScopedSetting {
public:
    ScopedSetting(const wchar_t* key, bool value, bool defaultValue) : m_key(key), m_default(defaultValue)
    {
        Base::Configuration::getInstance().setValue(m_key, value);
    }
    ~ScopedSetting() { Base::Configuration::getInstance().setValue(m_key, m_default); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    Base::String m_key;
    bool m_default;
};

// Counts the loads of bricklet contents that are not given back, and throws from toPhysical for the
// bricklets named.
class CountingSession : public FakeSession {
public:
    void loadBrickletContents(void* bricklet, const int** data, int* count) override
    {
        ++m_loads;
        ++m_outstanding;
        FakeSession::loadBrickletContents(bricklet, data, count);
    }
    void unloadBrickletContents(void* bricklet) override
    {
        --m_outstanding;
        FakeSession::unloadBrickletContents(bricklet);
    }
    double toPhysical(int rawValue, void* bricklet) override
    {
        if (m_failingConversions.count(bricklet) != 0) {
            throw std::runtime_error("conversion failed");
        }
        return FakeSession::toPhysical(rawValue, bricklet);
    }

    void failConversion(void* bricklet) { m_failingConversions.insert(bricklet); }
    int getLoadCount() const { return m_loads; }
    int getOutstandingLoads() const { return m_outstanding; }

private:
    int m_loads = 0;
    int m_outstanding = 0;
    std::set<void*> m_failingConversions;
};

}  // namespace IgorOutTests

// Registers the configuration folder of a test program; use once per program.
#define IGOROUT_TEST_CONFIGURATION                                                                                     \
    namespace {                                                                                                        \
    const auto* const igorOutConfiguration =                                                                           \
        ::testing::AddGlobalTestEnvironment(new IgorOutTests::ConfigurationFolder);                                    \
    }

#endif
