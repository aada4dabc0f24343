// User profiles written as user-profile documents and read back into recording profiles; the key code
// stays out of every trace and error-log line and out of every message.
#include "Base/Core/Exception.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/UserProfileDocument/XmlUserProfileReader.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/RecordingWorkspace.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"
#include "Support/ViewSystemFiles.h"
#include "Support/XmlLint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using ::testing::ElementsAre;

// The ampersand makes the written form differ from the plain one. The searches therefore look for
// s3cr, the part before it, which is the same in both forms.
const char* const secret = "s3cr&t-K3y";

// The body is inserted as it stands, so callers have to escape special characters and supply the
// line ends themselves.
std::string profileDocument(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserProfile xmlns=\"urn:kestrelle:experiment-documents\">\n" +
        body + "</UserProfile>\n";
}

// One factory object serves as both the profile factory and the user factory. The cast holds
// because that factory makes recording profiles. The reader is gone on return, so the profile has
// to outlive it.
RecordingUserProfile* readProfile(const std::string& file, RecordingUserProfileFactory& factory)
{
    const std::unique_ptr<Store::UserProfileReader> reader(
        Store::UserProfileReaderFactory().createFileUserProfileReader(Base::String(file, false), &factory, &factory));
    return static_cast<RecordingUserProfile*>(reader->read());
}

// No line of the capture holds the key code.
void expectNoKeyCode(const LogCapture& capture)
{
    for (const std::string& line : capture.getTraceLines()) {
        EXPECT_EQ(line.find("s3cr"), std::string::npos) << line;
    }
    for (const std::string& line : capture.getErrlogMessages()) {
        EXPECT_EQ(line.find("s3cr"), std::string::npos) << line;
    }
}

// The write and the first read run under one capture, so the key-code check after them covers both
// directions.
TEST(UserProfileDocumentTest, ProfilesAreWrittenOwnerOnlyAndReadBack)
{
    TemporaryFolder folder;
    const std::string file = folder.file("users.xml");
    CallLog log;
    RecordingUserProfile profile(log);
    profile.users.push_back(std::make_unique<RecordingUser>(L"ada", L"Ada <L> & \"B\"", Base::String(secret, false)));
    // This user has no real name, and the next one repeats the account name. The missing name
    // leads to an omitted attribute, and both users called bob are kept as separate entries.
    profile.users.push_back(std::make_unique<RecordingUser>(L"bob", L"", L"k2"));
    profile.users.push_back(std::make_unique<RecordingUser>(L"bob", L"Robert", L"k3"));
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    const std::unique_ptr<Store::UserProfileWriter> writer(
        Store::UserProfileWriterFactory().createFileUserProfileWriter(Base::String(file, false), &profile));
    writer->write();
    EXPECT_THAT(documentLines(readTextFile(file)),
                ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                            "<UserProfile xmlns=\"urn:kestrelle:experiment-documents\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
                            "    <User accountName=\"ada\" realName=\"Ada &lt;L> &amp; &quot;B&quot;\" "
                            "keyCode=\"s3cr&amp;t-K3y\"/>",
                            "    <User accountName=\"bob\" keyCode=\"k2\"/>",
                            "    <User accountName=\"bob\" realName=\"Robert\" keyCode=\"k3\"/>", "</UserProfile>"));
    EXPECT_TRUE(validatesAgainst(file, "UserProfile.xsd"));
    struct stat status { };
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask keeps the nine permission bits. 0600 means that the owner can read and write, while
    // group and others have no access.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    CallLog readLog;
    RecordingUserProfileFactory factory(readLog);
    RecordingUserProfile* back = readProfile(file, factory);
    // The recorded calls leave out the key code, which is why it is compared separately on the
    // user object below. The omitted real name arrives as an empty text.
    EXPECT_THAT(readLog,
                ElementsAre("createUserProfile(" + file + ")", "createUser(ada, Ada <L> & \"B\")", "addUser(ada)",
                            "createUser(bob, )", "addUser(bob)", "createUser(bob, Robert)", "addUser(bob)"));
    // An assertion is used here because the next check indexes into the list and needs it to be
    // filled.
    ASSERT_EQ(back->users.size(), 3u);
    EXPECT_EQ(static_cast<RecordingUser&>(*back->users[0]).key, Base::String(secret, false));
    expectNoKeyCode(capture);

    // An empty profile is written and read back.
    RecordingUserProfile none(log);
    Store::XmlUserProfileWriter(Base::String(file, false), &none).write();
    // The three lines are the declaration, the root's start tag and its end tag. The write
    // replaces the earlier document in the same file.
    EXPECT_EQ(documentLines(readTextFile(file)).size(), 3u);
    EXPECT_EQ(readProfile(file, factory)->users.size(), 0u);
}

TEST(UserProfileDocumentTest, MissingTextsEndTheReadWithoutTellingTheKeyCode)
{
    TemporaryFolder folder;
    const std::string file = folder.file("users.xml");
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    CallLog log;
    RecordingUserProfileFactory factory(log);
    // The user with a real key code comes before the faulty one, so the document being refused
    // does contain a key code that could leak into a log.
    writeTextFile(file,
                  profileDocument("  <User accountName=\"ada\" keyCode=\"s3cr&amp;t-K3y\"/>\n"
                                  "  <User accountName=\"bob\" keyCode=\"\"/>\n"));
    EXPECT_EQ(thrownText<Store::StoreException>([&] { readProfile(file, factory); }),
              "Tag >User< in XML file " + file + " has no, empty, or wrong attribute keyCode");
    expectNoKeyCode(capture);

    // A bare name is completed with a folder that belongs to the document kind. User profiles have
    // no such folder, so they need a full path.
    EXPECT_EQ(thrownText<Store::StoreException>([&] { readProfile("users.xml", factory); }),
              "Error during assigning XmlfilePath: xmlKind >UserProfile< is not known");

    // A profile the reader would refuse is not written; the old document stays.
    writeTextFile(file, "old");
    RecordingUserProfile profile(log);
    profile.users.push_back(std::make_unique<RecordingUser>(L"ada", L"", L""));
    // The writer reports an empty key code with the same words as the reader does.
    EXPECT_EQ(thrownText<Store::StoreException>(
                  [&] { Store::XmlUserProfileWriter(Base::String(file, false), &profile).write(); }),
              "Tag >User< in XML file " + file + " has no, empty, or wrong attribute keyCode");
    EXPECT_EQ(readTextFile(file), "old");

    // One missing factory out of the two is enough for a refusal, and it is reported ahead of any
    // complaint about the bare file name.
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [&] { Store::UserProfileReaderFactory().createFileUserProfileReader(L"u.xml", &factory, nullptr); }),
              L"UserProfileReaderFactory: Missing Factory.");
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [&] { Store::UserProfileWriterFactory().createFileUserProfileWriter(L"u.xml", nullptr); }),
              L"Error in UserProfileWriter: No UserProfile!");
}

}  // namespace
