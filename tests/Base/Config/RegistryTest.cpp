/*
 * Exercises the registry emulation that keeps its keys in hive files. Registry objects walk the
 * keys and hand out value iterators, while one RegistryStore shared by the whole process holds the
 * data and the files behind it. The fixture gives both hives a file in a temporary folder, and
 * restart() makes the store read them again, which is how the tests tell what reached the disk
 * from what was held in memory. A Registry needs a root key before it can move, and its list of
 * value names dates from its last move. The later tests cover damaged, oversized and foreign
 * files, threads and processes.
 */
#include "Base/Config/Registry.h"
#include "Base/Config/RegistryStore.h"
#include "Base/Config/SimpleRegistryAccess.h"
#include "Base/Files/FileException.h"

#include "CommaLocale.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <set>
#include <thread>

namespace {

using Base::Registry;
using Base::RegistryStore;
using Base::String;

const wchar_t* const registryProduct = L"Prod";
const wchar_t* const registryCompany = L"Co";
// Full path of the key where setRootKey(CurrentUser) places a registry; the expected error
// messages are built from it.
const wchar_t* const userProduct = L"HKEY_CURRENT_USER\\Software\\Co\\Prod";
const wchar_t* const machineProduct = L"HKEY_LOCAL_MACHINE\\Software\\Co\\Prod";

// Sets both hive paths before each test and resets them afterwards, since the store is a singleton
// and would otherwise carry one test's files into the next. The hives lie in separate subfolders,
// so a test can list everything that belongs to the user's hive.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegistryStore::getInstance().setHiveFile(RegistryStore::CurrentUserHive, userHive());
        RegistryStore::getInstance().setHiveFile(RegistryStore::LocalMachineHive, machineHive());
    }
    void TearDown() override
    {
        RegistryStore::getInstance().setHiveFile(RegistryStore::CurrentUserHive, String());
        RegistryStore::getInstance().setHiveFile(RegistryStore::LocalMachineHive, String());
    }

    String userHive() const { return m_folder.wfile("user/CurrentUser.hive"); }
    String machineHive() const { return m_folder.wfile("machine/LocalMachine.hive"); }

    // A restart of the program: the store forgets what it holds and reads the files again.
    void restart(bool machineReadOnly = false)
    {
        RegistryStore::getInstance().setHiveFile(RegistryStore::CurrentUserHive, userHive());
        // Naming the same file again is what drops the data in memory. The machine hive can be
        // reopened read-only this way; the user's hive is reopened without that argument.
        RegistryStore::getInstance().setHiveFile(RegistryStore::LocalMachineHive, machineHive(), machineReadOnly);
    }

    // The raw data of a value, as the store keeps it.
    std::wstring rawValue(const String& keyPath, const String& name, uint32_t& type)
    {
        RegistryStore& store = RegistryStore::getInstance();
        RegistryStore::Key key = nullptr;
        // Failures are reported with EXPECT because the fatal ASSERT macros need a function that
        // returns void.
        EXPECT_EQ(store.openKey(RegistryStore::getRootKey(RegistryStore::CurrentUserHive), keyPath, false, &key), 0);
        wchar_t data[64] = {};
        // Passed in as the buffer's size in bytes and returned as the number of bytes stored.
        // Dividing by the character size keeps embedded terminators in the result: with four-byte
        // characters, 20 bytes become 5 characters.
        uint32_t size = sizeof data;
        EXPECT_EQ(store.queryValue(key, name, &type, data, &size), 0);
        store.closeKey(key);
        return std::wstring(data, size / sizeof(wchar_t));
    }

    TemporaryFolder m_folder;
};

TEST_F(RegistryTest, TypedValuesSurviveARestart)
{
    {
        Registry registry(registryProduct, registryCompany);
        registry.setRootKey(Registry::CurrentUser, true);
        // diveIn returns how many keys it entered, here 1.0 and Main.
        EXPECT_EQ(registry.diveIn(L"1.0\\Main", true), 2);
        registry[L"CmdPort"] = 7781;
        // The quotes, the backslash and the line break all have a meaning in the line-based hive
        // file, so they must be escaped on writing and restored on reading.
        registry[L"Name"] = String(L"Alice \"quoted\" \\ back\nline");
        registry[L"Paths"] = std::vector<String>{L"a", L"b"};
        registry[L"Ratio"] = 0.125;
    }
    restart();
    Registry registry(registryProduct, registryCompany);
    registry.setRootKey(Registry::CurrentUser, false);
    registry.diveIn(L"1.0\\Main", false);
    EXPECT_EQ(registry.at(L"CmdPort").getIntValue(), 7781);
    EXPECT_EQ(registry.at(L"Name").getStringValue(), L"Alice \"quoted\" \\ back\nline");
    EXPECT_EQ(registry.at(L"Paths").getStringList(), (std::vector<String>{L"a", L"b"}));
    EXPECT_DOUBLE_EQ(registry.at(L"Ratio").getDoubleValue(), 0.125);

    // Values are listed in the order in which they were first written.
    std::vector<String> names;
    for (Base::RegistryValueIterator it = registry.begin(); it != registry.end(); ++it) {
        names.push_back(it.getValueName());
    }
    EXPECT_EQ(names, (std::vector<String>{L"CmdPort", L"Name", L"Paths", L"Ratio"}));
}

TEST_F(RegistryTest, DivingAndClimbing)
{
    Registry registry(registryProduct, registryCompany);
    // No root key is chosen yet, so there is nothing to dive from, and asking for creation does
    // not help.
    EXPECT_THROW(registry.diveIn(L"A", true), Base::RegKeyNotFoundException);
    // The name of a root can be asked for without standing in it.
    EXPECT_EQ(registry.getSectionName(Registry::LocalSoftware), L"HKEY_LOCAL_MACHINE\\Software");

    registry.setRootKey(Registry::CurrentUser, true);
    // Backslashes at either end are skipped and do not count as keys: A and B give 2.
    EXPECT_EQ(registry.diveIn(L"\\\\A\\B\\\\", true), 2);
    // A path without any key name enters nothing and leaves the registry where it is, so Here is
    // written into A\B.
    EXPECT_EQ(registry.diveIn(L"", false), 0);
    EXPECT_EQ(registry.diveIn(L"\\\\", false), 0);
    registry[L"Here"] = 1;

    registry.goUp(1);
    EXPECT_EQ(registry.diveIn(L"B", false), 1);
    // at() returns end() for a name that is not listed, so inequality with end() means the value
    // was found.
    EXPECT_NE(registry.at(L"Here"), registry.end());

    // The message names the full path of the key that could not be entered, not just the part that
    // was passed in.
    EXPECT_EQ(thrownMessage<Base::RegKeyNotFoundException>([&] { registry.diveIn(L"Missing", false); }),
              String(L"Key not found: ") + userProduct + L"\\A\\B\\Missing");

    // Climbing further than entered stops at the root.
    registry.goUp(5);
    // Diving into Software works because goUp went above the product key to the root of the hive.
    // From there one key and then four more lead back to A\B.
    registry.diveIn(L"Software", false);
    EXPECT_EQ(registry.diveIn(L"Co\\Prod\\A\\B", false), 4);
    EXPECT_NE(registry.at(L"Here"), registry.end());
}

TEST_F(RegistryTest, ReadOnlyHiveIsReadButNeverChanged)
{
    {
        Registry registry(registryProduct, registryCompany);
        registry.setRootKey(Registry::LocalMachine, true);
        registry.diveIn(L"1.0\\Main", true);
        registry[L"InstallDirectory"] = String(L"/opt/prod");
    }
    // The file's content before the read-only reopening, compared at the end to show that the
    // refused changes left no trace on disk.
    const std::string before = readTextFile(String(machineHive()).getString(false));
    restart(true);

    Registry registry(registryProduct, registryCompany);
    registry.setRootKey(Registry::LocalMachine, false);
    EXPECT_EQ(registry.diveIn(L"1.0\\Main", false), 2);
    EXPECT_EQ(registry.at(L"InstallDirectory").getStringValue(), L"/opt/prod");
    // Assigning through an iterator writes at once, so the refusal comes from the assignment
    // itself and names the value as well as the key.
    EXPECT_EQ(thrownMessage<Base::PermissionDeniedException>(
                  [&] { registry.at(L"InstallDirectory") = String(L"/elsewhere"); }),
              String(L"Access denied on registry key/value ") + machineProduct + L"\\1.0\\Main\\InstallDirectory");
    // Creating a key is refused too, while diving into existing keys of the same hive works.
    EXPECT_EQ(thrownMessage<Base::PermissionDeniedException>([&] { registry.diveIn(L"New", true); }),
              String(L"Access denied on registry key/value ") + machineProduct + L"\\1.0\\Main\\New");
    EXPECT_THROW(registry.at(L"InstallDirectory").erase(), Base::PermissionDeniedException);
    EXPECT_EQ(readTextFile(String(machineHive()).getString(false)), before);

    // Finds the path through product, version and company alone: it reads InstallDirectory from
    // 1.0\Main in the machine hive.
    Base::SimpleRegistryAccess access(registryProduct, L"1.0", registryCompany);
    EXPECT_EQ(access.getInstallationPath(), L"/opt/prod");
}

TEST_F(RegistryTest, ReadingWithTheWrongTypeOrText)
{
    Registry registry(registryProduct, registryCompany);
    registry.setRootKey(Registry::CurrentUser, true);
    registry[L"Text"] = String(L"7781");
    registry[L"Half"] = String(L"2.5");
    registry[L"Word"] = String(L"abc");
    registry[L"Number"] = 1;
    // The values above were written after the last move and at() would not list them yet. Moving
    // the registry, even back to the same key, loads the names again.
    registry.goUp(0);
    registry.setRootKey(Registry::CurrentUser, false);

    // Reading does not convert text to a number. The message gives the type numbers, 4 for the
    // number asked for and 1 for the text found, and ends with a line break that belongs to it.
    EXPECT_EQ(thrownMessage<Base::InvalidRegTypeException>([&] { registry.at(L"Text").getIntValue(); }),
              String(L"Invalid value type for registry value ") + userProduct +
                  L"\\Text: (requested: 4, actually: 1)\n");
    EXPECT_THROW(registry.at(L"Number").getStringValue(), Base::InvalidRegTypeException);
    EXPECT_THROW(registry.at(L"Number").getStringList(), Base::InvalidRegTypeException);
    // Doubles are kept as text, so a string such as 2.5 can be read as a double.
    EXPECT_DOUBLE_EQ(registry.at(L"Half").getDoubleValue(), 2.5);
    {
        // Inside this scope the conversion must keep to the point in both directions, or a hive
        // written under one locale would be misread under another.
        const CommaLocale german;
        EXPECT_DOUBLE_EQ(registry.at(L"Half").getDoubleValue(), 2.5);
        registry.at(L"Half") = 1234.5;
        // The new text is read without moving the registry: the list of names is kept from the
        // last move, but the data is fetched on each read.
        EXPECT_EQ(registry.at(L"Half").getStringValue(), L"1234.5");
    }
    EXPECT_EQ(thrownMessage<Base::RegDoubleConvertException>([&] { registry.at(L"Word").getDoubleValue(); }),
              L"Cannot convert abc to double value");
}

TEST_F(RegistryTest, MultiStringForms)
{
    Registry registry(registryProduct, registryCompany);
    registry.setRootKey(Registry::CurrentUser, true);
    registry[L"List"] = std::vector<String>{L"a", L"b"};
    registry[L"Empty"] = std::vector<String>{};
    uint32_t type = 0;
    // Each element is followed by a terminator and one more closes the list, so a and b take 5
    // characters. The length is given because the literal would otherwise end at its first
    // terminator.
    EXPECT_EQ(rawValue(L"Software\\Co\\Prod", L"List", type), std::wstring(L"a\0b\0\0", 5));
    EXPECT_EQ(type, 7u);
    // A list without elements is stored with no characters at all, not even the closing
    // terminator.
    EXPECT_EQ(rawValue(L"Software\\Co\\Prod", L"Empty", type), std::wstring());

    // Seeded data with an empty element and without the closing terminator.
    RegistryStore::Key key = nullptr;
    RegistryStore& store = RegistryStore::getInstance();
    ASSERT_EQ(
        store.openKey(RegistryStore::getRootKey(RegistryStore::CurrentUserHive), L"Software\\Co\\Prod", true, &key), 0);
    // Splitting at the zeros gives a, an empty piece, bc and d. The reader drops the empty piece
    // and still takes d, although nothing closes it. Written through the store, since the Registry
    // class would add the terminators itself.
    const wchar_t seeded[] = {L'a', 0, 0, L'b', L'c', 0, L'd'};
    ASSERT_EQ(store.setValue(key, L"Seeded", 7, seeded, sizeof seeded), 0);
    store.closeKey(key);
    restart();
    // The store has read its files again, so the registry takes its root key anew before it is
    // used.
    registry.setRootKey(Registry::CurrentUser, false);
    EXPECT_EQ(registry.at(L"Seeded").getStringList(), (std::vector<String>{L"a", L"bc", L"d"}));
    EXPECT_TRUE(registry.at(L"Empty").getStringList().empty());
}

TEST_F(RegistryTest, ValueListIsRefreshedOnlyByMoving)
{
    Registry registry(registryProduct, registryCompany);
    registry.setRootKey(Registry::CurrentUser, true);
    registry.diveIn(L"K", true);
    registry[L"First"] = 1;
    // Going up and back down loads the list, so First is known to at() from here on.
    registry.goUp(1);
    registry.diveIn(L"K", false);

    // operator[] creates a missing value at once, as empty text, and returns a usable iterator.
    // The list is left alone, so at() does not find the name until the registry moves.
    Base::RegistryValueIterator created = registry[L"Second"];
    EXPECT_EQ(created.getStringValue(), L"");
    EXPECT_EQ(registry.at(L"Second"), registry.end());

    Base::RegistryValueIterator first = registry.at(L"First");
    // Erasing turns the iterator itself into the end iterator, and asking it for a name then
    // throws.
    first.erase();
    EXPECT_EQ(first, registry.end());
    EXPECT_EQ(thrownMessage<Base::InvalidRegIterException>([&] { first.getValueName(); }),
              L"Invalid value handle (end iterator)");
    // Still listed until the registry moves.
    EXPECT_NE(registry.at(L"First"), registry.end());

    registry.goUp(1);
    registry.diveIn(L"K", false);
    EXPECT_EQ(registry.at(L"First"), registry.end());
    EXPECT_NE(registry.at(L"Second"), registry.end());
    // After the move the list holds Second alone, so one step from the beginning reaches the end.
    EXPECT_EQ(++registry.begin(), registry.end());
}

TEST_F(RegistryTest, LongTextsAndErasedKeys)
{
    Registry registry(registryProduct, registryCompany);
    registry.setRootKey(Registry::CurrentUser, true);
    registry.diveIn(L"Doomed\\Inner", true);
    // A text this long must come back whole, so reading may not be limited to a small buffer of
    // fixed size.
    const String longText(5000, L'x');
    registry[L"Long"] = longText;
    registry.goUp(1);
    // A move of zero levels is allowed and leaves the registry in Doomed, from where Inner can be
    // entered again.
    registry.goUp(0);
    registry.diveIn(L"Inner", false);
    EXPECT_EQ(registry.at(L"Long").getStringValue(), longText);

    Registry other(registryProduct, registryCompany);
    other.setRootKey(Registry::CurrentUser, false);
    // This registry stands in the product key, so the name is relative to it. The key goes
    // together with Inner below it, where the first registry is still standing.
    other.erase(L"Doomed");
    other.erase(L"");
    // Erasing a key that is no longer there is an error, not a silent success.
    EXPECT_THROW(other.erase(L"Doomed"), Base::RegistryExceptionEx);
    // The first registry's key is gone under its feet: an error, not a crash.
    EXPECT_TRUE(throwsWith<Base::RegistryExceptionEx>([&] { registry.at(L"Long").getStringValue(); },
                                                      [](const Base::RegistryExceptionEx& e) {
                                                          // The number reported when a key that is still open
                                                          // has been erased.
                                                          EXPECT_EQ(e.getErrNo(), 1018);
                                                          EXPECT_FALSE(e.getMessage().empty());
                                                      }));
    EXPECT_THROW(other.diveIn(L"Doomed", false), Base::RegKeyNotFoundException);
    // The message text is derived from the error number alone.
    EXPECT_EQ(Base::RegistryExceptionEx(2).getMessage(), L"The system cannot find the file specified.");
}

TEST_F(RegistryTest, AChangeThatWouldMakeTheHiveTooLargeToReadIsRefused)
{
    // A hive just below the size that reading accepts (16 MiB).
    const std::string filler(259000, 'f');
    std::string content = "KestrelleRegistry 1\n[Software\\Co\\Prod\\1.0]\n\"Kept\"=dword:7\n";
    for (int index = 0; index < 64; ++index) {
        content += "\"Filler" + std::to_string(index) + "\"=sz:\"" + filler + "\"\n";
    }
    writeTextFile(String(userHive()).getString(false), content);
    restart();

    Registry registry(registryProduct, registryCompany);
    registry.setRootKey(Registry::CurrentUser, true);
    registry.diveIn(L"1.0", false);
    // The last line of the file is there, so a hive of this size is read to its end.
    EXPECT_EQ(registry.at(L"Filler63").getStringValue(), String(filler, false));
    EXPECT_THROW(registry[L"Large"] = String(std::wstring(250000, L'x')), Base::RegistryExceptionEx);

    // What the hive held stays readable, and it still takes small changes.
    restart();
    // A new registry reads what is on disk after the refused write. If the large text had been
    // saved, the hive would now be over the limit and Kept could not be read.
    Registry reader(registryProduct, registryCompany);
    reader.setRootKey(Registry::CurrentUser, true);
    reader.diveIn(L"1.0", false);
    EXPECT_EQ(reader.at(L"Kept").getIntValue(), 7);
    // The refusal must not block the hive for later changes; the next restart shows that this one
    // was saved.
    reader[L"Kept"] = 8;
    restart();
    Registry again(registryProduct, registryCompany);
    again.setRootKey(Registry::CurrentUser, false);
    again.diveIn(L"1.0", false);
    EXPECT_EQ(again.at(L"Kept").getIntValue(), 8);
    // operator[] made the value (empty) before the large text was refused.
    EXPECT_EQ(again.at(L"Large").getStringValue(), L"");
}

TEST_F(RegistryTest, HiveFileFromOutsideIsCheckedAndChangesAreSeen)
{
    const std::string file = String(userHive()).getString(false);
    // A bad line costs that line and not the whole file. Skipped are a number beyond 32 bits, an
    // unknown escape, a text without its closing quote and a line of no known form. The section
    // line ending in \r\n is accepted.
    writeTextFile(file,
                  "KestrelleRegistry 1\n"
                  "[Software\\Co\\Prod]\r\n"
                  "\"Good\"=dword:42\n"
                  "\"TooBig\"=dword:99999999999\n"
                  "\"BadEscape\"=sz:\"a\\q\"\n"
                  "\"Unclosed\"=sz:\"abc\n"
                  "garbage line\n"
                  "\"Hex\"=hex(3):0a,FF\n"
                  "\"Text\"=sz:\"caf\xc3\xa9\"\n"
                  "[Software\\Bad\x01Name]\n"
                  "\"Lost\"=dword:1\n");
    restart();
    Registry registry(registryProduct, registryCompany);
    registry.setRootKey(Registry::CurrentUser, false);
    std::vector<String> names;
    for (Base::RegistryValueIterator it = registry.begin(); it != registry.end(); ++it) {
        names.push_back(it.getValueName());
    }
    // The three good values remain, in the order of the file, so reading went on after each bad
    // line.
    EXPECT_EQ(names, (std::vector<String>{L"Good", L"Hex", L"Text"}));
    // The digits after dword: are decimal, so 42 means forty-two.
    EXPECT_EQ(registry.at(L"Good").getIntValue(), 42);
    // The file is UTF-8: the two bytes c3 a9 become one character.
    EXPECT_EQ(registry.at(L"Text").getStringValue(), L"caf\u00e9");
    EXPECT_THROW(registry.at(L"Hex").getIntValue(), Base::InvalidRegTypeException);

    // Another process replaces the file: the next read answers from the new content.
    writeTextFile(file + ".new", "KestrelleRegistry 1\n[Software\\Co\\Prod]\n\"Good\"=dword:43\n");
    // Renaming replaces the file in one step, so a reader sees either the old content or the new
    // one, never half of it.
    std::filesystem::rename(file + ".new", file);
    // Neither a restart nor a move is needed: the store notices the changed file on the next read.
    EXPECT_EQ(registry.at(L"Good").getIntValue(), 43);

    // A file that is not a hive is neither read nor replaced.
    writeTextFile(file, "something else\n");
    restart();
    Registry stranger(registryProduct, registryCompany);
    // Without creation the foreign file simply holds no such key. With creation the call is
    // refused, because saving the new key would overwrite content the store did not understand.
    EXPECT_THROW(stranger.setRootKey(Registry::CurrentUser, false), Base::RegKeyNotFoundException);
    EXPECT_THROW(stranger.setRootKey(Registry::CurrentUser, true), Base::PermissionDeniedException);
    EXPECT_EQ(readTextFile(file), "something else\n");
}

TEST_F(RegistryTest, APipeInPlaceOfTheHiveIsNeitherWaitedOnNorReplaced)
{
    const std::string file = String(userHive()).getString(false);
    // mkfifo does not create folders, so the hive's folder has to exist first.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    restart();
    // The first use of the hive is the program's start: it must not wait for a writer.
    auto start = std::async(std::launch::async, [] {
        Registry registry(registryProduct, registryCompany);
        try {
            registry.setRootKey(Registry::CurrentUser, true);
        } catch (const Base::PermissionDeniedException&) {
            return true;
        }
        return false;
    });
    // Both get() and the destructor of a future made by std::async wait for the thread to end, so
    // a stuck reader has to be released before either is reached.
    if (start.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Free the waiting reader with a writer that closes at once.
        ::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));
        ADD_FAILURE() << "reading the hive waited on the pipe";
    }
    EXPECT_TRUE(start.get());
    struct stat info { };
    // The pipe must still be there: saving a hive by renaming a new file over it would have left a
    // regular file.
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(RegistryTest, SimpleAccessReadsTheMachineKey)
{
    {
        Registry registry(registryProduct, registryCompany);
        registry.setRootKey(Registry::LocalMachine, true);
        registry.diveIn(L"2.0\\Main", true);
        registry[L"InstallDirectory"] = String(L"/opt/p");
        registry[L"Port"] = 7780;
        // Moves from the product key to the Software key of the same machine hive, which makes
        // Vendor\Tool a neighbour of the company's key.
        registry.setRootKey(Registry::LocalSoftware, false);
        registry.diveIn(L"Vendor\\Tool", true);
        registry[L"Path"] = String(L"/usr/tool");
    }
    Base::SimpleRegistryAccess access(registryProduct, L"2.0", registryCompany);
    EXPECT_EQ(access.getInstallationPath(), L"/opt/p");
    // Numbers are returned as text by this call, so the stored 7780 comes back as a string.
    EXPECT_EQ(access.getQuorvexRegistryValue(L"Main", L"Port"), L"7780");
    EXPECT_EQ(access.getQuorvexRegistryValue(L"Main", L"InstallDirectory"), L"/opt/p");
    // The two lookups treat absence differently: a missing value below the product's version
    // throws, while a missing key in the local software branch gives an empty text.
    EXPECT_THROW(access.getQuorvexRegistryValue(L"Main", L"Nothing"), Base::InvalidRegIterException);
    EXPECT_EQ(access.getLocalSoftwareRegistryValue(L"Vendor\\Tool", L"Path"), L"/usr/tool");
    EXPECT_EQ(access.getLocalSoftwareRegistryValue(L"Vendor\\Missing", L"Path"), L"");

    // Constructing the object for a version that is not installed succeeds; the exception comes
    // with the first read.
    Base::SimpleRegistryAccess otherVersion(registryProduct, L"3.0", registryCompany);
    EXPECT_THROW(otherVersion.getInstallationPath(), Base::RegKeyNotFoundException);
}

TEST_F(RegistryTest, ThreadsShareTheStore)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The number is captured by value because the loop changes t while the threads run. Each
        // thread has its own Registry and its own key, so what they share is the store and the
        // hive file behind it.
        threads.emplace_back([t] {
            Registry registry(registryProduct, registryCompany);
            registry.setRootKey(Registry::CurrentUser, true);
            registry.diveIn(L"Thread" + std::to_wstring(t), true);
            // The rounds run from 0 to 24, so 24 is what must be left of both values in each key.
            for (int i = 0; i < 25; ++i) {
                registry[L"Count"] = i;
                registry[L"Text"] = String(std::to_wstring(i));
            }
        });
    }
    // All writers must have finished before the store is told to read its files again.
    for (std::thread& thread : threads) {
        thread.join();
    }
    restart();
    Registry registry(registryProduct, registryCompany);
    for (int t = 0; t < 4; ++t) {
        // Returns to the product key on each round; otherwise the next diveIn would look for its
        // key inside the previous thread's key.
        registry.setRootKey(Registry::CurrentUser, false);
        registry.diveIn(L"Thread" + std::to_wstring(t), false);
        EXPECT_EQ(registry.at(L"Count").getIntValue(), 24);
        EXPECT_EQ(registry.at(L"Text").getStringValue(), L"24");
    }
}

TEST_F(RegistryTest, ProcessesSharingAHiveKeepEveryWrite)
{
    // Each process writes values of its own; a write made from a stale copy of the file would
    // drop what the others wrote since.
    constexpr int processes = 4;
    // Four processes with 200 values each make 800 names, all in one key, so the writers keep
    // changing the same file.
    constexpr int valuesPerProcess = 200;
    const String keyPath = L"Software\\Co\\Shared";
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, which skips the cleanup it inherited from the parent.
        // With an ordinary exit it could run test code meant for the parent.
        if (child == 0) {
            RegistryStore& store = RegistryStore::getInstance();
            RegistryStore::Key key = nullptr;
            // Starts as the result of createKey, where 0 means success. Any other result skips the
            // loop and makes the child end with 1.
            int failures = store.createKey(RegistryStore::getRootKey(RegistryStore::CurrentUserHive), keyPath, &key);
            for (int i = 0; failures == 0 && i < valuesPerProcess; ++i) {
                // Unique across the processes: process 2 writes 405 as its value 5, so a value
                // that ended up under another's name would be noticed.
                const uint32_t number = static_cast<uint32_t>(p * valuesPerProcess + i);
                const String name = L"P" + std::to_wstring(p) + L"V" + std::to_wstring(i);
                failures += store.setValue(key, name, RegistryStore::NumberValue, &number, sizeof number) != 0;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    // Waits for each child in turn, so that all writing is over before the parent reads the
    // result.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }

    // The parent's store must take the values from the file, as it took no part in writing them.
    restart();
    RegistryStore& store = RegistryStore::getInstance();
    RegistryStore::Key key = nullptr;
    ASSERT_EQ(store.openKey(RegistryStore::getRootKey(RegistryStore::CurrentUserHive), keyPath, false, &key), 0);
    std::set<std::wstring> names;
    wchar_t name[32];
    for (uint32_t index = 0;; ++index) {
        // Set again on each round because the call replaces it: it goes in as the room in the
        // buffer, counted in characters, and comes back changed.
        uint32_t length = 32;
        // Any result other than 0 ends the listing, which is how running past the last index shows
        // itself.
        if (store.enumValue(key, index, name, &length) != 0) {
            break;
        }
        names.insert(name);
    }
    // A set counts a name once, so a value listed twice could not hide one that was lost.
    EXPECT_EQ(names.size(), static_cast<size_t>(processes * valuesPerProcess));
    for (int p = 0; p < processes; ++p) {
        for (int i = 0; i < valuesPerProcess; ++i) {
            const String valueName = L"P" + std::to_wstring(p) + L"V" + std::to_wstring(i);
            uint32_t number = 0;
            uint32_t size = sizeof number;
            uint32_t type = 0;
            ASSERT_EQ(store.queryValue(key, valueName, &type, &number, &size), 0) << valueName;
            EXPECT_EQ(number, static_cast<uint32_t>(p * valuesPerProcess + i));
        }
    }
    store.closeKey(key);
    // Only the hive and its lock file remain: no temporary file is left behind.
    std::vector<std::string> files;
    // Lists the folder of the user's hive; the machine hive lies in another one and does not
    // appear.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(userHive().getString(false)).parent_path())) {
        files.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"CurrentUser.hive", "CurrentUser.hive.lock"}));
}

}  // namespace
