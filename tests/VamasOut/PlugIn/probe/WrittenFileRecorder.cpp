// The hook of the plug-in's second test build: it notes the full path of every file the build wrote,
// and hands the list to the test through the one more name the module exports.
#include "Base/Core/String.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex recordedMutex;
std::vector<std::wstring> recordedFiles;

}  // namespace

void recordWrittenVamasFile(const Base::String& fileName)
{
    const std::lock_guard<std::mutex> lock(recordedMutex);
    recordedFiles.push_back(fileName);
}

// The files noted since the last call, which forgets them.
extern "C" __attribute__((visibility("default"))) void takeWrittenVamasFiles(std::vector<std::wstring>* files)
{
    const std::lock_guard<std::mutex> lock(recordedMutex);
    files->swap(recordedFiles);
    recordedFiles.clear();
}
