#ifndef TESTS_FOUNDATION_BRICKLETWALK_RECORDINGS_H
#define TESTS_FOUNDATION_BRICKLETWALK_RECORDINGS_H

// Recordings written by the sample-data tool for the session's tests, once per test program, with
// what its manifest says of them; and the session the tests use.

#include "Base/Names/UserManager.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Recordings {

struct Bricklet {
    int chain = 0;
    std::string channel;
    int run = 0;
    int cycle = 0;
    std::string type;
};

struct Recording {
    std::string folder;
    // The first file of each chain, by chain number.
    std::map<int, std::string> firstFiles;
    std::vector<Bricklet> bricklets;

    // The bricklets the store keeps of a chain (0: of all chains). It refuses one without items ("Data
    // object file >...< contains no data"), as the channel "Empty" of the session cases writes them.
    size_t loadable(int chain = 0) const
    {
        size_t count = 0;
        for (const Bricklet& bricklet : bricklets) {
            count += (chain == 0 || bricklet.chain == chain) && bricklet.channel != "Empty" ? 1 : 0;
        }
        return count;
    }
};

inline TemporaryFolder& scratch()
{
    static TemporaryFolder folder;
    return folder;
}

// The recording of that name, written at the first call with the tool's options.
inline const Recording& write(const std::string& name, const std::vector<std::string>& options)
{
    static std::map<std::string, std::unique_ptr<Recording>> written;
    std::unique_ptr<Recording>& recording = written[name];
    if (recording) {
        return *recording;
    }
    recording = std::make_unique<Recording>();
    recording->folder = scratch().file(name);
    std::vector<std::string> arguments = options;
    arguments.push_back(recording->folder);
    ProgramOptions programOptions;
    programOptions.keepErrors = false;
    const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, arguments, programOptions);
    EXPECT_EQ(run.exitCode, 0) << name;
    for (const std::string& line : run.lines) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        if (fields.size() == 2 && fields[0] == "file") {
            const size_t chain = fields[1].find("Chain");
            const int number = std::stoi(fields[1].substr(chain + 5));
            if (recording->firstFiles.count(number) == 0) {
                recording->firstFiles[number] = fields[1];
            }
        } else if (fields.size() == 9 && fields[0] == "bricklet") {
            recording->bricklets.push_back(
                Bricklet{std::stoi(fields[1]), fields[2], std::stoi(fields[3]), std::stoi(fields[4]), fields[6]});
        }
    }
    return *recording;
}

// Two chains with every channel and the session's own cases.
inline const Recording& twoChains()
{
    return write("two", {"--chains", "2", "--points", "16", "--session-cases"});
}

// One chain of curves.
inline const Recording& oneChain()
{
    return write("one", {"--chains", "1", "--points", "16", "--kinds", "curves"});
}

// Enough chains that a load of them is still under way when the next load starts.
inline const Recording& manyChains()
{
    return write("many", {"--chains", "24", "--points", "256", "--kinds", "curves,images", "--interims", "0"});
}

inline std::string emptyFolder()
{
    const std::string folder = scratch().file("empty");
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

inline const Store::BrickletDescriptor* descriptor(void* bricklet)
{
    return static_cast<const Store::BrickletDescriptor*>(bricklet);
}

// The manifest's entry of a loaded bricklet: by chain (from its result set's file), channel, run and
// cycle; null when there is none.
inline const Bricklet* find(const Recording& recording, void* bricklet)
{
    const Store::BrickletDescriptor* loaded = descriptor(bricklet);
    const std::string file = loaded->getExpResult()->getFileName().getString(false);
    const size_t at = file.find("Chain");
    if (at == std::string::npos) {
        return nullptr;
    }
    const int chain = std::stoi(file.substr(at + 5));
    const std::string channel = loaded->getChannelName().getString(false);
    for (const Bricklet& entry : recording.bricklets) {
        if (entry.chain == chain && entry.channel == channel && entry.run == loaded->getRunCycle() &&
            entry.cycle == loaded->getScanCycle()) {
            return &entry;
        }
    }
    return nullptr;
}

// Every bricklet of a walk with that selection, in walk order.
inline std::vector<void*> walk(Kestrelle::Session& session, void* selection)
{
    std::vector<void*> bricklets;
    void* context = nullptr;
    for (void* bricklet = session.getNextBricklet(&context, selection); bricklet != nullptr;
         bricklet = session.getNextBricklet(&context, selection)) {
        bricklets.push_back(bricklet);
    }
    EXPECT_EQ(context, nullptr);
    return bricklets;
}

// A session for one test, with nothing loaded before and after it.
class SessionTest : public testing::Test {
protected:
    SessionTest()
    {
        // A session logs a user in when nobody is; that would switch the log files meanwhile.
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
    }

    void SetUp() override
    {
        m_session = getSessionObject(false);
        m_session->eraseResultSets();
    }

    void TearDown() override
    {
        m_session->eraseResultSets();
        releaseSessionObject();
    }

    Kestrelle::Session* m_session = nullptr;
};

}  // namespace Recordings

#endif
