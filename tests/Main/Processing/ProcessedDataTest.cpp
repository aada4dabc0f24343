#include "Main/Processing/DirectionImageSet.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessedBrickletData, FreshObjectIsEmpty)
{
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

TEST(ProcessedBrickletData, AnyListOrImageIsData)
{
    ProcessedBrickletData withList(nullptr, nullptr, false);
    withList.getPointList7().append(QPointF(0, 1));
    EXPECT_TRUE(withList.hasData());
    ProcessedBrickletData withImage(nullptr, nullptr, false);
    withImage.getImageData3().push_back(0);
    EXPECT_TRUE(withImage.hasData());

    ProcessedBrickletData copy(nullptr, nullptr, false);
    copy = withImage;
    EXPECT_TRUE(copy.hasData());
}

TEST(ProcessedBrickletData, BrickletListIsCopied)
{
    auto* first = reinterpret_cast<Store::BrickletDescriptor*>(0x10);
    QVector<Store::BrickletDescriptor*> list{first};
    ProcessedBrickletData data(nullptr, &list, false);
    list.append(first);
    QVector<Store::BrickletDescriptor*> got = data.getBricklets();
    got.append(first);
    EXPECT_EQ(data.getBricklets().size(), 1);
}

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
        set.getDirections() = c.flags;
        EXPECT_EQ(set.hasFwdUp(), c.fwdUp) << c.flags;
        EXPECT_EQ(set.hasBwdUp(), c.bwdUp) << c.flags;
        EXPECT_EQ(set.hasFwdDown(), c.fwdDown) << c.flags;
        EXPECT_EQ(set.hasBwdDown(), c.bwdDown) << c.flags;
        EXPECT_EQ(Main::DirectionImageSet::hasFwdUp(c.flags), c.fwdUp);
    }
}

}  // namespace
