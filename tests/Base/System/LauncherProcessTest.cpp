/*
 * Starts helper programs through Base::Launcher and checks, from the files they write, which
 * arguments reached them, then watches running programs by name through Base::Process. Each test
 * that produces files keeps them in its own TemporaryFolder. The tests that read a child's output
 * pass true to launch and read at once, so they rely on that call returning only after the child
 * has finished. The counting test passes false, polls with waitUntil, and ends its children
 * through a stop file.
 */
#include "Support/TemporaryFolder.h"

#include "Base/Core/Exception.h"
#include "Base/System/Launcher.h"
#include "Base/System/Process.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

Base::String wide(const std::string& text)
{
    return Base::String(text, false);
}

TEST(LauncherTest, ProgramGetsTheArgumentsWithoutAShell)
{
    TemporaryFolder folder;
    const std::string out = folder.file("args.txt");
    // Only a shell would treat the semicolon as the end of a command and run touch, which would
    // create this file.
    const std::string marker = folder.file("shell-ran");
    // Quoted blanks stay one argument, \" is a quote, and shell syntax is passed as text.
    Base::Launcher launcher(wide(SYSTEM_CHILD), wide("write \"" + out + "\" \"a b\" \\\"q\\\" $HOME ;touch " + marker));
    launcher.setWindowVisibility(false);
    launcher.launch(true);
    // The blank after ;touch still separates arguments, so ;touch and the marker's path arrive as
    // two lines.
    EXPECT_EQ(readTextFile(out), "a b\n\"q\"\n$HOME\n;touch\n" + marker + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(LauncherTest, ArgumentVectorReachesTheProgramUnsplit)
{
    TemporaryFolder folder;
    const std::string out = folder.file("vector args.txt");
    // Blanks, both quote characters, backslashes before quotes, shell syntax and an empty
    // argument: every one must arrive exactly as given, one per argument.
    const std::vector<std::string> arguments = {"a b", "\"q\"", "it's", "back\\\"slash", "$HOME;x", "", "-d"};
    // The child consumes these two itself, so only the arguments added in the loop belong in the
    // expected text. The empty one shows as a blank line, so losing it would change the output.
    std::vector<Base::String> wideArguments{wide("write"), wide(out)};
    std::string expected;
    for (const std::string& argument : arguments) {
        wideArguments.push_back(wide(argument));
        expected += argument + "\n";
    }
    Base::Launcher launcher(wide(SYSTEM_CHILD), wideArguments);
    launcher.launch(true);
    EXPECT_EQ(readTextFile(out), expected);
}

TEST(LauncherTest, ArgumentVectorLongerThanTheCommandLineLimitIsRefused)
{
    TemporaryFolder folder;
    const std::string out = folder.file("never.txt");
    // The last argument alone has 8192 characters. The refusal must come before the child starts,
    // which the absence of the output file proves.
    Base::Launcher launcher(wide(SYSTEM_CHILD),
                            std::vector<Base::String>{wide("write"), wide(out), Base::String(8192, L'x')});
    EXPECT_TRUE(throwsWith<Base::Exception>([&] { launcher.launch(true); },
                                            [](const Base::Exception& e) {
                                                EXPECT_NE(e.getMessage().find(L"too large for execution"),
                                                          Base::String::npos);
                                            }));
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(LauncherTest, ProgramPathWithABlankIsStartedWhole)
{
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("Kestrelle Instruments"));
    const std::string program = folder.file("Kestrelle Instruments/child");
    std::filesystem::copy_file(SYSTEM_CHILD, program);
    // Split at the blank, the command line would start this file instead.
    const std::string decoy = folder.file("Kestrelle");
    // The decoy is a working program, so a split path would not fail to start: it would run with
    // "Instruments/child" as its first argument.
    std::filesystem::copy_file(SYSTEM_CHILD, decoy);
    const std::string out = folder.file("out.txt");

    Base::Launcher launcher(wide(program), wide("write \"" + out + "\" whole"));
    launcher.launch(true);
    EXPECT_EQ(readTextFile(out), "whole\n");
}

TEST(LauncherTest, ProgramThatCannotStartGivesABaseException)
{
    Base::Launcher launcher(L"/nonexistent/kestrelle-no-such-program", L"x");
    EXPECT_TRUE(throwsWith<Base::Exception>([&] { launcher.launch(true); },
                                            [](const Base::Exception& e) { EXPECT_FALSE(e.getMessage().empty()); }));
}

// Tests the condition before each sleep, so one that already holds costs no time; 500 tries 20 ms
// apart give up after about ten seconds.
template <class Condition> bool waitUntil(Condition condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(ProcessTest, CountsRunningInstancesByNameInAnyCase)
{
    EXPECT_EQ(Base::Process::getProcessID(), static_cast<uint32_t>(::getpid()));

    TemporaryFolder folder;
    const std::string stop = folder.file("stop");
    const Base::String name = L"BaseSystemCounted";
    Base::Process process;
    // An instance left over from elsewhere would spoil the counts below, so the test stops here if
    // there is one.
    ASSERT_FALSE(process.isActiveProcess(name));

    Base::Launcher first(wide(SYSTEM_COUNTED), wide("wait \"" + stop + "\""));
    first.launch(false);
    ASSERT_TRUE(waitUntil([&] { return process.isActiveProcess(name); }));
    // One running instance makes the name active, but "already active" needs a second one besides
    // it.
    EXPECT_FALSE(process.instanceAlreadyActive(name));

    Base::Launcher second(wide(SYSTEM_COUNTED), wide("wait \"" + stop + "\""));
    second.launch(false);
    ASSERT_TRUE(waitUntil([&] { return process.instanceAlreadyActive(name); }));
    // The callers' Windows form of the name finds the program too.
    EXPECT_TRUE(process.instanceAlreadyActive(L"basesystemCOUNTED"));
    EXPECT_TRUE(process.instanceAlreadyActive(L"BaseSystemCounted.EXE"));
    // A mere prefix of the program's name must not match.
    EXPECT_FALSE(process.isActiveProcess(L"BaseSystemCount"));

    // Both children were given this path, so one file ends them both.
    writeTextFile(stop, "");
    EXPECT_TRUE(waitUntil([&] { return !process.isActiveProcess(name); }));
}

}  // namespace
