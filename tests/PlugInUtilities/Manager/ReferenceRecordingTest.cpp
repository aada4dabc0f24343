// The manager through the real session, held against the plain grouping of the filing rules: for
// recordings of the sample-data tool with every option that shapes what is recorded, and for several
// selections of each (all, none, one, every other, reverse order), every collected bricklet lands in
// the group, the object and the place the rules give it, and every count equals what a group holds.
#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "Support/ExportSession.h"
#include "Support/PlugInInstallation.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class ReferenceRecordingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The name of the copy is the one the export asks for. copy_file() throws if the target
        // already exists, which would fail the setup.
        std::filesystem::copy_file(REFERENCE_PLUGIN, m_installation.plugInFolder() + "/GroupsReference.so");
        m_session = openExportSession();
    }

    // Runs before the members are destroyed, so the session is closed while its installation
    // folder is still there.
    void TearDown() override { closeExportSession(m_session); }

    // Exports the selection and compares; the number of bricklets the walk gave.
    size_t compare(Store::FilterDescriptor& selection, const std::string& what)
    {
        // The journal outlives a single export, so it is emptied first; otherwise entries of the
        // previous selection would be read as results of this one.
        TestControl::clearJournal();
        m_session->clearMessages();
        // The filter is passed by address and belongs to the caller, who keeps it alive across the
        // wait below. A failure is recorded without leaving, since the ASSERT macros cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(m_session->initiateExport(L"GroupsReference", Base::String(m_installation.installFolder(), false),
                                              &selection))
            << what;
        // The journal is complete only after the exporter has ended.
        m_session->waitForExporterTermination(L"GroupsReference");
        std::string actual, reference;
        size_t walked = 0;
        for (const std::string& entry : TestControl::getJournal()) {
            // An entry is a kind, a tab and a text, as in "walked" and "12". Only the first tab
            // splits, so the text may hold further tabs and line breaks; an entry without a tab is
            // all kind.
            const size_t tab = entry.find('\t');
            const std::string kind = entry.substr(0, tab);
            const std::string text = tab == std::string::npos ? std::string() : entry.substr(tab + 1);
            if (kind == "actual") {
                actual = text;
            } else if (kind == "reference") {
                reference = text;
            } else if (kind == "walked") {
                walked = std::stoul(text);
            } else if (kind == "problem") {
                ADD_FAILURE() << what << ": " << text;
            }
        }
        // Two empty texts would compare equal, so an export that wrote nothing would pass without
        // this. Even for no records reference() returns its fifteen group lines.
        EXPECT_FALSE(reference.empty()) << what;
        EXPECT_EQ(actual, reference) << what;
        // A recording of the tool is whole: no bricklet of it is refused.
        for (const std::wstring& message : m_session->getMessages()) {
            ADD_FAILURE() << what << ": " << std::string(message.begin(), message.end());
        }
        ++m_compared;
        // Stays 0 if the journal has no "walked" entry, which callers that expect a positive
        // number will notice.
        return walked;
    }

    PlugInInstallation m_installation;
    TemporaryFolder m_folder;
    // Opened in SetUp() and given back through closeExportSession(), not deleted here.
    Kestrelle::Session* m_session = nullptr;
    int m_compared = 0;
};

TEST_F(ReferenceRecordingTest, EverySelectionOfEveryRecordingIsGroupedByTheRules)
{
    const std::vector<std::vector<std::string>> recordings = {
        {"--chains", "2"},
        {"--chains", "2", "--esp-parameters", "on", "--esp-technique", "XPS"},
        {"--chains", "2", "--esp-parameters", "on", "--esp-technique", "sam_aes"},
        {"--chains", "2", "--esp-parameters", "on", "--esp-technique", "ixps"},
        {"--esp-parameters", "on", "--esp-technique", "sam_aes", "--esp-linked-image", "on"},
        {"--esp-parameters", "on", "--esp-technique", "ixps", "--esp-linked-image", "on", "--interims", "2"},
        {"--esp-parameters", "on", "--esp-technique", "ixps", "--esp-linked-image", "off", "--data-files", "off"},
        {"--esp-technique", "xps_corvane", "--kinds", "esp,curves", "--chains", "3"},
        {"--esp-technique", "sam", "--kinds", "esp", "--interims", "0"},
        {"--edge-cases", "--session-cases", "--chains", "2"},
        {"--interims", "0", "--data-files", "off", "--chains", "3"},
        {"--interims", "2", "--max-file-length", "2048", "--chains", "2"},
        {"--kinds", "curves,atom", "--bricklets", "9", "--chains", "2", "--max-file-length", "4096"},
    };
    for (size_t r = 0; r < recordings.size(); ++r) {
        std::vector<std::string> arguments = recordings[r];
        // The options added here are left out of the description below, which names just what sets
        // the recording apart. The number r gives it a path of its own.
        arguments.insert(arguments.end(), {"--points", "8", m_folder.file("recording" + std::to_string(r))});
        std::string what = "recording";
        for (const std::string& argument : recordings[r]) {
            what += " " + argument;
        }
        ProgramOptions options;
        options.keepErrors = false;
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, arguments, options);
        // Ends the whole test, as there is nothing to load without a recording.
        ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.output;
        // Drops the previous recording, so that the walk below yields bricklets of this one alone.
        // The pointers collected from it are not used again, because the list is built anew per
        // recording.
        m_session->eraseResultSets();
        ASSERT_TRUE(
            m_session->loadAllResultSets(Base::String(m_folder.file("recording" + std::to_string(r)), false), false))
            << what;

        std::vector<Store::BrickletDescriptor*> all;
        // The walk keeps its place in this pointer: null starts it, and a null bricklet ends it.
        void* context = nullptr;
        for (void* bricklet = m_session->getNextBricklet(&context, nullptr); bricklet != nullptr;
             bricklet = m_session->getNextBricklet(&context, nullptr)) {
            all.push_back(static_cast<Store::BrickletDescriptor*>(bricklet));
        }
        // Has to stop on an empty list, because all.size() - 1 would wrap around further down.
        ASSERT_GT(all.size(), 0u) << what;

        // Chooses by index in walk order. With reversed set, entries go in at the front, so
        // indices 1, 3, 5 are stored as 5, 3, 1. The filter holds pointers to the session's
        // bricklets.
        const auto select = [&](const std::function<bool(size_t)>& taken, bool reversed) {
            Store::FilterDescriptor selection;
            for (size_t i = 0; i < all.size(); ++i) {
                if (taken(i)) {
                    if (reversed) {
                        selection._selection.push_front(all[i]);
                    } else {
                        selection._selection.push_back(all[i]);
                    }
                }
            }
            return selection;
        };
        Store::FilterDescriptor everything = select([](size_t) { return true; }, false);
        EXPECT_EQ(compare(everything, what + ", all"), all.size());
        Store::FilterDescriptor reversed = select([](size_t) { return true; }, true);
        EXPECT_EQ(compare(reversed, what + ", all reversed"), all.size());
        Store::FilterDescriptor twice = select([](size_t) { return true; }, false);
        // Inserted from all and not from the filter's own list, so the source is not changed while
        // it is read. The walked number is left unchecked here; the two texts still have to agree.
        twice._selection.insert(twice._selection.end(), all.begin(), all.end());
        compare(twice, what + ", all twice");
        // No two neighbours in walk order are selected together, here or in the next selection.
        Store::FilterDescriptor even = select([](size_t i) { return i % 2 == 0; }, false);
        compare(even, what + ", every other from the first");
        Store::FilterDescriptor odd = select([](size_t i) { return i % 2 == 1; }, true);
        compare(odd, what + ", every other from the second, reversed");
        // First, middle and last. In a recording of one bricklet these are the same index three
        // times, which keeps the number of comparisons at nine.
        for (size_t one : {size_t(0), all.size() / 2, all.size() - 1}) {
            Store::FilterDescriptor single = select([&](size_t i) { return i == one; }, false);
            EXPECT_EQ(compare(single, what + ", bricklet " + std::to_string(one)), 1u);
        }
        // A selection of one bricklet that no loaded result set holds selects nothing.
        Store::BrickletDescriptor stranger;
        Store::FilterDescriptor none;
        none._selection.push_back(&stranger);
        EXPECT_EQ(compare(none, what + ", none"), 0u);
    }
    // Nine selections for each of the 13 recordings make 117: five of several bricklets, three
    // single ones and one that selects nothing. A call dropped from the loop would show here.
    EXPECT_EQ(m_compared, static_cast<int>(recordings.size()) * 9);
}

}  // namespace
