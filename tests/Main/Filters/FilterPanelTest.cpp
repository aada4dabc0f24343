// The filter panel end to end against the application's settings file: sets, the current set, the
// old single filter, damaged values, and what receivers of filterChanged learn.
#include "Main/Filters/FilterPanel.h"
#include "Main/Filters/FilterControl.h"
#include "Main/Filters/FilterSetsViews.h"

#include "Base/Config/Configuration.h"
#include "Support/LogCapture.h"
#include "Support/TestApplication.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Built from the code point U+2014, so the expected titles do not depend on how the compiler reads
// this source file's encoding.
const QString emDash = QString(QChar(0x2014));

// Collects what a queued receiver gets.
struct FilterReceiver {
    // The receiving end of the connection. When it is destroyed, Qt drops the connection and any
    // queued call still waiting, so the lambda in connectTo cannot run on a receiver that is gone.
    // As a QObject it also keeps the struct from being copied, which the captured this relies on.
    QObject context;
    // The pointers in order of delivery, nullptr meaning that no filter was current. They are only
    // compared, so a filter may change after it was recorded.
    std::vector<const Store::FilterDescriptor*> received;

    // The connection is queued: nothing lands in received while a step is running, only once
    // serveEvents turns the event loop. A test that checks received without that call sees the old
    // contents.
    void connectTo(Main::FilterPanel& panel)
    {
        QObject::connect(
            &panel, &Main::FilterPanel::filterChanged, &context,
            [this](const Store::FilterDescriptor* filter) { received.push_back(filter); }, Qt::QueuedConnection);
    }
};

// Several rounds instead of one, so that work posted while other events are handled gets its turn
// too. The fixed count keeps the wait bounded.
void serveEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

// A panel reads its sets and state from the shared settings when it is built and has saved them by
// the time it is destroyed, so a block that holds one panel stands for one run of the application.
// The tests look at the stored values between such blocks.
class FilterPanelTest : public testing::Test {
protected:
    // Removing the group key removes everything below it: FilterSets, State, the old Filter and
    // any value set aside. The second removal, in the destructor, comes after the test body's
    // local panels are gone, so what they saved on their way out does not reach the next test.
    FilterPanelTest() { settings()->remove("FilterPanel"); }
    ~FilterPanelTest() override { settings()->remove("FilterPanel"); }

    static QSettings* settings() { return TestApplication::application().getSettings(); }
    // A missing key gives an invalid variant, whose toByteArray is empty.
    static QVariant value(const char* key) { return settings()->value(key); }

    // The panel has two holders: the dock is its Qt parent, the returned pointer owns it. Qt takes
    // a deleted child out of its parent, so the panel has to go before the dock. Letting go of the
    // pointer is what the tests use as the exit.
    std::unique_ptr<Main::FilterPanel> makePanel()
    {
        auto panel = std::make_unique<Main::FilterPanel>(&m_dock);
        m_dock.setWidget(panel.get());
        return panel;
    }

    // The combo box is editable, so this is the text in its editor. In the middle of an edit it
    // can differ from the name the set really has.
    QString currentName(Main::FilterPanel& panel) { return panel.getToolBar()->getComboBox()->currentText(); }

    // Finds the action by its object name, which has to exist on the tool bar because the result
    // is used unchecked. The handlers run before trigger returns; only queued receivers have to
    // wait for serveEvents.
    void trigger(Main::FilterPanel& panel, const char* action)
    {
        panel.getToolBar()->findChild<QAction*>(action)->trigger();
    }

    // A member, so it outlives the panels that the tests hold in local variables.
    QDockWidget m_dock;
};

// One panel goes through the whole life of two sets, and each step builds on the one before: row 0
// is the set later called Scan, row 1 its copy.
TEST_F(FilterPanelTest, FirstStartNewCopyRenameAndDelete)
{
    auto panel = makePanel();
    EXPECT_EQ(panel->objectName(), "FilterPanel");
    EXPECT_EQ(panel->windowTitle(), "Filter");
    EXPECT_EQ(m_dock.windowTitle(), "Filter");
    EXPECT_EQ(panel->getFilterControl()->getFilterDescriptor(), nullptr);
    FilterReceiver receiver;
    // Nothing has changed yet, but connecting alone brings one delivery: the filter in force, here
    // nullptr for none.
    receiver.connectTo(*panel);
    serveEvents();
    EXPECT_THAT(receiver.received, testing::ElementsAre(nullptr));

    trigger(*panel, "AddFilterAction");
    // Kept for the whole test: later steps use this address to tell the first set's filter from
    // its copy, even after the set is deleted.
    const Store::FilterDescriptor* unnamed = panel->getCurrentFilter();
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(*unnamed, Store::FilterDescriptor());
    EXPECT_EQ(panel->windowTitle(), "Filter " + emDash + " Unnamed");
    EXPECT_EQ(m_dock.windowTitle(), "Filter " + emDash + " Unnamed");
    EXPECT_EQ(panel->getFilterControl()->getFilterDescriptor(), unnamed);
    serveEvents();
    // The panel's own delivery and the filter control's, in a row.
    EXPECT_THAT(receiver.received, testing::ElementsAre(nullptr, unnamed, unnamed));

    // Rename through the combo box's editor: the title follows at once.
    QLineEdit* editor = panel->getToolBar()->getComboBox()->lineEdit();
    // With everything selected, the first key replaces the old name instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, "Scan");
    EXPECT_EQ(panel->windowTitle(), "Filter " + emDash + " Scan");
    // Marks the filter so that it no longer equals a new one. Without the mark, the comparison
    // after copying would also pass for a copy that came out empty. The mark is looked for once
    // more after the set is deleted.
    const_cast<Store::FilterDescriptor*>(unnamed)->getUserFilterItems().setActive(true);

    trigger(*panel, "CopyFilterAction");
    EXPECT_EQ(currentName(*panel), "Copy of Scan ");
    // Equal content at another address: the copy has a filter of its own, so editing one set
    // leaves the other alone.
    ASSERT_NE(panel->getCurrentFilter(), unnamed);
    EXPECT_EQ(*panel->getCurrentFilter(), *unnamed);

    // Every keystroke renames; a name in use is refused: the set and the title keep the last
    // name. Ending the edit on another set's name picks that set, as the combo box does.
    editor->selectAll();
    // S, Sc and Sca are taken as names one after the other. The final n would make Scan, which row
    // 0 has, so the set stays at Sca while the editor already reads Scan.
    QTest::keyClicks(editor, "Scan");
    EXPECT_EQ(panel->windowTitle(), "Filter " + emDash + " Sca");
    EXPECT_EQ(editor->text(), "Scan");
    // Row 1 is the copy; column 1 holds the name.
    EXPECT_EQ(panel->getModel().index(1, 1).data().toString(), "Sca");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(panel->getCurrentFilter(), unnamed);
    EXPECT_EQ(editor->text(), "Scan");
    // An empty name is refused too; once editing ends the editor shows the set's name again.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "");
    EXPECT_EQ(panel->windowTitle(), "Filter " + emDash + " Scan");
    // Raised by hand, because the dock is not shown and the editor has no focus to lose.
    emit editor->editingFinished();
    EXPECT_EQ(editor->text(), "Scan");
    panel->getToolBar()->getComboBox()->setCurrentIndex(1);
    EXPECT_EQ(panel->windowTitle(), "Filter " + emDash + " Sca");

    // Choosing in the combo box makes that set current.
    panel->getToolBar()->getComboBox()->setCurrentIndex(0);
    EXPECT_EQ(panel->getCurrentFilter(), unnamed);
    EXPECT_EQ(panel->getFilterControl()->getFilterDescriptor(), unnamed);

    // Deleting the current set leaves a neighbour current; the deleted filter stays readable.
    receiver.received.clear();
    // Row 0 is current here, so the set left over moves up from row 1 to row 0.
    trigger(*panel, "DeleteFilterAction");
    EXPECT_EQ(panel->getModel().rowCount(), 1);
    EXPECT_EQ(currentName(*panel), "Sca");
    EXPECT_EQ(panel->windowTitle(), "Filter " + emDash + " Sca");
    EXPECT_EQ(panel->getFilterControl()->getFilterDescriptor(), panel->getCurrentFilter());
    // Queued receivers may be handed this pointer only after the set has gone, so the descriptor
    // has to outlast its set.
    EXPECT_TRUE(unnamed->getUserFilterItems().isActive());
    trigger(*panel, "DeleteFilterAction");
    EXPECT_EQ(panel->getCurrentFilter(), nullptr);
    EXPECT_EQ(panel->windowTitle(), "Filter");
    // With no set left there is nothing to copy.
    EXPECT_FALSE(panel->getToolBar()->findChild<QAction*>("CopyFilterAction")->isEnabled());
    serveEvents();
    ASSERT_FALSE(receiver.received.empty());
    // Only the last delivery is pinned. How many come in between is left open, but a receiver has
    // to end up with no filter.
    EXPECT_EQ(receiver.received.back(), nullptr);
}

// Each inner block is one run. The stored values are read after a block has closed, when its panel
// has saved them.
TEST_F(FilterPanelTest, ARestartMakesTheCurrentSetCurrentAgain)
{
    {
        auto panel = makePanel();
        trigger(*panel, "AddFilterAction");
        trigger(*panel, "AddFilterAction");
        // Renames through the model instead of the combo box's editor, and the title has to follow
        // just the same. The set added last is the current one, in row 1.
        panel->getModel().setData(panel->getModel().index(1, 1), "Peaks", Qt::EditRole);
        EXPECT_EQ(panel->windowTitle(), "Filter " + emDash + " Peaks");
        panel->getCurrentFilter();
    }
    // The same form that SettingsAsFound streams: two quint32 values and a QString, high byte
    // first. The string's length counts bytes, so the five letters of Peaks at two bytes each give
    // 10, or 0a.
    EXPECT_EQ(value("FilterPanel/State").toByteArray().toHex(' ').toStdString(),
              "00 00 00 a5 00 00 00 01 00 00 00 0a 00 50 00 65 00 61 00 6b 00 73");
    EXPECT_TRUE(
        value("FilterPanel/FilterSets").toByteArray().startsWith("<FilterSets><FilterSet><Name>Unnamed</Name>"));
    {
        // Peaks is in row 1, so finding it current shows that the saved state was used and not
        // just the first set taken.
        auto panel = makePanel();
        EXPECT_EQ(currentName(*panel), "Peaks");
        EXPECT_EQ(panel->windowTitle(), "Filter " + emDash + " Peaks");
        // A second receiver learns the filter in force at once.
        FilterReceiver first;
        first.connectTo(*panel);
        serveEvents();
        FilterReceiver second;
        second.connectTo(*panel);
        serveEvents();
        EXPECT_THAT(second.received, testing::ElementsAre(panel->getCurrentFilter()));
        // One delivery for its own connection and one for the second receiver's. A new connection
        // makes the panel signal again to everyone, so a receiver must cope with being told the
        // same filter twice.
        EXPECT_EQ(first.received.size(), 2u);
        panel->getToolBar()->getComboBox()->setCurrentIndex(-1);
        EXPECT_EQ(panel->getCurrentFilter(), nullptr);
    }
    // With no current set the name is a null QString, which QDataStream writes as the length ff ff
    // ff ff with no characters after it. An empty string that is not null would have length 0.
    EXPECT_EQ(value("FilterPanel/State").toByteArray().toHex(' ').toStdString(), "00 00 00 a5 00 00 00 01 ff ff ff ff");
}

// Each case writes the settings by hand, starts a panel on them and compares the rows and the
// current set.
TEST_F(FilterPanelTest, SettingsAsFound)
{
    const QByteArray twoSets = "<FilterSets><FilterSet><Name>A</Name></FilterSet><FilterSet><Name>B</Name></FilterSet>"
                               "</FilterSets>";
    // Names B, the second set, because A is also what the panel falls back to; only B can show
    // that the state was obeyed.
    QByteArray peaksState;
    {
        QDataStream out(&peaksState, QIODevice::WriteOnly);
        out << quint32(165) << quint32(1) << QString("B");
    }
    QByteArray otherMagic = peaksState;
    // The first quint32 is stored high byte first, so index 3 is its lowest byte: 165 becomes 164
    // and the rest of the state stays good.
    otherMagic[3] = char(164);
    // An invalid variant means that the key is absent. The names are expected in row order, and an
    // empty current means that no set is current.
    struct Case {
        const char* what;
        QVariant sets;
        QVariant state;
        QVariant oldFilter;
        QStringList names;
        QString current;
    };
    // A state that cannot be used falls back to the first set, but a readable state naming an
    // unknown set leaves none current. The cut state keeps 10 of 14 bytes: the two numbers take 8,
    // so only half of the string's length is left. The lengths given for "\0B" and "\0C" are
    // needed because a plain literal would end at its zero byte.
    const std::vector<Case> cases = {
        {"no state: the first set", twoSets, QVariant(), QVariant(), {"A", "B"}, "A"},
        {"the saved current set", twoSets, peaksState, QVariant(), {"A", "B"}, "B"},
        {"another magic number is ignored", twoSets, otherMagic, QVariant(), {"A", "B"}, "A"},
        {"a saved name no set has",
         twoSets,
         QByteArray(peaksState).replace(QByteArray("\0B", 2), QByteArray("\0C", 2)),
         QVariant(),
         {"A", "B"},
         ""},
        {"a cut state", twoSets, peaksState.left(10), QVariant(), {"A", "B"}, "A"},
        {"the old single filter becomes a set",
         QVariant(),
         QVariant(),
         QByteArray("<Filter><MatchMode>none</MatchMode></Filter>"),
         {"Unnamed"},
         "Unnamed"},
        {"the old filter beside sets", twoSets, peaksState, QByteArray("garbage"), {"A", "B", "Unnamed"}, "B"},
        {"values that are no byte arrays count as empty", QString("text"), QString("text"), 12, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The panel of the previous case saved its own values on exit, so the group has to be
        // emptied before each case.
        settings()->remove("FilterPanel");
        for (auto entry :
             {std::make_pair("FilterPanel/FilterSets", c.sets), std::make_pair("FilterPanel/State", c.state),
              std::make_pair("FilterPanel/Filter", c.oldFilter)}) {
            // Skipping the write leaves the key missing, which is a different case from a key that
            // holds an empty value.
            if (entry.second.isValid()) {
                settings()->setValue(entry.first, entry.second);
            }
        }
        {
            auto panel = makePanel();
            QStringList names;
            for (int row = 0; row < panel->getModel().rowCount(); ++row) {
                names << panel->getModel().index(row, 1).data().toString();
            }
            EXPECT_EQ(names, c.names);
            EXPECT_EQ(currentName(*panel), c.current);
        }
        // A byte array is used up by the import, even one that reads "garbage". The case with the
        // number 12 is left out of this check.
        if (c.oldFilter.type() == QVariant::ByteArray) {
            EXPECT_FALSE(settings()->contains("FilterPanel/Filter"));
        }
    }
    // The old filter is imported once.
    settings()->remove("FilterPanel");
    settings()->setValue("FilterPanel/Filter", QByteArray("<Filter><MatchMode>none</MatchMode></Filter>"));
    // Two full runs before the one that is checked: the first imports the old filter and saves it
    // among the sets, the second must not add it again. The match mode then shows that the
    // filter's content came along and not just a set named Unnamed.
    makePanel().reset();
    makePanel().reset();
    auto panel = makePanel();
    EXPECT_EQ(panel->getModel().rowCount(), 1);
    EXPECT_EQ(panel->getCurrentFilter()->getMatchMode(), Store::FilterDescriptor::MatchNone);
}

TEST_F(FilterPanelTest, ADamagedValueIsKeptAsideAndItsSetsUsed)
{
    LogCapture log;
    // Set before the panel is built, since the warning comes while the sets are being read.
    log.setLevel(Base::Errlog, L"Main", Base::Warning);
    // Reading stops at FilterItemsDouble inside B. A and B are kept, but C is never reached, hence
    // two rows where the text holds three sets.
    const QByteArray damaged = "<FilterSets><FilterSet><Name>A</Name></FilterSet><FilterSet><Name>B</Name>"
                               "<Filter><MatchMode>all</MatchMode><FilterItemsDouble/></Filter></FilterSet>"
                               "<FilterSet><Name>C</Name></FilterSet></FilterSets>";
    settings()->setValue("FilterPanel/FilterSets", damaged);
    {
        auto panel = makePanel();
        EXPECT_EQ(panel->getModel().rowCount(), 2);
        // Checked while the panel is still alive: the copy has to exist before the exit writes the
        // shorter list over the original, or C would be lost for good.
        EXPECT_EQ(value("FilterPanel/FilterSets.unread").toByteArray(), damaged);
    }
    // The exit saved what was read; the damaged value stays aside.
    EXPECT_TRUE(value("FilterPanel/FilterSets").toByteArray().contains("<Name>B</Name>"));
    EXPECT_EQ(value("FilterPanel/FilterSets.unread").toByteArray(), damaged);
    // Exactly one warning for the whole run. The text is matched only up to the word column, so
    // the position in the line stays open.
    EXPECT_THAT(log.getErrlogMessages(Base::Warning),
                testing::ElementsAre(testing::HasSubstr("Unexpected element FilterItemsDouble (line 1, column")));
    // A sound value sets nothing aside and leaves an earlier one alone.
    makePanel().reset();
    EXPECT_EQ(value("FilterPanel/FilterSets.unread").toByteArray(), damaged);
}

TEST_F(FilterPanelTest, TheOrganiseActionTogglesTheTable)
{
    // Must be on before the panel is built and may go off right after, as the action still works
    // below. The configuration is a single shared instance, so leaving it on would reach the
    // panels of later tests.
    Base::Configuration::getInstance().setValue(L"Debug.Main.FilterPanel.ShowOrganizeAction", true);
    auto panel = makePanel();
    Base::Configuration::getInstance().setValue(L"Debug.Main.FilterPanel.ShowOrganizeAction", false);
    // A widget counts as visible only if its parents are too; with a hidden dock the checks for
    // true could not pass.
    m_dock.show();
    EXPECT_FALSE(panel->getTableView()->isVisible());
    for (bool shown : {true, false, true}) {
        trigger(*panel, "OrganizeFilterSetsAction");
        EXPECT_EQ(panel->getTableView()->isVisible(), shown);
    }
    // Three toggles end with the table shown, so a fourth one hides it again.
    trigger(*panel, "OrganizeFilterSetsAction");
    m_dock.hide();
}

// A picture for a reviewer: the panel in its dock with the example set Fe current (three criteria:
// channel X, an inactive rating, the parameter Bias between 0.5 and 2).
TEST_F(FilterPanelTest, PictureOfThePanelInItsDock)
{
    // Only the sets are stored and no state, so Fe becomes current as the first set.
    settings()->setValue(
        "FilterPanel/FilterSets",
        QByteArray(
            "<FilterSets><FilterSet><Name>Fe</Name><Description></Description><Filter><MatchMode>some</MatchMode>"
            "<FilterItemsString Group=\"Channels\"><Enabled>true</Enabled><FilterItemString><LeftValue>X"
            "</LeftValue></FilterItemString></FilterItemsString><FilterItemsRating Group=\"Ratings\"><Enabled>"
            "false</Enabled><FilterItemRating><Op>greater or equal</Op><LeftValue>3</LeftValue><RightValue>0"
            "</RightValue><Related>true</Related></FilterItemRating></FilterItemsRating><FilterItemsParameter "
            "Group=\"Parameter\"><Enabled>true</Enabled><FilterItemParameter><ExpParameterLabel>Bias"
            "</ExpParameterLabel><ExpParameterType>Double</ExpParameterType><ExpParameterKeys><ExpParameterKey>"
            "<ExpElType>Gap</ExpElType><ExpElParamName>Bias</ExpElParamName></ExpParameterKey></ExpParameterKeys>"
            "<FilterItemDouble><Op>between</Op><LeftValue>0.5</LeftValue><RightValue>2</RightValue>"
            "</FilterItemDouble></FilterItemParameter></FilterItemsParameter></Filter></FilterSet></FilterSets>"));
    auto panel = makePanel();
    ASSERT_NE(panel->getCurrentFilter(), nullptr);
    EXPECT_EQ(m_dock.windowTitle(), "Filter " + emDash + " Fe");
    // Check box 0 belongs to the channels, the group stored above with Enabled true.
    EXPECT_TRUE(panel->getFilterControl()->getCheckBox(0)->isChecked());
    m_dock.resize(420, 720);
    m_dock.show();
    // Lets the layout and painting that follow show and resize finish before the dock is grabbed.
    serveEvents();
    const QString folder = KESTRELLE_TEST_PICTURE_DIR;
    // Also creates missing parent folders and accepts one that exists. Its result is not looked
    // at; if the folder is missing, the save below fails the test.
    QDir().mkpath(folder);
    const QString path = folder + "/FilterPanel-Fe.png";
    ASSERT_TRUE(m_dock.grab().save(path));
    std::printf("Picture: %s\n", path.toLocal8Bit().constData());
    m_dock.hide();
}

}  // namespace
