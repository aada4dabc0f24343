#ifndef TESTS_IMAGEOUT_IMAGEOUTTESTSUPPORT_H
#define TESTS_IMAGEOUT_IMAGEOUTTESTSUPPORT_H

// What the image plug-ins' test programs share: the four modules as the session loads them, a
// recording of the sample-data tool loaded by a real session, and the export of one module into a
// folder. IMAGEOUT_MODULES is the folder of the four modules, SAMPLEDATA_PROGRAM the tool.

#include "Base/Names/UserManager.h"
#include "Foundation/PlugIns/PlugInBase.h"
#include "Foundation/Session/Session.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ImageOutTests {

struct Build {
    std::string name;
    std::string format;
};

inline const std::vector<Build>& builds()
{
    static const std::vector<Build> all = {
        {"TiffOut", "tiff"}, {"PngOut", "png"}, {"BmpOut", "bmp"}, {"JpegOut", "jpg"}};
    return all;
}

inline std::string modulePath(const std::string& name)
{
    return std::string(IMAGEOUT_MODULES) + "/" + name + ".so";
}

// A loaded module, left loaded to the end of the process, as in the program, where a module lives as
// long as the session. (What the plug-in library makes once per module goes with an unloaded module:
// ImageOutExportRun checks that through the export tool, which unloads it.)
class ImageModule {
public:
    explicit ImageModule(const std::string& name) : m_handle(::dlopen(modulePath(name).c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        EXPECT_NE(m_handle, nullptr) << ::dlerror();
    }
    ~ImageModule() = default;
    ImageModule(const ImageModule&) = delete;
    ImageModule& operator=(const ImageModule&) = delete;

    std::unique_ptr<PlugIn::PlugInBase> create() const
    {
        if (m_handle == nullptr) {
            return nullptr;
        }
        const auto factory = reinterpret_cast<PlugIn::CreateInstanceFunction>(::dlsym(m_handle, "createInstance"));
        return std::unique_ptr<PlugIn::PlugInBase>(factory == nullptr ? nullptr : factory());
    }

private:
    void* m_handle;
};

// A recording of the sample-data tool of the given kinds, loaded by a real session.
class LoadedRecording {
public:
    explicit LoadedRecording(const std::string& kinds, const std::string& points = "16")
    {
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
        ProgramOptions quiet;
        quiet.keepErrors = false;
        const std::string recording = folder.file("recording");
        EXPECT_EQ(runProgram(SAMPLEDATA_PROGRAM, {"--points", points, "--kinds", kinds, recording}, quiet).exitCode, 0);
        EXPECT_TRUE(session.loadAllResultSets(std::filesystem::path(recording).wstring(), false));
    }
    ~LoadedRecording() { session.eraseResultSets(); }

    TemporaryFolder folder;
    Kestrelle::Session session;
};

}  // namespace ImageOutTests

#endif
