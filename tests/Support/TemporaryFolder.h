/*
 * Gives a test its own directory on disk for as long as a TemporaryFolder object lives, plus two
 * helpers that write and read whole files byte for byte.
 */
#ifndef TESTS_SUPPORT_TEMPORARYFOLDER_H
#define TESTS_SUPPORT_TEMPORARYFOLDER_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder below the system's temporary folder, removed with its contents at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the X characters in place and creates the folder under the resulting
        // name, so it needs a writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        // With an error_code, a failed removal is ignored rather than thrown out of the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::wstring wfile(const std::string& name) const { return (m_path / name).wstring(); }

private:
    std::filesystem::path m_path;
};

inline void writeTextFile(const std::string& path, const std::string& content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string readTextFile(const std::string& path)
{
    // A file that cannot be opened yields an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

#endif
