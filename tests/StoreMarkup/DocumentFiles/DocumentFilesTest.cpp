// The pieces the document readers and writers share: files written whole or not at all, the checks
// of references and nested reads, and the Base64 and text conversions of the documents.
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/DocumentFiles/XercesBase64.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"

#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Counts the folder's direct entries, so a working file left beside the target shows up in the
// number.
size_t entriesIn(const fs::path& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

mode_t modeOf(const std::string& file)
{
    struct stat status { };
    ::stat(file.c_str(), &status);
    return status.st_mode & 07777;
}

TEST(XmlOutputFileTest, TheTargetChangesOnlyOnCommit)
{
    TemporaryFolder folder;
    const std::string target = folder.file("doc.xml");
    {
        // The object goes out of scope without a commit, which must leave neither the target nor
        // any other entry in the folder.
        Store::XmlOutputFile file(Base::String(target, false));
        file.getStream() << "new";
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(entriesIn(folder.path()), 0u);

    // umask can only be read by setting it, so a value is set and the old one put back at once.
    // With a mask of 022 a new file is expected to have 0666 & ~022 = 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    Store::XmlOutputFile created(Base::String(target, false));
    created.getStream() << "first";
    created.commit();
    EXPECT_EQ(readTextFile(target), "first");
    // A new file gets the default permissions, a replaced one keeps its own.
    EXPECT_EQ(modeOf(target), 0666 & ~mask);
    ::chmod(target.c_str(), 0640);
    Store::XmlOutputFile replacing(Base::String(target, false));
    replacing.getStream() << "second";
    replacing.commit();
    EXPECT_EQ(readTextFile(target), "second");
    EXPECT_EQ(modeOf(target), 0640u);
    // One entry while both objects are still alive: commit itself leaves no second file behind,
    // without waiting for the destructor.
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

// A long document handed to the new file as it is built: the text and the bytes written ahead come out in
// the order given, and the target still changes only on commit.
TEST(XmlOutputFileTest, BytesWrittenAheadReachTheTargetOnlyOnCommit)
{
    TemporaryFolder folder;
    const std::string target = folder.file("doc.xml");
    {
        Store::XmlOutputFile file(Base::String(target, false));
        file.getStream() << "given up";
        file.writeAhead("ahead", 5);
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(entriesIn(folder.path()), 0u);

    Store::XmlOutputFile first(Base::String(target, false));
    first.getStream() << "old";
    first.commit();
    Store::XmlOutputFile file(Base::String(target, false));
    // Stream, writeAhead and getText feed one sequence: text added before a writeAhead call must
    // come out before its bytes.
    file.getStream() << "<a>";
    file.writeAhead("<b/>", 4);
    file.getText() += "<c/>";
    // The size covers both the bytes written ahead and the text still held: 3 + 4 + 4 = 11 here,
    // and 19 after two more pieces of 4, the empty writeAhead adding nothing.
    EXPECT_EQ(file.getSize(), 11u);
    file.writeAhead("", 0);
    file.writeAhead("<d/>", 4);
    file.getStream() << "</a>";
    EXPECT_EQ(file.getSize(), 19u);
    EXPECT_EQ(readTextFile(target), "old");
    file.commit();
    EXPECT_EQ(readTextFile(target), "<a><b/><c/><d/></a>");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
    EXPECT_THROW(file.writeAhead("late", 4), Store::StoreException);

    // A private document is private before its first byte is written ahead.
    const std::string secret = folder.file("secret.xml");
    Store::XmlOutputFile owned(Base::String(secret, false));
    owned.setOwnerOnly();
    owned.writeAhead("key", 3);
    owned.commit();
    EXPECT_EQ(modeOf(secret), 0600u);
    EXPECT_EQ(readTextFile(secret), "key");
}

TEST(XmlOutputFileTest, FailuresNameTheTargetAndLeaveNothingBehind)
{
    TemporaryFolder folder;
    // The parent folder does not exist, so the constructor itself fails, before there is anything
    // to write.
    const std::string missing = folder.file("missing/doc.xml");
    EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] {
                  Store::XmlOutputFile(Base::String(missing, false));
              })).getString(false),
              "Cannot create file >" + missing + "<: No such file or directory");

    const std::string directory = folder.file("folder.xml");
    fs::create_directory(directory);
    // A folder as the target gets past the constructor and fails only in commit, which must leave
    // the folder as it was and no working file beside it: the one remaining entry is the folder.
    Store::XmlOutputFile file(Base::String(directory, false));
    file.getStream() << "text";
    EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] { file.commit(); })).getString(false),
              "Cannot write file >" + directory + "<: Is a directory");
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(DocumentReferenceTest, InsideAFolderIsJudgedOnTheNormalisedNames)
{
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const std::vector<Case> cases{
        {"/a/b/c.xml", "/a/b/", true},
        {"/a/b/c.xml", "/a/b", true},
        {"/a/b/d/c.xml", "/a/b/", true},
        {"/a/b/./c.xml", "/a/b/", true},
        {"/a/b/d/../c.xml", "/a/b/", true},
        {"/a/b/../c.xml", "/a/b/", false},
        {"/a/bc/c.xml", "/a/b/", false},
        {"/a/b/", "/a/b/", false},
        {"/a/b/.", "/a/b/", false},
        {"/x/c.xml", "/a/b/", false},
        {"b/c.xml", "b/", true},
        {"b/../../c.xml", "b/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Store::isPathInsideFolder(Base::String(c.path, false), Base::String(c.folder, false)), c.inside)
            << c.path << " in " << c.folder;
    }
}

TEST(DocumentReferenceTest, NestedReadsRefuseRepeatsAndDepth)
{
    TemporaryFolder folder;
    const Base::String first(folder.file("a.xml"), false);
    {
        // The name counts as being read for as long as the guard lives; isBeingRead and getDepth
        // are static and ask a state that the guards share.
        Store::DocumentReadGuard guard(first);
        EXPECT_TRUE(Store::DocumentReadGuard::isBeingRead(first));
        // The same file under another name is the same document.
        EXPECT_TRUE(Store::DocumentReadGuard::isBeingRead(Base::String(folder.file("x/../a.xml"), false)));
        EXPECT_EQ(thrownMessage<Store::StoreException>([&] { Store::DocumentReadGuard again(first); }),
                  L"XML file " + first + L" is already being read: documents refer to each other in a cycle");
        std::vector<std::unique_ptr<Store::DocumentReadGuard>> chain;
        // Starts at 1 because guard above already counts: 31 more make 32. The refused guard
        // before must not have been counted, or the limit would be reached too early.
        for (size_t depth = 1; depth < Store::DocumentReadGuard::maximumDepth; ++depth) {
            chain.push_back(std::make_unique<Store::DocumentReadGuard>(
                Base::String(folder.file(std::to_string(depth) + ".xml"), false)));
        }
        EXPECT_EQ(Store::DocumentReadGuard::getDepth(), Store::DocumentReadGuard::maximumDepth);
        const Base::String deep(folder.file("deep.xml"), false);
        EXPECT_EQ(thrownMessage<Store::StoreException>([&] { Store::DocumentReadGuard tooDeep(deep); }),
                  L"XML file " + deep + L" is nested deeper than 32 documents");
    }
    EXPECT_EQ(Store::DocumentReadGuard::getDepth(), 0u);
    EXPECT_FALSE(Store::DocumentReadGuard::isBeingRead(first));
}

TEST(DocumentTextTest, BytesThatAreNoUtf8AreTakenAsWindows1252)
{
    struct Case {
        std::string bytes;
        const wchar_t* text;
    };
    // The choice is made sequence by sequence, not for the whole text: C3 BC decodes as UTF-8 and
    // the lone FC after it as Windows-1252, both to ü. The first literal is split because the hex
    // escape would otherwise take in the letter e.
    const std::vector<Case> cases{
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9F\x98\x80",
         L"Grüße € \U0001F600"},
        {"r\xE9sum\xE9 \x80", L"résumé €"},
        {"\xC3\xBC and \xFC", L"ü and ü"},
        // Overlong forms, encoded surrogates and cut sequences are no UTF-8.
        {"\xC0\xAF", L"À¯"},
        {"\xED\xA0\x80", L"í\u00A0€"},
        {"end \xE2\x82", L"end â‚"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Store::textFromUtf8OrAnsi(c.bytes), Base::String(c.text)) << c.bytes;
    }
}

TEST(DocumentTextTest, Base64LinesEndAsTheDocumentsLines)
{
    EXPECT_EQ(Store::encodeBase64Lines(""), "");
    EXPECT_EQ(Store::encodeBase64Lines("abc"), "YWJj\r\n");
    // The XML library's coder breaks its lines after 60 characters (45 bytes).
    EXPECT_EQ(Store::encodeBase64Lines(std::string(45, 'x')).size(), 60u + 2u);
    // 45 bytes fill a line of 60 characters; the 46th needs a group of 4 with padding, so the
    // lines take 60 + 2 and 4 + 2 characters, 68 in all.
    const std::string encoded = Store::encodeBase64Lines(std::string(46, 'x'));
    EXPECT_EQ(encoded.find("\r\n"), 60u);
    EXPECT_EQ(encoded.size(), 60u + 2u + 4u + 2u);
    std::string decoded;
    EXPECT_TRUE(Store::decodeBase64(encoded, decoded));
    EXPECT_EQ(decoded, std::string(46, 'x'));
    // The at sign is outside the Base64 alphabet; bad input is reported by the result, not by an
    // exception.
    EXPECT_FALSE(Store::decodeBase64("@@@@", decoded));
}

}  // namespace
