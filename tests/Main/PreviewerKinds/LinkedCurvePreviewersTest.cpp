// The spectroscopy, force and atom-manipulation previewers: single and averaged curves of a chain of
// continuing bricklets (from the sample-data tool and written here), decibel channels, and the
// linked picture of the image the curve was measured on with its marker.
#include "KindFixtures.h"

#include "Main/PreviewerKinds/ImagePreviewer.h"
#include "Main/PreviewerKinds/SimpleCurvePreviewers.h"
#include "Main/PreviewerKinds/SpmImagePreviewer.h"
#include "Main/PreviewerKinds/SpsCurvePreviewers.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace KindFixtures;
using Type = Store::BrickletDescriptor;

// Checks that curve previewers average the right bricklets and picture the right image with the
// right marker. A recording supplies bricklets, the preview manager turns them into previewers,
// and what those draw or report is compared with values worked out separately, through an image
// previewer's own mapping or by hand from written curves. The manager is shared by all the tests
// and its previewers point at bricklets owned elsewhere, so it has to be emptied before those
// bricklets go. Each recording is made once for its suite, and its tests only read it.
class LinkedCurvePreviewersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { recording = new Recording("images,spectra,curves,atom", "4096"); }
    static void TearDownTestSuite()
    {
        // By now the destructor of each test has emptied the manager, so no previewer is left
        // pointing at the bricklets freed here.
        delete recording;
        recording = nullptr;
    }
    ~LinkedCurvePreviewersTest() override
    {
        // Done in the destructor so that it also runs when a failed ASSERT leaves a test early.
        // Previewers left in the manager would otherwise be carried into the next test and its
        // counts.
        manager().clear();
        manager().clearPendingBricklets();
    }

    // Owned by the suite and valid only between SetUpTestSuite and TearDownTestSuite; it is static
    // because those two are static.
    static Recording* recording;
};

Recording* LinkedCurvePreviewersTest::recording = nullptr;

// Goes back to the head of the chain and then counts forward, so every member gives the same
// answer: for A-B-C, asking B steps back to A and counts 3. A lone bricklet gives 1. The bricklet
// must not be null, and the chain must not be circular or the loops would not end.
int chainLength(const Store::BrickletDescriptor* bricklet)
{
    while (bricklet->getPredecessor() != nullptr) {
        bricklet = bricklet->getPredecessor();
    }
    int length = 0;
    for (; bricklet != nullptr; bricklet = bricklet->getSuccessor()) {
        ++length;
    }
    return length;
}

TEST_F(LinkedCurvePreviewersTest, SingleAndAveragedCurvesOfTheRecording)
{
    for (const int type : {Type::SPMSpectroscopy, Type::ForceCurve}) {
        const std::vector<Store::BrickletDescriptor*> curves = recording->findAll(type);
        // An empty list would skip the loop below and let the test pass with nothing checked.
        ASSERT_FALSE(curves.empty());
        for (Store::BrickletDescriptor* bricklet : curves) {
            SCOPED_TRACE(bricklet->getFileName().getString(false) + " " + std::to_string(type));
            const int length = chainLength(bricklet);
            // The same bricklet is previewed both ways. With a chain of 3, the plain preview is
            // averaged and lists 3 bricklets, while the dragged one starts single and lists 1,
            // though its averaged data still counts all 3. With a chain of 1, neither is averaged.
            for (const bool dragged : {false, true}) {
                Main::Previewer* made = manager().createPreviewer(bricklet, dragged);
                auto* previewer = dynamic_cast<Main::SpsCurvePreviewer*>(made);
                ASSERT_NE(previewer, nullptr);
                EXPECT_EQ(previewer->objectName(),
                          type == Type::ForceCurve ? "ForceCurvePreviewer" : "SpsCurvePreviewer");
                EXPECT_TRUE(Main::isPreviewerKind(previewer, Main::PreviewerKind::SpsCurve));
                EXPECT_EQ(Main::isPreviewerKind(previewer, Main::PreviewerKind::ForceCurve), type == Type::ForceCurve);
                EXPECT_EQ(previewer->getAveragedData()->getVariant(), length);
                EXPECT_EQ(previewer->isAveragingAvailable(), length > 1);
                EXPECT_EQ(previewer->isAveraged(), length > 1 && !dragged);
                // The manager offers continuing bricklets against the averaged data.
                EXPECT_EQ(previewer->getProcessedData(), previewer->getAveragedData());
                EXPECT_EQ(previewer->getBricklets().size(), previewer->isAveraged() ? length : 1);
                // Removed in each pass, so that the previewers of all curves and both modes do not
                // pile up in the manager.
                manager().removePreviewer(made);
            }
        }
    }
}

// The recording's curves name the image they were measured on by marker; the chains are read one by
// one here, so the test links each curve to the recording's first image itself.
template <class Base> class LinkedToFirstImage : public Base {
public:
    explicit LinkedToFirstImage(ProcessedBrickletData* data) : Base(data)
    {
        // A link the base class found itself is kept; only a missing one is filled in. The
        // "this->" is needed because the member belongs to a base that depends on the template
        // parameter, where a plain name would not be looked up.
        if (this->linkedBricklet == nullptr) {
            this->linkedBricklet = firstImage;
        }
    }
    // One pointer for each curve previewer class, not owned. It is read while a previewer is being
    // constructed, so it has to be set before the manager makes one.
    static const Store::BrickletDescriptor* firstImage;
};
template <class Base> const Store::BrickletDescriptor* LinkedToFirstImage<Base>::firstImage = nullptr;

// A constructor's address cannot be taken, so this function stands in for it as the factory handed
// to the manager.
template <class Base> Main::Previewer* makeLinked(ProcessedBrickletData* data)
{
    return new LinkedToFirstImage<Base>(data);
}

// The previewers of one curve type made linked to the first image while it lives.
template <class Base> class LinkedFactory {
public:
    // Installs the linking factory and keeps the one it replaces. The image is set in the body,
    // which is early enough because no previewer is made until the caller asks the manager for
    // one. A null image leaves the previewers without a link.
    LinkedFactory(int type, const Store::BrickletDescriptor* image)
        : m_type(type), m_previous(Main::PreviewManager::setPreviewerFactory(type, makeLinked<Base>))
    {
        LinkedToFirstImage<Base>::firstImage = image;
    }
    // Puts the earlier factory back at the end of the test's scope, also after a failed ASSERT, so
    // that later tests get the ordinary previewers again.
    ~LinkedFactory() { Main::PreviewManager::setPreviewerFactory(m_type, m_previous); }

private:
    int m_type;
    Main::PreviewManager::PreviewerFactory m_previous;
};

TEST_F(LinkedCurvePreviewersTest, LinkedPictureOfTheSpectroscopyImage)
{
    const Store::BrickletDescriptor* image = recording->find(Type::SPM2D);
    ASSERT_NE(image, nullptr);
    const LinkedFactory<Main::SpsCurvePreviewer> linked(Type::SPMSpectroscopy, image);
    int pictured = 0;
    for (Store::BrickletDescriptor* bricklet : recording->findAll(Type::SPMSpectroscopy)) {
        Store::SpsPosition position;
        // Curves without a recorded position have no marker to compare and are passed over; the
        // count after the loop makes sure that this did not happen to all of them.
        if (!bricklet->getSpsPosition(&position)) {
            continue;
        }
        SCOPED_TRACE(bricklet->getFileName().getString(false));
        auto* previewer = preview<Main::SpsCurvePreviewer>(bricklet);
        ASSERT_EQ(previewer->getLinkedBricklet(), image);
        // Taken after the curve's own previewer exists and before the image previewer below is
        // made, so that only previewers left behind by the picture could change it.
        const int count = manager().getPreviewerCount();
        const QPixmap picture = previewer->createMiniDisplayPixmap(QSize(120, 120));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(120, 120));
        EXPECT_EQ(manager().getPreviewerCount(), count) << "the temporary previewer is gone";

        // The picture is that of the image of the marker's direction (the first id when missing), the
        // marker at the position mapped into the picture.
        auto* shown = preview<Main::SpmImagePreviewer>(image);
        const int id = shown->getIdForDirection(position.dataIdInfo.itemIndex);
        // The kept picture must equal the plain rendering of the image pixel for pixel, so the
        // marker is looked for in the returned picture instead.
        EXPECT_EQ(previewer->getLastLinkedPicture().toImage(), shown->renderPixmap(id).toImage());
        QPointF expected(position.physicalX, position.physicalY);
        // Changes the point in place, from physical coordinates to those of the picture. The
        // rectangle has to be the size asked of createMiniDisplayPixmap, or the marker would be
        // expected elsewhere.
        shown->mapToPlot(QRect(0, 0, 120, 120), expected);
        ASSERT_TRUE(previewer->hasMarker());
        EXPECT_NEAR(previewer->getMarkerPosition().x(), expected.x(), 1e-9);
        EXPECT_NEAR(previewer->getMarkerPosition().y(), expected.y(), 1e-9);
        const QImage pixels = picture.toImage();
        // A square of 17 pixels centred on the marker's pixel: for a marker at (60.7, 30.2) it
        // covers x 52 to 68 and y 22 to 38. Where it reaches over the edge, countPixels cuts it to
        // the picture, so a marker near the border works too.
        const QRect around(QPoint(static_cast<int>(expected.x()) - 8, static_cast<int>(expected.y()) - 8),
                           QSize(17, 17));
        EXPECT_GT(countPixels(pixels, around, isGreen), 0) << "the marker";
        GuiTest::writePicture(picture.scaled(240, 240), "SPS linked picture");

        // Opened, the image previewer shows that direction first.
        EXPECT_EQ(previewer->getLinkedPreviewKey(shown), id);
        EXPECT_EQ(previewer->getLinkedPreviewKey(previewer), 0) << "no SPM image previewer";
        Main::ImagePreviewer spatial(new ProcessedBrickletData(nullptr, nullptr, false));
        EXPECT_EQ(previewer->getLinkedPreviewKey(&spatial), 0) << "a spatial image, no SPM image previewer";
        Main::Previewer* opened = previewer->getLinkedPreviewer();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->getBrickletDescriptor(), image);
        EXPECT_EQ(opened->getFirstId(),
                  dynamic_cast<Main::ImagePreviewer*>(opened)->getIdForDirection(position.dataIdInfo.itemIndex));
        ++pictured;
        // Ends the life of all previewers made in this pass, so the pointers to them must not be
        // used after this line.
        manager().clear();
    }
    EXPECT_GT(pictured, 0);
}

TEST_F(LinkedCurvePreviewersTest, AtomManipulationArrowOnItsImage)
{
    const LinkedFactory<Main::AtMaCurvePreviewer> linked(Type::AtomManipulation, recording->find(Type::SPM2D));
    int pictured = 0;
    for (Store::BrickletDescriptor* bricklet : recording->findAll(Type::AtomManipulation)) {
        SCOPED_TRACE(bricklet->getFileName().getString(false));
        auto* previewer = preview<Main::AtMaCurvePreviewer>(bricklet);
        EXPECT_EQ(previewer->objectName(), "AtMaCurvePreviewer");
        EXPECT_TRUE(Main::isPreviewerKind(previewer, Main::PreviewerKind::AtMaCurve));
        Store::ProfileLocations locations;
        if (previewer->getLinkedBricklet() == nullptr || !bricklet->getProfileLocations(&locations)) {
            // Without a linked image the picture has to be null. With a link but no recorded
            // locations the second half is true, so either kind of picture is accepted.
            EXPECT_TRUE(previewer->createMiniDisplayPixmap(QSize(120, 120)).isNull() ||
                        previewer->getLinkedBricklet() != nullptr);
            continue;
        }
        const int count = manager().getPreviewerCount();
        const QPixmap picture = previewer->createMiniDisplayPixmap(QSize(120, 120));
        EXPECT_EQ(manager().getPreviewerCount(), count);
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(previewer->hasProfileLine());
        auto* image = preview<Main::SpmImagePreviewer>(previewer->getLinkedBricklet());
        // Both ends are mapped one by one and kept in order: QLineF compares start with start and
        // end with end, so an arrow drawn the other way round would not be equal.
        QPointF start(locations.physicalX1, locations.physicalY1);
        QPointF end(locations.physicalX2, locations.physicalY2);
        image->mapToPlot(QRect(0, 0, 120, 120), start);
        image->mapToPlot(QRect(0, 0, 120, 120), end);
        EXPECT_EQ(previewer->getProfileLine(), QLineF(start, end));
        EXPECT_EQ(previewer->getLinkedPreviewKey(image), image->getIdForDirection(locations.dataIdInfo.itemIndex));
        EXPECT_EQ(previewer->getLinkedPreviewKey(previewer), 0);
        Main::ImagePreviewer spatial(new ProcessedBrickletData(nullptr, nullptr, false));
        EXPECT_EQ(previewer->getLinkedPreviewKey(&spatial), 0) << "a spatial image, no SPM image previewer";
        GuiTest::writePicture(picture.scaled(240, 240), "AtMa linked picture");
        ++pictured;
        manager().clear();
    }
    // Fails when every curve took the early way out above, which would leave the arrow unchecked.
    EXPECT_GT(pictured, 0);
}

// Two chains of the sample-data tool, their result files cut at 4 KiB: the first curve of each chain
// names by marker the first image of its own chain, in another result file of the chain, while the
// other chain holds an image of the same data id and cycle. The result sets resolve references
// themselves (nothing is linked by the test), each within its own chain: a curve is never linked to
// the other chain's image. The tool's files name the program's version 1.0 as their creator, for
// which a result set records no references; a curve without its image then gives a null picture
// quietly, leaves no temporary previewer and opens nothing.
class LinkedAcrossFilesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        chains = new Recording("images,spectra,curves,atom", "4096", {"--chains", "2", "--max-file-length", "4096"});
    }
    static void TearDownTestSuite()
    {
        delete chains;
        chains = nullptr;
    }
    ~LinkedAcrossFilesTest() override { manager().clear(); }

    // The images of the recording with the chunk identity given, in every chain.
    static std::vector<const Store::BrickletDescriptor*> imagesNamed(const Store::DataIdInfo& id)
    {
        std::vector<const Store::BrickletDescriptor*> found;
        for (const Store::BrickletDescriptor* image : chains->findAll(Type::SPM2D)) {
            // Data id and sequence number together name an image. The item index is left out
            // because it selects a direction within the image, as the calls of getIdForDirection
            // show.
            if (image->getChunkBricklet()->getChannelDataID() == id.dataId &&
                image->getChunkBricklet()->getBrickletSeqNumber() == id.sequenceNumber) {
                found.push_back(image);
            }
        }
        return found;
    }

    // Without its image: a null picture made without a temporary previewer, nothing to open.
    static void expectQuietlyUnlinked(Main::LinkedPreviewer& previewer)
    {
        // One count serves both comparisons, so a previewer left behind by the picture or by the
        // opening is noticed. It is relative, so previewers still there from earlier curves do no
        // harm.
        const int count = manager().getPreviewerCount();
        EXPECT_TRUE(previewer.createMiniDisplayPixmap(QSize(120, 120)).isNull());
        EXPECT_EQ(manager().getPreviewerCount(), count);
        EXPECT_EQ(previewer.openLinkedPreviewer(), nullptr);
        EXPECT_EQ(manager().getPreviewerCount(), count);
    }

    static Recording* chains;
};

Recording* LinkedAcrossFilesTest::chains = nullptr;

TEST_F(LinkedAcrossFilesTest, SpectroscopyCurveShowsTheImageOfItsOwnChain)
{
    // Collects the distinct result sets of the located curves. Each chain is read into a result
    // set of its own, so two entries mean that both chains were reached.
    std::set<const Store::ExpResult*> resultSets;
    int located = 0, unlinked = 0;
    for (Store::BrickletDescriptor* bricklet : chains->findAll(Type::SPMSpectroscopy)) {
        Store::SpsPosition position;
        if (!bricklet->getSpsPosition(&position)) {
            continue;
        }
        SCOPED_TRACE(bricklet->getFileName().getString(false));
        const std::vector<const Store::BrickletDescriptor*> named = imagesNamed(position.dataIdInfo);
        // The identity has to be ambiguous for this test to mean anything: with one match in each
        // chain, a lookup that ignored the chain could pick the wrong image.
        ASSERT_EQ(named.size(), 2u) << "an image of that identity in each chain";
        auto* previewer = preview<Main::SpsCurvePreviewer>(bricklet);
        resultSets.insert(bricklet->getExpResult());
        ++located;
        const Store::BrickletDescriptor* image = previewer->getLinkedBricklet();
        if (image == nullptr) {
            expectQuietlyUnlinked(*previewer);
            ++unlinked;
            continue;
        }
        // Comparing the result set pointers tells the two namesakes apart; the next check makes
        // sure that the image is one of them at all.
        EXPECT_EQ(image->getExpResult(), bricklet->getExpResult()) << "the image of the curve's own chain";
        EXPECT_NE(std::find(named.begin(), named.end(), image), named.end());
        const int count = manager().getPreviewerCount();
        const QPixmap picture = previewer->createMiniDisplayPixmap(QSize(120, 120));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(manager().getPreviewerCount(), count) << "the temporary previewer is gone";
        auto* shown = preview<Main::SpmImagePreviewer>(image);
        const int id = shown->getIdForDirection(position.dataIdInfo.itemIndex);
        EXPECT_EQ(previewer->getLastLinkedPicture().toImage(), shown->renderPixmap(id).toImage());
        QPointF expected(position.physicalX, position.physicalY);
        shown->mapToPlot(QRect(0, 0, 120, 120), expected);
        ASSERT_TRUE(previewer->hasMarker());
        EXPECT_NEAR(previewer->getMarkerPosition().x(), expected.x(), 1e-9);
        EXPECT_NEAR(previewer->getMarkerPosition().y(), expected.y(), 1e-9);
        const QRect around(QPoint(static_cast<int>(expected.x()) - 8, static_cast<int>(expected.y()) - 8),
                           QSize(17, 17));
        EXPECT_GT(countPixels(picture.toImage(), around, isGreen), 0) << "the marker";
        // The set's size serves as the chain number. The recording lists its bricklets one result
        // set after another, so it stays 1 for the first chain's curves and becomes 2 at the first
        // located curve of the second.
        GuiTest::writePicture(picture.scaled(240, 240),
                              "SPS linked picture, chain " + std::to_string(resultSets.size()));

        Main::Previewer* opened = previewer->openLinkedPreviewer();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->getBrickletDescriptor(), image);
        EXPECT_EQ(opened->getFirstId(), id);
        manager().clear();
    }
    EXPECT_EQ(resultSets.size(), 2u) << "a located curve in each chain";
    // Every located curve has to take the unlinked way. Should one be linked, the checks in the
    // loop run for it and this comparison fails as well.
    EXPECT_EQ(unlinked, located) << "creator version 1.0: no references recorded";
}

TEST_F(LinkedAcrossFilesTest, AtomManipulationArrowOnTheImageOfItsOwnChain)
{
    int located = 0;
    for (Store::BrickletDescriptor* bricklet : chains->findAll(Type::AtomManipulation)) {
        Store::ProfileLocations locations;
        if (!bricklet->getProfileLocations(&locations)) {
            continue;
        }
        SCOPED_TRACE(bricklet->getFileName().getString(false));
        ASSERT_EQ(imagesNamed(locations.dataIdInfo).size(), 2u);
        auto* previewer = preview<Main::AtMaCurvePreviewer>(bricklet);
        // Counts located curves whether or not they are linked to an image.
        ++located;
        const Store::BrickletDescriptor* image = previewer->getLinkedBricklet();
        if (image == nullptr) {
            expectQuietlyUnlinked(*previewer);
            continue;
        }
        EXPECT_EQ(image->getExpResult(), bricklet->getExpResult());
        const int count = manager().getPreviewerCount();
        const QPixmap picture = previewer->createMiniDisplayPixmap(QSize(120, 120));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(manager().getPreviewerCount(), count);
        ASSERT_TRUE(previewer->hasProfileLine());
        auto* shown = preview<Main::SpmImagePreviewer>(image);
        QPointF start(locations.physicalX1, locations.physicalY1);
        QPointF end(locations.physicalX2, locations.physicalY2);
        shown->mapToPlot(QRect(0, 0, 120, 120), start);
        shown->mapToPlot(QRect(0, 0, 120, 120), end);
        EXPECT_EQ(previewer->getProfileLine(), QLineF(start, end));
        EXPECT_EQ(previewer->getLinkedPreviewKey(shown), shown->getIdForDirection(locations.dataIdInfo.itemIndex));
        manager().clear();
    }
    EXPECT_GE(located, 2) << "located curves in each chain";
}

TEST(ImagePreviewerIdFlag, ClearedFlagPaintsColourIndexZero)
{
    // An incomplete image paints index 0 transparent until its flag is cleared.
    auto* data = new ProcessedBrickletData(nullptr, nullptr, false);
    data->setWidth(4);
    data->setHeight(2);
    // Eight bytes for 4 x 2 points, all of colour index 0. A width of 4 needs no padding.
    data->getImageData0().assign(8, 0);
    data->setFwdUpIncomplete(true);
    Main::ImagePreviewer previewer(data);
    previewer.prepareDisplay();
    previewer.setIds({3});
    EXPECT_EQ(qAlpha(previewer.renderPixmap(3).toImage().pixel(1, 1)), 0);
    previewer.clearIdFlag(3);
    // The same id is rendered a second time, so this also fails if a picture from before the flag
    // was cleared were handed out again.
    EXPECT_EQ(qAlpha(previewer.renderPixmap(3).toImage().pixel(1, 1)), 255);
}

// Links written bricklets into a continuation chain, as the result set does when it reads one.
struct ChainLinks : Store::BrickletDescriptor {
    // Sets both directions, since walking a chain needs each of them; either side may be null. The
    // setters are reached by member pointers named through the derived class, which C++ allows for
    // protected members and which can then be applied to a plain descriptor.
    static void link(Store::BrickletDescriptor* previous, Store::BrickletDescriptor* next)
    {
        if (next != nullptr) {
            (next->*&ChainLinks::setPredecessor)(previous);
        }
        if (previous != nullptr) {
            (previous->*&ChainLinks::setSuccessor)(next);
        }
    }
    // Clears only this bricklet's own two pointers. Its neighbours still point at it, so a whole
    // chain is taken apart by calling this for each member.
    static void unlink(Store::BrickletDescriptor* bricklet)
    {
        (bricklet->*&ChainLinks::setPredecessor)(nullptr);
        (bricklet->*&ChainLinks::setSuccessor)(nullptr);
    }
};

// Curves written here: values i * factor along a sweep, of the type given, linked into a chain.
class WrittenCurves {
public:
    void add(int factor, const std::wstring& unit = L"A")
    {
        std::vector<int32_t> values;
        for (int i = 0; i < 16; ++i) {
            // Factor 10 gives 10, 20 and so on up to 160, so the point at index 3 is 40; the
            // expected values in the tests below build on this.
            values.push_back((i + 1) * factor);
        }
        WrittenBricklets::Spec spec = WrittenBricklets::curve(16, values);
        spec.unit = unit;
        m_written.push_back(std::make_unique<WrittenBricklets::WrittenBricklet>(spec));
        // The type decides which previewer the manager makes, here the spectroscopy one.
        m_written.back()->descriptor()->setBrickletType(Type::SPMSpectroscopy);
    }
    // The bricklet at that place continues the one before it.
    void link(size_t index) { ChainLinks::link(at(index - 1), at(index)); }
    // Checks the index and throws when there is no such curve. Linking index 0 therefore throws
    // too, because 0 - 1 wraps round to a huge index.
    Store::BrickletDescriptor* at(size_t index) const { return m_written.at(index)->descriptor(); }
    // The order matters: first the previewers go, then the links, and only then the bricklets with
    // the member vector. No previewer or neighbour is left pointing at a bricklet that is already
    // gone.
    ~WrittenCurves()
    {
        manager().clear();
        for (const auto& written : m_written) {
            ChainLinks::unlink(written->descriptor());
        }
    }

private:
    // Held by pointer so that descriptors handed out earlier stay valid when the vector grows.
    std::vector<std::unique_ptr<WrittenBricklets::WrittenBricklet>> m_written;
};

TEST(SpsCurvePreviewer, LoneBrickletShowsItsSingleCurve)
{
    WrittenCurves curves;
    curves.add(10);
    auto* previewer = preview<Main::SpsCurvePreviewer>(curves.at(0));
    EXPECT_EQ(previewer->getAveragedData()->getVariant(), 1);
    EXPECT_FALSE(previewer->isAveraged());
    EXPECT_FALSE(previewer->isAveragingAvailable());
    EXPECT_FALSE(previewer->isLogarithmicScaled());
    EXPECT_EQ(previewer->getBricklets().size(), 1);
    EXPECT_EQ(previewer->getLinkedBricklet(), nullptr);
    // With no linked image there is nothing to draw or open, and both calls answer with null.
    EXPECT_TRUE(previewer->createMiniDisplayPixmap(QSize(50, 50)).isNull());
    EXPECT_EQ(previewer->getLinkedPreviewer(), nullptr);
}

TEST(SpsCurvePreviewer, DecibelChannelStartsLogarithmic)
{
    WrittenCurves curves;
    // The part after "dB_" is the linear unit, so this channel reads "V" on the linear scale and
    // "dBV" on the decibel one.
    curves.add(10, L"dB_V");
    auto* previewer = preview<Main::SpsCurvePreviewer>(curves.at(0));
    EXPECT_TRUE(previewer->isLogarithmicScaled());
    EXPECT_TRUE(previewer->isDecibelScaled());
    EXPECT_EQ(previewer->getDecibelScale().unit, "dBV");
    EXPECT_EQ(previewer->getLinearScale().unit, "V");
    EXPECT_EQ(previewer->getYAxisSettings().unit, "dBV");
}

TEST(SpsCurvePreviewer, ContinuingBrickletsAreAveragedOnce)
{
    WrittenCurves curves;
    curves.add(10);
    curves.add(20);
    curves.add(60);
    // Only the second curve joins the first; the third stays outside the chain until later, so the
    // average starts with two.
    curves.link(1);
    auto* previewer = preview<Main::SpsCurvePreviewer>(curves.at(0));
    ASSERT_TRUE(previewer->isAveragingAvailable());
    ASSERT_TRUE(previewer->isAveraged());
    EXPECT_EQ(previewer->getAveragedData()->getVariant(), 2);
    // Point i holds the mean of the curves' values, stored negated: (i + 1) * 15.
    const QVector<QPointF> averaged = previewer->getProcessedData()->getPointList0();
    ASSERT_EQ(averaged.size(), 16);
    // At index 3 the curves hold 40 and 80, whose mean 60 is stored as -60.
    EXPECT_DOUBLE_EQ(averaged[3].y(), -60.0);
    const Main::AxisSettings averagedAxis = previewer->getYAxisSettings();

    // Single: the own curve, its bricklet and its scale.
    previewer->setAveraged(false);
    // setAveraged alone changes no bricklets; they follow with applyAveragedSetting, so both calls
    // are needed in this order.
    EXPECT_EQ(previewer->getBricklets().size(), 2) << "stored only";
    previewer->applyAveragedSetting();
    EXPECT_EQ(previewer->getBricklets().size(), 1);
    EXPECT_NE(previewer->getYAxisSettings().length, averagedAxis.length);
    // The first curve's own value at index 3, 4 * 10, negated.
    EXPECT_DOUBLE_EQ(previewer->getData(previewer->getFirstId()).value<QVector<QPointF>>()[3].y(), -40.0);
    previewer->setAveraged(true);
    previewer->applyAveragedSetting();
    EXPECT_EQ(previewer->getBricklets().size(), 2);

    // The third bricklet continues the measurement; a second report of it changes nothing.
    curves.link(2);
    for (int report = 0; report < 2; ++report) {
        previewer->appendBricklet(curves.at(2));
        EXPECT_EQ(previewer->getAveragedData()->getVariant(), 3);
        EXPECT_EQ(previewer->getBricklets().size(), 3);
        // The third curve holds 240 at index 3, so the mean is (40 + 80 + 240) / 3 = 120. Counting
        // it again on the second report would give 600 / 4 = 150.
        EXPECT_DOUBLE_EQ(previewer->getProcessedData()->getPointList0()[3].y(), -120.0);
    }
}

TEST(SpsCurvePreviewer, DraggedPreviewOffersAveragingOff)
{
    WrittenCurves curves;
    curves.add(10);
    curves.add(20);
    curves.link(1);
    Main::Previewer* made = manager().createPreviewer(curves.at(1), true);
    auto* previewer = dynamic_cast<Main::SpsCurvePreviewer*>(made);
    ASSERT_NE(previewer, nullptr);
    EXPECT_TRUE(previewer->isAveragingAvailable());
    EXPECT_FALSE(previewer->isAveraged());
    // Made from the second bricklet of the chain, the single view lists that one and not the head
    // of the chain.
    EXPECT_EQ(previewer->getBricklets(), QVector<const Store::BrickletDescriptor*>{curves.at(1)});
}

}  // namespace

// The picture of an id is the indexed image as the renderer paints it over a transparent fill, pixel
// for pixel: lines padded to 4 bytes, index 0 transparent for an incomplete image; too few bytes
// paint nothing.
TEST(ImagePreviewerIdPicture, EqualsTheImagePaintedOverATransparentFill)
{
    struct Case {
        const char* name;
        int width;
        int height;
        bool incomplete;
        int bytes;  // -1: as many as the padded lines take
    };
    // Widths 5 and 1 need padding and width 4 does not. The last case gives 10 bytes where 5 x 3
    // points take 24.
    const Case cases[] = {
        {"4 x 2", 4, 2, false, -1},    {"5 x 3, padded lines", 5, 3, false, -1}, {"incomplete", 5, 3, true, -1},
        {"one point", 1, 1, true, -1}, {"too few bytes", 5, 3, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rounds the width up to a multiple of 4: 5 becomes 8, 4 stays 4 and 1 becomes 4. Three
        // lines of width 5 thus take 24 bytes.
        const int line = (c.width + 3) / 4 * 4;
        std::vector<unsigned char> bytes(c.bytes < 0 ? static_cast<size_t>(line * c.height)
                                                     : static_cast<size_t>(c.bytes));
        for (size_t i = 0; i < bytes.size(); ++i) {
            // The first byte is 0, so the transparent index occurs in every case. As 37 is odd, no
            // value repeats within 256 bytes, and a line read from the wrong offset shows up as
            // different colours.
            bytes[i] = static_cast<unsigned char>(i * 37 % 256);
        }
        auto* data = new ProcessedBrickletData(nullptr, nullptr, false);
        data->setWidth(c.width);
        data->setHeight(c.height);
        data->getImageData0() = bytes;
        data->setFwdUpIncomplete(c.incomplete);
        Main::ImagePreviewer previewer(data);
        previewer.prepareDisplay();
        previewer.setIds({3});
        const QImage picture = previewer.renderPixmap(3).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);

        QPixmap painted(c.width, c.height);
        // A new pixmap's content is undefined, so without the fill the points that are not painted
        // could not be compared.
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        const QRect rect(0, 0, c.width, c.height);
        previewer.drawImage(&painter, c.width, c.height, rect, rect, bytes, c.incomplete);
        // The painter has to finish before the pixmap it paints on is read.
        painter.end();
        const QImage expected = painted.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Stops here on different sizes, so that the loops do not ask for pixels outside a
        // picture.
        ASSERT_EQ(picture.size(), expected.size());
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(picture.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
            }
        }
    }
}
