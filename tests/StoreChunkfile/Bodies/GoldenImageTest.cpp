// Every kind's body layout against a byte image worked out by hand: the layout encodes the image's
// body exactly, and reads the image back, field by field, in both input modes and at levels 1 and 2.
#include "Support/GoldenChunkImages.h"

#include <gtest/gtest.h>

namespace {

using BodyTest::toHex;

// A body read at level 2 is the whole body; at level 1 bricklet data stay on disk, so the body read
// then is given separately where it differs.
template <typename Layout>
void checkGolden(const char* name, const std::string& image, const typename Layout::Body& expected,
                 const typename Layout::Body* expectedAtLevel1 = nullptr)
{
    SCOPED_TRACE(name);
    const std::string body = image.substr(16);
    EXPECT_EQ(toHex(BodyTest::encode<Layout>(expected)), toHex(body));
    EXPECT_EQ(Layout::getLength(expected), static_cast<int64_t>(body.size()));
    for (bool mapped : {false, true}) {
        for (int level : {1, 2}) {
            SCOPED_TRACE(std::string(mapped ? "memory-mapped" : "stream") + ", level " + std::to_string(level));
            typename Layout::Body read;
            int64_t position = 0;
            // A chunk follows, so that a body reader that runs on would be seen.
            ASSERT_TRUE(BodyTest::readChunk<Layout>(image + Golden::eoed(), mapped, level, read, &position));
            EXPECT_TRUE(read == (level == 1 && expectedAtLevel1 != nullptr ? *expectedAtLevel1 : expected));
            EXPECT_EQ(position, static_cast<int64_t>(12 + image.size()));
        }
    }
}

TEST(GoldenImageTest, EveryKindEncodesAndReadsItsImage)
{
    checkGolden<Store::EOEDBodyLayout>("EOED", Golden::eoed(), {});
    checkGolden<Store::ExpStructModBodyLayout>("SMOD", Golden::expStructMod(), {});
    checkGolden<Store::ChainBodyLayout>("CHAI", Golden::chain(), Golden::chainBody());
    checkGolden<Store::FileSeqBodyLayout>("FSEQ", Golden::fileSeq(), Golden::fileSeqBody());
    checkGolden<Store::IncidentBodyLayout>("INCI", Golden::incident(), Golden::incidentBody());
    checkGolden<Store::MarkerBodyLayout>("MARK", Golden::marker(), Golden::markerBody());
    checkGolden<Store::BrickletReferenceBodyLayout>("BREF", Golden::brickletReference(),
                                                    Golden::brickletReferenceBody());
    checkGolden<Store::ExperimentBodyLayout>("EXPD", Golden::experiment(), Golden::experimentBody());
    checkGolden<Store::MetaBodyLayout>("META", Golden::meta(), Golden::metaBody());
    checkGolden<Store::ProcessorBodyLayout>("PROC", Golden::processor(), Golden::processorBody());
    checkGolden<Store::ViewBodyLayout>("VIEW", Golden::view(), Golden::viewBody());
    checkGolden<Store::EEParamsBodyLayout>("EEPA", Golden::eeParams(), Golden::eeParamsBody());
    checkGolden<Store::EEParamModBodyLayout>("PMOD", Golden::eeParamMod(), Golden::eeParamModBody());
    checkGolden<Store::ExpStructBodyLayout>("EXPS", Golden::expStruct(), Golden::expStructBody());
    const Store::BrickletBody emptyAtLevel1 = Golden::emptyBrickletBody(false);
    checkGolden<Store::BrickletBodyLayout>("BKLT without data", Golden::emptyBricklet(),
                                           Golden::emptyBrickletBody(true), &emptyAtLevel1);
    const Store::BrickletBody atLevel1 = Golden::brickletBody(false);
    checkGolden<Store::BrickletBodyLayout>("BKLT", Golden::bricklet(), Golden::brickletBody(true), &atLevel1);
}

// The CCS image cannot be encoded from what a reader gets back: the reader keeps the first value and
// the step of the stretched scan values and the folded transfer-function parameters.
TEST(GoldenImageTest, CCSImage)
{
    const std::string image = Golden::ccs();
    EXPECT_EQ(toHex(BodyTest::encode<Store::CCSBodyLayout>(Golden::ccsBody())), toHex(image.substr(16)));
    EXPECT_EQ(Store::CCSBodyLayout::getLength(Golden::ccsBody()), static_cast<int64_t>(image.size() - 16));
    for (bool mapped : {false, true}) {
        for (int level : {1, 2}) {
            SCOPED_TRACE(std::string(mapped ? "memory-mapped" : "stream") + ", level " + std::to_string(level));
            Store::CCSBody read;
            ASSERT_TRUE(BodyTest::readChunk<Store::CCSBodyLayout>(image, mapped, level, read));
            EXPECT_EQ(read, Golden::ccsBodyAsRead());
        }
    }
}

// The chunk header: kind, body length, the time stamp 1325376000 as 00 A2 FF 4E, the cause.
TEST(GoldenImageTest, HeaderFieldsOfTheImages)
{
    EXPECT_EQ(Golden::eoed().size(), 16u);
    EXPECT_EQ(Golden::expStructMod().size(), 16u);
    EXPECT_EQ(toHex(Golden::eoed().substr(8, 4)), "00 A2 FF 4E");
    EXPECT_EQ(Golden::chain().size(), 16u + 12u);
}

}  // namespace
