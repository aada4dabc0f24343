// What the document fuzz targets share: a private schema folder for the process, a file for the input,
// and a setter that touches every value it is given.
#ifndef FUZZ_STOREMARKUP_DOCUMENTFUZZING_H
#define FUZZ_STOREMARKUP_DOCUMENTFUZZING_H

#include "Base/Values/Value.h"
#include "Platform/Module/VersionRecord.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

// The schema folder is named after the program's version record.
KESTRELLE_VERSION_RECORD(StoreMarkupFuzzing) = KESTRELLE_VERSION_MAGIC "\0"
                                                                       "\\VarFileInfo\\Translation\0"
                                                                       "040904b0\0"
                                                                       "\\StringFileInfo\\040904b0\\CompanyName\0"
                                                                       "Fuzz Company\0"
                                                                       "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                       "DocumentFuzzing\0"
                                                                       "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                       "1.0\0"
                                                                       "";

namespace DocumentFuzzing {

inline std::string& folder()
{
    static std::string path;
    return path;
}

inline void removeFolder()
{
    std::error_code error;
    std::filesystem::remove_all(folder(), error);
}

// Writes the input to the one file of the process (name may hold a folder) and returns its path.
inline std::string writeInput(const uint8_t* data, size_t size, const char* name)
{
    if (folder().empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder() = pattern;
        ::setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
        std::atexit(&removeFolder);
    }
    const std::string path = folder() + "/" + name;
    // Made once: nothing of the process removes it before the end.
    static std::string madeFolder;
    const std::string parent = std::filesystem::path(path).parent_path().string();
    if (parent != madeFolder) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        madeFolder = parent;
    }
    // Written over, then cut to its length: truncating the file on open frees its block and costs far more
    // (a good part of a millisecond) than reading the document does. The file of the last name written stays
    // open for the next input.
    static std::string openPath;
    static int file = -1;
    if (path != openPath) {
        if (file >= 0) {
            ::close(file);
        }
        file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0) {
            std::abort();
        }
        openPath = path;
    }
    size_t written = 0;
    while (written < size) {
        const ssize_t count = ::pwrite(file, data + written, size - written, static_cast<off_t>(written));
        if (count <= 0) {
            std::abort();
        }
        written += static_cast<size_t>(count);
    }
    if (::ftruncate(file, static_cast<off_t>(size)) != 0) {
        std::abort();
    }
    return path;
}

class TouchingSetter : public Store::ExperimentElementParameterSetter {
public:
    void setParameter(const Base::String& instanceName, const Base::String& elementType, const Base::String& catalogue,
                      const Base::String& parameterName, int valueKind, Base::Value* value, bool, bool) override
    {
        if (value == nullptr || value->getTypeCode() != valueKind) {
            std::abort();
        }
        m_length += instanceName.size() + elementType.size() + catalogue.size() + parameterName.size() +
            value->toString().size();
    }
    void setParameterArray(const Base::String&, const Base::String&, const Base::String&, const Base::String& name,
                           bool, bool) override
    {
        m_length += name.size();
    }
    void setParameterArrayName(Base::String name) override { m_length += name.size(); }
    void setGroup(const Base::String& name) override { m_length += name.size(); }
    Base::Value* getParameterValue(const Base::String&, const Base::String&, const Base::String&) override
    {
        return nullptr;
    }
    Base::String getParameterUnit(const Base::String&, const Base::String&) override { return Base::String(); }
    int getParameterType(const Base::String&, const Base::String&) override { return 0; }
    bool isParameterMonitored(const Base::String&, const Base::String&, const Base::String&) override { return false; }
    bool isParameterRemoteMonitored(const Base::String&, const Base::String&, const Base::String&) override
    {
        return false;
    }
    int getParameterArraySize(const Base::String&, const Base::String&, const Base::String&) override { return 0; }
    std::vector<Base::String> getGroupNames() override { return {}; }
    std::multimap<Base::String, Store::GroupParameterInfo>* getGroupParameters(const Base::String&) override
    {
        return &m_none;
    }
    void getInstanceInfo(const Base::String&, Base::String&, Base::String&) override { }

private:
    size_t m_length = 0;
    std::multimap<Base::String, Store::GroupParameterInfo> m_none;
};

}  // namespace DocumentFuzzing

#endif
