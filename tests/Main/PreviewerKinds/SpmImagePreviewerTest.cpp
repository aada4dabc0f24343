// The SPM image previewer: operation kinds and positions from the bricklets that depend on a
// sample-data image, markers drawn on the image of their direction for the chosen kind, and the tool
// tips that name the positions relative to the scan's start.
#include "KindFixtures.h"

#include "Main/PreviewerKinds/SpmImagePreviewer.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using namespace KindFixtures;

class SpmImagePreviewerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { recording = new Recording("images,spectra,curves,atom", "4096"); }
    static void TearDownTestSuite()
    {
        delete recording;
        recording = nullptr;
    }
    ~SpmImagePreviewerTest() override { manager().clear(); }

    static Recording* recording;
};

Recording* SpmImagePreviewerTest::recording = nullptr;

TEST_F(SpmImagePreviewerTest, TheKindsFollowTheDependantBricklets)
{
    // Every image of the recording; those that others depend on offer their kinds.
    const std::vector<Store::BrickletDescriptor*> images = recording->findAll(Store::BrickletDescriptor::SPM2D);
    ASSERT_FALSE(images.empty());
    for (Store::BrickletDescriptor* image : images) {
        SCOPED_TRACE(image->getFileName().getString(false));
        std::set<int> kinds;
        for (const Store::BrickletDescriptor* dependant : image->getDependantBricklets()) {
            kinds.insert(dependant->getBrickletType());
        }
        auto* previewer = preview<Main::SpmImagePreviewer>(image);
        EXPECT_EQ(previewer->objectName(), "SpmImagePreviewer");
        // The property sheets know it as an SPM image and an image.
        using Kind = Main::PreviewerKind;
        EXPECT_TRUE(Main::isPreviewerKind(previewer, Kind::Image));
        EXPECT_TRUE(Main::isPreviewerKind(previewer, Kind::SpmImage));
        EXPECT_FALSE(Main::isPreviewerKind(previewer, Kind::VolumeCITS));
        EXPECT_FALSE(Main::isPreviewerKind(previewer, Kind::Curve));
        EXPECT_EQ(previewer->isOperationPositionsAvailable(), !kinds.empty());
        EXPECT_EQ(previewer->isSpsCurvesAvailable(), kinds.count(Store::BrickletDescriptor::SPMSpectroscopy) == 1);
        EXPECT_EQ(previewer->isForceCurvesAvailable(), kinds.count(Store::BrickletDescriptor::ForceCurve) == 1);
        EXPECT_EQ(previewer->isAtMaCurvesAvailable(), kinds.count(Store::BrickletDescriptor::AtomManipulation) == 1);
        const int expectedType = previewer->isSpsCurvesAvailable() ? 0
            : previewer->isForceCurvesAvailable()                  ? 1
            : previewer->isAtMaCurvesAvailable()                   ? 2
                                                                   : 0;
        EXPECT_EQ(previewer->getOperationCurveType(), expectedType);
        EXPECT_EQ(previewer->getTools().contains(Main::PreviewTools::ToolTip), !kinds.empty());
        // The background subtraction the processor applied: none for a channel not in metres.
        EXPECT_EQ(previewer->getBackgroundSubtractionMode(), previewer->getProcessedData()->getVariant());
        const Store::ChunkCCS::ChannelDescription* channel = image->getChannelDescription();
        ASSERT_NE(channel, nullptr);
        if (channel->m_unitName != L"m") {
            EXPECT_EQ(previewer->getBackgroundSubtractionMode(), 0);
        }
        for (int i = 0; i < previewer->getSpsPositions().size(); ++i) {
            for (int j = i + 1; j < previewer->getSpsPositions().size(); ++j) {
                EXPECT_NE(previewer->getSpsPositions()[i], previewer->getSpsPositions()[j]);
            }
        }
        previewer->setRunScanCycleShown(true);
        previewer->setChannelNameShown(true);
        GuiTest::writePicture(painted(*previewer, previewer->getIds().front(), QSize(600, 400)),
                              "2D SPM " + image->getFileName().getString(false));
        manager().clear();
    }
}

// An SPM image previewer of a 4 x 2 forward-up image whose scan runs from 1 nm over 10 nm each way,
// with the operation positions given here.
class PlacedSpmImagePreviewer : public Main::SpmImagePreviewer {
public:
    using SpmImagePreviewer::takeOperations;

    PlacedSpmImagePreviewer() : Main::SpmImagePreviewer(makeData())
    {
        prepareDisplay();
        setIds({30});
        xScan = Main::AxisSettings(QString(), "m", 1e-9, 10e-9, 0, 1e-9);
        yScan = Main::AxisSettings(QString(), "m", 1e-9, 10e-9, 0, 1e-9);
        setAxesShown(false);
    }

    // Positions relative to the scan's start.
    void addSps(double x, double y, int direction)
    {
        Store::SpsPosition position;
        position.physicalX = x + 1e-9;
        position.physicalY = y + 1e-9;
        position.dataIdInfo.itemIndex = direction;
        spsPositions.append(position);
        spsCurvesAvailable = operationPositionsAvailable = true;
    }
    void addPath(QPointF from, QPointF to, int direction)
    {
        Store::ProfileLocations path;
        path.physicalX1 = from.x() + 1e-9;
        path.physicalY1 = from.y() + 1e-9;
        path.physicalX2 = to.x() + 1e-9;
        path.physicalY2 = to.y() + 1e-9;
        path.dataIdInfo.itemIndex = direction;
        atMaLocations.append(path);
        atMaCurvesAvailable = operationPositionsAvailable = true;
    }
    // Paints into a square of 300 pixels: the plot is that square.
    void paintSquare()
    {
        QPixmap pixmap(300, 300);
        QPainter painter(&pixmap);
        paintImage(&painter, 30, QRect(0, 0, 300, 300), 1.0);
    }
    // The paths drawn over the last painting, as if both kinds were shown.
    void paintPathsToo()
    {
        QPixmap pixmap(300, 300);
        QPainter painter(&pixmap);
        drawPaths(&painter, 30, QRect(0, 0, 300, 300));
    }
    // The slot point of a position relative to the scan's start.
    static QPointF slotPoint(double x, double y) { return QPointF(300.0 * x / 10e-9, 300.0 - 300.0 * y / 10e-9); }

private:
    static ProcessedBrickletData* makeData()
    {
        auto* data = new ProcessedBrickletData(nullptr, nullptr, false);
        data->setWidth(4);
        data->setHeight(2);
        data->getImageData0().assign(8, 100);
        return data;
    }
};

TEST_F(SpmImagePreviewerTest, PointToolTipsNameTheRelativePosition)
{
    PlacedSpmImagePreviewer previewer;
    previewer.setToolTipActive(true);
    // Measured on the backward-up image, which the previewer does not show: on its image all the same.
    previewer.addSps(2.5e-9, 7.25e-10, 1);
    previewer.addSps(std::numeric_limits<double>::quiet_NaN(), 1e-9, 0);
    previewer.addSps(5e-9, 5e-9, 7);
    previewer.paintSquare();
    EXPECT_EQ(previewer.getPointToolTipCount(), 2);
    struct Case {
        QPointF position;
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {PlacedSpmImagePreviewer::slotPoint(2.5e-9, 7.25e-10), true, "1: (x,y)=(2.5 nm, 0.725 nm)"},
        {PlacedSpmImagePreviewer::slotPoint(2.5e-9, 7.25e-10) + QPointF(3, -3), true, "1: (x,y)=(2.5 nm, 0.725 nm)"},
        {PlacedSpmImagePreviewer::slotPoint(5e-9, 5e-9), true, "2: (x,y)=(5 nm, 5 nm)"},
        {PlacedSpmImagePreviewer::slotPoint(2.5e-9, 7.25e-10) + QPointF(6, 0), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString text;
        EXPECT_EQ(previewer.getToolTip(c.position, text), c.found);
        EXPECT_EQ(text, c.text);
    }

    // Markers of another kind are not drawn and answer nothing.
    previewer.setOperationCurveType(Main::SpmImagePreviewer::ForceCurves);
    previewer.paintSquare();
    EXPECT_EQ(previewer.getPointToolTipCount(), 0);
    QString text;
    EXPECT_FALSE(previewer.getToolTip(PlacedSpmImagePreviewer::slotPoint(2.5e-9, 7.25e-10), text));
}

TEST_F(SpmImagePreviewerTest, PathToolTipsWinOverPointToolTips)
{
    PlacedSpmImagePreviewer previewer;
    previewer.addSps(3e-9, 2e-9, 0);
    previewer.addSps(8e-9, 8e-9, 0);
    previewer.addPath(QPointF(2e-9, 2e-9), QPointF(6e-9, 2e-9), 0);
    previewer.setOperationCurveType(Main::SpmImagePreviewer::AtMaCurves);
    previewer.paintSquare();
    EXPECT_EQ(previewer.getLineToolTipCount(), 1);
    EXPECT_EQ(previewer.getPointToolTipCount(), 0);
    QString text;
    EXPECT_FALSE(previewer.getToolTip(PlacedSpmImagePreviewer::slotPoint(3e-9, 2e-9), text)) << "tool tips off";
    previewer.setToolTipActive(false);

    const QString pathText = "<table style='white-space:pre'><tr><td>1:</td><td>Start</td><td>(x,y)=(2 nm, 2 nm)</td>"
                             "</tr><tr><td></td><td>End</td><td>(x,y)=(6 nm, 2 nm)</td></tr></table>";
    EXPECT_TRUE(previewer.getToolTip(PlacedSpmImagePreviewer::slotPoint(3e-9, 2e-9), text));
    EXPECT_EQ(text, pathText);

    // Points and paths at once (as a painting of the points would leave them): the path answers.
    previewer.setOperationCurveType(Main::SpmImagePreviewer::SpsCurves);
    previewer.paintSquare();
    previewer.paintPathsToo();
    ASSERT_EQ(previewer.getPointToolTipCount(), 2);
    ASSERT_EQ(previewer.getLineToolTipCount(), 1);
    struct Case {
        QPointF position;
        QString text;
    };
    const Case cases[] = {
        {PlacedSpmImagePreviewer::slotPoint(3e-9, 2e-9), pathText},
        {PlacedSpmImagePreviewer::slotPoint(8e-9, 8e-9), "2: (x,y)=(8 nm, 8 nm)"},
        {PlacedSpmImagePreviewer::slotPoint(5e-9, 2e-9) + QPointF(0, 10), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString answer;
        EXPECT_EQ(previewer.getToolTip(c.position, answer), !c.text.isEmpty());
        EXPECT_EQ(answer, c.text);
    }

    previewer.setOperationPositionsShown(false);
    previewer.paintSquare();
    EXPECT_FALSE(previewer.getToolTip(PlacedSpmImagePreviewer::slotPoint(3e-9, 2e-9), text));
}

}  // namespace

namespace {

// The recording's first image with the operations of the recording's bricklets that point at it.
// The sample-data tool writes its files as creator version "1.0.0", for which the store links no
// location references, so the bricklets the markers name are given here as the store would give
// them for a later creator version (LinkedSpmImagePreviewerTest has the store link them).
class RecordedSpmImagePreviewer : public Main::SpmImagePreviewer {
public:
    using SpmImagePreviewer::SpmImagePreviewer;
    using SpmImagePreviewer::takeOperations;
};

Main::Previewer* makeRecordedSpmImagePreviewer(ProcessedBrickletData* data)
{
    return new RecordedSpmImagePreviewer(data);
}

std::vector<const Store::BrickletDescriptor*> pointingAt(const std::vector<Store::BrickletDescriptor*>& bricklets,
                                                         const Store::BrickletDescriptor* image)
{
    std::vector<const Store::BrickletDescriptor*> found;
    for (const Store::BrickletDescriptor* bricklet : bricklets) {
        Store::SpsPosition position;
        Store::ProfileLocations locations;
        const bool sps = bricklet->getSpsPosition(&position);
        const bool profile = !sps && bricklet->getProfileLocations(&locations);
        const Store::DataIdInfo& id = sps ? position.dataIdInfo : locations.dataIdInfo;
        if ((sps || profile) && id.dataId == image->getChunkBricklet()->getChannelDataID() &&
            id.sequenceNumber == image->getChunkBricklet()->getBrickletSeqNumber()) {
            found.push_back(bricklet);
        }
    }
    return found;
}

}  // namespace

// The markers of the sample-data recording: its STS location and profile markers name the first
// image. Every spectrum of the chain was taken at that one location: one marker, numbered 1; its
// tool tip names the position relative to the scan's start, the path's its start and end.
TEST_F(SpmImagePreviewerTest, TheRecordingsMarkersOnItsFirstImage)
{
    const std::vector<Store::BrickletDescriptor*> images = recording->findAll(Store::BrickletDescriptor::SPM2D);
    ASSERT_FALSE(images.empty());
    Store::BrickletDescriptor* first = images.front();
    for (Store::BrickletDescriptor* image : images) {
        if (image->getChannelDescription()->m_name == L"Z" && image->getChunkBricklet()->getBrickletSeqNumber() == 1) {
            first = image;
        }
    }
    const std::vector<const Store::BrickletDescriptor*> spectra =
        pointingAt(recording->findAll(Store::BrickletDescriptor::SPMSpectroscopy), first);
    const std::vector<const Store::BrickletDescriptor*> paths =
        pointingAt(recording->findAll(Store::BrickletDescriptor::AtomManipulation), first);
    ASSERT_GE(spectra.size(), 2U) << "spectra taken at the image's one STS location";
    ASSERT_GE(paths.size(), 1U);
    EXPECT_TRUE(first->getDependantBricklets().empty()) << "creator version 1.0.0: no references linked";

    const auto previous =
        Main::PreviewManager::setPreviewerFactory(Store::BrickletDescriptor::SPM2D, makeRecordedSpmImagePreviewer);
    auto* previewer = static_cast<RecordedSpmImagePreviewer*>(preview<Main::SpmImagePreviewer>(first));
    Main::PreviewManager::setPreviewerFactory(Store::BrickletDescriptor::SPM2D, previous);
    std::vector<const Store::BrickletDescriptor*> dependants = spectra;
    dependants.insert(dependants.end(), paths.begin(), paths.end());
    previewer->takeOperations(dependants);
    EXPECT_TRUE(previewer->isOperationPositionsAvailable());
    EXPECT_TRUE(previewer->isSpsCurvesAvailable());
    EXPECT_FALSE(previewer->isForceCurvesAvailable());
    EXPECT_TRUE(previewer->isAtMaCurvesAvailable());
    EXPECT_EQ(previewer->getOperationCurveType(), Main::SpmImagePreviewer::SpsCurves);
    ASSERT_EQ(previewer->getSpsPositions().size(), 1);
    ASSERT_EQ(previewer->getAtMaLocations().size(), 1);
    EXPECT_EQ(previewer->getTools().count(Main::PreviewTools::ToolTip), 1);

    // Axes off: the 64 x 64 image fills the square of the picture's height.
    previewer->setAxesShown(false);
    previewer->setToolTipActive(true);
    const Main::AxisSettings& x = previewer->getXScan();
    const Main::AxisSettings& y = previewer->getYScan();
    ASSERT_GT(x.length, 0.0);
    ASSERT_GT(y.length, 0.0);
    const Store::SpsPosition& position = previewer->getSpsPositions().front();
    EXPECT_DOUBLE_EQ(position.physicalX, 1.5e-9);
    EXPECT_DOUBLE_EQ(position.physicalY, 2e-9);
    const QPointF marker(300.0 * (position.physicalX - x.offset) / x.length,
                         300.0 - 300.0 * (position.physicalY - y.offset) / y.length);
    const int id = previewer->getIds().front();
    const QImage shown = painted(*previewer, id, QSize(300, 300));
    GuiTest::writePicture(shown, "2D SPM recorded markers");
    EXPECT_EQ(previewer->getPointToolTipCount(), 1);
    QString text;
    EXPECT_TRUE(previewer->getToolTip(marker, text));
    // The scan of the tool's images starts at 0 m and spans 64 nm each way.
    EXPECT_EQ(x.offset, 0.0);
    EXPECT_EQ(y.offset, 0.0);
    EXPECT_EQ(text, QStringLiteral("1: (x,y)=(1.5 nm, 2 nm)"));

    // The marker's pixels: the painting differs from one without positions around the marker only.
    previewer->setOperationPositionsShown(false);
    const QImage hidden = painted(*previewer, id, QSize(300, 300));
    EXPECT_EQ(previewer->getPointToolTipCount(), 0);
    EXPECT_FALSE(previewer->getToolTip(marker, text));
    const QRect around(marker.toPoint() - QPoint(12, 12), QSize(25, 25));
    int inside = 0;
    int outside = 0;
    for (int py = 0; py < 300; ++py) {
        for (int px = 0; px < 300; ++px) {
            if (shown.pixel(px, py) != hidden.pixel(px, py)) {
                ++(around.contains(px, py) ? inside : outside);
            }
        }
    }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);

    // The path: its tool tip table names start and end relative to the scan's start.
    previewer->setOperationPositionsShown(true);
    previewer->setOperationCurveType(Main::SpmImagePreviewer::AtMaCurves);
    const Store::ProfileLocations& path = previewer->getAtMaLocations().front();
    GuiTest::writePicture(painted(*previewer, id, QSize(300, 300)), "2D SPM recorded path");
    EXPECT_EQ(previewer->getLineToolTipCount(), 1);
    const QPointF start(300.0 * (path.physicalX1 - x.offset) / x.length,
                        300.0 - 300.0 * (path.physicalY1 - y.offset) / y.length);
    const QPointF end(300.0 * (path.physicalX2 - x.offset) / x.length,
                      300.0 - 300.0 * (path.physicalY2 - y.offset) / y.length);
    // A quarter along the path: the band of its area narrows to nothing at the middle, where its
    // outline crosses itself.
    EXPECT_TRUE(previewer->getToolTip(start + (end - start) / 4, text));
    EXPECT_EQ(text,
              QStringLiteral("<table style='white-space:pre'><tr><td>1:</td><td>Start</td><td>(x,y)=(10 nm, 20 nm)</td>"
                             "</tr><tr><td></td><td>End</td><td>(x,y)=(30 nm, 40 nm)</td></tr></table>"));
}

// Builder cases of the operation kinds: force curves and paths without spectroscopy choose force
// curves; no dependant offers nothing.
TEST_F(SpmImagePreviewerTest, ForceCurvesAndPathsWithoutSpectroscopyChooseForceCurves)
{
    const std::vector<Store::BrickletDescriptor*> forces = recording->findAll(Store::BrickletDescriptor::ForceCurve);
    const std::vector<Store::BrickletDescriptor*> paths =
        recording->findAll(Store::BrickletDescriptor::AtomManipulation);
    ASSERT_FALSE(forces.empty());
    ASSERT_FALSE(paths.empty());
    struct Case {
        const char* name;
        std::vector<const Store::BrickletDescriptor*> dependants;
        bool available;
        int type;
    };
    const std::vector<Case> cases = {
        {"force and atom paths", {forces.front(), paths.front()}, true, Main::SpmImagePreviewer::ForceCurves},
        {"atom paths only", {paths.front()}, true, Main::SpmImagePreviewer::AtMaCurves},
        {"none", {}, false, Main::SpmImagePreviewer::SpsCurves},
        {"a null entry", {nullptr}, true, Main::SpmImagePreviewer::SpsCurves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedSpmImagePreviewer previewer;
        previewer.takeOperations(c.dependants);
        EXPECT_EQ(previewer.isOperationPositionsAvailable(), c.available);
        EXPECT_FALSE(previewer.isSpsCurvesAvailable());
        EXPECT_EQ(previewer.getOperationCurveType(), c.type);
    }
}

namespace {

// A recording of a newer creator version, for which the store links the STS and profile markers'
// bricklets to the image they name: the previewer made by the preview manager takes them from the
// store, with nothing given by the test.
class LinkedSpmImagePreviewerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        linkedRecording = new Recording("images,spectra,curves,atom", "4096", {"--creator-version", "2.0.0"});
    }
    static void TearDownTestSuite()
    {
        delete linkedRecording;
        linkedRecording = nullptr;
    }
    ~LinkedSpmImagePreviewerTest() override { manager().clear(); }

    static Recording* linkedRecording;
};

Recording* LinkedSpmImagePreviewerTest::linkedRecording = nullptr;

// The image of the channel and cycle, or null.
Store::BrickletDescriptor* findImage(const Recording& recording, const wchar_t* channel, int cycle)
{
    for (Store::BrickletDescriptor* image : recording.findAll(Store::BrickletDescriptor::SPM2D)) {
        if (image->getChannelDescription()->m_name == channel &&
            image->getChunkBricklet()->getBrickletSeqNumber() == cycle) {
            return image;
        }
    }
    return nullptr;
}

// Only the first Z image is named by the markers; the availability flags follow the kinds of its
// dependants (spectra, force curves and paths), every other image offers no operations.
TEST_F(LinkedSpmImagePreviewerTest, TheStoresDependantsGiveTheKinds)
{
    const std::vector<Store::BrickletDescriptor*> images = linkedRecording->findAll(Store::BrickletDescriptor::SPM2D);
    Store::BrickletDescriptor* first = findImage(*linkedRecording, L"Z", 1);
    ASSERT_NE(first, nullptr);
    std::multiset<int> kinds;
    for (const Store::BrickletDescriptor* dependant : first->getDependantBricklets()) {
        kinds.insert(dependant->getBrickletType());
    }
    ASSERT_EQ(kinds.count(Store::BrickletDescriptor::SPMSpectroscopy),
              linkedRecording->findAll(Store::BrickletDescriptor::SPMSpectroscopy).size());
    ASSERT_EQ(kinds.count(Store::BrickletDescriptor::ForceCurve),
              linkedRecording->findAll(Store::BrickletDescriptor::ForceCurve).size());
    ASSERT_EQ(kinds.count(Store::BrickletDescriptor::AtomManipulation),
              linkedRecording->findAll(Store::BrickletDescriptor::AtomManipulation).size());
    ASSERT_GE(kinds.size(), 3u);
    for (Store::BrickletDescriptor* image : images) {
        SCOPED_TRACE(image->getDisplayString().getString(false));
        const bool named = image == first;
        EXPECT_EQ(image->getDependantBricklets().empty(), !named);
        auto* previewer = preview<Main::SpmImagePreviewer>(image);
        EXPECT_EQ(previewer->isOperationPositionsAvailable(), named);
        EXPECT_EQ(previewer->isSpsCurvesAvailable(), named);
        EXPECT_EQ(previewer->isForceCurvesAvailable(), named);
        EXPECT_EQ(previewer->isAtMaCurvesAvailable(), named);
        EXPECT_EQ(previewer->getOperationCurveType(), Main::SpmImagePreviewer::SpsCurves);
        EXPECT_EQ(previewer->getTools().count(Main::PreviewTools::ToolTip), named ? 1 : 0);
        // Every spectrum and force curve was taken at the one STS location: one marker each.
        EXPECT_EQ(previewer->getSpsPositions().size(), named ? 1 : 0);
        EXPECT_EQ(previewer->getForcePositions().size(), named ? 1 : 0);
        EXPECT_EQ(previewer->getAtMaLocations().size(), named ? 1 : 0);
        manager().clear();
    }
}

// The markers of the chosen kind on the painted image and their tool tips, then the path's; with the
// positions off no marker is drawn and, after the next painting, no tool tip is answered.
TEST_F(LinkedSpmImagePreviewerTest, TheLinkedMarkersArePaintedWithTheirToolTips)
{
    Store::BrickletDescriptor* first = findImage(*linkedRecording, L"Z", 1);
    ASSERT_NE(first, nullptr);
    auto* previewer = preview<Main::SpmImagePreviewer>(first);
    ASSERT_TRUE(previewer->isOperationPositionsShown());
    previewer->setAxesShown(false);
    previewer->setToolTipActive(true);
    const Main::AxisSettings& x = previewer->getXScan();
    const Main::AxisSettings& y = previewer->getYScan();
    ASSERT_GT(x.length, 0.0);
    ASSERT_GT(y.length, 0.0);
    const int id = previewer->getIds().front();
    const auto slotPoint = [&](double px, double py) {
        return QPointF(300.0 * (px - x.offset) / x.length, 300.0 - 300.0 * (py - y.offset) / y.length);
    };
    const QPointF marker = slotPoint(1.5e-9, 2e-9);
    const QRect around(marker.toPoint() - QPoint(12, 12), QSize(25, 25));
    const auto isMarkerGreen = [](QRgb pixel) { return QColor(pixel) == QColor(0, 255, 0); };

    previewer->setOperationPositionsShown(false);
    const QImage hidden = painted(*previewer, id, QSize(300, 300));
    EXPECT_EQ(previewer->getPointToolTipCount(), 0);
    EXPECT_EQ(countPixels(hidden, hidden.rect(), isMarkerGreen), 0);

    struct Case {
        const char* name;
        int type;
    };
    for (const Case& c : {Case{"spectra", Main::SpmImagePreviewer::SpsCurves},
                          Case{"force curves", Main::SpmImagePreviewer::ForceCurves}}) {
        SCOPED_TRACE(c.name);
        previewer->setOperationPositionsShown(true);
        previewer->setOperationCurveType(c.type);
        const QImage shown = painted(*previewer, id, QSize(300, 300));
        GuiTest::writePicture(shown, std::string("2D SPM linked ") + c.name);
        EXPECT_EQ(previewer->getPointToolTipCount(), 1);
        EXPECT_EQ(previewer->getLineToolTipCount(), 0);
        const int green = countPixels(shown, shown.rect(), isMarkerGreen);
        EXPECT_GT(green, 10);
        EXPECT_EQ(countPixels(shown, around, isMarkerGreen), green) << "only around the marker";
        QString text;
        ASSERT_TRUE(previewer->getToolTip(marker, text));
        EXPECT_EQ(text, QStringLiteral("1: (x,y)=(1.5 nm, 2 nm)"));
        EXPECT_FALSE(previewer->getToolTip(slotPoint(40e-9, 40e-9), text));
    }

    previewer->setOperationCurveType(Main::SpmImagePreviewer::AtMaCurves);
    const QImage path = painted(*previewer, id, QSize(300, 300));
    GuiTest::writePicture(path, "2D SPM linked path");
    EXPECT_EQ(previewer->getPointToolTipCount(), 0);
    EXPECT_EQ(previewer->getLineToolTipCount(), 1);
    EXPECT_EQ(countPixels(path, path.rect(), isMarkerGreen), 0);
    const QPointF start = slotPoint(1e-8, 2e-8);
    const QPointF end = slotPoint(3e-8, 4e-8);
    QString text;
    ASSERT_TRUE(previewer->getToolTip(start + (end - start) / 4, text));
    EXPECT_EQ(text,
              QStringLiteral("<table style='white-space:pre'><tr><td>1:</td><td>Start</td><td>(x,y)=(10 nm, 20 nm)</td>"
                             "</tr><tr><td></td><td>End</td><td>(x,y)=(30 nm, 40 nm)</td></tr></table>"));

    // Positions off: the tool tips of the last painting answer until the next one.
    previewer->setOperationPositionsShown(false);
    EXPECT_TRUE(previewer->getToolTip(start + (end - start) / 4, text));
    painted(*previewer, id, QSize(300, 300));
    EXPECT_FALSE(previewer->getToolTip(start + (end - start) / 4, text));
    EXPECT_FALSE(previewer->getToolTip(marker, text));
}

}  // namespace
