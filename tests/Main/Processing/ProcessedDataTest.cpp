/*
 * Checks the containers that carry data between the processors and their users, plus the bricklet
 * fixture that the processing tests build on. The first tests cover the state of a new
 * ProcessedBrickletData, what counts as data in it and whether its bricklet list is independent of
 * the caller's. Another decodes direction flags through DirectionImageSet, and the last reads a
 * written bricklet back through its descriptor, following the channel to its axis and on to the
 * parameter sets.
 */
#include "Main/Processing/DirectionImageSet.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Support/WrittenBricklet.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Parameters/ExpParameterSet.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessedBrickletData, FreshObjectIsEmpty)
{
    // Both values of the drop flag are tried, because it must change nothing but isFromDrop().
    for (bool drop : {false, true}) {
        ProcessedBrickletData data(nullptr, nullptr, drop);
        EXPECT_FALSE(data.hasData());
        EXPECT_EQ(data.getWidth() + data.getHeight() + data.getWidth2() + data.getHeight2() + data.getVariant(), 0);
        EXPECT_EQ(data.getMissingForwardPoints(), 0);
        EXPECT_EQ(data.getMissingBackwardPoints(), 0);
        EXPECT_EQ(data.getMinimum(), 0.0);
        EXPECT_EQ(data.getMaximum(), 0.0);
        EXPECT_FALSE(data.isFwdUpIncomplete() || data.isFwdDownIncomplete() || data.isBwdUpIncomplete() ||
                     data.isBwdDownIncomplete() || data.isFullProcessing() || data.isReducedSize());
        EXPECT_EQ(data.isFromDrop(), drop);
    }
}

// One filled container is enough for hasData(), whichever it is; the test picks one point list and
// one image vector from the middle of their numbering.
TEST(ProcessedBrickletData, AnyListOrImageIsData)
{
    ProcessedBrickletData withList(nullptr, nullptr, false);
    withList.getPointList7().append(QPointF(0, 1));
    EXPECT_TRUE(withList.hasData());
    ProcessedBrickletData withImage(nullptr, nullptr, false);
    // The value 0 is deliberate enough to matter: an image counts as data by having an element,
    // not by its content.
    withImage.getImageData3().push_back(0);
    EXPECT_TRUE(withImage.hasData());

    // Starts out empty, so hasData() can turn true only through the assignment.
    ProcessedBrickletData copy(nullptr, nullptr, false);
    copy = withImage;
    EXPECT_TRUE(copy.hasData());
}

TEST(ProcessedBrickletData, BrickletListIsCopied)
{
    // A made-up address, used purely as a value to store and count. The test does not dereference
    // it, and nothing it calls here may do so either.
    auto* first = reinterpret_cast<Store::BrickletDescriptor*>(0x10);
    QVector<Store::BrickletDescriptor*> list{first};
    ProcessedBrickletData data(nullptr, &list, false);
    // Grows the caller's list after construction; the object must still hold the one entry it was
    // given.
    list.append(first);
    QVector<Store::BrickletDescriptor*> got = data.getBricklets();
    // Grows the returned list as well. The size of 1 expected below thus covers both directions,
    // the list passed in and the list handed out.
    got.append(first);
    EXPECT_EQ(data.getBricklets().size(), 1);
}

// A direction image exists only if both of its flags are set: 1 is forward, 2 backward, 4 up and 8
// down. So 2 | 8 gives backward down alone, and 1 | 2 gives nothing, since neither up nor down is
// present.
TEST(DirectionImageSet, DirectionTests)
{
    struct Case {
        int flags;
        bool fwdUp, bwdUp, fwdDown, bwdDown;
    };
    const Case cases[] = {{1 | 2 | 4, true, true, false, false},
                          {1 | 4, true, false, false, false},
                          {1 | 2 | 4 | 8, true, true, true, true},
                          {2 | 8, false, false, false, true},
                          {1 | 2, false, false, false, false}};
    for (const Case& c : cases) {
        Main::DirectionImageSet set(nullptr, 0);
        // getDirections() returns a reference, through which the flags are set.
        set.getDirections() = c.flags;
        EXPECT_EQ(set.hasFwdUp(), c.fwdUp) << c.flags;
        EXPECT_EQ(set.hasBwdUp(), c.bwdUp) << c.flags;
        EXPECT_EQ(set.hasFwdDown(), c.fwdDown) << c.flags;
        EXPECT_EQ(set.hasBwdDown(), c.bwdDown) << c.flags;
        // The static form takes the flags directly and has to agree with the member function.
        EXPECT_EQ(Main::DirectionImageSet::hasFwdUp(c.flags), c.fwdUp);
    }
}

}  // namespace

namespace {

TEST(WrittenBricklet, CarriesWhatTheProcessorsRead)
{
    // Only 20 of the 6 x 4 = 24 values are supplied, so the bricklet looks like a scan that
    // stopped early, and the maximum and actual counts below differ.
    WrittenBricklets::Spec spec = WrittenBricklets::image(6, 4, std::vector<int32_t>(20, 3), L"triangular");
    spec.transferParameters = {{L"Factor", 2.5}, {L"Offset", -1}};
    const WrittenBricklets::WrittenBricklet written(spec);
    const Store::BrickletDescriptor* bricklet = written.descriptor();
    EXPECT_EQ(bricklet->getBrickletType(), Store::BrickletDescriptor::SPM2D);
    EXPECT_EQ(bricklet->getMaxDataItemCount(), 24);
    EXPECT_EQ(bricklet->getDataItemCount(), 20);
    const Store::ChunkCCS::ChannelDescription* channel = bricklet->getChannelDescription();
    // The pointer checks are assertions because the lines after them dereference the pointer; a
    // null must end the test there.
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->m_unitName, L"m");
    EXPECT_EQ(channel->m_transferFunctionName, L"TFF_Linear1D");
    EXPECT_EQ(channel->m_transferFunctionParameters.at(L"Factor"), 2.5);
    // The axis is looked up by the identifier stored in the channel, the link that has to hold for
    // X to be found.
    const Store::ChunkCCS::AxisDescription* x = bricklet->getAxisDescription(channel->m_masterAxisID);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_name, L"X");
    EXPECT_EQ(x->m_scanFunctionTypeName, L"triangular");
    EXPECT_EQ(x->m_numberOfClocks, 6);
    ASSERT_EQ(x->m_tableSets.size(), 1u);
    Store::ChunkCCS::ScanDescription scan;
    ASSERT_TRUE(bricklet->getChunkCCS()->getScanDescription(x->m_axisID, scan));
    EXPECT_EQ(scan.m_values.m_step, 1e-9);
    ASSERT_NE(bricklet->getExpElParameters(), nullptr);
    const Store::ExpParameterSet* regulator = bricklet->getExpElParameters()->getParameterSet(L"Regulator");
    ASSERT_NE(regulator, nullptr);
    // Only the presence of the parameter is required; its value is left open.
    EXPECT_NE(regulator->getParameter(L"Setpoint"), nullptr);
    ASSERT_NE(bricklet->getAxisParameters(), nullptr);
    const Store::ExpParameterSet* axis = bricklet->getAxisParameters()->getParameterSet(L"X");
    ASSERT_NE(axis, nullptr);
    EXPECT_NE(axis->getParameter(L"Offset"), nullptr);
}

}  // namespace
