// The SPM image previewer: operation kinds and positions from the bricklets that depend on a
// sample-data image, markers drawn on the image of their direction for the chosen kind, and the tool
// tips that name the positions relative to the scan's start.
#include "KindFixtures.h"

#include "Main/PreviewerKinds/SpmImagePreviewer.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"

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
