// The result-set table model over the store's result sets, loaded from sample folders.
#include "Main/ResultBrowser/ExpResultsTableModel.h"

#include "Main/ResultBrowser/ExpResultsSortFilterProxyModel.h"
#include "Main/ResultBrowser/ItemRoles.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "LoadedFolders.h"
#include "Support/LogCapture.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Notes the hints the GUI side receives, in order.
class HintJournal : public Main::ExpResultsListenerImpl {
public:
    // The bare hint numbers are kept with duplicates, so the tests can count announcements of one
    // kind and compare their order.
    void expResultsChanged(const Store::ExpResultsEvent& event) override { hints.push_back(event.getHint()); }
    std::vector<int> hints;
};

// Fixture around a store that is reached through static calls and so outlives each test. A test
// writes sample folders with m_folders, loads them into the store and watches the model; the
// destructor empties the store so that the next test starts without sets.
class ExpResultsTableModelTest : public testing::Test {
protected:
    // Runs after the test body's models and listeners are gone, and before m_folders is destroyed,
    // so the store is emptied while the folder object still exists.
    ~ExpResultsTableModelTest() override { LoadedFolders::clear(); }

    // An invalid QVariant also turns into an empty string here, so "" can mean no data at all.
    // Where the difference matters, the tests ask isValid() instead.
    static std::string text(const QModelIndex& index, int role = Qt::DisplayRole)
    {
        return index.data(role).toString().toStdString();
    }

    static std::vector<std::string> column(const QAbstractItemModel& model, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < model.rowCount(); ++row) {
            texts.push_back(text(model.index(row, column)));
        }
        return texts;
    }

    LoadedFolders m_folders;
};

TEST_F(ExpResultsTableModelTest, ModelAndProxyStayConsistentWhileFoldersLoadAndSetsGo)
{
    Main::ExpResultsTableModel model;
    Main::ExpResultsSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // The sort is set while the model is still empty, so rows have to find their sorted place as
    // sets arrive, not in one pass afterwards.
    proxy.sort(Main::ExpResultsTableModel::Id_ExpResult_FileName, Qt::DescendingOrder);
    // Both testers attach before the first load because they check the models' signals and indexes
    // at each insertion and removal; in Fatal mode the first inconsistency ends the run.
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<int> modelCounts;
    std::vector<int> proxyCounts;
    QObject::connect(&model, &Main::ExpResultsTableModel::rowCountChanged,
                     [&](int count) { modelCounts.push_back(count); });
    QObject::connect(&proxy, &Main::ExpResultsSortFilterProxyModel::rowCountChanged,
                     [&](int count) { proxyCounts.push_back(count); });

    LoadedFolders::load(m_folders.write("first", 3));
    // This folder brings Chain1 and Chain2 again under another path. Sets with equal file names
    // stay separate rows: 3 + 2 = 5, and the descending list shows both names twice.
    LoadedFolders::load(m_folders.write("second", 2, {"--seed", "2"}));
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_THAT(column(proxy, 0),
                ElementsAre("Sample-Chain3_0001.zelb", "Sample-Chain2_0001.zelb", "Sample-Chain2_0001.zelb",
                            "Sample-Chain1_0001.zelb", "Sample-Chain1_0001.zelb"));
    // Every set has been read, with its bricklets counted.
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(text(model.index(row, Main::ExpResultsTableModel::Id_ResultFile_ReadStatus)),
                  "finished successfully");
        EXPECT_EQ(model.index(row, Main::ExpResultsTableModel::Id_ResultFile_CntBricklets).data().toInt(), 2);
    }

    // One set goes (the model's removal), then two more, then all of them through the store.
    EXPECT_TRUE(model.removeRows(1, 1));
    EXPECT_EQ(model.rowCount(), 4);
    // Rows 2 and 3, the last two of the four left. The numbers are the source model's; the proxy's
    // sorted order plays no part.
    EXPECT_TRUE(model.removeRows(2, 2));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(LoadedFolders::manager().getExpResultCount(nullptr), 2);
    LoadedFolders::manager().clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(proxy.rowCount(), 0);
    // The first signal already came with one row, so the count is announced as sets arrive and not
    // once after the load.
    EXPECT_EQ(modelCounts.front(), 1);
    EXPECT_EQ(modelCounts.back(), 0);
    EXPECT_EQ(proxyCounts.back(), 0);
}

TEST_F(ExpResultsTableModelTest, RemovingRowsRemovesTheirSetsHighestFirstAndAllAtOnce)
{
    LoadedFolders::load(m_folders.write("five", 5));
    Main::ExpResultsTableModel model;
    HintJournal journal;
    ASSERT_EQ(model.rowCount(), 5);
    const std::string third = text(model.index(2, Main::ExpResultsTableModel::Id_ExpResult_FileSpec));
    const std::string fourth = text(model.index(3, Main::ExpResultsTableModel::Id_ExpResult_FileSpec));
    std::vector<std::string> removed;
    // Collects the removed sets' file specifications in the order they are reported. It holds a
    // reference to the vector, which is therefore declared first and outlives the listener.
    class RemovedSets : public Main::ExpResultsListenerImpl {
    public:
        explicit RemovedSets(std::vector<std::string>& journal) : m_journal(journal) { }
        void onExpResultRemoved(Base::String fileSpec) override { m_journal.push_back(fileSpec.getString(false)); }
        std::vector<std::string>& m_journal;
    } removedSets(removed);

    // Rows 2 and 3 go from the back: row 3 first, so row 2 still has its number when its turn
    // comes. In ascending order the second removal would hit a shifted row.
    EXPECT_TRUE(model.removeRows(2, 2));
    EXPECT_THAT(removed, ElementsAre(fourth, third));
    EXPECT_EQ(model.rowCount(), 3);

    journal.hints.clear();
    EXPECT_TRUE(model.removeRows(0, 3));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(LoadedFolders::manager().getExpResultCount(nullptr), 0);
    // One clearing of the store, not three removals.
    EXPECT_EQ(std::count(journal.hints.begin(), journal.hints.end(), Store::ExpResultsEvent::ExpResultsBeginClear), 1);
    EXPECT_EQ(std::count(journal.hints.begin(), journal.hints.end(), Store::ExpResultsEvent::ExpResultBeginRemove), 0);
}

TEST_F(ExpResultsTableModelTest, TheColumnsOfALoadedSetAndOfOneNotReadYet)
{
    LoadedFolders::load(m_folders.write("loaded", 1));
    Main::ExpResultsTableModel model;
    // A set the store announced before any of its files was read: no meta and no experiment chunk.
    LoadedFolders::manager().createExperimentResult(Base::String(m_folders.file("unread/Later_0001.zelb"), false));
    ASSERT_EQ(model.rowCount(), 2);

    // The time is checked apart from the other columns because its text would depend on the
    // machine's time zone. Converted to UTC, the date is the same everywhere.
    const QDateTime stamp = model.index(0, Main::ExpResultsTableModel::Id_ExpResult_TimeStamp).data().toDateTime();
    EXPECT_EQ(stamp.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(stamp.toUTC().date(), QDate(2012, 1, 1));
    std::vector<std::string> loaded;
    std::vector<std::string> unread;
    for (int c = 0; c < model.columnCount(); ++c) {
        // Skipping one of the twelve columns leaves eleven texts in loaded, so from the
        // timestamp's place on its entries sit one position lower than their column numbers;
        // unread takes all twelve.
        if (c != Main::ExpResultsTableModel::Id_ExpResult_TimeStamp) {
            loaded.push_back(text(model.index(0, c)));
        }
        unread.push_back(text(model.index(1, c)));
    }
    const std::string folder = m_folders.file("loaded") + "/";
    EXPECT_THAT(loaded,
                ElementsAre("Sample-Chain1_0001.zelb", folder, folder + "Sample-Chain1_0001.zelb",
                            "finished successfully", "2", "", "Chain1", testing::Not(""), "Df(t), Fz", "1.0",
                            "Kestrelle 1.0.0"));
    const std::string path = m_folders.file("unread") + "/";
    EXPECT_THAT(unread,
                ElementsAre("Later_0001.zelb", path, path + "Later_0001.zelb", "new", "0", "", "", "", "", "", "", ""));
    // A set not read yet has no status messages.
    EXPECT_EQ(text(model.index(1, 0), Main::StatusMessagesRole), "");
    // Tool tip and decoration belong to column 0 only; the pointer role names the store's set.
    EXPECT_EQ(text(model.index(1, 0), Qt::ToolTipRole), path + "Later_0001.zelb");
    EXPECT_FALSE(model.index(1, 1).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.index(1, 1).data(Qt::DecorationRole).isValid());
    // The role carries the set's address as an integer, hence the way back through quintptr. It is
    // asked of column 3 to show that this role is not tied to column 0.
    const auto* set = reinterpret_cast<const Store::ExpResult*>(
        static_cast<quintptr>(model.index(1, 3).data(Main::ItemPointerRole).toULongLong()));
    EXPECT_EQ(model.indexFor(set), model.index(1, 0));
    EXPECT_EQ(model.index(1, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(model.index(1, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
}

TEST_F(ExpResultsTableModelTest, HeaderTexts)
{
    Main::ExpResultsTableModel model;
    std::vector<std::string> headers;
    // Runs one past the last column, 11. Section 12 has no title and yields a text naming its own
    // arguments, where orientation 1 is Qt::Horizontal and role 0 is Qt::DisplayRole.
    for (int section = 0; section <= 12; ++section) {
        headers.push_back(model.headerData(section, Qt::Horizontal).toString().toStdString());
    }
    EXPECT_THAT(headers,
                ElementsAre("File", "Path", "File Specification", "Load Status", "Object Count", "has Favourites",
                            "Experiment Name", "User", "Channels", "Timestamp", "Experiment Version", "File Creator",
                            "ExpResult-headerData(section=12, orientation=1, role=0"));
    // Vertical headers return the section number unchanged, counted from 0; the model has no rows
    // here, so the number is not checked against the row count.
    EXPECT_EQ(model.headerData(7, Qt::Vertical).toInt(), 7);
    EXPECT_EQ(model.headerData(3, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.headerData(12, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 12);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
}

TEST_F(ExpResultsTableModelTest, StatusMessagesOfATruncatedChainAndTheBrickletTable)
{
    // A folder whose name needs escaping in HTML and holds a letter no narrow code page has.
    const std::string folder = m_folders.write("R&D <Ж>", 2);
    // The cut must come before the load. With 100 bytes left the second chain's file ends too
    // early to yield a data object, while the first chain stays whole.
    std::filesystem::resize_file(folder + "/Sample-Chain2_0001.zelb", 100);
    LoadedFolders::load(folder);
    Main::ExpResultsTableModel model;
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex whole = model.index(0, 0);
    const QModelIndex truncated = model.index(1, 0);
    EXPECT_THAT(text(whole, Main::StatusMessagesRole),
                testing::EndsWith("Result file chain >Sample-Chain1_0001.zelb< successfully read\n"));
    // A premature end is a message, not an abort: the chain still gets its closing line after it.
    EXPECT_EQ(text(truncated, Main::StatusMessagesRole),
              "Result file >Sample-Chain2_0001.zelb<: Premature end of file found\n"
              "Result file chain >Sample-Chain2_0001.zelb< successfully read\n");

    const std::string table = text(whole, Main::BrickletTableRole);
    EXPECT_THAT(table,
                HasSubstr("<caption>2 Data objects found in " + m_folders.file("R&amp;D &lt;Ж&gt;") + "/</caption>"));
    EXPECT_THAT(table, HasSubstr("<tr> <td style=\"text-align: center;\">"));
    EXPECT_THAT(table, testing::EndsWith("</tbody></table>"));
    EXPECT_EQ(table.find("<Ж>"), std::string::npos);
    const std::string empty = text(truncated, Main::BrickletTableRole);
    EXPECT_THAT(empty,
                HasSubstr("<caption>No data objects found in " + m_folders.file("R&amp;D &lt;Ж&gt;") +
                          "/</caption><tbody style=\"height: 200px; overflow: scroll\"></tbody>"));
}

// Makes the sample folder's chain read its first data file twice, as a recording that refers to one
// data file twice: the Meta chunk's creator version becomes "2.1.0" (the store replaces an older copy
// of a data file only for files of that creator; the length stays, so nothing in the file moves), and
// the first reference to a data file is repeated right after itself.
void makeDataFileReadTwice(const std::string& folder)
{
    QFile first(QString::fromStdString(folder + "/Sample-Chain1_0001.zelb"));
    ASSERT_TRUE(first.open(QIODevice::ReadWrite));
    QByteArray bytes = first.readAll();
    // UTF-16 text: five characters of two bytes make 10, leaving out the terminator. The
    // replacement has the same 10 bytes, so later chunks keep their offsets.
    const QByteArray version(reinterpret_cast<const char*>(u"1.0.0"), 10);
    const int at = bytes.indexOf(version);
    ASSERT_GE(at, 0);
    bytes.replace(at, version.size(), QByteArray(reinterpret_cast<const char*>(u"2.1.0"), 10));
    // Reading moved the position to the end; going back to 0 makes the write replace the old bytes
    // instead of appending a second copy.
    ASSERT_TRUE(first.seek(0));
    ASSERT_EQ(first.write(bytes), bytes.size());
    first.close();
    // The first reference may sit in any file of the chain, so they are tried in ascending order;
    // %04d turns 1 into Sample-Chain1_0001.zelb.
    for (int number = 1; number < 100; ++number) {
        char name[64];
        std::snprintf(name, sizeof name, "/Sample-Chain1_%04d.zelb", number);
        QFile file(QString::fromStdString(folder + name));
        if (!file.open(QIODevice::ReadWrite)) {
            break;
        }
        QByteArray content = file.readAll();
        // A chunk: its four letters (stored backwards), body length, time stamp and cause, then the body.
        const int reference = content.indexOf("FERB");
        // indexOf gives -1 when the file has no reference; the second test makes sure the whole
        // 16-byte header is there before its length is read.
        if (reference < 0 || reference + 16 > content.size()) {
            continue;
        }
        qint32 length = 0;
        // The length follows the four letters. memcpy is used because that offset need not be
        // aligned for a qint32.
        std::memcpy(&length, content.constData() + reference + 4, sizeof length);
        ASSERT_GE(length, 0);
        ASSERT_LE(reference + 16 + length, content.size());
        // With the chunk at 200 and a body of 40 bytes, bytes 200 to 255 are copied and the copy
        // starts at 256, directly behind the original.
        content.insert(reference + 16 + length, content.mid(reference, 16 + length));
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(content), content.size());
        return;
    }
    FAIL() << "no reference to a data file in " << folder;
}

// A data file read twice: the older copy goes through hint 3 (and 4) before the newer one takes its
// place, the set counts the data file once and says so in its status, and model and proxy stay
// consistent meanwhile.
TEST_F(ExpResultsTableModelTest, ADataFileReadTwiceReplacesItsOlderCopyThroughHintThree)
{
    const std::string folder = m_folders.write("twice", 1, {"--data-files", "on"});
    makeDataFileReadTwice(folder);
    HintJournal journal;
    Main::ExpResultsTableModel model;
    Main::ExpResultsSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    LoadedFolders::load(folder);
    ASSERT_EQ(model.rowCount(), 1);

    const auto count = [&journal](int hint) { return std::count(journal.hints.begin(), journal.hints.end(), hint); };
    EXPECT_EQ(count(Store::ExpResultsEvent::ExpResultBrickletBeginRemove), 1);
    EXPECT_EQ(count(Store::ExpResultsEvent::ExpResultBrickletRemoved), 1);
    // Announced before it went: the removal follows the older copy's addition and precedes the newer's.
    const auto removal = std::find(journal.hints.begin(), journal.hints.end(),
                                   static_cast<int>(Store::ExpResultsEvent::ExpResultBrickletBeginRemove));
    // Had no removal been announced, the search would stop at the end and this count would cover
    // the whole journal; the check for exactly one removal above rules that out.
    EXPECT_GT(
        std::count(journal.hints.begin(), removal, static_cast<int>(Store::ExpResultsEvent::ExpResultBrickletAdded)),
        0);
    const int stored = LoadedFolders::manager().getBrickletCount(nullptr);
    // The replaced copy was announced as added too, so additions exceed the stored bricklets by
    // one: three additions and one removal leave two.
    EXPECT_EQ(count(Store::ExpResultsEvent::ExpResultBrickletAdded) - 1, stored);
    EXPECT_EQ(text(model.index(0, Main::ExpResultsTableModel::Id_ResultFile_CntBricklets)), std::to_string(stored));
    EXPECT_THAT(text(model.index(0, 0), Main::StatusMessagesRole),
                HasSubstr("First occurrence of result data file " + folder + "/Sample-Chain1--"));
}

TEST_F(ExpResultsTableModelTest, EventsForSetsAlreadyListedOrNotListed)
{
    LogCapture log;
    log.setLevel(Base::Trace, L"Main", Base::Warning);
    Main::ExpResultsTableModel model;
    Store::ExpResult stray(L"/data/Stray_0001.zelb");
    // Empty model: a status change of an unknown set is silent.
    model.onExpResultStatusChanged(stray);
    // The same call logs a warning further down, once the model lists a set.
    EXPECT_TRUE(log.getTraceMessages().empty());

    Store::ExpResult* set = LoadedFolders::manager().createExperimentResult(L"/data/Known_0001.zelb");
    ASSERT_EQ(model.rowCount(), 1);
    std::vector<int> changedRows;
    // Notes the first row and the last column of each change: 0 and 11 mean that row 0 was
    // refreshed through to its last column.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        changedRows.push_back(from.row());
        changedRows.push_back(to.column());
    });
    // The store's announcement listed this set already. A second one refreshes the row instead of
    // adding a duplicate.
    model.onExpResultAdded(*set);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_THAT(changedRows, ElementsAre(0, 11));
    model.onExpResultStatusChanged(stray);
    model.updateBrickletCount(&stray);
    // A null set gives an invalid index and a warning in which "(unset)" stands for the file
    // specification.
    EXPECT_FALSE(model.indexFor(nullptr).isValid());
    EXPECT_THAT(log.getTraceMessages(Base::Warning),
                ElementsAre(HasSubstr("ExpResultsTableModel::onExpResultStatusChanged(..): ExpResult not found"),
                            HasSubstr("ExpResultsTableModel::updateBrickletCount(..): ExpResult not found"),
                            HasSubstr("ExpResultsTableModel::indexFor(..): ExpResult >(unset)< not found")));
    EXPECT_EQ(text(model.index(0, 0), Qt::DisplayRole + 100), "");
}

TEST_F(ExpResultsTableModelTest, AModelMadeAfterTheLoadListsTheLoadedSets)
{
    // Created before the load to receive its events; the model comes after it and has to fill
    // itself from the sets the store already holds.
    HintJournal journal;
    LoadedFolders::load(m_folders.write("interims", 2, {"--interims", "1"}));
    Main::ExpResultsTableModel model;
    EXPECT_EQ(model.rowCount(), 2);
    // What the GUI received from the store's threads, in order: each set before its bricklets.
    ASSERT_FALSE(journal.hints.empty());
    EXPECT_EQ(journal.hints.front(), Store::ExpResultsEvent::ExpResultAdded);
}

}  // namespace
