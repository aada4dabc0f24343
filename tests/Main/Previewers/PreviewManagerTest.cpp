// The preview manager on bricklets of a sample-data recording (images and curves) and of the result
// writers: ids, the previewers it keeps with their processors and the data they hold, the kinds
// without a previewer, bricklets that cannot be processed or previewers that fail, table rows,
// continuing bricklets and the two bus messages.
#include "PreviewerFixtures.h"

#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/ResultBrowser/ItemRoles.h"

#include "Base/Bus/Inbox.h"
#include "Base/Bus/Message.h"
#include "Base/Values/Value.h"

#include "Support/LogCapture.h"
#include "Support/SeriesBricklet.h"
#include "Support/WrittenBricklet.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace PreviewerFixtures;

const QString unableText =
    QStringLiteral("Unable to display data\nThe data object contains information that cannot be processed.");

// Builds the error expected when no previewer comes about. A null descriptor, or one without a
// chunk bricklet, has no file name to ask for, and the text then ends in "for ><unknown><".
std::string notCreated(const Store::BrickletDescriptor* bricklet)
{
    const std::string file = bricklet != nullptr && bricklet->getChunkBricklet() != nullptr
        ? bricklet->getFileName().getString(false)
        : std::string("<unknown>");
    return "PreviewManager: Preview not created - Failed to process object data for >" + file + "<";
}

class PreviewManagerTest : public testing::Test {
protected:
    // One recording serves the whole suite, so bricklet data left loaded by one test would still
    // be loaded in the next. This is why several tests check hasBrickletData() after a failure or
    // a removal.
    static void SetUpTestSuite() { recording = new Recording("images,curves", "1024"); }
    static void TearDownTestSuite()
    {
        delete recording;
        recording = nullptr;
    }

    // The manager is a singleton and would carry previewers, ids and pending bricklets into the
    // next test. This body runs before the members are destroyed and long before the suite deletes
    // the recording, so previewers go while the recorded bricklets they refer to still exist.
    ~PreviewManagerTest() override
    {
        manager().clear();
        manager().clearPendingBricklets();
    }

    static Main::PreviewManager& manager() { return Main::PreviewManager::getInstance(); }
    // Answers null if the recording holds no image, which the first test asserts against.
    static Store::BrickletDescriptor* image() { return recording->find(Store::BrickletDescriptor::SPM2D); }
    // The first curve of the recording, whatever its kind.
    static Store::BrickletDescriptor* curve()
    {
        // The lowest type number that occurs wins, and null is returned if none of 0 to 6 does.
        for (int type = 0; type <= 6; ++type) {
            if (Store::BrickletDescriptor* found = recording->find(type)) {
                return found;
            }
        }
        return nullptr;
    }

    static Recording* recording;
    Warnings warnings;
};

Recording* PreviewManagerTest::recording = nullptr;

TEST_F(PreviewManagerTest, IdsCountFromZeroUntilClearAndAgainAfterIt)
{
    ASSERT_NE(image(), nullptr);
    ASSERT_NE(curve(), nullptr);
    // Both kinds get the same test previewer, so the ids checked below come from the manager's
    // counting and from the number of places asked for.
    RegisteredPreviewer images(Store::BrickletDescriptor::SPM2D, make<ShownPreviewer>);
    RegisteredPreviewer curves(curve()->getBrickletType(), make<ShownPreviewer>);

    Main::Previewer* first = manager().createPreviewer(image(), false);
    ASSERT_NE(first, nullptr);
    // The number of places depends on the bricklet and is read instead of assumed. With 2 places
    // the image takes ids 0 and 1, the curve takes 2, and 3 is the first id that finds nothing.
    const int n = first->getPlaceCount();
    ASSERT_GE(n, 1);
    QVector<int> expected;
    for (int id = 0; id < n; ++id) {
        expected.push_back(id);
    }
    EXPECT_EQ(first->getIds(), expected);
    EXPECT_EQ(first->getFirstId(), 0);
    EXPECT_EQ(first->objectName(), "ShownPreviewer");
    EXPECT_TRUE(first->getProcessedData()->isFullProcessing());
    EXPECT_FALSE(first->getProcessedData()->isFromDrop());

    Main::Previewer* second = manager().createPreviewer(curve(), true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getIds(), QVector<int>({n}));
    EXPECT_TRUE(second->getProcessedData()->isFromDrop());
    // A previewer is found through the ids handed out to it; n + 1 and -1 lie just outside the
    // range in use.
    EXPECT_EQ(manager().findPreviewer(n), second);
    EXPECT_EQ(manager().findPreviewer(0), first);
    EXPECT_EQ(manager().findPreviewer(n + 1), nullptr);
    EXPECT_EQ(manager().findPreviewer(-1), nullptr);

    // Deletes the previewers as well as forgetting them, so `first` and `second` must not be used
    // after this call.
    manager().clear();
    EXPECT_EQ(manager().getPreviewerCount(), 0);
    EXPECT_EQ(livePreviewers(), 0);
    Main::Previewer* again = manager().createPreviewer(curve(), false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getIds(), QVector<int>({0}));
    EXPECT_TRUE(Warnings::shown().empty());
}

TEST_F(PreviewManagerTest, ARowGivesANewPreviewerEachTimeAndRowsWithoutABrickletNone)
{
    RegisteredPreviewer images(Store::BrickletDescriptor::SPM2D, make<ShownPreviewer>);
    // Row 0 holds an address in column 0, row 1 the address 0, row 2 nothing, and row 3 an address
    // in column 2 alone.
    QStandardItemModel model(4, 3);
    // The item data carries the descriptor's address as an unsigned 64-bit number, not as a
    // pointer type, and the reader has to convert it back.
    model.setData(model.index(0, 0), QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(image())),
                  Main::ItemPointerRole);
    model.setData(model.index(1, 0), QVariant::fromValue<qulonglong>(0), Main::ItemPointerRole);
    model.setData(model.index(3, 2), QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(image())),
                  Main::ItemPointerRole);

    // Any column of the row reads column 0.
    Main::Previewer* first = manager().getPreviewerForIndex(&model, model.index(0, 2), false);
    Main::Previewer* second = manager().getPreviewerForIndex(&model, model.index(0, 0), true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The same bricklet shown twice gives two independent previewers, so no id may occur in both.
    for (int id : first->getIds()) {
        EXPECT_FALSE(second->getIds().contains(id)) << id;
    }
    EXPECT_TRUE(second->getProcessedData()->isFromDrop());

    // Address 0, no value in column 0 (another column's does not count), another model, no index.
    LogCapture log;
    log.setLevel(Base::Errlog, L"Main", Base::Success);
    QStandardItemModel other(1, 1);
    EXPECT_EQ(manager().getPreviewerForIndex(&model, model.index(1, 1), false), nullptr);
    EXPECT_EQ(manager().getPreviewerForIndex(&model, model.index(2, 0), false), nullptr);
    EXPECT_EQ(manager().getPreviewerForIndex(&model, model.index(3, 0), false), nullptr);
    // The index belongs to a different model than the one passed in, and the pair is turned down.
    EXPECT_EQ(manager().getPreviewerForIndex(&other, model.index(0, 0), false), nullptr);
    EXPECT_EQ(manager().getPreviewerForIndex(&model, QModelIndex(), false), nullptr);
    EXPECT_EQ(manager().getPreviewerForIndex(nullptr, model.index(0, 0), false), nullptr);
    EXPECT_EQ(manager().getPreviewerCount(), 2);
    // A row without a bricklet is an ordinary case and stays silent, unlike a null bricklet given
    // straight to createPreviewer(), which logs an error.
    EXPECT_TRUE(log.getErrlogMessages().empty());
    EXPECT_TRUE(Warnings::shown().empty());
}

TEST_F(PreviewManagerTest, KindsWithoutAPreviewerAreLoggedAndWarnedAbout)
{
    // A null factory leaves images without a previewer, whatever the program has registered for
    // them.
    RegisteredPreviewer noImages(Store::BrickletDescriptor::SPM2D, nullptr);
    RegisteredPreviewer curves(curve()->getBrickletType(), make<ShownPreviewer>);
    // Made first so that the failure below can be shown to leave an existing previewer and its ids
    // untouched.
    ASSERT_NE(manager().createPreviewer(curve(), false), nullptr);
    const QVector<int> shown = manager().findPreviewer(0)->getIds();

    LogCapture log;
    log.setLevel(Base::Errlog, L"Main", Base::Warning);
    EXPECT_EQ(manager().createPreviewer(image(), false), nullptr);
    // One failed call leaves two entries of different severity: a warning naming the kind and an
    // error naming the file. They are fetched separately, so their order is not checked here.
    EXPECT_EQ(log.getErrlogMessages(Base::Warning),
              std::vector<std::string>({"PreviewManager: unhandled preview type>2D SPM<"}));
    EXPECT_EQ(log.getErrlogMessages(Base::Error), std::vector<std::string>({notCreated(image())}));
    ASSERT_EQ(Warnings::shown().size(), 1u);
    EXPECT_EQ(Warnings::shown()[0].first, "Show Preview");
    EXPECT_EQ(Warnings::shown()[0].second, unableText);
    EXPECT_EQ(manager().getPreviewerCount(), 1);
    EXPECT_EQ(manager().findPreviewer(0)->getIds(), shown);
    // The data read for it went with its processor.
    EXPECT_FALSE(image()->hasBrickletData());
}

TEST_F(PreviewManagerTest, BrickletsAndTypesThatGiveNothingToShowMakeNoPreviewer)
{
    RegisteredPreviewer images(Store::BrickletDescriptor::SPM2D, make<ShownPreviewer>);
    // Left as constructed: its type is -1 and it has no file to read from.
    Store::BrickletDescriptor unread;
    Store::BrickletDescriptor outside;
    // The cast forces a type number into the descriptor directly, without a bricklet file that
    // contains it.
    outside.setBrickletType(static_cast<Store::BrickletDescriptor::enBrickletType>(16));
    struct Case {
        const char* name;
        const Store::BrickletDescriptor* bricklet;
        bool warned;
    };
    // A missing bricklet is logged but not shown to the user; the other two cases produce a
    // warning as well.
    for (const Case& c : {Case{"no bricklet", nullptr, false}, Case{"type -1 without a file", &unread, true},
                          Case{"type 16", &outside, true}}) {
        Warnings warned;
        LogCapture log;
        log.setLevel(Base::Errlog, L"Main", Base::Error);
        EXPECT_EQ(manager().createPreviewer(c.bricklet, false), nullptr) << c.name;
        EXPECT_EQ(Warnings::shown().size(), c.warned ? 1u : 0u) << c.name;
        const std::vector<std::string> errors = log.getErrlogMessages(Base::Error);
        // Lower layers may log errors of their own before the manager does. So at least one entry
        // is required, and in the warned cases the last one must be the manager's.
        ASSERT_FALSE(errors.empty()) << c.name;
        if (c.warned) {
            EXPECT_EQ(errors.back(), notCreated(c.bricklet)) << c.name;
        }
    }
    EXPECT_EQ(manager().getPreviewerCount(), 0);
}

TEST_F(PreviewManagerTest, ABrickletWhoseDataFileWasRemovedIsReportedAndLeavesNothingTaken)
{
    WrittenBricklets::Spec spec = WrittenBricklets::image(4, 4, std::vector<int32_t>(16, 7));
    spec.dataFile = true;
    WrittenBricklets::WrittenBricklet written(spec);
    Store::BrickletDescriptor* bricklet = written.descriptor();
    RegisteredPreviewer images(bricklet->getBrickletType(), make<ShownPreviewer>);
    const std::string aside = written.folderPath() + "/aside";
    // Renamed instead of deleted, so the same bricklet can be loaded again once the failure has
    // been checked.
    std::filesystem::rename(written.brickletFile(), aside);

    LogCapture log;
    log.setLevel(Base::Errlog, L"Main", Base::Error);
    EXPECT_EQ(manager().createPreviewer(bricklet, false), nullptr);
    const std::vector<std::string> errors = log.getErrlogMessages(Base::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), notCreated(bricklet));
    ASSERT_EQ(Warnings::shown().size(), 1u);
    EXPECT_EQ(Warnings::shown()[0].second, unableText);
    // The written bricklet is destroyed at the end of this test, before the fixture clears the
    // manager, so no previewer for it may remain.
    EXPECT_EQ(manager().getPreviewerCount(), 0);

    // With the file back, one load and one release leave the data freed: no reference stayed taken.
    std::filesystem::rename(aside, written.brickletFile());
    // A reference lost in the failed attempt would show here: after the load the count would be 2,
    // and the single freeData() would leave the data in place.
    int count = 0;
    EXPECT_NE(bricklet->loadData(count, true, nullptr), nullptr);
    bricklet->freeData(nullptr);
    EXPECT_FALSE(bricklet->hasBrickletData());
}

TEST_F(PreviewManagerTest, APreviewerThatFailsIsDeletedLoggedAndWarnedAbout)
{
    struct Case {
        const char* name;
        Main::PreviewManager::PreviewerFactory factory;
        // The message expected ahead of the general error, or null where the failure has no text
        // of its own.
        const char* logged;
    };
    // The first three cases throw, from different places and with different exception types. The
    // last two return normally, with a previewer that asks for no ids and with no previewer at
    // all.
    for (const Case& c :
         {Case{"constructor", makeFailing<FailingPreviewer::InConstructor>,
               "PreviewManager: no scan axis in the bricklet"},
          Case{"preparation", makeFailing<FailingPreviewer::InPreparation>,
               "PreviewManager: incompatible channel unit"},
          Case{"standard exception", makeFailing<FailingPreviewer::ByStandardException>,
               "PreviewManager: vector too long"},
          Case{"no ids wanted", makeFailing<FailingPreviewer::WithoutIds>, nullptr},
          Case{"nothing made", [](ProcessedBrickletData*) -> Main::Previewer* { return nullptr; }, nullptr}}) {
        RegisteredPreviewer images(Store::BrickletDescriptor::SPM2D, c.factory);
        // Created anew for every case, like the log, so the expected single warning is counted per
        // case and not over the loop.
        Warnings warned;
        LogCapture log;
        log.setLevel(Base::Errlog, L"Main", Base::Error);
        EXPECT_EQ(manager().createPreviewer(image(), false), nullptr) << c.name;
        // The specific message comes first and the general one last. The complete list is
        // compared, so an additional error or a swapped order fails too.
        std::vector<std::string> expected;
        if (c.logged != nullptr) {
            expected.push_back(c.logged);
        }
        expected.push_back(notCreated(image()));
        EXPECT_EQ(log.getErrlogMessages(Base::Error), expected) << c.name;
        EXPECT_EQ(Warnings::shown().size(), 1u) << c.name;
        // A previewer that was already constructed when the failure occurred has to be deleted;
        // the case without ids wanted tests this most directly.
        EXPECT_EQ(livePreviewers(), 0) << c.name;
        EXPECT_FALSE(image()->hasBrickletData()) << c.name;
    }
    EXPECT_EQ(manager().getPreviewerCount(), 0);
}

TEST_F(PreviewManagerTest, RemovingAPreviewerDeletesItsProcessorAndReleasesTheData)
{
    RegisteredPreviewer images(Store::BrickletDescriptor::SPM2D, make<ShownPreviewer>);
    Store::BrickletDescriptor* bricklet = image();
    // Without this starting point the checks on loading and releasing below would prove nothing,
    // since the recording is shared with other tests.
    ASSERT_FALSE(bricklet->hasBrickletData());
    Main::Previewer* previewer = manager().createPreviewer(bricklet, false);
    ASSERT_NE(previewer, nullptr);
    Main::BrickletDataProcessor* processor = manager().getProcessor(previewer);
    ASSERT_NE(processor, nullptr);
    // Processor and previewer refer to the same processed data, so the two have to be removed
    // together.
    EXPECT_EQ(processor->getProcessedBrickletData(), previewer->getProcessedData());
    EXPECT_TRUE(bricklet->hasBrickletData());

    // Previewers and ids the manager does not have change nothing.
    ShownPreviewer stranger(nullptr, 1);
    // The stranger lives on the stack and was never added. The manager must look a previewer up
    // before deleting it, as deleting this one would be undefined behaviour.
    manager().removePreviewer(&stranger);
    manager().removePreviewer(nullptr);
    EXPECT_EQ(manager().getProcessor(&stranger), nullptr);
    EXPECT_EQ(manager().getPreviewerCount(), 1);

    // Read before the removal, because the previewer is deleted by it and can no longer be asked.
    const int id = previewer->getFirstId();
    manager().removePreviewer(previewer);
    EXPECT_EQ(manager().findPreviewer(id), nullptr);
    EXPECT_EQ(livePreviewers(), 1);  // the stranger
    EXPECT_FALSE(bricklet->hasBrickletData());

    // A reference taken elsewhere stays taken.
    int count = 0;
    // With this reference the count goes from 1 to 2 when the previewer is made and back to 1 when
    // it is removed. The data stays until the freeData() below gives up the last reference.
    ASSERT_NE(bricklet->loadData(count, true, nullptr), nullptr);
    manager().removePreviewer(manager().createPreviewer(bricklet, false));
    EXPECT_TRUE(bricklet->hasBrickletData());
    bricklet->freeData(nullptr);
    EXPECT_FALSE(bricklet->hasBrickletData());
}

TEST_F(PreviewManagerTest, UnusedPreviewersGoWithTheListsOfTheSlots)
{
    std::vector<Main::Previewer*> made;
    // The places 1, 2 and 1 give the ids {0}, {1, 2} and {3}.
    for (int places : {1, 2, 1}) {
        made.push_back(manager().addPreviewer(new ShownPreviewer(nullptr, places)));
    }
    EXPECT_EQ(made[1]->getIds(), QVector<int>({1, 2}));
    // A previewer added directly did not come from a bricklet being processed, so there is no
    // processor to find for it.
    EXPECT_EQ(manager().getProcessor(made[1]), nullptr);
    // One id of a previewer keeps it; unknown ids keep nothing.
    manager().removeUnusedPreviewers({{2, 99}, {}, {-4}});
    // Id 2 was listed and id 1 was not, yet the previewer owning both stays and still answers to
    // id 1. The other two are deleted, so made[0] and made[2] are dangling from here on.
    EXPECT_EQ(manager().getPreviewerCount(), 1);
    EXPECT_EQ(manager().findPreviewer(1), made[1]);
    manager().removeUnusedPreviewers({});
    EXPECT_EQ(manager().getPreviewerCount(), 0);
    EXPECT_EQ(livePreviewers(), 0);
}

TEST_F(PreviewManagerTest, ContinuingBrickletsWaitUntilAPreviewerOfTheirPredecessorTakesThem)
{
    // The four form a chain in which each later one names the one before it as its predecessor;
    // the first has none.
    SeriesBricklet first;
    SeriesBricklet second(&first);
    SeriesBricklet third(&second);
    SeriesBricklet fourth(&third);
    std::vector<ShownPreviewer*> previewers;
    using Pending = QVector<const Store::BrickletDescriptor*>;
    // A step holds the action and the complete state expected after it. The steps build on one
    // another, so changing or moving one alters what the later ones must expect.
    struct Step {
        const char* name;
        std::function<void()> act;
        Pending pending;
        // Per previewer, the bricklets handed over so far.
        std::vector<std::vector<const Store::BrickletDescriptor*>> appended;
    };
    // The returned action runs later, in the loop over the steps, so the bricklet and the flag are
    // captured by value. With `remove` set the call takes an entry off the list instead of adding
    // one.
    const auto report = [](const Store::BrickletDescriptor* bricklet, bool remove) {
        return [bricklet, remove] { manager().addPendingBricklet(bricklet, remove); };
    };
    // The list of previewers is captured by reference because it grows as the steps run. The
    // manager owns the previewers; the list just keeps their order for the checks.
    const auto show = [&previewers](const Store::BrickletDescriptor* bricklet) {
        return [&previewers, bricklet] {
            previewers.push_back(static_cast<ShownPreviewer*>(manager().addPreviewer(new ShownPreviewer(bricklet, 1))));
        };
    };
    // The second bricklet shows the rule: it waits after its predecessor gets a previewer and is
    // handed over at the next report, even though that report concerns the fourth. The fourth
    // itself stays, because the third has no previewer. Duplicates are kept, and one removal takes
    // away one of them.
    const std::vector<Step> steps = {
        {"every reported bricklet is pending", report(&first, false), {&first}, {}},
        {"a continuing one as well", report(&second, false), {&first, &second}, {}},
        {"showing the predecessor hands nothing over yet", show(&first), {&first, &second}, {{}}},
        {"the next report hands it over", report(&fourth, false), {&first, &fourth}, {{&second}}},
        {"removing one not pending", report(&third, true), {&first, &fourth}, {{&second}}},
        {"twice pending", report(&fourth, false), {&first, &fourth, &fourth}, {{&second}}},
        {"removed once", report(&fourth, true), {&first, &fourth}, {{&second}}},
        {"removed again", report(&fourth, true), {&first}, {{&second}}},
        {"a previewer of the continuing one", show(&second), {&first}, {{&second}, {}}},
        {"the previewer of its predecessor takes it", report(&third, false), {&first}, {{&second}, {&third}}},
        {"a null report", report(nullptr, false), {&first}, {{&second}, {&third}}},
        {"a bricklet without predecessor is never taken", report(&first, true), {}, {{&second}, {&third}}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(manager().getPendingBricklets(), step.pending) << step.name;
        // Has to stop the test on a mismatch, since the loop below indexes the expected lists by
        // the number of previewers.
        ASSERT_EQ(previewers.size(), step.appended.size()) << step.name;
        for (size_t i = 0; i < previewers.size(); ++i) {
            EXPECT_EQ(previewers[i]->appended, step.appended[i]) << step.name << " previewer " << i;
        }
    }
    // Two previewers showing the same predecessor both take the bricklet; it goes from the list once.
    ShownPreviewer* twin = static_cast<ShownPreviewer*>(manager().addPreviewer(new ShownPreviewer(&second, 1)));
    // The third was already handed to previewers[1] in the steps. Reporting it again hands it over
    // a second time, so that previewer lists it twice while the new twin lists it once.
    manager().addPendingBricklet(&third, false);
    EXPECT_EQ(previewers[1]->appended, std::vector<const Store::BrickletDescriptor*>({&third, &third}));
    EXPECT_EQ(twin->appended, std::vector<const Store::BrickletDescriptor*>({&third}));
    EXPECT_TRUE(manager().getPendingBricklets().isEmpty());

    // No previewer shows the third, so the fourth would keep waiting; clearing the list is what
    // removes it.
    manager().addPendingBricklet(&fourth, false);
    manager().clearPendingBricklets();
    EXPECT_TRUE(manager().getPendingBricklets().isEmpty());
}

// Keeps the type and the "Previewer" property of every message it receives.
class RecordingInbox : public Base::Inbox {
public:
    // Subscribes to both message types, so one list shows their order as well as their content.
    // The destructor withdraws both subscriptions while the object is still complete.
    RecordingInbox() : Base::Inbox(L"PreviewManagerTestInbox")
    {
        subscribe(Main::PreviewManager::UpdatePreviewSlotsRequested);
        subscribe(Main::PreviewManager::UpdatePropertySheetRequested);
    }
    ~RecordingInbox() override
    {
        unsubscribe(Main::PreviewManager::UpdatePreviewSlotsRequested);
        unsubscribe(Main::PreviewManager::UpdatePropertySheetRequested);
    }
    void receiveMessage(Base::String /*subscription*/, const Base::Message& message) override
    {
        // A message without the property is recorded with an empty string, so it fails the
        // comparison instead of dereferencing null.
        const Base::Value* previewer = message.getProperty(L"Previewer");
        received.emplace_back(message.getType(), previewer != nullptr ? previewer->toString() : Base::String());
    }

    std::vector<std::pair<Base::String, Base::String>> received;
};

TEST_F(PreviewManagerTest, BothMessagesNameThePreviewerByItsFirstId)
{
    // Takes the ids 0 to 2, so the next previewer starts at 3. That tells its first id apart from
    // its position in the manager, which is 1.
    manager().addPreviewer(new ShownPreviewer(nullptr, 3));
    Main::Previewer* previewer = manager().addPreviewer(new ShownPreviewer(nullptr, 2));
    ASSERT_EQ(previewer->getFirstId(), 3);
    RecordingInbox inbox;
    manager().requestUpdatePreviewSlots(previewer);
    manager().requestUpdatePropertySheet(previewer);
    // Without a previewer no message may be sent; the expected list therefore has two entries for
    // three requests.
    manager().requestUpdatePropertySheet(nullptr);
    const std::vector<std::pair<Base::String, Base::String>> expected = {
        {Main::PreviewManager::UpdatePreviewSlotsRequested, L"3"},
        {Main::PreviewManager::UpdatePropertySheetRequested, L"3"}};
    // Compared straight after the requests without running an event loop, so the messages have to
    // be delivered during the calls.
    EXPECT_EQ(inbox.received, expected);
}

}  // namespace
