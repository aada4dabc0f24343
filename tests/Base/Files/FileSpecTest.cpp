#include "Base/Files/FileSpec.h"

#include "FileTimes.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

namespace {

using Base::FileSpec;
using Base::String;

std::string narrow(const String& text)
{
    return text.getString(false);
}

TEST(FileSpecTest, SplitsAndNormalisesPaths)
{
    ::setenv("KESTRELLE_FILESPEC_ROOT", "/tmp/k", 1);
    struct Case {
        const wchar_t* input;
        const wchar_t* path;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"", L"", L""},
        {L"%KESTRELLE_FILESPEC_ROOT%/a//b/", L"/tmp/k/a/", L"b"},
        {L"%KESTRELLE_FILESPEC_UNSET%/x", L"%KESTRELLE_FILESPEC_UNSET%/", L"x"},
        {L"report.txt", L"", L"report.txt"},
        {L"//server/share/x", L"//server/share/", L"x"},
        {L"a/b\\c", L"a/b/", L"c"},
        {L"/tmp///dir", L"/tmp/", L"dir"},
        {L"a\\\\b", L"a//", L"b"},
        {L"/dir/", L"/", L"dir"},
        {L"\\data\\run.log", L"/data/", L"run.log"},
        {L"/", L"/", L""},
    };
    for (const Case& c : cases) {
        const FileSpec fileSpec{String(c.input)};
        EXPECT_EQ(fileSpec.getPathName(), c.path) << narrow(c.input);
        EXPECT_EQ(fileSpec.getFileNameWithoutPath(), c.name) << narrow(c.input);
        EXPECT_EQ(fileSpec.getFileName(), String(c.path) + c.name) << narrow(c.input);
    }
    EXPECT_FALSE(FileSpec(String()).exists());

    const FileSpec apart(String(L"%KESTRELLE_FILESPEC_ROOT%\\data"), String(L"x\\y.txt"));
    EXPECT_EQ(apart.getPathName(), L"/tmp/k/data/");
    EXPECT_EQ(apart.getFileName(), L"/tmp/k/data/x\\y.txt");
    EXPECT_EQ(FileSpec(String(), String(L"x.txt")).getFileName(), L"x.txt");
    EXPECT_EQ(FileSpec("/d/caf\xe9.txt").getFileNameWithoutPath(), L"caf\u00e9.txt");
    EXPECT_EQ(FileSpec("/d", "n\xe9").getFileName(), L"/d/n\u00e9");
}

TEST(FileSpecTest, NamePartsAndShortenedPaths)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* withoutExtension;
        const wchar_t* extension;
    };
    const Case cases[] = {
        {L"archive.tar.gz", L"archive.tar", L"gz"},
        {L".cfg", L"", L"cfg"},
        {L"README", L"README", L""},
        {L"dir.d/file", L"file", L""},
    };
    for (const Case& c : cases) {
        const FileSpec fileSpec{String(c.name)};
        EXPECT_EQ(fileSpec.getFileNameWithoutPathExt(), c.withoutExtension) << narrow(c.name);
        EXPECT_EQ(fileSpec.getExtension(), c.extension) << narrow(c.name);
    }

    EXPECT_TRUE(FileSpec(String(L"/x/y")).isAbsolutePath());
    EXPECT_FALSE(FileSpec(String(L"x/y")).isAbsolutePath());
    // Only the directory part counts.
    EXPECT_TRUE(FileSpec(String(L"/y")).isAbsolutePath());
    EXPECT_FALSE(FileSpec(String(L"y")).isAbsolutePath());
    EXPECT_EQ(FileSpec(String(L"/x/y")).getAbsolutePathName(), L"/x/");
    char* cwd = ::getcwd(nullptr, 0);
    const String here(cwd, false);
    std::free(cwd);
    EXPECT_EQ(FileSpec(String(L"sub/file")).getAbsolutePathName(), here + L"/sub/");
    EXPECT_EQ(FileSpec(String(L"file")).getAbsolutePathName(), here + L"/");

    const FileSpec absolute(String(L"/opt/Programs/x"));
    EXPECT_EQ(absolute.getShortPathName(10), L"/opt/...s/");
    EXPECT_EQ(absolute.getShortPathName(14), L"/opt/Programs/");
    EXPECT_EQ(absolute.getShortPathName(3), absolute.getShortPathName(7));
    EXPECT_EQ(absolute.getShortPathName(7).size(), 7u);
    const FileSpec relative(String(L"documents/x"));
    EXPECT_EQ(relative.getShortPathName(8), L"do...ts/");
    EXPECT_EQ(relative.getShortPathName(9), L"doc...ts/");
}

TEST(FileSpecTest, ExceptionTexts)
{
    EXPECT_EQ(Base::FileNotFoundException(L"a.txt").getMessage(), L"No such file or directory: a.txt");
    EXPECT_EQ(Base::PermissionDeniedException(Base::PermissionDeniedException::FileObject, L"/f").getMessage(),
              L"Access denied on file /f");
    EXPECT_EQ(Base::PermissionDeniedException(Base::PermissionDeniedException::RegistryObject, L"K\\V").getMessage(),
              L"Access denied on registry key/value K\\V");
    const Base::SystemIOException detailed(L"/x", String(L"Cannot create file"));
    EXPECT_EQ(detailed.getMessage(), L"Error on file: /x: Cannot create file");
    std::wostringstream printed;
    printed << detailed;
    EXPECT_EQ(printed.str(), L"Error on file: /x: Cannot create file");
    EXPECT_EQ(Base::SystemIOException(L"/x", ENOENT).getMessage(), L"Error on file: /x: No such file or directory");
    const Base::IOException& asIO = Base::FileNotFoundException(L"x");
    EXPECT_EQ(asIO.getMessage(), L"No such file or directory: x");
}

TEST(FileSpecTest, FactsAreFetchedOnce)
{
    TemporaryFolder folder;
    const String path(folder.file("data.bin"), false);
    FileSpec fileSpec(path);
    EXPECT_FALSE(fileSpec.exists());
    fileSpec.create(FileSpec::CreatorOwner, "12345", 5);
    EXPECT_FALSE(fileSpec.exists());

    const FileSpec fresh(path);
    EXPECT_TRUE(fresh.exists());
    EXPECT_TRUE(fresh.isFile());
    EXPECT_FALSE(fresh.isDirectory());
    EXPECT_EQ(fresh.getFileSize(), 5);
    EXPECT_TRUE(fresh.isReadable());
    EXPECT_TRUE(fresh.hasWriteAccess());
    EXPECT_FALSE(fresh.isLocked());
    EXPECT_EQ(readTextFile(folder.file("data.bin")), "12345");

    const FileSpec copy = fresh;
    ASSERT_EQ(::unlink(folder.file("data.bin").c_str()), 0);
    EXPECT_TRUE(copy.exists());
    EXPECT_EQ(copy.getFileSize(), 5);

    const FileSpec directory(String(folder.path().string(), false));
    EXPECT_TRUE(directory.isDirectory());
    EXPECT_EQ(directory.getFileSize(), 0);

    const FileSpec absent(String(folder.file("gone/none.txt"), false));
    EXPECT_EQ(thrownMessage<Base::FileNotFoundException>([&] { absent.getFileSize(); }),
              L"No such file or directory: none.txt");
    EXPECT_THROW(absent.isReadable(), Base::FileNotFoundException);
    EXPECT_THROW(absent.getLastWriteTime(), Base::FileNotFoundException);
    EXPECT_FALSE(absent.isLocked());

    FileSpec unreachable(String(folder.file("gone/none.txt"), false));
    EXPECT_EQ(thrownMessage<Base::SystemIOException>([&] { unreachable.create(FileSpec::AllUsers, nullptr, 0); }),
              L"Error on file: " + String(folder.file("gone/none.txt"), false) + L": Cannot create file");
}

TEST(FileSpecTest, TimesAndDiskOperations)
{
    TemporaryFolder folder;
    const std::string source = folder.file("run.log");
    writeTextFile(source, "log");
    setModificationTime(source, localSeconds(2024, 1, 5, 15, 30, 12));
    FileSpec fileSpec(String(source, false));
    const tm written = fileSpec.getLastWriteTime();
    EXPECT_EQ(written.tm_year, 124);
    EXPECT_EQ(written.tm_mon, 0);
    EXPECT_EQ(written.tm_mday, 5);
    EXPECT_EQ(written.tm_hour, 15);
    EXPECT_EQ(written.tm_min, 30);
    EXPECT_EQ(written.tm_sec, 12);

    writeTextFile(folder.file("other.log"), "other");
    EXPECT_EQ(fileSpec.copy(String(folder.file("other.log"), false)), -1);
    EXPECT_EQ(readTextFile(folder.file("other.log")), "other");
    EXPECT_EQ(fileSpec.copy(String(folder.file("copy.log"), false)), 0);
    EXPECT_EQ(fileSpec.move(String(folder.file("other.log"), false)), -1);
    EXPECT_EQ(fileSpec.move(String(folder.file("moved.log"), false)), 0);
    EXPECT_EQ(readTextFile(folder.file("moved.log")), "log");
    EXPECT_EQ(fileSpec.remove(), 2);
    EXPECT_EQ(fileSpec.move(String(folder.file("again.log"), false)), 2);
    EXPECT_EQ(FileSpec(String(folder.file("copy.log"), false)).remove(), 0);
}

}  // namespace
