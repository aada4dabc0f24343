/*
 * Tests the icon provider both for its fixed pictures, compared pixel by pixel with the resources,
 * and for thumbnails made from bricklet data. A first request for a thumbnail returns the
 * dimension icon and queues the reading; the data arrive later through the event loop, the icon is
 * stored, and sig_iconChanged tells of it. The tests follow this path through the signal, the
 * pending count, the cache query and the captured log lines, so the wording of those log lines
 * matters here. Removal and clearing are called directly as slots, at chosen moments between
 * request and answer.
 */
#include "Main/Gui/IconProvider.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Thumbnails/BrickletDataProvider.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Support/GuiTestApplication.h"
#include "Support/LogCapture.h"
#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The spies record the bricklet of sig_iconChanged.
Q_DECLARE_METATYPE(const Store::BrickletDescriptor*)

namespace {

using WrittenBricklets::WrittenBricklet;
using namespace std::chrono_literals;

// Both sides of a comparison are brought to one pixel format, since images of different formats
// would not compare as equal pictures.
QImage pictureOf(const QIcon& icon, int size = 16)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Loads the expected picture through QIcon as well, so that it is scaled in the same way as the
// icon under test.
QImage resource(const QString& name, int size = 16)
{
    return pictureOf(QIcon(name), size);
}

// Writes a 16 x 16 bricklet whose values take the four steps 0, 1000, 2000 and 3000. The corner, i
// = 0, has x = y = -8, so 128 / 6 = 21, 21 % 4 = 1 and the value is 1000; the centre, i = 136, has
// x = y = 0 and the value 0. With dataFile set, the data go to a file of their own instead of
// being embedded in the result.
std::unique_ptr<WrittenBricklet> gradientImage(const std::string& name, bool dataFile = false)
{
    std::vector<int32_t> values;
    // Rings about the centre: no plane, so that the levelling leaves a picture.
    for (int i = 0; i < 16 * 16; ++i) {
        const int x = i % 16 - 8;
        const int y = i / 16 - 8;
        values.push_back(((x * x + y * y) / 6 % 4) * 1000);
    }
    WrittenBricklets::Spec spec = WrittenBricklets::image(16, 16, values);
    // Widens character by character, which is right for plain ASCII names such as those used here.
    spec.experimentName = std::wstring(name.begin(), name.end());
    spec.dataFile = dataFile;
    return std::make_unique<WrittenBricklet>(spec);
}

// Appends the index to the name, so "Clear" with 4 gives Clear0 to Clear3. The vector owns the
// bricklets; tests declare it before the provider, so the descriptors outlive the provider that is
// asked about them.
std::vector<std::unique_ptr<WrittenBricklet>> gradientImages(const std::string& name, int count)
{
    std::vector<std::unique_ptr<WrittenBricklet>> bricklets;
    for (int i = 0; i < count; ++i) {
        bricklets.push_back(gradientImage(name + std::to_string(i)));
    }
    return bricklets;
}

// The bricklet's file name in the form that the log lines checked below contain.
std::string fileOf(const WrittenBricklet& written)
{
    return written.descriptor()->getFileName().getString(false);
}

// Counts by prefix, so callers need not know how a line ends. A line shorter than the prefix does
// not match.
size_t countStarting(const std::vector<std::string>& lines, const std::string& start)
{
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.compare(0, start.size(), start) == 0;
    }));
}

// Gives every test the application object and a log capture that is in place before the provider
// is made, so that its first messages are recorded too.
class IconProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiTest::application();
        // QSignalSpy can store the descriptor argument only if its type is registered at run time;
        // the tests read it back with value().
        qRegisterMetaType<const Store::BrickletDescriptor*>();
        capture = std::make_unique<LogCapture>();
        capture->setLevel(Base::Trace, L"Main", Base::Success);
    }

    size_t traced(const std::string& start) const { return countStarting(capture->getTraceMessages(), start); }

    std::unique_ptr<LogCapture> capture;
};

TEST_F(IconProviderTest, FixedIcons)
{
    Main::IconProvider icons;
    EXPECT_EQ(icons.objectName(), "Main::IconProvider");
    const QStringList statuses{"", "-inProgress", "-aborted", "-ok", "-partial", "-error"};
    // The position in the list is the status code: 0 gives the plain document picture, 3 the one
    // for ok. Codes outside 0 to 5, negative ones included, give the unknown picture.
    for (int status = 0; status < statuses.size(); ++status) {
        EXPECT_EQ(pictureOf(icons.getReadStatusIcon(status)), resource(":/Images/QuorvexDoc" + statuses[status] + ".png"))
            << status;
    }
    for (int status : {6, -1, 100}) {
        EXPECT_EQ(pictureOf(icons.getReadStatusIcon(status)), resource(":/Images/QuorvexDoc-unknown.png")) << status;
    }
    EXPECT_TRUE(icons.getReadStatusIcon(3).availableSizes().contains(QSize(24, 24)));

    struct Direction {
        int code;
        const char* image;
    };
    // The codes add up as bits: 1 forward, 2 backward, 4 up, 8 down. So 13 = 1 + 4 + 8 is forward
    // only, up and down. Down together with a forward or backward bit but without up (9, 10, 11)
    // has no picture, and neither has 0 or a value outside 1 to 15; these give a null icon, marked
    // here by nullptr.
    const std::vector<Direction> directions{
        {1, "Fwd"},      {2, "Bwd"},    {3, "FwdBwd"},          {4, "Up"},
        {5, "FwdOnly-UpOnly"}, {6, "BwdOnly-UpOnly"}, {7, "FwdBwd-UpOnly"}, {8, "Down"},
        {12, "UpDown"},  {13, "FwdOnly-UpDown"}, {14, "BwdOnly-UpDown"}, {15, "FwdBwd-UpDown"},
        {0, nullptr},    {9, nullptr},  {10, nullptr},          {11, nullptr}, {16, nullptr}, {-1, nullptr}};
    for (const Direction& d : directions) {
        const QIcon icon = Main::IconProvider::getDirectionIcon(d.code);
        if (d.image == nullptr) {
            EXPECT_TRUE(icon.isNull()) << d.code;
        } else {
            EXPECT_EQ(pictureOf(icon), resource(QStringLiteral(":/Images/%1.png").arg(d.image))) << d.code;
        }
    }
    // Runs one step past either end of the valid ratings 0 to 3, where a null icon is expected.
    for (int rating = -1; rating <= 4; ++rating) {
        const QIcon icon = Main::IconProvider::getRatingIcon(rating);
        if (rating < 0 || rating > 3) {
            EXPECT_TRUE(icon.isNull()) << rating;
        } else {
            EXPECT_EQ(pictureOf(icon, 48), resource(QStringLiteral(":/Images/Stars-%1-3.png").arg(rating), 48));
        }
    }
    // No descriptor counts as any other count; the large size shows the picture centred.
    const QIcon unknown = icons.getDimensionIcon(nullptr);
    EXPECT_EQ(pictureOf(unknown), resource(":/Images/BrickletDoc-unknown.png"));
    EXPECT_TRUE(unknown.availableSizes().contains(QSize(128, 128)));
    const QImage large = pictureOf(unknown, 128);
    // A transparent corner and a painted middle show that the small picture is placed in the large
    // one and not stretched over it.
    EXPECT_EQ(large.pixelColor(2, 2).alpha(), 0);
    EXPECT_NE(large.pixelColor(64, 64).alpha(), 0);

    // A sheet of them for a reviewer.
    QImage sheet(32 * 7, 32 * 6, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // Cells are 32 pixels square; the pixmap is fetched at half that size and drawn doubled.
    const auto put = [&](const QIcon& icon, int column, int row, int width = 32) {
        painter.drawPixmap(QRect(column * 32, row * 32, width, 32), icon.pixmap(width / 2, 16));
    };
    for (int status = 0; status <= 6; ++status) {
        put(icons.getReadStatusIcon(status), status, 0);
    }
    const QStringList dimensions{"1D", "2D", "3D", "4D", "unknown"};
    for (int i = 0; i < dimensions.size(); ++i) {
        put(QIcon(":/Images/BrickletDoc-" + dimensions[i] + ".png"), i, 1);
    }
    int column = 0;
    for (const Direction& d : directions) {
        if (d.image != nullptr) {
            // Twelve codes have a picture, so they fill the seven cells of row 2 and go on in row
            // 3: the eighth, with column 7, lands in cell 7 % 7 = 0 of row 2 + 7 / 7 = 3.
            put(Main::IconProvider::getDirectionIcon(d.code), column % 7, 2 + column / 7);
            ++column;
        }
    }
    for (int rating = 0; rating <= 3; ++rating) {
        // A rating is three cells wide, so two fit in a row, at columns 0 and 3 of rows 4 and 5.
        put(Main::IconProvider::getRatingIcon(rating), (rating % 2) * 3, 4 + rating / 2, 96);
    }
    painter.end();
    GuiTest::writePicture(sheet.scaled(sheet.size() * 2), "IconProvider-fixed");
}

// Follows one thumbnail from the first request to the cached icon, with a single reading in all.
TEST_F(IconProviderTest, ThumbnailIsRequestedOnceAndCached)
{
    auto bricklet = gradientImage("Thumbnail");
    bricklet->descriptor()->setBrickletType(Store::BrickletDescriptor::SPM2D);
    const Store::BrickletDescriptor* descriptor = bricklet->descriptor();
    ASSERT_EQ(descriptor->getDimensionCount(), 2);
    Main::IconProvider icons;
    QSignalSpy changed(&icons, &Main::IconProvider::sig_iconChanged);
    const QImage twoD = pictureOf(icons.getDimensionIcon(descriptor));
    EXPECT_EQ(twoD, resource(":/Images/BrickletDoc-2D.png"));

    // Asked twice before the event loop turns: both calls return the dimension icon, and the
    // second finds the request pending and adds no other. The pending count and the single enqueue
    // line check this.
    EXPECT_EQ(pictureOf(icons.getBrickletIcon(descriptor)), twoD);
    EXPECT_EQ(pictureOf(icons.getBrickletIcon(descriptor)), twoD);
    EXPECT_FALSE(icons.hasBrickletIcon(descriptor));
    EXPECT_EQ(icons.getPendingCount(), 1);
    EXPECT_EQ(traced("BrickletDataProvider: Enqueued process request for >" + fileOf(*bricklet)), 1u);

    // The answer needs the event loop, so it is run until the signal comes; 120 seconds is the
    // limit for failure, not a delay.
    ASSERT_TRUE(GuiTest::processEventsUntil([&] { return changed.count() == 1; }, 120s));
    EXPECT_EQ(changed.at(0).at(0).value<const Store::BrickletDescriptor*>(), descriptor);
    EXPECT_TRUE(icons.hasBrickletIcon(descriptor));
    EXPECT_EQ(icons.getPendingCount(), 0);
    // Served from the cache this time. The trace of an existing icon and the enqueue count, still
    // 1, show that nothing was read again.
    const QIcon thumbnail = icons.getBrickletIcon(descriptor);
    EXPECT_NE(pictureOf(thumbnail), twoD);
    EXPECT_TRUE(thumbnail.availableSizes().contains(QSize(24, 24)));
    const std::vector<std::string> traces = capture->getTraceMessages();
    EXPECT_NE(std::find(traces.begin(), traces.end(), "IconProvider: Return existing icon for >" + fileOf(*bricklet) + "<"),
              traces.end());
    EXPECT_EQ(traced("BrickletDataProvider: Enqueued process request for >" + fileOf(*bricklet)), 1u);
    GuiTest::writePicture(thumbnail.pixmap(128, 128), "IconProvider-thumbnail");
}

// A bricklet whose data cannot be read still gets its signal and a cache entry holding the
// dimension icon. Without that entry, each further call would start another reading bound to fail.
TEST_F(IconProviderTest, EmptyDataLeaveTheDimensionIconCached)
{
    auto unreadable = gradientImage("Unreadable", true);
    // The data file goes after the bricklet is written and before it is requested, so the
    // descriptor stays usable while the reading finds no data.
    std::filesystem::remove(unreadable->brickletFile());
    const Store::BrickletDescriptor* descriptor = unreadable->descriptor();
    Main::IconProvider icons;
    QSignalSpy changed(&icons, &Main::IconProvider::sig_iconChanged);
    icons.getBrickletIcon(descriptor);
    ASSERT_TRUE(GuiTest::processEventsUntil([&] { return changed.count() == 1; }, 120s));
    EXPECT_TRUE(icons.hasBrickletIcon(descriptor));
    EXPECT_EQ(pictureOf(icons.getBrickletIcon(descriptor)), resource(":/Images/BrickletDoc-2D.png"));
    EXPECT_EQ(traced("BrickletDataProvider: Enqueued process request for >" + fileOf(*unreadable)), 1u);
    const std::vector<std::string> errors = capture->getErrlogMessages();
    EXPECT_EQ(countStarting(errors, "IconProvider: Cannot provide pixmap for >" + fileOf(*unreadable) +
                                        "< - failed to create icon"),
              1u);
}

// Takes one finished and three pending bricklets through a removal and a clear, and counts how
// often the reading is stopped.
TEST_F(IconProviderTest, ClearWithdrawsPendingRequestsAfterOneStop)
{
    const auto bricklets = gradientImages("Clear", 4);
    Main::IconProvider icons;
    QSignalSpy changed(&icons, &Main::IconProvider::sig_iconChanged);
    // One thumbnail made before: the clear keeps it.
    icons.getBrickletIcon(bricklets[3]->descriptor());
    ASSERT_TRUE(GuiTest::processEventsUntil([&] { return changed.count() == 1; }, 120s));

    // From here on the capture uses another level for the messages of the removal and the clear
    // checked below.
    capture->setLevel(Base::Trace, L"Main", Base::Info);
    // No event loop turn follows these requests before the clear, so no answer can arrive in
    // between and the pending count is exactly known.
    for (int i = 0; i < 3; ++i) {
        icons.getBrickletIcon(bricklets[i]->descriptor());
    }
    EXPECT_EQ(icons.getPendingCount(), 3);
    // A bricklet that is not pending: nothing to withdraw.
    icons.onExpResultBrickletBeginRemove(bricklets[3]->descriptor());
    EXPECT_EQ(traced("BrickletDataProvider: Reading stopped"), 0u);
    // Withdraws one of the three pending requests, which leaves two for the clear.
    icons.onExpResultBrickletBeginRemove(bricklets[2]->descriptor());
    EXPECT_EQ(traced("Main::IconProvider::onExpResultBrickletBeginRemove(): Remove bricklet entry for " +
                     fileOf(*bricklets[2])),
              1u);
    icons.onExpResultsBeginClear();
    EXPECT_EQ(icons.getPendingCount(), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(traced("Main::IconProvider::onExpResultsBeginClear(): Remove bricklet entry for " +
                         fileOf(*bricklets[i])),
                  1u)
            << i;
    }
    // One stop for the removal, one for the clear of two requests.
    EXPECT_EQ(traced("BrickletDataProvider: Reading stopped"), 2u);

    // Lets events run for the full half second, so that a late answer to a withdrawn request would
    // show as a second signal. The count of 1 is the thumbnail made at the start.
    GuiTest::processEventsUntil([] { return false; }, 500ms);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(icons.hasBrickletIcon(bricklets[3]->descriptor()));
    EXPECT_FALSE(icons.hasBrickletIcon(bricklets[0]->descriptor()));

    // Asked again, a withdrawn bricklet is requested again.
    icons.getBrickletIcon(bricklets[0]->descriptor());
    // The second signal belongs to the renewed request: a withdrawal leaves no mark that would
    // keep the bricklet from being read later.
    ASSERT_TRUE(GuiTest::processEventsUntil([&] { return changed.count() == 2; }, 120s));
    EXPECT_TRUE(icons.hasBrickletIcon(bricklets[0]->descriptor()));
}

// A pending bricklet that goes stops the provider's reading: the others pending still get their
// thumbnails, though no other bricklet is asked for afterwards.
TEST_F(IconProviderTest, TheOtherPendingThumbnailsComeAfterARemoval)
{
    const auto bricklets = gradientImages("Removal", 3);
    Main::IconProvider icons;
    QSignalSpy changed(&icons, &Main::IconProvider::sig_iconChanged);
    for (const auto& bricklet : bricklets) {
        icons.getBrickletIcon(bricklet->descriptor());
    }
    // Comes before any turn of the event loop, while all three requests are pending. Two signals
    // are then expected, for bricklets 1 and 2, with no further getBrickletIcon call to set the
    // reading going again.
    icons.onExpResultBrickletBeginRemove(bricklets[0]->descriptor());
    ASSERT_TRUE(GuiTest::processEventsUntil([&] { return changed.count() == 2; }, 120s));
    EXPECT_TRUE(icons.hasBrickletIcon(bricklets[1]->descriptor()));
    EXPECT_TRUE(icons.hasBrickletIcon(bricklets[2]->descriptor()));
    EXPECT_FALSE(icons.hasBrickletIcon(bricklets[0]->descriptor()));
    EXPECT_EQ(icons.getPendingCount(), 0);
}

// Data that come in a burst are turned into icons in later turns of the event loop, in the order they
// came; data waiting for a bricklet withdrawn meanwhile make no icon.
TEST_F(IconProviderTest, IconsAreMadeAfterTheirDataCameAndNotForWithdrawnBricklets)
{
    const auto bricklets = gradientImages("Burst", 3);
    Main::IconProvider icons;
    QSignalSpy changed(&icons, &Main::IconProvider::sig_iconChanged);
    for (const auto& bricklet : bricklets) {
        icons.getBrickletIcon(bricklet->descriptor());
    }
    // Handed in before any turn of the event loop, these data come before the provider's own
    // answers, which then find their bricklets served.
    for (const auto& bricklet : bricklets) {
        // Calls the slot directly with a result that holds no data, which is enough here: the test
        // is about order and withdrawal, not about the picture.
        icons.slot_brickletDataProcessed(new ProcessedBrickletData(bricklet->descriptor(), nullptr, false));
    }
    // The slot has merely put the data aside: no signal yet, and the three bricklets still count
    // as pending until their icons are made.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(icons.getPendingCount(), 3);

    // Falls between the arrival of the data and the making of the icon, the moment at which
    // waiting data must be dropped along with the request.
    icons.onExpResultBrickletBeginRemove(bricklets[1]->descriptor());
    ASSERT_TRUE(GuiTest::processEventsUntil([&] { return changed.count() >= 2; }, 120s));
    // The wait above ends at the second signal; these 200 ms give an unwanted third one, for the
    // withdrawn bricklet or from the provider's own answers, time to appear.
    GuiTest::processEventsUntil([] { return false; }, 200ms);
    // Stops the test on a wrong count, since at(0) and at(1) below need both entries.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).value<const Store::BrickletDescriptor*>(), bricklets[0]->descriptor());
    EXPECT_EQ(changed.at(1).at(0).value<const Store::BrickletDescriptor*>(), bricklets[2]->descriptor());
    EXPECT_FALSE(icons.hasBrickletIcon(bricklets[1]->descriptor()));
    EXPECT_EQ(icons.getPendingCount(), 0);
}

// An embedded bricklet shares its file with the result, so the file alone cannot identify it and
// the key adds its read position and sequence number: position 120 and number 3 in file F give
// F-120-3. A bricklet with its own data file is identified by the file alone.
TEST_F(IconProviderTest, CacheKeys)
{
    auto embedded = gradientImage("Embedded");
    auto separate = gradientImage("Separate", true);
    const Store::BrickletDescriptor* inResult = embedded->descriptor();
    const Store::BrickletDescriptor* inDataFile = separate->descriptor();
    // Makes sure the two bricklets really are of the two kinds; the chunk used below is asked of
    // the embedded one.
    ASSERT_TRUE(inResult->isEmbedded());
    ASSERT_FALSE(inDataFile->isEmbedded());
    const Store::DSPFInChunkBricklet* chunk = inResult->getChunkBricklet();
    EXPECT_EQ(Main::IconProvider::getCacheKey(inResult),
              inResult->getFileSpec() + L"-" + std::to_wstring(chunk->getReadPosition()) + L"-" +
                  std::to_wstring(chunk->getBrickletSeqNumber()));
    EXPECT_EQ(Main::IconProvider::getCacheKey(inDataFile), inDataFile->getFileSpec());
}

}  // namespace
