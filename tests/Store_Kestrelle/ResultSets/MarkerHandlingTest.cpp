// Markers in a result set: which are kept, what current markers later bricklets get, what is
// applied to bricklets already bound, multipoint blocks, parameter changes and reported problems.
#include "ResultSetFixtures.h"

#include "Support/LogCapture.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace ResultSetFixtures;
using Store::BrickletDescriptor;
using Store::DSPFInChunkMarker;
using Store::ExpResult;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// A missing marker becomes "-", so a bricklet without one can be compared as text like the others.
// No marker text used in these tests is "-", so the two cases cannot be mixed up.
std::string textOf(const DSPFInChunkMarker* marker)
{
    return marker ? narrow(marker->getMarkerData()) : "-";
}

// Works on whichever marker container a descriptor getter returns. The container's order is kept,
// so an ElementsAre check on the result also fixes the order in which the bricklet holds its
// markers.
template <class Markers> std::vector<std::string> textsOf(const Markers& markers)
{
    std::vector<std::string> texts;
    for (const DSPFInChunkMarker* marker : markers) {
        texts.push_back(textOf(marker));
    }
    return texts;
}

// Widens code unit by code unit, without joining surrogate pairs. That is enough for the plain
// ASCII marker texts used here.
std::string utf8(const std::u16string& text)
{
    return narrow(Base::String(std::wstring(text.begin(), text.end())));
}

// One marker after the standard start: whether it joins the chunk list, and what it reports.
TEST(MarkerHandling, DispatchKeepsHandledMarkersOnly)
{
    // The two expectations are independent. A null status means that nothing at all may be
    // reported, while a marker can be kept and still report: the bricklets-per-point marker has no
    // open block here, and the resize end has no begin before it.
    const struct {
        std::u16string text;
        bool kept;
        const char* status;
    } cases[] = {
        {galleryMarker(u"ADDITION", 5, 1), true, nullptr},
        {galleryMarker(u"REMOVAL", 5, 1), true, nullptr},
        {galleryMarker(u"RATING_CHANGE", 5, 1, 2), true, nullptr},
        {u"ZELB$GALLERY_ERASED%%", true, nullptr},
        {stsMarker(5, 1), true, nullptr},
        {profileMarker(5, 1), true, nullptr},
        {u"ZELB$CREATION_COMMENT-hello", true, nullptr},
        {imageCommentMarker(u"Z", 0, 0, u"nice tip"), true, nullptr},
        {u"ZELB$DATA_SET_NAME-set A", true, nullptr},
        {u"ZELB$SAMPLE_NAME-Si", true, nullptr},
        {u"ZELB$PALD_NODE-node 7", true, nullptr},
        {multiPointMarker(5, 1), true, nullptr},
        {u"ZELB$ESP_BRICKLETS_PER_POINT-2", true,
         "ExpResult >B_0001.zelb<: Error in MultiPoint supplementary data - can't assign bricklet count"},
        {u"Instrument information: Instrument >Alpha<", true, nullptr},
        {u"ZELB$ESP_REGION_INDEX-3", true, nullptr},
        {u"ZELB$FOREIGN_PARAM_ADDITION-V;Double;1.5;Bias", true, nullptr},
        {u"ZELB$FOREIGN_PARAM_VALUE-V;Double;2.5;Bias", true, nullptr},
        {u"ZELB$FOREIGN_PARAM_REMOVAL-Bias", true, nullptr},
        {u"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-Gain%Amp%x%1%5%2", true, nullptr},
        {u"ZELB$PARAMETER_ARRAY_RESIZE_END-Gain%Amp%x%1%5%2", true,
         "ExpResult >B_0001.zelb<: Error in ParameterArray marker data"},
        {u"ZELB$AXIS_META_INFORMATION-Z;Voltage,1.5,V,Double", true, nullptr},
        {u"ZELB$AXIS_META_INFO-Z;Voltage,1.5,V,Double", false, "Deprecated Axis Meta Information found"},
        {u"ZELB$ENABLE_RECORDING-", false, nullptr},
        {u"ZELB$DISABLE_SINGLE_SHOT_RECORDING-", false, nullptr},
        {u"Something else", false, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(utf8(test.text));
        // Folder, chain and result are rebuilt for each case, because current markers, open blocks
        // and status texts live in the result and would otherwise leak into the next case.
        TemporaryFolder folder;
        Chain chain(folder);
        // The marker under test must stay the last step, since the feeding below splits the chain
        // just before it.
        startChain(chain).parameters({{u"Amp", u"Gain.1", u"", u"1"}}).marker(test.text);
        ExpResult result(Base::String(chain.getFirstFilePath(), false));
        LogCapture capture;
        // The message about an unhandled marker is a trace at Info level, so tracing for the
        // package has to be raised that far before the marker is fed.
        capture.setLevel(Base::Trace, Store::getPackageName(), Base::Info);
        // The end step is exclusive: with n steps this feeds 0 to n-2 and leaves the marker. The
        // chunk count taken next is therefore the baseline, and feeding the last step may raise it
        // by one at most.
        chain.feed(result, 0, chain.getStepCount() - 1);
        const size_t chunks = result.getAllChunks().size();
        chain.feed(result, chain.getStepCount() - 1);
        EXPECT_EQ(result.getAllChunks().size(), chunks + (test.kept ? 1 : 0));
        if (test.status) {
            EXPECT_THAT(getStatusTexts(result), ElementsAre(test.status));
        } else {
            EXPECT_THAT(getStatusTexts(result), IsEmpty());
        }
        const std::string unhandled = "ExpResult >B_0001.zelb<: Remove unhandled marker >" + utf8(test.text) + "<";
        const auto traces = capture.getTraceMessages(Base::Info);
        // The trace is expected exactly once, and just for markers that are neither kept nor
        // reported, such as "Something else". The deprecated axis marker is not kept either, but
        // its status text takes the place of the trace, so its count is 0.
        EXPECT_EQ(std::count(traces.begin(), traces.end(), unhandled), !test.kept && !test.status ? 1 : 0);
    }
}

// Comment, data set, sample and node markers act as current values: a bricklet takes what is
// current when it is bound, a newer marker of the same kind replaces the older one, and bricklets
// already bound stay as they were.
TEST(MarkerHandling, CurrentMarkersGoToLaterBricklets)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    // Bound before the markers arrive, so this bricklet shows that these kinds do not reach back.
    startChain(chain).bricklet(z, 1);
    chain.marker(u"ZELB$CREATION_COMMENT-first").marker(u"ZELB$DATA_SET_NAME-set A");
    chain.marker(u"ZELB$SAMPLE_NAME-Si").marker(u"ZELB$PALD_NODE-node 7").bricklet(z, 2);
    // Replaces the comment alone. The sample marker stays current, so the third bricklet has the
    // second comment together with the sample "Si".
    chain.marker(u"ZELB$CREATION_COMMENT-second").bricklet(z, 3);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    const auto b = getBricklets(result);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(textOf(b[0]->getChunkMarkerCreationComment()), "-");
    EXPECT_EQ(textOf(b[0]->getChunkMarkerDataSetName()), "-");
    EXPECT_EQ(textOf(b[1]->getChunkMarkerCreationComment()), "ZELB$CREATION_COMMENT-first");
    EXPECT_EQ(textOf(b[1]->getChunkMarkerDataSetName()), "ZELB$DATA_SET_NAME-set A");
    EXPECT_EQ(textOf(b[1]->getChunkMarkerSampleName()), "ZELB$SAMPLE_NAME-Si");
    EXPECT_EQ(textOf(b[1]->getChunkMarkerPallidorNode()), "ZELB$PALD_NODE-node 7");
    EXPECT_EQ(textOf(b[2]->getChunkMarkerCreationComment()), "ZELB$CREATION_COMMENT-second");
    EXPECT_EQ(textOf(b[2]->getChunkMarkerSampleName()), "ZELB$SAMPLE_NAME-Si");
    // The sets hold the text after the marker's prefix: "ZELB$DATA_SET_NAME-set A" gives "set A".
    EXPECT_EQ(result.getDataSetsSet(), (std::set<Base::String>{L"set A"}));
    EXPECT_EQ(result.getSamplesSet(), (std::set<Base::String>{L"Si"}));
}

// An image comment can name its bricklet by data id and number. It goes to a bound bricklet if one
// matches, otherwise it waits for later ones. Without such a reference it waits for the next
// bricklet of its channel.
TEST(MarkerHandling, ImageCommentsAttachedWaitingOrDropped)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    const int64_t i = dataId('I', 1);
    // Both bricklets carry the same id and number on purpose, so that a comment for number 1 has
    // two candidates and the choice of the older one becomes visible.
    startChain(chain).bricklet(z, 1).bricklet(z, 1);
    // For a bricklet already there: the oldest of its identity and channel gets it.
    chain.marker(imageCommentMarker(u"Z", z, 1, u"on the first"));
    // Waiting: one for a bricklet to come, one for a bricklet of Z that will not come, one for I.
    chain.marker(imageCommentMarker(u"Z", z, 3, u"on the third"));
    // No bricklet 9 of this id follows. This comment is still waiting when bricklet 3 is bound,
    // and must not end up on 3, 5 or 6.
    chain.marker(imageCommentMarker(u"Z", z, 9, u"never"));
    // Waits while bricklets 3 and 5 of Z are bound. Dropping the leftover comment for Z must leave
    // this one alone, because it belongs to another channel.
    chain.marker(imageCommentMarker(u"I", i, 4, u"on I"));
    chain.bricklet(z, 3).bricklet(z, 5);
    // Without a reference: the next bricklet of the channel.
    chain.marker(imageCommentMarker(u"Z", 0, 0, u"any")).bricklet(i, 4).bricklet(z, 6);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    const auto b = getBricklets(result);
    ASSERT_EQ(b.size(), 6u);
    EXPECT_THAT(textsOf(b[0]->getChunkMarkerImageComments()),
                ElementsAre("ZELB$IMAGE_COMMENT-Z.-" + std::to_string(z) + "-1-0-0%on the first"));
    // The comment is given out once; the second bricklet with the same identity gets no copy.
    EXPECT_THAT(textsOf(b[1]->getChunkMarkerImageComments()), IsEmpty());
    // The third takes its own and drops the one for a bricklet of Z that did not come.
    EXPECT_THAT(textsOf(b[2]->getChunkMarkerImageComments()),
                ElementsAre("ZELB$IMAGE_COMMENT-Z.-" + std::to_string(z) + "-3-0-0%on the third"));
    EXPECT_THAT(textsOf(b[3]->getChunkMarkerImageComments()), IsEmpty());
    EXPECT_THAT(textsOf(b[4]->getChunkMarkerImageComments()),
                ElementsAre("ZELB$IMAGE_COMMENT-I.-" + std::to_string(i) + "-4-0-0%on I"));
    EXPECT_THAT(textsOf(b[5]->getChunkMarkerImageComments()), ElementsAre("ZELB$IMAGE_COMMENT-Z.%any"));
}

// Instrument information is kept per instrument name, so several can be current at once and a
// later marker replaces the one with the same name. Here a2 replaces a1, while Beta stays.
TEST(MarkerHandling, InstrumentInformationByName)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    startChain(chain).bricklet(z, 1);
    chain.marker(u"Instrument information: Instrument >Beta< calibration data set >b<");
    chain.marker(u"Instrument information: Instrument >Alpha< calibration data set >a1<");
    chain.marker(u"Instrument information: Instrument >Alpha< calibration data set >a2<");
    chain.bricklet(z, 2);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    const auto b = getBricklets(result);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_THAT(textsOf(b[0]->getChunkMarkerInstrumentInformation()), IsEmpty());
    // Beta was sent first but is expected second: the list is ordered by instrument name, not by
    // arrival.
    EXPECT_THAT(textsOf(b[1]->getChunkMarkerInstrumentInformation()),
                ElementsAre("Instrument information: Instrument >Alpha< calibration data set >a2<",
                            "Instrument information: Instrument >Beta< calibration data set >b<"));
}

// Gallery entries work in both directions: they change bricklets already bound, and for a bricklet
// not yet there they are gathered until it is bound. Each marker finds its bricklet by data id and
// number.
TEST(MarkerHandling, GalleryBeforeAndAfterItsBricklet)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    startChain(chain).bricklet(z, 1).bricklet(z, 2);
    chain.marker(galleryMarker(u"ADDITION", z, 1, 2));
    // For bricklets still to come: an addition, an addition removed again, a rating changed.
    chain.marker(galleryMarker(u"ADDITION", z, 3, 1)).marker(galleryMarker(u"ADDITION", z, 4, 1));
    // The removal cancels the waiting addition for bricklet 4, so that bricklet is bound without a
    // rating. Bricklet 5 has its waiting rating of 1 changed to 4 before it exists.
    chain.marker(galleryMarker(u"REMOVAL", z, 4)).marker(galleryMarker(u"ADDITION", z, 5, 1));
    chain.marker(galleryMarker(u"RATING_CHANGE", z, 5, 4));
    chain.bricklet(z, 3).bricklet(z, 4).bricklet(z, 5);
    // Bricklet 2 had no addition before; the rating change alone is enough to give it the rating
    // 3.
    chain.marker(galleryMarker(u"RATING_CHANGE", z, 2, 3));
    // Erased: every bricklet with an entry gets it; bricklets bound later get nothing.
    const size_t beforeErase = chain.getStepCount();
    // The addition for bricklet 7 is still waiting when the second erase comes. It has to be
    // discarded as well, or bricklet 7 would be bound with the rating 1.
    chain.marker(u"ZELB$GALLERY_ERASED%%").marker(galleryMarker(u"ADDITION", z, 7, 1)).bricklet(z, 6);
    chain.marker(u"ZELB$GALLERY_ERASED%%").bricklet(z, 7);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    // Stops before the first erase marker, so that the ratings can be checked while they still
    // exist.
    chain.feed(result, 0, beforeErase);
    auto b = getBricklets(result);
    ASSERT_EQ(b.size(), 5u);
    std::vector<int> ratings;
    for (const BrickletDescriptor* bricklet : b) {
        // The argument is the value returned when there is no rating, so -1 in the lists below
        // stands for "no rating".
        ratings.push_back(bricklet->getRating(-1));
    }
    EXPECT_THAT(ratings, ElementsAre(2, 3, 1, -1, 4));
    chain.feed(result, beforeErase);
    // Fetched again because the earlier list has five bricklets, without the two bound by the
    // second feed.
    b = getBricklets(result);
    ratings.clear();
    for (const BrickletDescriptor* bricklet : b) {
        ratings.push_back(bricklet->getRating(-1));
    }
    EXPECT_THAT(ratings, ElementsAre(-1, -1, -1, -1, -1, -1, -1));
}

// A profile marker that arrives after its bricklet is assigned backwards, to the newest bricklet
// of the matching kind and only if that one has no locations yet. Otherwise it becomes current for
// bricklets that follow.
TEST(MarkerHandling, ProfileLocationsAssignedBackwardsOnce)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    const int64_t i = dataId('I', 1);
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}, Channel{11, 1, u"I"}},
                             {ChannelData{z, 10, u"Z", 1}, ChannelData{i, 11, u"I", 1}});
    chain.view("1DPROFIL", 10, u"profile").view("1DOF3DSC", 11, u"spectrum");
    chain.bricklet(z, 1).bricklet(z, 2).bricklet(i, 3);
    // The first goes back to the newest Atom Manipulation bricklet, which had none; the second finds
    // that one served and stays current.
    chain.marker(profileMarker(z, 1)).marker(stsMarker(z, 1)).marker(profileMarker(z, 2));
    chain.bricklet(z, 4).bricklet(z, 5);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    LogCapture capture;
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Warning);
    chain.feed(result);
    const auto b = getBricklets(result);
    ASSERT_EQ(b.size(), 5u);
    // The search stops at the newest profile bricklet, so the older one remains without locations
    // although it lacks them too.
    EXPECT_EQ(textOf(b[0]->getChunkMarkerProfileLocations()), "-");
    EXPECT_EQ(textOf(b[1]->getChunkMarkerProfileLocations()), utf8(profileMarker(z, 1)));
    // An STS marker never reaches back.
    EXPECT_EQ(textOf(b[2]->getChunkMarkerSTS()), "-");
    EXPECT_EQ(textOf(b[3]->getChunkMarkerProfileLocations()), utf8(profileMarker(z, 2)));
    // Being current is not used up by one bricklet: numbers 4 and 5 both get the second marker.
    EXPECT_EQ(textOf(b[4]->getChunkMarkerProfileLocations()), utf8(profileMarker(z, 2)));
    const std::string assigned = "Data object >Z 1-2<: Atom manipulation sample locations backward assigned";
    EXPECT_THAT(capture.getErrlogMessages(Base::Warning), ElementsAre("ExpResult >B_0001.zelb<: " + assigned));
    // The order follows the feed: three bricklets report missing locations as they are bound, then
    // the backward assignment is reported. Number 2 appears in both, since the earlier report is
    // not withdrawn. Numbers 4 and 5 report nothing.
    EXPECT_THAT(getStatusTexts(result),
                ElementsAre("Data object >Z 1-1<: Atom manipulation sample locations are missing",
                            "Data object >Z 1-2<: Atom manipulation sample locations are missing",
                            "Data object >I 1-3<: STS sample location is missing", assigned));
    // A bricklet that got its locations backwards is found through them by a bricklet bound later.
    TemporaryFolder otherFolder;
    Chain later(otherFolder);
    later.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", 1}});
    later.view("1DPROFIL", 10, u"profile").bricklet(z, 1).bricklet(z, 2).marker(profileMarker(z, 3)).bricklet(z, 3);
    ExpResult laterResult(Base::String(later.getFirstFilePath(), false));
    later.feed(laterResult);
    const auto c = getBricklets(laterResult);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(textOf(c[1]->getChunkMarkerProfileLocations()), utf8(profileMarker(z, 3)));
    // The marker given back to bricklet 2 refers to bricklet 3, which is bound only afterwards.
    // Asking for the dependants of 3 must still find 2, so the backward assignment has to be
    // recorded for lookup too.
    EXPECT_THAT(namesOf(laterResult.getDependantBricklets(c[2])), ElementsAre("Z 1-2"));
}

// The point index of a multipoint bricklet: its count in the block, less one, by bricklets per point.
std::string pointsOf(const BrickletDescriptor* bricklet)
{
    Store::MultiPointSupplementaryData data;
    // "-" means the bricklet is in no block. That differs from "-1/0", which is a bricklet in a
    // block whose number of bricklets per point was not given.
    if (!bricklet->getChunkMarkerMultiPointSupplementaryData()) {
        return "-";
    }
    bricklet->getMultiPointSupplementaryData(&data);
    return std::to_string(data.pointIndex) + "/" + std::to_string(data.brickletsPerPoint);
}

// Block markers come in pairs with equal text: the first opens a block, the second closes it. A
// bricklets-per-point marker applies to the open block, and bricklets bound in between are
// counted.
TEST(MarkerHandling, MultipointBlocksCountTheirBricklets)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    startChain(chain, u"2.1.5", 2).view("CONCRVST", 10, u"region");
    const std::u16string block = multiPointMarker(z, 1, u"P(1;2),P(3;4),P(5;6)");
    // The count marker comes before any block is open, which gives the first of the two reported
    // errors. It is not saved for the block that follows, which gets its own count marker.
    chain.bricklet(z, 1).marker(u"ZELB$ESP_BRICKLETS_PER_POINT-1").marker(block);
    chain.marker(u"ZELB$ESP_BRICKLETS_PER_POINT-1").bricklet(z, 2).bricklet(z, 3).bricklet(z, 4);
    // The same text again closes the first block, so bricklet 5 lies outside and shows "-".
    chain.marker(block).bricklet(z, 5);
    // The same text opens a new block; another text reports and opens one too.
    chain.marker(block).marker(u"ZELB$ESP_BRICKLETS_PER_POINT-2").bricklet(z, 6).bricklet(z, 7).bricklet(z, 8);
    // The block with bricklets 6 to 8 is still open here, so a different text is a mismatch. It is
    // reported, and bricklet 9 belongs to the new block.
    chain.marker(multiPointMarker(z, 2)).bricklet(z, 9);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    std::vector<std::string> points;
    for (const BrickletDescriptor* bricklet : getBricklets(result)) {
        EXPECT_EQ(bricklet->getBrickletType(), 10);
        points.push_back(pointsOf(bricklet));
    }
    // The last block has no bricklets-per-point marker: the record keeps its defaults.
    EXPECT_THAT(points, ElementsAre("-", "0/1", "1/1", "2/1", "-", "0/2", "0/2", "1/2", "-1/0"));
    EXPECT_THAT(getStatusTexts(result),
                ElementsAre("ExpResult >B_0001.zelb<: Error in MultiPoint supplementary data - can't assign "
                            "bricklet count",
                            "ExpResult >B_0001.zelb<: Error in MultiPoint supplementary data"));
}

// Bricklets share a parameter snapshot until a change in another second calls for a new copy. The
// pointer comparisons below check that sharing, not just equal contents.
TEST(MarkerHandling, ParameterChangesStampedWithTheMarkerTime)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    const int32_t t = ResultImage::newYear2012;
    startChain(chain).parameters(
        {{u"Amp", u"Gain.0", u"", u"1"}, {u"Amp", u"Gain.1", u"", u"2"}, {u"Amp", u"Gain.2", u"", u"3"}}, t + 100);
    chain.bricklet(z, 1);
    // In the second of the last copy: no new copy, so the change is stamped with the marker's time.
    chain.marker(u"ZELB$FOREIGN_PARAM_ADDITION-V;Double;1.5;Bias", t + 100).bricklet(z, 2);
    chain.marker(u"ZELB$FOREIGN_PARAM_VALUE-V;Double;2.5;Bias", t + 200).bricklet(z, 3);
    // The last two numbers are the old and the new element count, here 3 and 1. The begin marker
    // carries a later time, t + 300, yet makes no copy by itself.
    chain.marker(u"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-Gain%Amp%x%1%3%1", t + 300);
    // The end marker has the second of the copy made for the value change, t + 200, so bricklets 3
    // and 4 share one snapshot.
    chain.marker(u"ZELB$PARAMETER_ARRAY_RESIZE_END-Gain%Amp%x%1%3%1", t + 200).bricklet(z, 4);
    chain.marker(u"ZELB$FOREIGN_PARAM_REMOVAL-Bias", t + 400).bricklet(z, 5);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    const auto b = getBricklets(result);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0]->getExpElParameters(), b[1]->getExpElParameters());
    EXPECT_NE(b[1]->getExpElParameters(), b[2]->getExpElParameters());
    EXPECT_EQ(b[2]->getExpElParameters(), b[3]->getExpElParameters());
    EXPECT_NE(b[3]->getExpElParameters(), b[4]->getExpElParameters());
    // Foreign parameters are filed under the element name "-Foreign", and looked up by the last
    // field of the marker, "Bias".
    const Store::ExpParameter* bias = b[2]->getExpElParameters()->getParameter(L"-Foreign", L"Bias");
    ASSERT_NE(bias, nullptr);
    EXPECT_EQ(narrow(bias->getValue()->toString()), "2.5");
    // The array shrank in the current snapshot: the next copy lacks the elements.
    EXPECT_EQ(b[4]->getExpElParameters()->getParameter(L"Amp", L"Gain.2"), nullptr);
    EXPECT_EQ(b[4]->getExpElParameters()->getParameter(L"-Foreign", L"Bias"), nullptr);
}

// A resize needs a begin and an end marker with the same text. These cases break the pairing in
// different ways and count the reports.
TEST(MarkerHandling, ParameterArrayMarkersOutOfStep)
{
    const struct {
        const char* name;
        std::vector<std::u16string> markers;
        // How often the one error text is expected. In the case with two, the mismatched end also
        // uses up the begin, so the following end, whose text would have matched, finds nothing
        // open and reports again.
        size_t errors;
    } cases[] = {
        {"second begin",
         {u"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-G%A%x%1%3%1", u"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-G%A%x%1%3%1"},
         1},
        {"end without begin", {u"ZELB$PARAMETER_ARRAY_RESIZE_END-G%A%x%1%3%1"}, 1},
        {"texts differ",
         {u"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-G%A%x%1%3%1", u"ZELB$PARAMETER_ARRAY_RESIZE_END-G%A%y%1%3%1"},
         1},
        {"end after a reported pair",
         {u"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-G%A%x%1%3%1", u"ZELB$PARAMETER_ARRAY_RESIZE_END-G%A%y%1%3%1",
          u"ZELB$PARAMETER_ARRAY_RESIZE_END-G%A%x%1%3%1"},
         2},
        {"growing array",
         {u"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-G%A%x%1%1%3", u"ZELB$PARAMETER_ARRAY_RESIZE_END-G%A%x%1%1%3"},
         0},
        {"unparsed end", {u"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-G%A%x%1%3%1", u"ZELB$PARAMETER_ARRAY_RESIZE_END-G%A"}, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        Chain chain(folder);
        startChain(chain);
        for (const std::u16string& marker : test.markers) {
            chain.marker(marker);
        }
        ExpResult result(Base::String(chain.getFirstFilePath(), false));
        LogCapture capture;
        capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Error);
        chain.feed(result);
        const std::string error = "ExpResult >B_0001.zelb<: Error in ParameterArray marker data";
        // Compares the whole list: with 0 expected errors it must be empty, so a report with some
        // other text fails the case too.
        EXPECT_EQ(getStatusTexts(result), std::vector<std::string>(test.errors, error));
        const auto logged = capture.getErrlogMessages(Base::Error);
        EXPECT_EQ(static_cast<size_t>(std::count(logged.begin(), logged.end(), error)), test.errors);
    }
}

// A marker whose content cannot be used is reported once, logged once as dropped and left out of
// the chunk list, and the bricklet after it is still taken in.
TEST(MarkerHandling, MalformedMarkersAreDroppedAndTheChainGoesOn)
{
    // A null status means here that the text is not pinned down; one report is still required. One
    // expected text names a source position inside ExpParameterSnapshot, so it depends on where
    // that code stands.
    const struct {
        std::u16string marker;
        const char* status;
    } cases[] = {
        {u"ZELB$AXIS_META_INFO-Z;Voltage,1.5,V,Double", "Deprecated Axis Meta Information found"},
        {u"ZELB$AXIS_META_INFORMATION-", "Error in Axis Parameter Data - line 262 in ExpParameterSnapshot"},
        {u"ZELB$AXIS_META_INFORMATION-Z;Voltage,1.5,V", "Error in Axis Parameter Data"},
        {u"ZELB$FOREIGN_PARAM_ADDITION-V;Integer;many;Count", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(utf8(test.marker));
        TemporaryFolder folder;
        Chain chain(folder);
        const int64_t z = dataId('Z', 1);
        startChain(chain).parameters({{u"Amp", u"Gain", u"", u"1"}}).marker(test.marker).bricklet(z, 1);
        ExpResult result(Base::String(chain.getFirstFilePath(), false));
        LogCapture capture;
        capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Warning);
        // Holds back the last two steps, the marker and the bricklet. If the marker were kept, the
        // count would grow by two instead of one.
        chain.feed(result, 0, chain.getStepCount() - 2);
        const size_t chunks = result.getAllChunks().size();
        chain.feed(result, chain.getStepCount() - 2);
        // Dropped: only the bricklet joined the chunks.
        EXPECT_EQ(result.getAllChunks().size(), chunks + 1);
        EXPECT_EQ(result.getBrickletCount(nullptr), 1);
        const auto status = getStatusTexts(result);
        // Must stop the test on failure, because status[0] is read below.
        ASSERT_EQ(status.size(), 1u);
        if (test.status) {
            EXPECT_EQ(status[0], test.status);
        }
        // The expected log line is built from the status actually reported, so it also covers the
        // case without a fixed text and ties the two outputs together.
        EXPECT_THAT(
            capture.getErrlogMessages(Base::Warning),
            ElementsAre("ExpResult >B_0001.zelb<: " + status[0] + " - marker >" + utf8(test.marker) + "< dropped"));
    }
}

// Unlike the current markers for comments or samples, a region index is used up by the first
// bricklet it fits, and bricklets of other views do not use it up.
TEST(MarkerHandling, RegionIndexWaitsForAnESpRegion)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    const int64_t i = dataId('I', 1);
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}, Channel{11, 1, u"I"}},
                             {ChannelData{z, 10, u"Z", 2}, ChannelData{i, 11, u"I", 2}});
    // The two views make the difference: the bricklet of I, shown as "2DSIMPLE", comes first and
    // must leave the index for the bricklet of Z.
    chain.view("CONCRVST", 10, u"region").view("2DSIMPLE", 11, u"image");
    chain.marker(u"ZELB$ESP_REGION_INDEX-3").bricklet(i, 1).bricklet(z, 2).bricklet(z, 3);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    const auto b = getBricklets(result);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(textOf(b[0]->getChunkMarkerESpRegionIndex()), "-");
    EXPECT_EQ(textOf(b[1]->getChunkMarkerESpRegionIndex()), "ZELB$ESP_REGION_INDEX-3");
    EXPECT_EQ(b[1]->getESpRegionIndex(), 3);
    // Same channel and view as the bricklet before it, but the index has already been handed out.
    EXPECT_EQ(textOf(b[2]->getChunkMarkerESpRegionIndex()), "-");
}

TEST(MarkerHandling, AxisMetaInformationReachesLaterBricklets)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    // The marker below has to name the axis with the same full text as here, "Scan::X.fast".
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"Scan::X.fast"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", 1}});
    chain.marker(u"ZELB$AXIS_META_INFORMATION-Scan::X.fast;Voltage,1.5,V,Double").bricklet(z, 1);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    const auto b = getBricklets(result);
    ASSERT_EQ(b.size(), 1u);
    Store::ExpParameters options;
    result.supplyAxisParameterFilterOptions(&options);
    // The options are filed under the short axis name: "Scan::X.fast" is found as "X", without the
    // part up to "::" and the part from the dot on. The assertion guards the dereference that
    // follows.
    ASSERT_NE(options.getParameter(L"X", L"Voltage"), nullptr);
    EXPECT_EQ(narrow(options.getParameter(L"X", L"Voltage")->getValue()->toString()), "1.5");
}

}  // namespace
