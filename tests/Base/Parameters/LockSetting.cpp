/*
 * Registers a global gtest environment that writes a configuration file into a fresh temporary
 * folder before the first test and deletes the folder after the last. Registration happens during
 * static initialization, and setRaiseLockExceptions later changes the key through the same
 * configuration singleton.
 */
#include "LockSetting.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Config/VersionInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace ParameterTests {

namespace {

class ConfigurationFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/kestrelle-parameters-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
        ASSERT_NE(folder, nullptr);
        m_folder = folder;
        ::setenv("XDG_CONFIG_HOME", folder, 1);
        ::setenv("HOME", folder, 1);
        const std::filesystem::path data(Base::Configuration::getInstance().getApplicationDataPath().getString(false));
        std::filesystem::create_directories(data);
        const std::string product = Base::LocalVersionInfo::getInstance().getProductName().getString(false);
        // Without the heartbeat no message of the log manager's own thread mixes with the
        // messages that a test expects.
        std::ofstream(data / (product + ".cfg")) << "Debug.RaiseLockExceptions = false\n"
                                                    "Monitoring.HeartBeat.Start = false\n";
        // One trial write turns an unwritable configuration into a setup failure with a message.
        try {
            setRaiseLockExceptions(false);
        } catch (const Base::Exception& exception) {
            FAIL() << "Cannot write the configuration in " << data << ": " << exception.getMessage().getString(false);
        }
        ASSERT_FALSE(Base::Configuration::getInstance().getBoolValue(L"Debug.RaiseLockExceptions", true));
    }

    void TearDown() override
    {
        // With an error_code, remove_all reports a failed deletion there instead of throwing.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
};

// gtest takes ownership of the environment and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ConfigurationFolder);

}  // namespace

void setRaiseLockExceptions(bool raise)
{
    Base::Configuration::getInstance().setValue(Base::ConfigurationKeys::raiseLockExceptions.key, raise);
}

}  // namespace ParameterTests
