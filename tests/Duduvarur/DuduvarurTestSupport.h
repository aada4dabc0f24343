#ifndef TESTS_DUDUVARUR_DUDUVARURTESTSUPPORT_H
#define TESTS_DUDUVARUR_DUDUVARURTESTSUPPORT_H

// What the Duduvarur test programs share: a configuration file of their own (so that a test can set
// the overwrite key), a setting that lives as long as a scope, a fake session that also answers what
// a flat file holds beyond the plug-in library's needs, a stream that fails after a number of bytes,
// and the little-endian fields of the format, written by hand.

#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"
#include "Support/FakeSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace DuduvarurTests {

// A fresh application-data folder with the program's configuration file, for the whole program.
class ConfigurationFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/kestrelle-duduvarur-XXXXXX";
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
    ScopedSetting(const wchar_t* key, bool value, bool defaultValue = true) : m_key(key), m_default(defaultValue)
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

// The fake session with the names, node text, view types, qualified trigger axis, deployment
// parameters and item counts of a flat file; the trigger axis of a bricklet is its qualified name.
// A hook runs before the session answers a bricklet's positions (the middle of a file's composition).
class FlatSession : public FakeSession {
public:
    struct Extra {
        std::wstring sample = L"-";
        std::wstring dataSet = L"-";
        std::wstring node;
        std::vector<ViewTypeCode> viewTypes;
        // -1: the contents' size.
        long long itemCount = -1;
        // Answered instead of the data file when set (an empty text: no data file).
        bool dataFileSet = false;
        std::wstring dataFileSpec;
        // A load that finds no item still hands out an address.
        bool loadedWhenEmpty = false;
    };

    Extra& extra(void* bricklet) { return m_extras[bricklet]; }
    void setSpatialHook(std::function<void(void*)> hook) { m_spatialHook = std::move(hook); }

    std::wstring getSampleName(void* bricklet) override { return extra(bricklet).sample; }
    std::wstring getDataSetName(void* bricklet) override { return extra(bricklet).dataSet; }
    std::wstring getPallidorNode(void* bricklet) override { return extra(bricklet).node; }
    std::vector<ViewTypeCode> getViewTypes(void* bricklet) override { return extra(bricklet).viewTypes; }
    std::wstring getTriggerAxisQualifiedName(void* bricklet) override { return at(bricklet).triggerAxis; }
    int getBrickletDataItemCount(void* bricklet) override
    {
        const Extra& entry = extra(bricklet);
        return entry.itemCount >= 0 ? static_cast<int>(entry.itemCount)
                                    : static_cast<int>(at(bricklet).contents.size());
    }
    std::wstring getResultDataFileSpec(void* bricklet) override
    {
        const Extra& entry = extra(bricklet);
        return entry.dataFileSet ? entry.dataFileSpec : FakeSession::getResultDataFileSpec(bricklet);
    }
    SpatialInfo getSpatialInfo(void* bricklet) override
    {
        if (m_spatialHook) {
            m_spatialHook(bricklet);
        }
        return FakeSession::getSpatialInfo(bricklet);
    }
    std::map<std::wstring, std::wstring> getExperimentElementDeploymentParameters(void* bricklet,
                                                                                  std::wstring instance) override
    {
        std::map<std::wstring, std::wstring> result;
        for (const auto& entry : at(bricklet).deployment) {
            if (entry.first.first == instance) {
                result.emplace(entry.first.second, entry.second);
            }
        }
        return result;
    }
    void loadBrickletContents(void* bricklet, const int** data, int* count) override
    {
        FakeSession::loadBrickletContents(bricklet, data, count);
        if (*data == nullptr && extra(bricklet).loadedWhenEmpty) {
            *data = &m_noItem;
        }
    }

private:
    std::map<void*, Extra> m_extras;
    std::function<void(void*)> m_spatialHook;
    int m_noItem = 0;
};

// A stream over a real file that takes `limit` bytes and then fails every write with ENOSPC, as a
// full disk does. Closing it closes the file.
inline std::FILE* openFailingStream(const std::string& path, size_t limit)
{
    struct Cookie {
        std::FILE* file;
        size_t left;
    };
    std::FILE* inner = std::fopen(path.c_str(), "wb");
    if (inner == nullptr) {
        return nullptr;
    }
    cookie_io_functions_t functions{};
    functions.write = [](void* cookie, const char* buffer, size_t size) -> ssize_t {
        Cookie& state = *static_cast<Cookie*>(cookie);
        const size_t taken = std::min(size, state.left);
        if (taken == 0) {
            errno = ENOSPC;
            return -1;
        }
        state.left -= taken;
        return static_cast<ssize_t>(std::fwrite(buffer, 1, taken, state.file));
    };
    functions.close = [](void* cookie) -> int {
        Cookie* state = static_cast<Cookie*>(cookie);
        const int result = std::fclose(state->file);
        delete state;
        return result;
    };
    std::FILE* stream = ::fopencookie(new Cookie{inner, limit}, "wb", functions);
    if (stream == nullptr) {
        std::fclose(inner);
    }
    return stream;
}

// The fields of a flat file, little-endian, written by hand.
class Bytes {
public:
    Bytes& raw(const std::string& text)
    {
        m_bytes += text;
        return *this;
    }
    Bytes& i32(int32_t value) { return unsignedValue(static_cast<uint32_t>(value), 4); }
    Bytes& i64(int64_t value) { return unsignedValue(static_cast<uint64_t>(value), 8); }
    Bytes& f64(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return unsignedValue(bits, 8);
    }
    // ASCII text as UTF-16LE with its count of units.
    Bytes& str(const std::string& text)
    {
        i32(static_cast<int32_t>(text.size()));
        for (const char c : text) {
            m_bytes.push_back(c);
            m_bytes.push_back('\0');
        }
        return *this;
    }
    const std::string& get() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }

private:
    Bytes& unsignedValue(uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i) {
            m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        }
        return *this;
    }
    std::string m_bytes;
};

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> listFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace DuduvarurTests

#define DUDUVARUR_TEST_CONFIGURATION                                                                                   \
    namespace {                                                                                                        \
    const auto* const duduvarurConfiguration =                                                                         \
        ::testing::AddGlobalTestEnvironment(new DuduvarurTests::ConfigurationFolder);                                  \
    }

#endif
