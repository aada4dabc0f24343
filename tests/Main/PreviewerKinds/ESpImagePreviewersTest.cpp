// The ESp image previewers: peak/background maps written here, reprocessed with another set or
// calculation method by the processor the manager keeps; the markers of dependant multipoint
// measurements with their sequence numbers and tool tips; the failure of inconsistent records; the
// "2D ESp" images of the sample-data tool.
#include "KindFixtures.h"

#include "Main/PreviewerKinds/ESpImagePreviewers.h"
#include "Main/PreviewerKinds/PreviewerKinds.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Main/Processing/DemFixtures.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace KindFixtures;
using DemFixtures::SetSpec;
using Type = Store::BrickletDescriptor;

// A map of 8 x 8 positions of two sets with three planes each (peak, background 1, background 2):
// a disc stands out in the peak of set 0, a bar in that of set 1.
ESpFixtures::Written twoSetMap()
{
    const int size = 8;
    // Planes 0 to 2 belong to the first set and 3 to 5 to the second, each in the order peak,
    // background 1, background 2.
    std::vector<std::vector<int32_t>> planes(6);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The disc is centred on (3, 4) and takes squared distances up to 4, which makes 13
            // positions: (5, 4) is in, (5, 5) with a distance of 5 is out.
            const bool disc = (x - 3) * (x - 3) + (y - 4) * (y - 4) < 5;
            const bool bar = x == 6;
            // The slope along x equals that of background 1 in the next line, so subtracting
            // cancels it: 100 remains outside the disc and 1000 inside, as at (3, 4) with 1930 -
            // 930.
            planes[0].push_back(1000 + 10 * x + (disc ? 900 : 0));
            planes[1].push_back(900 + 10 * x);
            // This background slopes along y instead, so a result that uses it differs from one
            // made with background 1 alone.
            planes[2].push_back(1100 + 10 * y);
            planes[3].push_back(500 + (bar ? 700 : 0));
            planes[4].push_back(400 + 5 * y);
            planes[5].push_back(600 + 5 * x);
        }
    }
    SetSpec first;
    first.background1 = first.background2 = true;
    first.peak = 100;
    first.background1Energy = 90;
    first.background2Energy = 110;
    // The copy takes over both background flags; only the energies are set anew, again 10 below
    // and 10 above the peak.
    SetSpec second = first;
    second.peak = 200;
    second.background1Energy = 190;
    second.background2Energy = 210;
    // The first axis has to be as long as the list of planes, 6, and X and Y have to match the 64
    // values in each plane.
    return DemFixtures::bricklet({{L"Kinetic Energy.auger", 6}, {L"X", size}, {L"Y", size}},
                                 DemFixtures::perPoint(planes), DemFixtures::setParameters({first, second}));
}

// The first id's content as bytes, which lets the tests compare whole results without painting
// them.
QByteArray shownBytes(const Main::Previewer& previewer)
{
    return previewer.getData(previewer.getFirstId()).toByteArray();
}

TEST(ESpDemImagePreviewer, SetsAndCalculationMethodsReprocess)
{
    DemFixtures::DemBricklet map(twoSetMap(), Type::ESpSEMSAM);
    ClearedPreviews cleared;
    auto* previewer = preview<Main::ESpDemImagePreviewer>(map.descriptor());
    EXPECT_EQ(previewer->objectName(), "SamImagePreviewer");
    // The kind is checked in one direction only: the two other image kinds also count as this one,
    // as the last tests show, but this previewer counts as neither of them.
    EXPECT_TRUE(Main::isPreviewerKind(previewer, Main::PreviewerKind::ESpDemImage));
    EXPECT_FALSE(Main::isPreviewerKind(previewer, Main::PreviewerKind::ESpImage));
    EXPECT_FALSE(Main::isPreviewerKind(previewer, Main::PreviewerKind::ESpRawDemImage));
    EXPECT_EQ(previewer->getIds().size(), 1);
    // No marker has been added to this map, so there are no positions to show or hide.
    EXPECT_FALSE(previewer->isOperationPositionsAvailable());

    // The sets and their names in the order of their indexes.
    const QMap<int, QList<int>> sets = previewer->getPBSets();
    EXPECT_EQ(sets.keys(), (QList<int>{0, 1}));
    EXPECT_EQ(sets.value(0), (QList<int>{0, 1, 2}));
    const QStringList names = previewer->getPBSetNames();
    ASSERT_EQ(names.size(), 2);
    // Names count the sets from 1, whereas the keys above and the indexes passed to the previewer
    // count from 0.
    EXPECT_TRUE(names[0].startsWith("1:")) << names[0].toStdString();
    EXPECT_TRUE(names[1].startsWith("2:")) << names[1].toStdString();

    // Each choice processes the bricklet anew; the ids stay.
    const QVector<int> ids = previewer->getIds();
    // Gathers the bytes after each choice: the initial state, the first set with method 3, the
    // second set with method 3, then the second set with method 0.
    QVector<QByteArray> seen{shownBytes(*previewer)};
    ASSERT_FALSE(seen.front().isEmpty());
    const ProcessedBrickletData* before = previewer->getProcessedData();
    previewer->setImageSelection(3);
    previewer->selectImage(3);
    // A choice gives the previewer another data object, so a pointer fetched earlier is no longer
    // the one it shows; fetch it again after each selection.
    EXPECT_NE(previewer->getProcessedData(), before);
    seen.append(shownBytes(*previewer));
    // Peak minus background 1 of the first set: the disc.
    GuiTest::writePicture(painted(*previewer, previewer->getFirstId(), QSize(400, 300)), "ESp SEM-SAM");
    // The text counts from 1 and the index in the next line from 0, so "2" and 1 name the same
    // set; selections made afterwards go by the text, as the end of this test shows.
    previewer->setPBSetName("2");
    previewer->setPBSetIndex(1);
    previewer->selectPBSet(previewer->getPBSetIndex());
    seen.append(shownBytes(*previewer));
    previewer->selectImage(0);
    seen.append(shownBytes(*previewer));
    EXPECT_EQ(previewer->getIds(), ids);
    // Compares all six pairs of the four results, so neither a change of set nor a change of
    // method can go by without effect.
    for (int i = 0; i < seen.size(); ++i) {
        for (int j = i + 1; j < seen.size(); ++j) {
            EXPECT_NE(seen[i], seen[j]) << i << " and " << j;
        }
    }

    // A set text that is no number reprocesses nothing.
    const ProcessedBrickletData* shown = previewer->getProcessedData();
    previewer->setPBSetName("x");
    EXPECT_EQ(previewer->getHolderPBSetIndex(), -1);
    // With the set at -1 the new method is not applied: the data object stays the same and the
    // bytes are still those of method 0.
    previewer->selectImage(4);
    EXPECT_EQ(previewer->getProcessedData(), shown);
    EXPECT_EQ(shownBytes(*previewer), seen.back());
}

TEST(ESpDemImagePreviewer, SetTexts)
{
    auto* data = new ProcessedBrickletData(nullptr, nullptr, false);
    Main::ESpDemImagePreviewer previewer(data);
    // The text is read as a number from 1 and lowered by one: " 12 " gives 11, with the blanks
    // around it ignored. Letters, an empty text or a number with something behind it, as in "2a",
    // give -1.
    const std::pair<const char*, int> cases[] = {{"1", 0}, {"3", 2}, {" 12 ", 11}, {"x", -1}, {"", -1}, {"2a", -1}};
    for (const auto& c : cases) {
        previewer.setPBSetName(c.first);
        EXPECT_EQ(previewer.getHolderPBSetIndex(), c.second) << c.first;
    }
    // Without a processor kept by the manager: no sets, and reprocessing keeps the data.
    EXPECT_TRUE(previewer.getPBSets().isEmpty());
    EXPECT_TRUE(previewer.getPBSetNames().isEmpty());
    previewer.reprocess(0, 3);
    EXPECT_EQ(previewer.getProcessedData(), data);
}

// An ESp image previewer of a 4 x 4 image whose scan runs 10 nm each way from 0, with the
// multipoint readings given, painted into a square of 300 pixels.
class PlacedESpImagePreviewer : public Main::ESpDemImagePreviewer {
public:
    // Sets up by hand what a bricklet would supply, since the data is made without one. The id 30
    // must be the one that paintSquare asks for, and both scans must keep the 10 nm width on which
    // the conversion to pixels relies.
    PlacedESpImagePreviewer() : Main::ESpDemImagePreviewer(makeData())
    {
        prepareDisplay();
        setIds({30});
        xScan = Main::AxisSettings(QString(), "m", 0.0, 10e-9, 0, 1e-9);
        yScan = Main::AxisSettings(QString(), "m", 0.0, 10e-9, 0, 1e-9);
        // Axes would take room at the edges; without them the image fills the square and 1 nm is
        // 30 pixels.
        setAxesShown(false);
        setToolTipActive(false);
    }
    using ESpDemImagePreviewer::addMarkers;

    // A reading of a point (index) or a whole set (-1) of the chunk, positions relative to the start.
    static MultipointReading reading(int chunk, int pointIndex, const std::vector<QPointF>& points, const QString& name,
                                     int direction = 0)
    {
        MultipointReading made;
        made.read = true;
        // A made-up address that serves only as the chunk's identity and must never be
        // dereferenced; readings given the same number count as one chunk.
        made.chunk = reinterpret_cast<const void*>(static_cast<quintptr>(0x1000 + chunk));
        made.name = name;
        // The record carries the positions of the whole set, and this index picks the one that a
        // single-point reading stands for.
        made.record.pointIndex = pointIndex;
        made.record.dataIdInfo.itemIndex = direction;
        // Fills both lists to equal length; a test that wants a faulty record has to shorten one
        // afterwards.
        for (const QPointF& point : points) {
            made.record.physicalX.push_back(point.x());
            made.record.physicalY.push_back(point.y());
        }
        return made;
    }
    // Painting is also what builds the markers' hover areas, so a test must call this before it
    // asks for a tool tip and again after it changes the markers.
    QImage paintSquare()
    {
        QPixmap pixmap(300, 300);
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        paint(&painter, 30, QRect(0, 0, 300, 300));
        // The painter has to finish before the pixmap under it is read back as an image.
        painter.end();
        return pixmap.toImage();
    }
    // Where a point relative to the scan's start lies in the square.
    static QPointF at(double x, double y) { return QPointF(x / 10e-9 * 300, 300 - y / 10e-9 * 300); }
    // Looks up the tip at a pixel of the last painted square. Pixel y grows downwards, so the
    // point (1 nm, 1 nm) is found at (30, 270).
    QString tip(QPointF position, bool* found = nullptr)
    {
        QString text;
        // The text is returned on a miss as well, so a caller who needs to tell the two apart has
        // to pass the flag.
        const bool hit = getToolTip(position, text);
        if (found != nullptr) {
            *found = hit;
        }
        return text;
    }

private:
    static ProcessedBrickletData* makeData()
    {
        auto* data = new ProcessedBrickletData(nullptr, nullptr, false);
        data->setWidth(4);
        data->setHeight(4);
        // Sixteen equal values for 4 x 4 pixels: the image is uniform, and anything that stands
        // out in the picture is a marker.
        data->getImageData0().assign(16, 100);
        return data;
    }
};

const QString positionRow = "<table style='white-space:pre'><tr><td>Position: (x,y) = </td><td>(%1)</td></tr></table>";

TEST(ESpDemImagePreviewer, SinglePointsOfTwoChunks)
{
    PlacedESpImagePreviewer previewer;
    // All three readings of chunk 1 carry these same positions and differ in their index, so the
    // third one is marked at (5 nm, 5 nm).
    const std::vector<QPointF> set = {{1e-9, 1e-9}, {3e-9, 3e-9}, {5e-9, 5e-9}};
    previewer.addMarkers({PlacedESpImagePreviewer::reading(1, 0, set, "A"),
                          PlacedESpImagePreviewer::reading(1, 1, set, "B"),
                          PlacedESpImagePreviewer::reading(1, 2, set, "C<1>"),
                          PlacedESpImagePreviewer::reading(2, 0, {{7e-9, 7e-9}}, "D")});
    ASSERT_EQ(previewer.getSinglePointMarkers().size(), 4);
    std::vector<int> sequences;
    for (const auto& marker : previewer.getSinglePointMarkers()) {
        sequences.push_back(marker.sequence);
    }
    // Chunks are numbered from 0 in the order they are met, and readings of one chunk share the
    // number; the tool tips show it one higher, as they do the point index.
    EXPECT_EQ(sequences, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_TRUE(previewer.isOperationPositionsAvailable());
    // The tool list keeps repeats: one entry for each of the four readings.
    EXPECT_EQ(previewer.getTools().count(Main::PreviewTools::ToolTip), 4);
    const QImage picture = previewer.paintSquare();
    EXPECT_EQ(previewer.getMarkerToolTips().size(), 4);
    GuiTest::writePicture(picture, "ESp image markers");

    struct Case {
        QPointF position;
        bool found;
        QString text;
    };
    // The name "C<1>" must arrive escaped, as the tip is rich text. The last position has the same
    // x as the third marker, which sits at (150, 150), but lies 130 pixels above it; such a miss
    // leaves only the closing table tag.
    const Case cases[] = {
        {PlacedESpImagePreviewer::at(1e-9, 1e-9), true,
         positionRow.arg("1 nm, 1 nm") +
             "<table style='white-space:pre'><tr><td>Seq. 1, </td><td>Pt. 1: </td><td>A</td></tr></table>"},
        {PlacedESpImagePreviewer::at(5e-9, 5e-9), true,
         positionRow.arg("5 nm, 5 nm") +
             "<table style='white-space:pre'><tr><td>Seq. 1, </td><td>Pt. 3: </td><td>C&lt;1&gt;</td></tr></table>"},
        {PlacedESpImagePreviewer::at(7e-9, 7e-9), true,
         positionRow.arg("7 nm, 7 nm") +
             "<table style='white-space:pre'><tr><td>Seq. 2, </td><td>Pt. 1: </td><td>D</td></tr></table>"},
        {QPointF(150, 20), false, "</table>"},
    };
    for (const Case& c : cases) {
        bool found = false;
        EXPECT_EQ(previewer.tip(c.position, &found).toStdString(), c.text.toStdString());
        EXPECT_EQ(found, c.found);
    }
    // Hidden markers leave no hover areas.
    previewer.setOperationPositionsShown(false);
    // The hover areas of the earlier painting are dropped only when the image is painted again.
    previewer.paintSquare();
    EXPECT_TRUE(previewer.getMarkerToolTips().isEmpty());
}

TEST(ESpDemImagePreviewer, OverlappingPointsShareOnePositionTable)
{
    PlacedESpImagePreviewer previewer;
    // The readings use indexes 2 and 3, which share (4 nm, 4 nm); the two positions at the origin
    // belong to the record but get no marker.
    const std::vector<QPointF> set = {{0, 0}, {0, 0}, {4e-9, 4e-9}, {4e-9, 4e-9}};
    previewer.addMarkers(
        {PlacedESpImagePreviewer::reading(1, 2, set, "third"), PlacedESpImagePreviewer::reading(1, 3, set, "fourth")});
    previewer.paintSquare();
    // One position row serves both points, and the sequence is written in the first point's row
    // only, leaving that cell empty in the second.
    EXPECT_EQ(previewer.tip(PlacedESpImagePreviewer::at(4e-9, 4e-9)).toStdString(),
              (positionRow.arg("4 nm, 4 nm") +
               "<table style='white-space:pre'><tr><td>Seq. 1, </td><td>Pt. 3: </td><td>third</td></tr>"
               "<tr><td></td><td>Pt. 4: </td><td>fourth</td></tr></table>")
                  .toStdString());
}

TEST(ESpDemImagePreviewer, WholeSetsAfterSinglePoints)
{
    PlacedESpImagePreviewer previewer;
    // Singles of sequences 0 and 1, then two whole sets (the second on a direction the previewer
    // does not show: drawn on its image all the same); the first set's chunk met again.
    previewer.addMarkers({PlacedESpImagePreviewer::reading(1, 0, {{1e-9, 1e-9}}, "single A"),
                          PlacedESpImagePreviewer::reading(2, 0, {{2e-9, 2e-9}}, "single B"),
                          PlacedESpImagePreviewer::reading(3, -1, {{3e-9, 3e-9}, {4e-9, 4e-9}}, "set X"),
                          PlacedESpImagePreviewer::reading(4, -1, {{6e-9, 6e-9}}, "set Y", 3)});
    EXPECT_FALSE(previewer.isDuplicateSetMarker());
    EXPECT_EQ(previewer.getMultipointSets().size(), 2);
    previewer.paintSquare();
    // Two single points, two points of set X and one of set Y each get an area of their own.
    EXPECT_EQ(previewer.getMarkerToolTips().size(), 5);
    // Whole sets go on counting after the single points: chunks 1 and 2 take sequences 1 and 2, so
    // set X becomes 3 and set Y 4.
    EXPECT_TRUE(previewer.tip(PlacedESpImagePreviewer::at(4e-9, 4e-9))
                    .endsWith("<td>Seq. 3, </td><td>Pt. 2: </td><td>set X</td></tr></table>"));
    EXPECT_TRUE(previewer.tip(PlacedESpImagePreviewer::at(6e-9, 6e-9))
                    .endsWith("<td>Seq. 4, </td><td>Pt. 1: </td><td>set Y</td></tr></table>"));

    // The same set reached through a second bricklet is kept once; its tool tips then carry no names.
    previewer.addMarkers({PlacedESpImagePreviewer::reading(3, -1, {{3e-9, 3e-9}, {4e-9, 4e-9}}, "set X again")});
    // The set is recognised by its chunk and not by its name, which differs here, so the list
    // stays at two and the flag is raised.
    EXPECT_TRUE(previewer.isDuplicateSetMarker());
    EXPECT_EQ(previewer.getMultipointSets().size(), 2);
    previewer.paintSquare();
    // The sequence number is unchanged, and the row now ends with the point number, without the
    // colon and the name cell.
    EXPECT_TRUE(previewer.tip(PlacedESpImagePreviewer::at(4e-9, 4e-9))
                    .endsWith("<td>Seq. 3, </td><td>Pt. 2</td></tr></table>"));
}

TEST(ESpDemImagePreviewer, BadRecordsDrawWhatTheyCan)
{
    PlacedESpImagePreviewer previewer;
    PlacedESpImagePreviewer::MultipointReading unequal =
        PlacedESpImagePreviewer::reading(1, -1, {{1e-9, 1e-9}, {2e-9, 2e-9}, {3e-9, 3e-9}}, "unequal");
    // Leaves three x values and two y values; only the pairs that are complete can be drawn.
    unequal.record.physicalY.pop_back();
    PlacedESpImagePreviewer::MultipointReading unread = PlacedESpImagePreviewer::reading(2, 0, {{5e-9, 5e-9}}, "x");
    unread.read = false;
    // A position that is not finite has no place in the image, so this reading must add no hover
    // area.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    previewer.addMarkers({unequal, unread, PlacedESpImagePreviewer::reading(3, 0, {{nan, 1e-9}}, "nan", 9)});
    previewer.paintSquare();
    EXPECT_EQ(previewer.getMarkerToolTips().size(), 2) << "two pairs of the unequal set, no unfinite point";
    // Counts the readings handed over, not the markers drawn: the unread one and the one without a
    // finite position have their entry too.
    EXPECT_EQ(previewer.getTools().count(Main::PreviewTools::ToolTip), 3);
}

// A previewer whose dependant measurements are read as given to the factory.
QVector<Main::ESpDemImagePreviewer::MultipointReading> givenReadings;

// Takes its readings from the global list because a factory receives nothing but the data; a test
// has to fill that list before the manager makes the previewer.
class ReadingESpImagePreviewer : public Main::ESpDemImagePreviewer {
public:
    using ESpDemImagePreviewer::ESpDemImagePreviewer;
    // The base class prepares the display first, then the markers are added, so inconsistent
    // readings fail while the manager is still creating the previewer.
    void prepareDisplay() override
    {
        ESpDemImagePreviewer::prepareDisplay();
        addMarkers(givenReadings);
    }
};

Main::Previewer* makeReadingPreviewer(ProcessedBrickletData* data)
{
    return new ReadingESpImagePreviewer(data);
}

// Stands in for the manager's warning function, so that the failure provoked below does not bring
// up a message.
void noWarning(const QString& /*title*/, const QString& /*text*/)
{
}

TEST(ESpDemImagePreviewer, InconsistentPointIndexMakesNoPreviewer)
{
    DemFixtures::DemBricklet map(twoSetMap(), Type::ESpSEMSAM);
    ClearedPreviews cleared;
    // Both setters return what they replace, and the end of the test puts it back. Keep to
    // non-fatal checks in between: an ASSERT that fails would leave the test early and pass the
    // replaced functions on to later tests.
    const auto previous = Main::PreviewManager::setPreviewerFactory(Type::ESpSEMSAM, makeReadingPreviewer);
    const auto previousWarning = Main::PreviewManager::setWarningFunction(noWarning);
    // The last reading asks for index 2 where only 0 and 1 exist. One such reading is enough to
    // refuse the whole previewer, although the two before it are consistent.
    givenReadings = {PlacedESpImagePreviewer::reading(1, -1, {{1e-9, 1e-9}}, "set"),
                     PlacedESpImagePreviewer::reading(2, 0, {{1e-9, 1e-9}}, "fine"),
                     PlacedESpImagePreviewer::reading(2, 2, {{1e-9, 1e-9}, {2e-9, 2e-9}}, "beyond")};
    const int count = manager().getPreviewerCount();
    LogCapture capture;
    EXPECT_EQ(manager().createPreviewer(map.descriptor(), false), nullptr);
    // The refused previewer must not stay registered with the manager either.
    EXPECT_EQ(manager().getPreviewerCount(), count);
    // The failure is logged twice: once as the bare text and once with the manager's prefix.
    const std::vector<std::string> errors = capture.getErrlogMessages();
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "Cannot display point markers due to inconsistent definitions of Multipoint Data"),
              errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "PreviewManager: Cannot display point markers due to inconsistent definitions of Multipoint "
                        "Data"),
              errors.end());
    // Consistent readings make it.
    givenReadings.removeLast();
    EXPECT_NE(manager().createPreviewer(map.descriptor(), false), nullptr);
    // The list outlives the test, so it is emptied for whatever uses this factory next.
    givenReadings.clear();
    Main::PreviewManager::setPreviewerFactory(Type::ESpSEMSAM, previous);
    Main::PreviewManager::setWarningFunction(previousWarning);
}

TEST(ESpImagePreviewers, ClassesOfTheKinds)
{
    struct Case {
        int type;
        const char* objectName;
        Main::PreviewerKind kind;
    };
    const Case cases[] = {
        {Type::ESp2D, "ESpImagePreviewer", Main::PreviewerKind::ESpImage},
        {Type::ESpSEMSAM, "SamImagePreviewer", Main::PreviewerKind::ESpDemImage},
        {Type::ESpImageMap, "XPSImagePreviewer", Main::PreviewerKind::ESpRawDemImage},
    };
    for (const Case& c : cases) {
        const Main::PreviewManager::PreviewerFactory factory = Main::PreviewManager::getPreviewerFactory(c.type);
        ASSERT_NE(factory, nullptr);
        // The factory returns a bare pointer, which the test owns here because the manager had no
        // part in making the previewer.
        std::unique_ptr<Main::Previewer> made(factory(new ProcessedBrickletData(nullptr, nullptr, false)));
        EXPECT_EQ(made->objectName(), c.objectName);
        EXPECT_TRUE(Main::isPreviewerKind(made.get(), c.kind));
        // All three classes also count as the general map kind, so code that must tell them apart
        // has to ask for the special kinds first.
        EXPECT_TRUE(Main::isPreviewerKind(made.get(), Main::PreviewerKind::ESpDemImage));
    }
}

TEST(ESpImagePreviewers, ImagesOfTheRecording)
{
    Recording recording("esp", "4096");
    ClearedPreviews cleared;
    const std::vector<Store::BrickletDescriptor*> images = recording.findAll(Type::ESp2D);
    // Fatal, because with no image found the loop below would check nothing and the test would
    // pass.
    ASSERT_FALSE(images.empty());
    for (Store::BrickletDescriptor* image : images) {
        SCOPED_TRACE(image->getFileName().getString(false));
        auto* previewer = preview<Main::ESpImagePreviewer>(image);
        EXPECT_EQ(previewer->getIds().size(), 1);
        // The "2D ESp" processor keeps no peak/background sets.
        EXPECT_TRUE(previewer->getPBSets().isEmpty());
        const QImage picture = painted(*previewer, previewer->getFirstId(), QSize(400, 300));
        // The rectangle lies inside the picture and holds 40,000 pixels; fewer than 100 may be
        // pure white, so an image missing from a white ground would be noticed.
        EXPECT_LT(countPixels(picture, QRect(60, 30, 200, 200), [](QRgb p) { return p == qRgb(255, 255, 255); }), 100);
        // Each image is checked with a manager that holds no previewer of the one before.
        manager().clear();
    }
}

}  // namespace
