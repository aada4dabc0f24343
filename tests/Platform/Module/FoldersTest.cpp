/*
 * Checks how the folder functions derive their paths from the location of the running modules and
 * from environment variables. Expected installation paths are worked out separately through the
 * system, then compared with and without an override in the environment. The remaining tests set
 * variables for a limited scope and check which one wins and what is used when none is usable.
 */
#include "Platform/Module/Folders.h"

#include "Support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Cuts the path at its last slash twice: "/a/bin/prog" gives "/a/bin" and then "/a".
std::string parentOfFolderOf(const std::string& path)
{
    const std::string folder = path.substr(0, path.rfind('/'));
    return folder.substr(0, folder.rfind('/'));
}

}  // namespace

TEST(FoldersTest, InstallationFolderIsAboveTheModuleFolder)
{
    // The override would replace the folders derived from the modules, as the next test shows, so
    // it must be absent here.
    ScopedVariable unset("KESTRELLE_INSTALL_DIRECTORY", nullptr);
    char program[4096];
    // readlink adds no terminating null, so one byte is held back for the one stored below.
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof(program) - 1);
    ASSERT_GT(length, 0);
    program[length] = '\0';
    char* library = ::realpath(PLATFORM_LIBRARY, nullptr);
    ASSERT_NE(library, nullptr);
    const std::wstring install = wide(parentOfFolderOf(library));
    std::free(library);

    // This path follows the running program, while the next four follow the library; the two can
    // be installed in different places.
    EXPECT_EQ(getApplicationContainerPath(), wide(parentOfFolderOf(program)));
    EXPECT_EQ(getSystemModulesPath(), install + L"/bin");
    EXPECT_EQ(getSystemPlugInsPath(), install + L"/PlugIns");
    EXPECT_EQ(getSystemTemplatesPath(), install + L"/Templates");
    EXPECT_EQ(getSystemCataloguesPath(), install + L"/Catalogues");
    EXPECT_EQ(getSystemResourcePath(), L"");
}

TEST(FoldersTest, InstallationFolderFromTheEnvironment)
{
    // Trailing slashes are dropped, which leaves nothing of "/". The derived paths are then empty
    // as well. A relative or empty value is ignored, and the folder found from the module stays in
    // use.
    const struct {
        const char* value;
        const wchar_t* install;  // null: the value is not used
    } cases[] = {
        {"/opt/Prog", L"/opt/Prog"},
        {"/opt/Prog//", L"/opt/Prog"},
        {"/", L""},  // no root-relative "/PlugIns"
        {"//", L""},
        {"relative/prog", nullptr},
        {"", nullptr},
    };
    // Read before the loop sets the variable, as the value to expect when a row is ignored.
    const std::wstring fromModule = getSystemPlugInsPath();
    for (const auto& c : cases) {
        ScopedVariable variable("KESTRELLE_INSTALL_DIRECTORY", c.value);
        if (c.install == nullptr) {
            EXPECT_EQ(getSystemPlugInsPath(), fromModule) << c.value;
        } else if (*c.install == L'\0') {
            EXPECT_EQ(getApplicationContainerPath(), L"") << c.value;
            EXPECT_EQ(getSystemPlugInsPath(), L"") << c.value;
            EXPECT_EQ(getSystemModulesPath(), L"") << c.value;
        } else {
            EXPECT_EQ(getApplicationContainerPath(), c.install) << c.value;
            EXPECT_EQ(getSystemPlugInsPath(), std::wstring(c.install) + L"/PlugIns") << c.value;
            EXPECT_EQ(getSystemModulesPath(), std::wstring(c.install) + L"/bin") << c.value;
        }
    }
}

TEST(FoldersTest, UserAndCommonFolders)
{
    {
        ScopedVariable config("XDG_CONFIG_HOME", "/home/k/cfg/");
        EXPECT_EQ(getDocumentsFolderPath(), L"/home/k/cfg");
        EXPECT_EQ(getUserSupportFolderPath(), getDocumentsFolderPath());
    }
    {
        // A relative value is treated as if it were not set, so the folder falls back to ".config"
        // under HOME.
        ScopedVariable config("XDG_CONFIG_HOME", "not/absolute");
        ScopedVariable home("HOME", "/home/k");
        EXPECT_EQ(getDocumentsFolderPath(), L"/home/k/.config");
        EXPECT_EQ(getUserSupportFolderPath(), L"/home/k/.config");
    }
    {
        ScopedVariable cache("XDG_CACHE_HOME", "/home/k/cache/");
        EXPECT_EQ(getUserCacheFolderPath(), L"/home/k/cache");
    }
    {
        ScopedVariable cache("XDG_CACHE_HOME", "relative/cache");
        ScopedVariable home("HOME", "/home/k");
        EXPECT_EQ(getUserCacheFolderPath(), L"/home/k/.cache");
    }
    EXPECT_EQ(getCommonSupportFolderPath(), L"/etc/xdg");
    EXPECT_EQ(getCommonProgramFilesPath(), L"/usr/lib");
}

TEST(FoldersTest, TemporaryFolderOrder)
{
    // TMP goes before TMPDIR, an empty value counts as missing, and "/tmp" is used when neither is
    // set.
    const struct {
        const char* tmp;
        const char* tmpdir;
        const wchar_t* expected;
    } cases[] = {
        {"/t/a", "/t/b", L"/t/a"},
        {nullptr, "/t/b", L"/t/b"},
        {"", "/t/b", L"/t/b"},
        {nullptr, nullptr, L"/tmp"},
    };
    for (const auto& c : cases) {
        ScopedVariable tmp("TMP", c.tmp);
        ScopedVariable tmpdir("TMPDIR", c.tmpdir);
        EXPECT_EQ(getTemporaryFolderPath(), c.expected);
    }
}
