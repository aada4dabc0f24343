// The per-user document folders and the resolution of file references, with '/' as the separator.
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/Core/StoreException.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Base::String;

String text(const std::string& narrow)
{
    return String(narrow, false);
}

// Has no slash at its end; the expected values below add their own, as in "/Projects/".
String userData()
{
    return text(DocumentTestEnvironment::getUserDataFolder());
}

TEST(XmlPathAssignerTest, KindFoldersLieBelowTheUserDataFolder)
{
    // Session stands for the user-data folder itself, so only a slash is added. Every result ends
    // with a slash, ready for a file name to follow.
    const struct {
        const wchar_t* kind;
        const wchar_t* folder;
    } cases[] = {
        {L"Session", L"/"},
        {L"Projects", L"/Projects/"},
        {L"Experiments", L"/Experiments/"},
        {L"Instruments", L"/Instruments/"},
    };
    Store::XmlPathAssigner assigner;
    for (const auto& c : cases) {
        // A value set beforehand shows that the path is replaced, not extended.
        String path = L"previous";
        assigner.assignXmlfilePath(c.kind, path);
        EXPECT_EQ(path, userData() + c.folder) << String(c.kind).getString(false);
    }
}

TEST(XmlPathAssignerTest, AnUnknownKindIsRefusedWhereAFolderOfItIsNeeded)
{
    Store::XmlPathAssigner assigner;
    // Kinds are compared exactly: neither another case nor a trailing blank is accepted.
    for (const wchar_t* kind : {L"UserProfile", L"projects", L"Session "}) {
        // A new capture for each kind keeps the lists below to the two calls of this round.
        LogCapture capture;
        capture.setLevel(Base::Trace, L"Store", Base::Info);
        const String message = L"Error during assigning XmlfilePath: xmlKind >" + String(kind) + L"< is not known";
        // A refused call leaves the caller's string as it was, here and for the spec below.
        String path = L"kept";
        EXPECT_EQ(thrownMessage<Store::StoreException>([&] { assigner.assignXmlfilePath(kind, path); }), message);
        EXPECT_EQ(path, String(L"kept"));
        // A bare name needs the folder of its kind, so the kind is looked up. With an absolute
        // reference the same unknown kind passes, as the UserProfile case of the reference test
        // shows.
        String spec = L"bare.xml";
        EXPECT_EQ(thrownMessage<Store::StoreException>([&] { assigner.makeSpecFromPath(kind, L"/base", spec); }),
                  message);
        EXPECT_EQ(spec, String(L"bare.xml"));
        const std::string narrow = message.getString(false);
        // Each refusal is traced twice, with the XPA prefix and without it, so two calls give four
        // entries. Only the entry without the prefix reaches the error log, once per call.
        EXPECT_EQ(LogTexts::traced(capture),
                  (std::vector<std::string>{"Error: XPA:  " + narrow, "Error: " + narrow, "Error: XPA:  " + narrow,
                                            "Error: " + narrow}));
        EXPECT_EQ(LogTexts::errlogged(capture), (std::vector<std::string>{"Error: " + narrow, "Error: " + narrow}));
    }
}

TEST(XmlPathAssignerTest, OutputFileNamesCompleteOnlyBareNames)
{
    // Any slash, forward or backward, makes a name count as complete and leaves it unchanged, and
    // so does an empty name. Unlike assignXmlfilePath, this call accepts UserProfile and uses the
    // kind as the folder name.
    const struct {
        const wchar_t* kind;
        const wchar_t* name;
        const wchar_t* expected;  // after the user-data folder when it starts with '/'; else the whole name
    } cases[] = {
        {L"Instruments", L"b.xml", L"/Instruments/b.xml"},
        {L"Session", L"s.xml", L"/s.xml"},
        {L"UserProfile", L"u.xml", L"/UserProfile/u.xml"},
        {L"Instruments", L"a/b.xml", L"a/b.xml"},
        {L"Instruments", L"a\\b.xml", L"a\\b.xml"},
        {L"Instruments", L"/abs/b.xml", L"/abs/b.xml"},
        {L"Instruments", L"", L""},
    };
    Store::XmlPathAssigner assigner;
    for (const auto& c : cases) {
        String name = c.name;
        assigner.getOutputFileName(c.kind, name);
        // Both conditions are needed: "/abs/b.xml" is expected with a leading slash too, but it
        // was given that way and must not get the user-data folder in front. For the empty name
        // expected[0] is the terminating zero, so the case counts as not completed.
        const bool completed = c.expected[0] == L'/' && String(c.name).find(L'/') == String::npos;
        EXPECT_EQ(name, completed ? userData() + c.expected : String(c.expected)) << String(c.name).getString(false);
        if (completed) {
            // Completing a name also creates its folder, so that the caller can open the file at
            // once.
            EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(name.getString(false)).parent_path()));
        }
    }
}

TEST(XmlPathAssignerTest, AFolderThatCannotBeMadeIsOnlyLogged)
{
    // A plain file takes the place of the parent folder, so creating Blocked/Inner below it must
    // fail.
    writeTextFile(DocumentTestEnvironment::getUserDataFolder() + "/Blocked", "a file, not a folder");
    LogCapture capture;
    String name = L"x.xml";
    Store::XmlPathAssigner().getOutputFileName(L"Blocked/Inner", name);
    // The name is completed as if the folder existed; the failure shows only in the log, and the
    // caller meets it when opening the file.
    EXPECT_EQ(name, userData() + L"/Blocked/Inner/x.xml");
    const std::vector<std::string> logged = capture.getErrlogMessages(Base::Error);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("Cannot create output directory: ", 0), 0u) << logged[0];
}

TEST(XmlPathAssignerTest, ReferencesResolveAgainstTheFolderOfTheirDocument)
{
    TemporaryFolder folder;
    const String base = text(folder.path().string());
    // With the base folder B, c.xml of kind Instruments in B/Experiments becomes
    // B/Instruments/c.xml, because Experiments is itself a kind folder and is swapped for its
    // neighbour. B/data is no kind folder, so e.xml of kind Experiments goes to
    // B/data/Experiments/e.xml. Session adds no folder, and an empty base means the user-data
    // folder. Backslashes and doubled slashes come out as single forward slashes.
    const struct {
        const wchar_t* kind;
        String basePath;
        const wchar_t* reference;
        String expected;
    } cases[] = {
        // A bare name goes into the kind's folder beside a kind folder, or inside any other folder.
        {L"Instruments", base + L"/Experiments", L"c.xml", base + L"/Instruments/c.xml"},
        {L"Instruments", base + L"//Experiments/", L"c.xml", base + L"/Instruments/c.xml"},
        {L"Experiments", base + L"/Experiments", L"e.xml", base + L"/Experiments/e.xml"},
        {L"Experiments", base + L"/data", L"e.xml", base + L"/data/Experiments/e.xml"},
        {L"Session", base + L"/data", L"s.xml", base + L"/data/s.xml"},
        {L"Instruments", L"", L"c.xml", userData() + L"/Instruments/c.xml"},
        // A relative folder part is taken against the document's folder, an absolute path is kept.
        {L"Instruments", base, L"sub/c.xml", base + L"/sub/c.xml"},
        {L"Instruments", base + L"/", L"sub\\deeper\\c.xml", base + L"/sub/deeper/c.xml"},
        {L"Instruments", base, L"/x/y.xml", L"/x/y.xml"},
        {L"Instruments", base, L"\\x\\y.xml", L"/x/y.xml"},
        {L"UserProfile", base, L"//x//y.xml", L"/x/y.xml"},
    };
    Store::XmlPathAssigner assigner;
    for (const auto& c : cases) {
        String spec = c.reference;
        // The spec is both input and output: it holds the reference before the call and the
        // resolved path after it.
        assigner.makeSpecFromPath(c.kind, c.basePath, spec);
        EXPECT_EQ(spec, c.expected) << String(c.reference).getString(false) << " in " << c.basePath.getString(false);
    }
    // Nothing else in this test makes these folders: resolving a bare name creates the folder it
    // points into.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Instruments"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "data" / "Experiments"));
}

TEST(XmlPathAssignerTest, ACopyKnowsTheSameKinds)
{
    Store::XmlPathAssigner original;
    Store::XmlPathAssigner copy(original);
    Store::XmlPathAssigner assigned;
    // The kinds must survive both copy construction and assignment over an object that already has
    // its own.
    assigned = copy;
    String path;
    assigned.assignXmlfilePath(L"Projects", path);
    EXPECT_EQ(path, userData() + L"/Projects/");
    EXPECT_THROW(copy.assignXmlfilePath(L"Other", path), Store::StoreException);
}

}  // namespace
