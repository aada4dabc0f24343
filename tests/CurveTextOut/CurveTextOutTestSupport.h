#ifndef TESTS_CURVETEXTOUT_CURVETEXTOUTTESTSUPPORT_H
#define TESTS_CURVETEXTOUT_CURVETEXTOUTTESTSUPPORT_H

// What the CurveTextOut test programs share: a configuration file of their own (so that a test can
// set the plug-in's keys), a setting that lives as long as a scope, a fake session that also answers
// sample and data set names and converts raw values linearly, curve fixtures, and the comparison of a
// written file with a golden file of the test data.

#include "Support/ConfigurationFolder.h"
#include "Support/FakeSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace CurveTextOutTests {

using ScopedSetting = ::ScopedBoolSetting;

// The fake session with sample and data set names, a linear conversion per bricklet (identity
// unless set) and a hook that runs when a writer asks for a bricklet's sample name.
class TextSession : public FakeSession {
public:
    struct Names {
        std::wstring sample = L"Cu(111)";
        std::wstring dataSet = L"Set A";
    };

    std::wstring getSampleName(void* bricklet) override
    {
        if (m_onSampleName) {
            m_onSampleName(bricklet);
        }
        return m_names[bricklet].sample;
    }
    std::wstring getDataSetName(void* bricklet) override { return m_names[bricklet].dataSet; }
    double toPhysical(int rawValue, void* bricklet) override
    {
        const auto conversion = m_conversions.find(bricklet);
        return conversion == m_conversions.end() ? rawValue
                                                 : rawValue * conversion->second.first + conversion->second.second;
    }
    int getRawMin(void* bricklet) override
    {
        const std::vector<int>& contents = at(bricklet).contents;
        return contents.empty() ? 0 : *std::min_element(contents.begin(), contents.end());
    }
    int getRawMax(void* bricklet) override
    {
        const std::vector<int>& contents = at(bricklet).contents;
        return contents.empty() ? 0 : *std::max_element(contents.begin(), contents.end());
    }

    Names& names(void* bricklet) { return m_names[bricklet]; }
    // physical = raw x factor + offset
    void setConversion(void* bricklet, double factor, double offset) { m_conversions[bricklet] = {factor, offset}; }
    void setSampleNameHook(std::function<void(void*)> hook) { m_onSampleName = std::move(hook); }

private:
    std::map<void*, Names> m_names;
    std::map<void*, std::pair<double, double>> m_conversions;
    std::function<void(void*)> m_onSampleName;
};

// A curve bricklet of the type with a trigger axis "V" (or the name given) of count clocks.
inline FakeSession::Bricklet makeCurveBricklet(Kestrelle::Session::BrickletTypeCode type, int runCycle,
                                               std::vector<int> contents, double start = 0.0, double step = 1.0,
                                               bool mirrored = false)
{
    FakeSession::Bricklet bricklet;
    bricklet.type = type;
    bricklet.runCycle = runCycle;
    bricklet.scanCycle = 1;
    bricklet.channel = L"I";
    bricklet.channelGroup = L"I(V)";
    bricklet.channelUnit = L"A";
    bricklet.triggerAxis = L"V";
    Kestrelle::Session::AxisDescriptor axis;
    axis.physicalStart = start;
    axis.physicalIncrement = step;
    axis.physicalUnit = L"V";
    axis.triangular = mirrored;
    axis.valueCount = static_cast<int>(contents.size());
    bricklet.axes[L"V"] = axis;
    bricklet.contents = std::move(contents);
    bricklet.creationComment = L"created";
    return bricklet;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files of a folder by name.
inline std::vector<std::string> listFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Compares a written file byte for byte with the golden file of the test data; on a difference the
// written file is kept next to the test program for a look.
inline void expectGoldenFile(const std::filesystem::path& written, const std::string& goldenName)
{
    const std::filesystem::path golden = std::filesystem::path(KESTRELLE_TEST_DATA_DIR) / "CurveTextOut" / goldenName;
    const std::string actual = readFile(written);
    const std::string expected = readFile(golden);
    if (actual != expected) {
        std::error_code ignored;
        std::filesystem::create_directories("golden-actual", ignored);
        std::filesystem::copy_file(written, std::filesystem::path("golden-actual") / goldenName,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
    EXPECT_EQ(actual, expected) << "golden file " << goldenName;
}

}  // namespace CurveTextOutTests

// Registers the configuration folder of a test program; use once per program.
#define CURVETEXTOUT_TEST_CONFIGURATION KESTRELLE_CONFIGURATION_FOLDER(curveTextOutConfiguration, "curvetext")

#endif
