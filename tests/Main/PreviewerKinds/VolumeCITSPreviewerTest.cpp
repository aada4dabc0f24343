// The Volume CITS previewer on a volume of 40 planes written here: the plane chosen by the sheet's
// spin box and by vertical drags of the slot, the plane number as centre caption, and what stays
// when no plane can be processed.
#include "KindFixtures.h"

#include "Main/PreviewerKinds/VolumeCITSPreviewer.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Processing/VolumeCITSBrickletDataProcessor.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMouseEvent>
#include <QTest>

#include <memory>

namespace {

using namespace KindFixtures;

// Checks the plane an image previewer shows against the same plane processed separately, so that
// plane number and image bytes are verified independently. The fixture writes one volume, marks it
// as Volume CITS and gets the previewer through the shared helper; the tests then move it by
// spin(), dragVertically() or mouse events. The previewer's plane numbers count from 1 and the
// processor's indices from 0, hence the recurring minus one. The last two tests build the
// previewer by hand, one without a processor beside it and one without curves.
constexpr int planeCount = 40;

// 4 x 4 grid points, a spectrum of 40 points each; plane k shows value (k % 2 ? -g : g) * (k + 1) at
// grid point g, so that neighbouring planes differ.
WrittenBricklets::Spec volumeOfPlanes()
{
    WrittenBricklets::Spec spec;
    WrittenBricklets::Axis spectroscopy{L"Spectroscopy::V", planeCount, L"linear", -1.0, 0.01, L"V"};
    spectroscopy.tableSets = {{1, {{0, 3, 1}}}, {2, {{0, 3, 1}}}};
    spec.axes = {spectroscopy, WrittenBricklets::Axis{L"X", 4}, WrittenBricklets::Axis{L"Y", 4}};
    spec.channel = L"I";
    spec.unit = L"A";
    for (int g = 0; g < 16; ++g) {
        // The spectrum index runs fastest: the value of plane k at grid point g lands at g * 40 +
        // k, 640 values in all.
        for (int k = 0; k < planeCount; ++k) {
            // Plane 3 at g = 2 gets -2 * 4 = -8. The alternating sign reverses the order of the
            // grid values from one plane to the next, so neighbours differ by more than a factor.
            // Plane 7 has an extra term that makes it no plain multiple of g: at g = 1 it is -8 +
            // 3 = -5.
            spec.values.push_back((k % 2 != 0 ? -g : g) * (k + 1) + (k == 7 ? 3 * (g % 3) : 0));
        }
    }
    return spec;
}

class VolumeCITSPreviewerTest : public testing::Test {
protected:
    VolumeCITSPreviewerTest() : written(volumeOfPlanes())
    {
        // The type must be set before the preview is requested, because previewer factories are
        // registered by bricklet type.
        written.descriptor()->setBrickletType(Store::BrickletDescriptor::VolumeCITS);
        previewer = preview<Main::VolumeCITSPreviewer>(written.descriptor());
    }
    // This body runs before the members are destroyed, so the manager is emptied while the written
    // descriptor still exists.
    ~VolumeCITSPreviewerTest() override { manager().clear(); }

    // The bytes of the first image of the plane, processed on their own.
    QByteArray planeImage(int index)
    {
        // Fresh data and a processor of its own keep the expected bytes independent of whatever
        // the previewer has done before.
        ProcessedBrickletData data(written.descriptor(), nullptr, false);
        data.setFullProcessing(true);
        Main::VolumeCITSBrickletDataProcessor processor(&data);
        processor.setSpectroscopyIndex(index);
        processor.processBrickletData();
        // This constructor copies the bytes, which is needed because data ends with this call.
        return QByteArray(reinterpret_cast<const char*>(data.getImageData0().data()),
                          static_cast<int>(data.getImageData0().size()));
    }
    QByteArray shown() const { return previewer->getData(previewer->getFirstId()).toByteArray(); }
    // The spin box of the sheet: index value - 1, then the number.
    void spin(int value)
    {
        // Both calls belong together: spin(17) passes index 16 to the first and number 17 to the
        // second, and planeImage(16) is then expected.
        previewer->setZPlane(value - 1);
        previewer->setZPlaneIndex(value);
    }

    WrittenBricklets::WrittenBricklet written;
    Main::VolumeCITSPreviewer* previewer = nullptr;
};

TEST_F(VolumeCITSPreviewerTest, KindPlanesAndSpinBox)
{
    EXPECT_EQ(previewer->objectName(), "VolumeCITSPreviewer");
    EXPECT_TRUE(Main::isPreviewerKind(previewer, Main::PreviewerKind::VolumeCITS));
    EXPECT_TRUE(Main::isPreviewerKind(previewer, Main::PreviewerKind::Image));
    EXPECT_TRUE(previewer->getTools().contains(Main::PreviewTools::VerticalDrag));
    EXPECT_TRUE(previewer->needsPropertySheetUpdate());
    EXPECT_EQ(previewer->getCurvePointCount(), planeCount);
    EXPECT_EQ(previewer->getZPlaneIndex(), 1);
    // If these two planes gave equal bytes, the image comparisons could not tell a plane change
    // from none.
    ASSERT_NE(planeImage(0), planeImage(1));
    EXPECT_EQ(shown(), planeImage(0));

    const QVector<int> ids = previewer->getIds();
    // Last, first and a middle plane: starting with 40 makes the following 1 a real change,
    // although the previewer began there.
    for (const int value : {40, 1, 17}) {
        spin(value);
        EXPECT_EQ(previewer->getZPlaneIndex(), value);
        EXPECT_EQ(shown(), planeImage(value - 1)) << "spin value " << value;
        EXPECT_EQ(previewer->getIds(), ids);
        EXPECT_FALSE(previewer->isCacheValid());
    }
}

TEST_F(VolumeCITSPreviewerTest, VerticalDragSteps)
{
    // Each step: the drag distance dy, then the plane number, the plane shown and the distance kept.
    struct Step {
        int dy;
        int plane;
        // Upward movement has a negative dy but counts as positive distance.
        int distance;
    };
    struct Case {
        const char* name;
        int start;
        std::vector<Step> steps;
    };
    // Ten pixels make one plane. From plane 3, -25 gives distance 25: two planes up, and the
    // remaining 5 is dropped. At either end the distance is kept instead and has to be dragged
    // back first: at plane 40, -30 keeps 30, the next 30 only brings it to 0, and a further 10
    // steps down to 39.
    const Case cases[] = {
        {"up two planes, the rest dropped", 3, {{-25, 5, 0}}},
        {"less than a plane, then one", 3, {{-9, 3, 9}, {-1, 4, 0}}},
        {"beyond the last plane, back and down", 40, {{-30, 40, 30}, {30, 40, 0}, {10, 39, 0}}},
        {"below the first plane", 1, {{15, 1, -15}, {-10, 1, -5}, {-5, 1, 0}, {-12, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spin(c.start);
        previewer->setVerticalDragActive(false);
        // An inactive drag must not gather distance either: with 100 left over, the -9 of the
        // second case would change the plane instead of keeping 9.
        previewer->dragVertically(-100);
        EXPECT_EQ(previewer->getZPlaneIndex(), c.start) << "inactive";
        previewer->setVerticalDragActive(true);
        for (const Step& step : c.steps) {
            previewer->dragVertically(step.dy);
            EXPECT_EQ(previewer->getZPlaneIndex(), step.plane) << "dy " << step.dy;
            EXPECT_EQ(shown(), planeImage(step.plane - 1)) << "dy " << step.dy;
            EXPECT_EQ(previewer->getDragDistance(), step.distance) << "dy " << step.dy;
        }
        // Every case ends with no distance gathered, so the next starts afresh.
        ASSERT_EQ(previewer->getDragDistance(), 0);
    }
}

TEST_F(VolumeCITSPreviewerTest, MiddleButtonDragThroughASlot)
{
    // The slot is local to the test, so it is gone before the fixture's destructor empties the
    // manager.
    Main::PreviewSlot slot(nullptr, QRect(0, 0, 300, 300));
    slot.addPreviewer(previewer);
    slot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slot));
    std::vector<Main::Previewer*> sheetRequests;
    QObject::connect(&slot, &Main::PreviewSlot::sig_updatePropertySheet,
                     [&sheetRequests](Main::Previewer* requested) { sheetRequests.push_back(requested); });
    QTest::mousePress(&slot, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    // Upwards 25, 5 and 10 pixels: planes 3, 3 and 4.
    std::vector<int> planes;
    // The second move shows that the rest is dropped: had the 5 pixels left from 25 been kept, 5
    // more would make 10 and already reach plane 4.
    for (const QPoint& local : {QPoint(100, 75), QPoint(100, 70), QPoint(100, 60)}) {
        // A move event names no button as its cause; the held middle button goes into the set of
        // pressed buttons.
        QMouseEvent move(QEvent::MouseMove, local, slot.mapToGlobal(local), Qt::NoButton, Qt::MiddleButton,
                         Qt::NoModifier);
        // sendEvent delivers before it returns, so the plane number can be read straight away.
        QApplication::sendEvent(&slot, &move);
        planes.push_back(previewer->getZPlaneIndex());
    }
    QTest::mouseRelease(&slot, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 60));
    EXPECT_EQ(planes, (std::vector<int>{3, 3, 4}));
    EXPECT_EQ(shown(), planeImage(3));
    // Three requests for three moves, although the second left the plane number unchanged.
    EXPECT_EQ(sheetRequests, std::vector<Main::Previewer*>(3, previewer));
    EXPECT_FALSE(previewer->isVerticalDragActive());
}

TEST_F(VolumeCITSPreviewerTest, PlaneNumberCaption)
{
    spin(7);
    previewer->setZPlaneShown(true);
    previewer->renderPixmap(previewer->getFirstId());
    EXPECT_EQ(previewer->getCenterCaption(), "7");
    GuiTest::writePicture(painted(*previewer, previewer->getFirstId(), QSize(400, 300)), "Volume CITS plane 7");
    // Makes the cache valid first, so that its being invalid below results from hiding the plane
    // number.
    previewer->renderPixmap(previewer->getFirstId());
    EXPECT_TRUE(previewer->isCacheValid());
    previewer->setZPlaneShown(false);
    EXPECT_FALSE(previewer->isCacheValid());
    EXPECT_EQ(previewer->getCenterCaption(), "");
    // A new rendering must not bring the caption back.
    previewer->renderPixmap(previewer->getFirstId());
    EXPECT_EQ(previewer->getCenterCaption(), "");
}

TEST(VolumeCITSPreviewer, WithoutItsProcessorThePlaneStays)
{
    WrittenBricklets::WrittenBricklet written(volumeOfPlanes());
    written.descriptor()->setBrickletType(Store::BrickletDescriptor::VolumeCITS);
    auto* data = new ProcessedBrickletData(written.descriptor(), nullptr, false);
    data->setFullProcessing(true);
    {
        // The processor lives only in this block: the data keeps its finished image, but nothing
        // remains that could process another plane.
        Main::VolumeCITSBrickletDataProcessor processor(data);
        processor.processBrickletData();
    }
    // Made outside the manager: no processor is kept beside it.
    Main::VolumeCITSPreviewer previewer(data);
    previewer.prepareDisplay();
    previewer.setIds({4});
    // Holds the image from before the plane request, to show that a request which cannot be
    // processed leaves the picture and the data object in place.
    const QVariant before = previewer.getData(4);
    previewer.setZPlane(5);
    EXPECT_EQ(previewer.getData(4), before);
    EXPECT_EQ(previewer.getProcessedData(), data);
}

TEST(VolumeCITSPreviewer, VolumeWithoutCurvesHasNoPlanesToStepTo)
{
    auto* data = new ProcessedBrickletData(nullptr, nullptr, false);
    data->setWidth(4);
    data->setHeight(4);
    data->getImageData0().assign(16, 5);
    Main::VolumeCITSPreviewer previewer(data);
    previewer.prepareDisplay();
    previewer.setIds({0});
    EXPECT_EQ(previewer.getCurvePointCount(), 0);
    previewer.setVerticalDragActive(true);
    // Tries both directions with at least one plane's distance each. With a point count of 0 there
    // is no last plane to stop at, and the number must stay 1 rather than fall to 0.
    for (const int dy : {-10, -30, 50}) {
        previewer.dragVertically(dy);
        EXPECT_EQ(previewer.getZPlaneIndex(), 1);
    }
}

}  // namespace
