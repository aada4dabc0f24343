// The filter control against the real store: the values it offers follow the loaded result sets,
// and what the user picks makes the store's own matching take exactly the bricklets meant.
#include "Main/Filters/FilterControl.h"
#include "Main/Filters/FilterGroups.h"
#include "Main/Filters/FilterItemDateTimeControl.h"
#include "Main/Parameters/FilterParameterInfo.h"
#include "Main/Strings/StringConversions.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResultsEvent.h"

#include "FilterTestSupport.h"
#include "Main/ResultBrowser/LoadedFolders.h"

#include <QCheckBox>
#include <QComboBox>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using FilterTest::child;
using testing::ElementsAreArray;

// Sample folders are loaded into the real store, and what the control offers is compared with the
// option sets read from the store itself. What the control writes into a FilterDescriptor is
// compared with a selection worked out bricklet by bricklet. The store is shared between tests, so
// the fixture clears it at the end of each. Loader threads change the options, which is why they
// are read under the store's lock and copied into lists. The copies keep the ascending order of
// the sets, and the comparisons depend on that order.
QStringList toStringList(const std::set<Base::String>& values)
{
    QStringList list;
    for (const Base::String& value : values) {
        list.append(Main::toQString(value));
    }
    return list;
}

// Counts the refreshes the bridge delivers.
class CountingFilterControl : public Main::FilterControl {
public:
    explicit CountingFilterControl(QWidget* parent) : Main::FilterControl(parent) { }
    void onFilterOptionsChanged() override
    {
        ++refreshes;
        Main::FilterControl::onFilterOptionsChanged();
    }
    // Atomic, so that it can be read while another thread raises it. A refresh made by the base
    // class's constructor does not reach the override and is not counted, so tests compare with an
    // earlier reading and not with a fixed number.
    std::atomic<int> refreshes{0};
};

// Every loaded bricklet by the store's own enumeration.
std::vector<const Store::BrickletDescriptor*> allBricklets()
{
    std::vector<const Store::BrickletDescriptor*> bricklets;
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    // The first call already yields a bricklet, so it is stored before the next one is asked for.
    // With an empty store the loop is skipped, but the search is still closed.
    if (LoadedFolders::manager().findFirstBricklet(&context, nullptr, &bricklet)) {
        do {
            bricklets.push_back(bricklet);
        } while (LoadedFolders::manager().findNextBricklet(context, &bricklet));
    }
    LoadedFolders::manager().findCloseBricklet(&context);
    return bricklets;
}

class FilterControlStoreTest : public testing::Test {
protected:
    // The test body's controls are already destroyed at this point, so clearing cannot refresh
    // them. The sample folders still exist, since members go after this body.
    ~FilterControlStoreTest() override { LoadedFolders::clear(); }

    struct Options {
        QStringList channels, experiments, users, dataSets, samples;
        std::set<Store::BrickletDescriptor::enBrickletType> types;
        int64_t from = 0;
        int64_t to = 0;
        // While this is false, from and to hold no range. Otherwise they are seconds since the
        // epoch, as the comparison with the date-time row shows.
        bool hasRange = false;
    };
    static Options storeOptions()
    {
        Options options;
        Store::ExpResultManager& manager = LoadedFolders::manager();
        // One lock spans all the reads, so the lists, the types and the range belong to the same
        // state of the store even if a loader thread is at work.
        manager.lockFilterOptions();
        options.channels = toStringList(manager.getChannelFilterOptions());
        options.experiments = toStringList(manager.getExperimentFilterOptions());
        options.users = toStringList(manager.getUserFilterOptions());
        options.dataSets = toStringList(manager.getDataSetFilterOptions());
        options.samples = toStringList(manager.getSampleFilterOptions());
        options.types = manager.getBrickletTypeFilterOptions();
        options.hasRange = manager.getSavedRange(options.from, options.to);
        manager.unlockFilterOptions();
        return options;
    }

    // The cast is unchecked, so the criterion has to be one with a string list, such as 0, 1, 8, 9
    // or 10. Criteria 2 and 11 hold groups of other types.
    static const Main::FilterGroupStringListEntry& listGroup(const Main::FilterControl& control, int criterion)
    {
        return *static_cast<const Main::FilterGroupStringListEntry*>(control.getGroup(criterion));
    }

    LoadedFolders m_folders;
};

TEST_F(FilterControlStoreTest, GroupsOfferWhatTheLoadedResultsHoldThenTheDefaultsAgain)
{
    Main::FilterControl control(nullptr);
    Store::FilterDescriptor descriptor;
    control.setFilterDescriptor(&descriptor);
    LoadedFolders::load(m_folders.write("two", 3, {"--kinds", "curves,images,spectra"}));
    const Options options = storeOptions();
    // Guards against hollow success: two empty lists would be equal without the control having
    // taken over anything.
    ASSERT_FALSE(options.channels.isEmpty());
    ASSERT_FALSE(options.experiments.isEmpty());
    ASSERT_TRUE(options.hasRange);
    EXPECT_EQ(listGroup(control, 0).getOptionEntries(), options.channels);
    EXPECT_EQ(listGroup(control, 1).getOptionEntries(), options.experiments);
    EXPECT_EQ(listGroup(control, 8).getOptionEntries(), options.dataSets);
    EXPECT_EQ(listGroup(control, 9).getOptionEntries(), options.samples);
    EXPECT_EQ(listGroup(control, 10).getOptionEntries(), options.users);
    // A row made now offers the store's values.
    control.getCheckBox(0)->click();
    // Checking the box has given the group its first row, whose value box is found by its object
    // name.
    auto* channelRow = child<QComboBox>(*control.getGroup(0)->getFilterItemControls().at(0), "ValueLeft");
    std::vector<std::string> offered = {"(empty)"};
    for (const QString& channel : options.channels) {
        offered.push_back(channel.toStdString());
    }
    EXPECT_THAT(FilterTest::texts(*channelRow), ElementsAreArray(offered));
    // Types in ascending order.
    control.getCheckBox(12)->click();
    auto* typeRow = child<QComboBox>(*control.getGroup(12)->getFilterItemControls().at(0), "ValueLeft");
    // One more than the types, for the entry at index 0 that stands for no choice. The walk below
    // therefore starts at row 1, and the set yields its types in ascending order.
    ASSERT_EQ(typeRow->count(), static_cast<int>(options.types.size()) + 1);
    int row = 1;
    for (Store::BrickletDescriptor::enBrickletType type : options.types) {
        EXPECT_EQ(typeRow->itemData(row++).toInt(), static_cast<int>(type));
    }
    // The saved range reaches the date-time rows.
    control.getCheckBox(2)->click();
    auto* saved = static_cast<Main::FilterGroupDateTime*>(control.getGroup(2));
    EXPECT_EQ(saved->getRangeFrom(), options.from);
    EXPECT_EQ(saved->getRangeTo(), options.to);
    auto* dateRow = qobject_cast<Main::FilterItemDateTimeControl*>(saved->getFilterItemControls().at(0));
    // The row works with date-time objects, so its start is turned back into seconds to compare it
    // with the store's number.
    EXPECT_EQ(dateRow->getRangeFrom().toSecsSinceEpoch(), options.from);
    // Parameters: the store's parameters through the shipped map.
    EXPECT_GT(static_cast<Main::FilterGroupParameter*>(control.getGroup(11))->getChoices().size(), 0);
    // Showing the options wrote nothing but the checks made above.
    EXPECT_TRUE(descriptor.getChannelFilterItems().getItemList().empty());

    LoadedFolders::clear();
    // Clearing may leave a refresh queued. It is delivered here directly, without waiting for the
    // event loop, and there may be no bridge to ask.
    if (Main::ExpResultsListenerPrivate* bridge = Main::ExpResultsListenerPrivate::getInstance()) {
        bridge->deliverQueued();
    }
    EXPECT_TRUE(listGroup(control, 0).getOptionEntries().isEmpty());
    // The row made before the clearing is filled anew in place. The group itself reports no
    // options any more, yet the row falls back to the default names, which start at index 1.
    EXPECT_EQ(FilterTest::texts(*channelRow).size(), 154u);
    EXPECT_EQ(FilterTest::texts(*channelRow)[1], "Amplitude");
    EXPECT_EQ(FilterTest::texts(*typeRow).size(), 17u);
    // No range reported: the group keeps the one it had.
    EXPECT_EQ(saved->getRangeFrom(), options.from);
}

TEST_F(FilterControlStoreTest, ControlMadeAfterLoadingOffersTheValuesAtOnce)
{
    LoadedFolders::load(m_folders.write("one", 2));
    // No event follows the creation of this control, so it has to fetch the options from the store
    // by itself while it is being built.
    Main::FilterControl control(nullptr);
    EXPECT_EQ(listGroup(control, 0).getOptionEntries(), storeOptions().channels);
}

TEST_F(FilterControlStoreTest, PickedValuesMakeTheStoreTakeExactlyTheBrickletsMeant)
{
    LoadedFolders::load(m_folders.write("pick", 3, {"--kinds", "curves,images"}));
    const std::vector<const Store::BrickletDescriptor*> bricklets = allBricklets();
    ASSERT_GT(bricklets.size(), 4u);
    Main::FilterControl control(nullptr);
    Store::FilterDescriptor descriptor;
    control.setFilterDescriptor(&descriptor);
    control.show();
    // Reads the descriptor anew on each call and so reflects the latest choice in the control. It
    // keeps the order of `bricklets`, as the expected list does, so the two can be compared
    // directly.
    auto takenBy = [&bricklets, &descriptor] {
        std::vector<const Store::BrickletDescriptor*> taken;
        for (const Store::BrickletDescriptor* bricklet : bricklets) {
            if (bricklet->matches(descriptor)) {
                taken.push_back(bricklet);
            }
        }
        return taken;
    };
    // Nothing checked: everything.
    EXPECT_EQ(takenBy().size(), bricklets.size());

    struct Case {
        int criterion;
        // Judges a bricklet by the text shown in the box, without using the descriptor, so that it
        // is a second opinion on the store's matching.
        std::function<bool(const Store::BrickletDescriptor*, const QString&)> meant;
    };
    const Case cases[] = {
        {0,
         [](const Store::BrickletDescriptor* b, const QString& v) {
             return Main::toQString(b->getChannelName()) == v;
         }},
        {12,
         [](const Store::BrickletDescriptor* b, const QString& v) {
             return Main::toQString(Store::BrickletDescriptor::brickletTypeToString(b->getBrickletType())) == v;
         }},
    };
    for (const Case& c : cases) {
        control.getCheckBox(c.criterion)->click();
        auto* combo = child<QComboBox>(*control.getGroup(c.criterion)->getFilterItemControls().at(0), "ValueLeft");
        // "(empty)" and at least one value; with fewer entries the loop from 1 would check
        // nothing.
        ASSERT_GE(combo->count(), 2) << c.criterion;
        for (int entry = 1; entry < combo->count(); ++entry) {
            // Choosing the entry makes the control write the value into the descriptor, which
            // takenBy then reads.
            combo->setCurrentIndex(entry);
            const QString value = combo->currentText();
            SCOPED_TRACE(value.toStdString());
            std::vector<const Store::BrickletDescriptor*> meant;
            for (const Store::BrickletDescriptor* bricklet : bricklets) {
                if (c.meant(bricklet, value)) {
                    meant.push_back(bricklet);
                }
            }
            // The offered values come from the loaded results, so each of them has to fit at least
            // one bricklet.
            EXPECT_FALSE(meant.empty());
            EXPECT_EQ(takenBy(), meant);
        }
        // "(empty)": the list is active but holds nothing, so it does not restrict.
        combo->setCurrentIndex(0);
        EXPECT_EQ(takenBy().size(), bricklets.size());
        // Unchecks the criterion again, so that the next one is tried without it.
        control.getCheckBox(c.criterion)->click();
    }
    // Mode "none" with a channel picked: every other channel.
    control.getCheckBox(0)->click();
    auto* channel = child<QComboBox>(*control.getGroup(0)->getFilterItemControls().at(0), "ValueLeft");
    channel->setCurrentIndex(1);
    const QString first = channel->currentText();
    child<QComboBox>(control, "MatchModeComboBox")->setCurrentIndex(2);
    for (const Store::BrickletDescriptor* bricklet : takenBy()) {
        EXPECT_NE(Main::toQString(bricklet->getChannelName()), first);
    }
    // The loop above passes when nothing is taken at all. This check rules that out and needs a
    // second channel among the loaded bricklets.
    EXPECT_FALSE(takenBy().empty());
}

// The store's loader threads change the options while the control refreshes on every event: no
// deadlock, and (under ThreadSanitizer) no race.
TEST_F(FilterControlStoreTest, RefreshesWhileALoaderThreadLoads)
{
    CountingFilterControl control(nullptr);
    Store::FilterDescriptor descriptor;
    control.setFilterDescriptor(&descriptor);
    // Read after the descriptor is set, so that a refresh caused by setting it is not mistaken for
    // one caused by loading.
    const int before = control.refreshes;
    LoadedFolders::load(m_folders.write("many", 24, {"--kinds", "curves,images", "--bricklets", "1"}));
    LoadedFolders::load(m_folders.write("more", 12, {"--kinds", "spectra", "--bricklets", "1"}));
    // Just more than before: how many refreshes arrive depends on how the threads happen to
    // interleave.
    EXPECT_GT(control.refreshes, before);
    EXPECT_EQ(listGroup(control, 0).getOptionEntries(), storeOptions().channels);
    // The options changed under a control in which nothing was picked, so the descriptor still has
    // to equal a newly made one.
    EXPECT_TRUE(descriptor == Store::FilterDescriptor());
}

// A filter-options event whose options the control shows already refreshes nothing; one that comes
// with new options refreshes as before.
TEST_F(FilterControlStoreTest, AnEventOfOptionsShownAlreadyRefreshesNothing)
{
    CountingFilterControl control(nullptr);
    LoadedFolders::load(m_folders.write("first", 6, {"--kinds", "curves", "--bricklets", "1"}));
    // The condition for the next step: the event brings no news only if the control already shows
    // what the store holds.
    ASSERT_EQ(listGroup(control, 0).getOptionEntries(), storeOptions().channels);
    const int shown = control.refreshes;
    // The event is made by hand and passed directly to the control. The store has not changed
    // since the load, so the count has to stay where it was.
    control.expResultsChanged(Store::ExpResultsEvent(Store::ExpResultsEvent::FilterOptionsChanged));
    EXPECT_EQ(control.refreshes, shown);

    // Other kinds of bricklets bring options the first load did not have. This shows that the
    // control skips repeated options without becoming deaf to new ones.
    LoadedFolders::load(m_folders.write("second", 2, {"--kinds", "images,spectra", "--bricklets", "1"}));
    EXPECT_GT(control.refreshes, shown);
    EXPECT_EQ(listGroup(control, 0).getOptionEntries(), storeOptions().channels);
    EXPECT_EQ(listGroup(control, 1).getOptionEntries(), storeOptions().experiments);
}

}  // namespace
