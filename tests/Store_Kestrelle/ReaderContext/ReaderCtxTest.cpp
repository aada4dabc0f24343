// The reader context on real files in a temporary folder: records, resume point, change detection.
#include "Store/Kestrelle/ReaderContext/ReaderCtx.h"
#include "Support/LoggedTexts.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include "Base/Files/FileException.h"
#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using LogTexts::errlogged;
using Store::ReaderCtx;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ReaderCtxTest : public ::testing::Test {
public:
    Base::String path(const std::string& name) const { return m_folder.wfile(name); }
    Base::String create(const std::string& name, size_t size)
    {
        writeTextFile(m_folder.file(name), std::string(size, 'x'));
        return path(name);
    }
    void setWriteTime(const std::string& name, std::chrono::seconds later)
    {
        const std::filesystem::path file = m_folder.path() / name;
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + later);
    }

    TemporaryFolder m_folder;
};

TEST_F(ReaderCtxTest, FreshContextHoldsTheFirstFileAtPositionZero)
{
    const ReaderCtx context(create("scan_0001.zelb", 100));
    ASSERT_EQ(context.getFiles().size(), 1u);
    const auto& record = *context.getFiles().begin();
    EXPECT_EQ(record.first, L"scan_0001.zelb");
    EXPECT_EQ(record.second.fileSize, 100);
    EXPECT_EQ(record.second.resumePosition, 0);
    EXPECT_EQ(context.getDirectory(), m_folder.path().wstring() + L"/");
    EXPECT_FALSE(context.hasChanged());
}

TEST_F(ReaderCtxTest, ResumesInTheFileRecordedLast)
{
    struct Row {
        const char* first;
        const char* second;
    };
    // Beyond 9999 the names get a fifth digit and sort before the older file.
    for (const Row& row : {Row{"B_0001.zelb", "B_0002.zelb"}, Row{"B_9999.zelb", "B_10000.zelb"}}) {
        SCOPED_TRACE(row.second);
        ReaderCtx context(create(row.first, 10));
        context.addFile(path(row.first), 5000);
        context.addFile(create(row.second, 10), 1234);
        Base::String name;
        int64_t position = -1;
        ASSERT_TRUE(context.getResumePoint(name, position));
        EXPECT_EQ(name, Base::String(std::wstring(row.second, row.second + std::strlen(row.second))));
        EXPECT_EQ(position, 1234);

        // Recording the first file again (it was closed after the second) makes it the newest.
        context.addFile(path(row.first), 6000);
        ASSERT_TRUE(context.getResumePoint(name, position));
        EXPECT_EQ(position, 6000);
    }

    // Positions are 64-bit.
    ReaderCtx big(create("C_0001.zelb", 1));
    big.addFile(path("C_0001.zelb"), INT64_C(0x123456789));
    Base::String name;
    int64_t position = 0;
    ASSERT_TRUE(big.getResumePoint(name, position));
    EXPECT_EQ(position, INT64_C(0x123456789));
}

TEST_F(ReaderCtxTest, ResetForgetsEveryRecord)
{
    ReaderCtx context(create("a_0001.zelb", 1));
    context.addFile(create("a_0002.zelb", 1), 77);
    context.reset(path("a_0001.zelb"));
    ASSERT_EQ(context.getFiles().size(), 1u);
    Base::String name;
    int64_t position = -1;
    ASSERT_TRUE(context.getResumePoint(name, position));
    EXPECT_EQ(name, L"a_0001.zelb");
    EXPECT_EQ(position, 0);

    // A reset to a file that is gone leaves an empty context.
    EXPECT_THROW(context.reset(path("gone_0001.zelb")), Base::FileNotFoundException);
    EXPECT_TRUE(context.getFiles().empty());
    name = L"stale";
    position = 9;
    EXPECT_FALSE(context.getResumePoint(name, position));
    EXPECT_EQ(name, L"");
    EXPECT_EQ(position, 0);
}

TEST_F(ReaderCtxTest, ChangesOfSizeAndWriteTime)
{
    struct Row {
        const char* what;
        void (*change)(ReaderCtxTest&);
        bool changed;
    };
    const Row rows[] = {
        {"untouched", [](ReaderCtxTest&) {}, false},
        {"grown by one byte", [](ReaderCtxTest& t) { t.create("r_0002.zelb", 11); }, true},
        {"rewritten at the same size, later",
         [](ReaderCtxTest& t) {
             t.create("r_0002.zelb", 10);
             t.setWriteTime("r_0002.zelb", std::chrono::seconds(7));
         },
         true},
        {"one day later", [](ReaderCtxTest& t) { t.setWriteTime("r_0001.zelb", std::chrono::hours(24)); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ReaderCtx context(create("r_0001.zelb", 10));
        context.addFile(create("r_0002.zelb", 10), 0);
        row.change(*this);
        EXPECT_EQ(context.hasChanged(), row.changed);
    }
}

// A file recorded with what was seen before its bytes were read: bytes appended after that count as a
// change although they were there when the record was made; recording again with the same sight
// keeps them a change, a new sight takes them in.
TEST_F(ReaderCtxTest, RecordsTheFileAsSeenBeforeReading)
{
    const Base::String name = create("g_0001.zelb", 10);
    const Store::ReaderCtxFileInfo seen = ReaderCtx::examine(name);
    EXPECT_EQ(seen.fileSize, 10);
    ReaderCtx context(name);
    create("g_0001.zelb", 25);
    context.addFile(name, 8, seen);
    EXPECT_EQ(context.getFiles().at(L"g_0001.zelb").fileSize, 10);
    EXPECT_EQ(context.getFiles().at(L"g_0001.zelb").resumePosition, 8);
    EXPECT_TRUE(context.hasChanged());
    context.addFile(name, 12, seen);
    EXPECT_TRUE(context.hasChanged());
    context.addFile(name, 12, ReaderCtx::examine(name));
    EXPECT_FALSE(context.hasChanged());
}

// Write times are compared from the seconds to the year: a rewrite within the same second is not seen.
TEST_F(ReaderCtxTest, WriteTimeWithinTheSameSecondIsUnchanged)
{
    using std::chrono::milliseconds;
    const std::filesystem::path file = m_folder.path() / "s_0001.zelb";
    const Base::String name = create("s_0001.zelb", 10);
    const auto second = std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(file));
    std::filesystem::last_write_time(file, second + milliseconds(100));
    const ReaderCtx context(name);
    std::filesystem::last_write_time(file, second + milliseconds(900));
    EXPECT_FALSE(context.hasChanged());
    std::filesystem::last_write_time(file, second + milliseconds(1100));
    EXPECT_TRUE(context.hasChanged());
}

TEST_F(ReaderCtxTest, DeletedFileCountsAsChangedWhateverItsPlace)
{
    // The deleted file is examined first, in the middle and last; the other records are unchanged,
    // so only the deletion can make the verdict true, and nothing after it takes the verdict back.
    for (const char* deleted : {"d_0001.zelb", "d_0002.zelb", "d_0003.zelb"}) {
        SCOPED_TRACE(deleted);
        ReaderCtx context(create("d_0001.zelb", 10));
        context.addFile(create("d_0002.zelb", 10), 0);
        context.addFile(create("d_0003.zelb", 10), 0);
        std::filesystem::remove(m_folder.file(deleted));

        LogCapture capture;
        capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Info);
        EXPECT_TRUE(context.hasChanged());
        EXPECT_THAT(errlogged(capture),
                    ElementsAre(std::string("Error: Failed to access read context for >") + deleted +
                                "<: No such file or directory: " + deleted));
    }

    // A change found before a deletion is not hidden by it.
    ReaderCtx context(create("e_0001.zelb", 10));
    context.addFile(create("e_0002.zelb", 10), 0);
    create("e_0001.zelb", 12);
    std::filesystem::remove(m_folder.file("e_0002.zelb"));
    EXPECT_TRUE(context.hasChanged());
}

TEST_F(ReaderCtxTest, EmptyNameIsRefused)
{
    ReaderCtx context(create("n_0001.zelb", 10));
    const std::wstring text = L"Empty filename given for reader context - line 127 in DSPFResultChainReader";
    LogCapture capture;
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Info);
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { context.addFile(L"", 5); }), text);
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { context.reset(L""); }), text);
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { ReaderCtx empty(L""); }), text);
    const std::string line = "Error: " + Base::String(text).getString(false);
    EXPECT_THAT(errlogged(capture), ElementsAre(line, line, line));
    ASSERT_EQ(context.getFiles().size(), 1u);
    EXPECT_EQ(context.getFiles().begin()->first, L"n_0001.zelb");

    EXPECT_THROW(context.addFile(path("missing.zelb"), 0), Base::FileNotFoundException);
    EXPECT_EQ(context.getFiles().size(), 1u);
}

}  // namespace
