// The containers deal the raw values of an electron-spectroscopy bricklet to the records of its
// peak/background sets: by channel, by energy block and by point.
#include "PlugIns/Utilities/ESpData/ESpData.h"

#include "Base/Names/UserManager.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/ESpData/ESpDataException.h"
#include "Support/FakeSession.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

using PlugIn::BrickletInfo;
using PlugIn::ESpData;
using Session = Kestrelle::Session;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::MatchesRegex;

// Feeds the data containers raw values that count upwards, so that each value found in a record
// tells which raw position it came from. A test describes a bricklet by its axes in a fake
// session, hands the container the session, the record, the raw values and the set parameters
// through setData(), and then asks for one channel, a channel sum, all channels or one point. Only
// after such a call, or a direct distribute(), are there records to read with getEnergyTypeData().
// The error test at the end runs the same calls on containers that lack something and compares
// exception, trace and error log.
std::vector<double> countingFrom(double first, size_t count)
{
    std::vector<double> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

// One set per entry: enabled, background 1, background 2.
Base::ESpDEMScanParameters setsOf(const std::vector<std::vector<bool>>& sets, size_t points = 0)
{
    // Each entry must have its three flags. Set ids count from 1 while the containers are asked by
    // index from 0, so the set at index 0 has id 1.
    Base::ESpDEMScanParameters parameters;
    for (size_t i = 0; i < sets.size(); ++i) {
        parameters._setIds.push_back(static_cast<int32_t>(i + 1));
        parameters._setEnabled.push_back(sets[i][0]);
        parameters._background1Enabled.push_back(sets[i][1]);
        parameters._background2Enabled.push_back(sets[i][2]);
    }
    // The point entries keep their default content; only their number matters to these tests.
    parameters._pointEntries.resize(points);
    return parameters;
}

// A bricklet of the fake session with its axis chain, and its record. The session is one per test:
// sessions share the session's internals, so two must not live at once.
struct Bricklet {
    // The first axis given becomes the trigger axis, and an empty list leaves its name empty. The
    // record receives the handle that the session returns for the added bricklet, so the session
    // must outlive this object, which also keeps a reference to it.
    Bricklet(FakeSession& fake, const std::wstring& tag, int multiplexTechnique,
             const std::vector<std::pair<std::wstring, int>>& axes)
        : session(fake)
    {
        FakeSession::Bricklet bricklet;
        bricklet.type = Session::BTC_ESpSEMSAM;
        bricklet.triggerAxis = axes.empty() ? std::wstring() : axes.front().first;
        bricklet.axes = FakeSession::axisChain(axes);
        info.setBricklet(session.add(bricklet));
        info.setType(bricklet.type);
        info.setTechnique(tag);
        info.setMultiplexTechnique(multiplexTechnique);
    }

    FakeSession& session;
    BrickletInfo info;
};

// What one record must hold after the call. The set is an index from 0; the energy type is 1 for
// the peak, 2 for background 1 and 3 for background 2. The values cover all places of the record,
// while the count says how many were filled: four places with three values dealt are {1, 2, 3, 0}
// with count 3.
struct Expected {
    int set;
    int energyType;
    std::vector<double> values;
    int count;
};

// One bricklet layout with its raw values, the call to make on the container, and the full list of
// records that must exist afterwards. A record that is not listed counts as a failure too. The
// multiplex technique has to fit the place of the energy axis among the axes, a leading channel
// axis not counted: 0 for first, 1 for second, 2 for third.
struct ImageCase {
    const char* name;
    std::wstring tag;
    int multiplexTechnique;
    std::vector<std::pair<std::wstring, int>> axes;
    std::vector<std::vector<bool>> sets;
    std::vector<double> raw;
    std::function<void(PlugIn::ESpImageData&)> setUp;
    std::vector<Expected> expected;
};

// Makes sure that a user is logged in before a test body runs. The user manager is shared by the
// whole process, so the login is made only when there is no current user yet.
class ESpDataTest : public testing::Test {
protected:
    ESpDataTest()
    {
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
    }
};

// The first axis runs fastest: 3 energies for each of 2 x 2 pixels are 12 values, and neighbouring
// values belong to different energies.
const std::vector<std::pair<std::wstring, int>> energyFirst = {{L"Kinetic Energy", 3}, {L"X", 2}, {L"Y", 2}};

// Runs each layout through the container and compares the complete set of records. With the energy
// axis first, values 1 to 12 are dealt singly to three records, so the peak gets 1, 4, 7, 10. With
// X of length 2 before the energy axis, they are dealt in blocks of 2, so the peak gets 1, 2, 7,
// 8.
TEST_F(ESpDataTest, ImageValuesGoToTheirSetEnergyAndChannel)
{
    // One session serves all cases, since each case adds its own bricklet to it.
    FakeSession session;
    const std::vector<ImageCase> cases = {
        {"energy first",
         L"xps",
         0,
         energyFirst,
         {{true, true, true}},
         countingFrom(1, 12),
         [](PlugIn::ESpImageData& data) { data.demultiplex(0, true); },
         {{0, 1, {1, 4, 7, 10}, 4}, {0, 2, {2, 5, 8, 11}, 4}, {0, 3, {3, 6, 9, 12}, 4}}},
        {"energy second: blocks of one row",
         L"xps",
         1,
         {{L"X", 2}, {L"Kinetic Energy", 3}, {L"Y", 2}},
         {{true, true, true}},
         countingFrom(1, 12),
         [](PlugIn::ESpImageData& data) { data.demultiplex(0, true); },
         {{0, 1, {1, 2, 7, 8}, 4}, {0, 2, {3, 4, 9, 10}, 4}, {0, 3, {5, 6, 11, 12}, 4}}},
        {"energy third: blocks of one image",
         L"xps",
         2,
         {{L"X", 2}, {L"Y", 1}, {L"Kinetic Energy", 2}},
         {{true, true, false}},
         countingFrom(1, 4),
         [](PlugIn::ESpImageData& data) { data.demultiplex(0, true); },
         {{0, 1, {1, 2}, 2}, {0, 2, {3, 4}, 2}}},
        {"second of two channels",
         L"ixps",
         0,
         {{L"Channel", 2}, {L"Kinetic Energy", 1}, {L"X", 2}, {L"Y", 2}},
         {{true, false, false}},
         countingFrom(1, 8),
         [](PlugIn::ESpImageData& data) { data.demultiplex(1, true); },
         {{0, 1, {2, 4, 6, 8}, 4}}},
        {"channel without copying: zeros of the right length",
         L"ixps",
         0,
         {{L"Channel", 2}, {L"Kinetic Energy", 1}, {L"X", 2}, {L"Y", 2}},
         {{true, false, false}},
         countingFrom(1, 8),
         [](PlugIn::ESpImageData& data) { data.demultiplex(1, false); },
         {{0, 1, {0, 0, 0, 0}, 4}}},
        {"a flag list of the wrong length sums all channels",
         L"ixps",
         0,
         {{L"Channel", 2}, {L"Kinetic Energy", 1}, {L"X", 2}, {L"Y", 2}},
         {{true, false, false}},
         countingFrom(1, 8),
         [](PlugIn::ESpImageData& data) {
             // Three flags for two channels cannot be matched, so both channels are summed: 1 + 2
             // = 3, 3 + 4 = 7, 5 + 6 = 11, 7 + 8 = 15.
             data.sumSelectedChannels({true, false, true});
         },
         {{0, 1, {3, 7, 11, 15}, 4}}},
        {"the first channel summed alone is the first channel",
         L"ixps",
         0,
         {{L"Channel", 2}, {L"Kinetic Energy", 1}, {L"X", 2}, {L"Y", 2}},
         {{true, false, false}},
         countingFrom(1, 8),
         [](PlugIn::ESpImageData& data) {
             // Each sample is a pair of channel values, and the first of each pair is taken: 1, 3,
             // 5, 7.
             data.sumSelectedChannels({true, false});
         },
         {{0, 1, {1, 3, 5, 7}, 4}}},
        {"all channels in blocks of step width",
         L"ixps",
         0,
         {{L"Channel", 2}, {L"Kinetic Energy", 2}, {L"X", 2}, {L"Y", 1}},
         {{true, true, false}},
         countingFrom(1, 8),
         [](PlugIn::ESpImageData& data) { data.prepare(); },
         {{0, 1, {1, 2, 5, 6}, 4}, {0, 2, {3, 4, 7, 8}, 4}}},
        {"background 2 needs background 1; a disabled set has no records",
         L"xps",
         0,
         energyFirst,
         {{false, true, true}, {true, false, true}},
         countingFrom(1, 4),
         [](PlugIn::ESpImageData& data) { data.demultiplex(0, true); },
         {{1, 1, {1, 2, 3, 4}, 4}}},
        {"a single record with fewer values: the tail stays 0",
         L"xps",
         0,
         energyFirst,
         {{true, false, false}},
         countingFrom(1, 3),
         [](PlugIn::ESpImageData& data) {
             // The record has 2 x 2 = 4 places but there are only 3 raw values. The capacity has
             // to be set before demultiplex(), which checks the size of the records against it.
             data.setDataCapacity(12);
             data.demultiplex(0, true);
         },
         {{0, 1, {1, 2, 3, 0}, 3}}},
        {"no raw values: records stay empty",
         L"xps",
         0,
         energyFirst,
         {{true, true, false}},
         {},
         [](PlugIn::ESpImageData& data) { data.prepare(); },
         {}},
    };
    for (const ImageCase& test : cases) {
        SCOPED_TRACE(test.name);
        Bricklet bricklet(session, test.tag, test.multiplexTechnique, test.axes);
        const Base::ESpDEMScanParameters parameters = setsOf(test.sets);
        PlugIn::ESpImageData data;
        // The container is given pointers. The bricklet, the parameters and the case are all
        // declared before it and so live longer.
        data.setData(&bricklet.session, &bricklet.info, &test.raw, &parameters);
        test.setUp(data);
        size_t records = 0;
        for (int set = 0; set < data.getSetCount(); ++set) {
            for (int type = 1; type <= 3; ++type) {
                // A missing record is reported by an exception, so trying each set with each type
                // and counting the successes finds records that should not exist as well as those
                // that should.
                try {
                    data.getEnergyTypeData(set, type);
                    ++records;
                } catch (const PlugIn::ESpDataException&) {
                }
            }
        }
        // Also covers the case without raw values, where the expected list is empty and the loop
        // below checks nothing.
        EXPECT_EQ(records, test.expected.size());
        for (const Expected& expected : test.expected) {
            const PlugIn::CountedValues* record = data.getEnergyTypeData(expected.set, expected.energyType);
            EXPECT_THAT(record->values, ElementsAreArray(expected.values))
                << "set " << expected.set << " type " << expected.energyType;
            EXPECT_EQ(record->count, expected.count);
        }
    }
}

// The axis figures are available straight after setData(), without dealing any values. Of the axes
// 4, 5, 3 and 7 long, the channel axis gives the step width 4. The X axis in front of the energy
// axis gives a block length of 5, and one energy step covers 5 x 7 = 35 pixels.
TEST_F(ESpDataTest, AxesGiveStepWidthEnergyStepsAndTheSpatialDescriptors)
{
    FakeSession session;
    Bricklet bricklet(session, L"sam_aes", 1, {{L"Channel", 4}, {L"X", 5}, {L"Kinetic Energy", 3}, {L"Y", 7}});
    const Base::ESpDEMScanParameters parameters = setsOf({{true, false, false}});
    // An empty list is not the same as a null pointer, which the dealing calls refuse.
    const std::vector<double> raw;
    PlugIn::ESpImageData data;
    data.setData(&bricklet.session, &bricklet.info, &raw, &parameters);
    EXPECT_EQ(data.getStepWidth(), 4);
    EXPECT_EQ(data.getEnergyStepCount(), 3);
    EXPECT_EQ(data.getXAxisDescriptor().valueCount, 5);
    EXPECT_EQ(data.getYAxisDescriptor().valueCount, 7);
    EXPECT_EQ(data.getEnergyBlockLength(), 5);
    EXPECT_EQ(data.getValuesPerEnergyStep(), 35);
}

// Deals blocks directly to three records of four places each. Values 1 to 10 in blocks of 3 go
// 1-3, 4-6 and 7-9 to the three records, and the last block, just 10, goes to the first one again.
TEST_F(ESpDataTest, DistributeWrapsAndTheLastBlockMayBeShort)
{
    FakeSession session;
    Bricklet bricklet(session, L"xps", 0, energyFirst);
    const Base::ESpDEMScanParameters parameters = setsOf({{true, true, true}});
    const std::vector<double> raw = countingFrom(1, 12);
    PlugIn::ESpImageData data;
    data.setData(&bricklet.session, &bricklet.info, &raw, &parameters);
    data.distribute(countingFrom(1, 10), 3);
    EXPECT_THAT(data.getEnergyTypeData(0, 1)->values, ElementsAre(1, 2, 3, 10));
    EXPECT_EQ(data.getEnergyTypeData(0, 1)->count, 4);
    // The second record gets no second block, so its last place stays 0 and its count is 3.
    EXPECT_THAT(data.getEnergyTypeData(0, 2)->values, ElementsAre(4, 5, 6, 0));
    EXPECT_EQ(data.getEnergyTypeData(0, 2)->count, 3);
    EXPECT_EQ(data.getEnergyTypeData(0, 3)->count, 3);
    // A record never takes more than its places: the second round of blocks of 3 overflows the first record.
    data.distribute(countingFrom(1, 18), 3);
    // The call starts from empty records instead of appending. In the second round 10, 13 and 16
    // still find a place, and the other two values of each block are dropped.
    EXPECT_THAT(data.getEnergyTypeData(0, 1)->values, ElementsAre(1, 2, 3, 10));
    EXPECT_THAT(data.getEnergyTypeData(0, 3)->values, ElementsAre(7, 8, 9, 16));
}

// Picks one point out of the raw values and expects one value per channel in each record. For
// point 1 with the energy axis before the point axis, the peak starts at (1 x 2 + 0) x 2 = 4. With
// the point axis before the energy axis it starts at (0 x 2 + 1) x 2 = 2. Background 1 starts at 6
// in both layouts.
TEST_F(ESpDataTest, RawMultiPointValuesOfOnePoint)
{
    FakeSession session;
    struct Case {
        int multiplexTechnique;
        std::vector<std::pair<std::wstring, int>> axes;
        std::vector<double> peak;
        std::vector<double> background;
    };
    const std::vector<Case> cases = {
        {0, {{L"Channel", 2}, {L"Kinetic Energy", 2}, {L"Point", 2}}, {4, 5}, {6, 7}},
        {1, {{L"Channel", 2}, {L"Point", 2}, {L"Kinetic Energy", 2}}, {2, 3}, {6, 7}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.multiplexTechnique);
        Bricklet bricklet(session, L"ixps", test.multiplexTechnique, test.axes);
        const Base::ESpDEMScanParameters parameters = setsOf({{true, true, false}}, 2);
        // Counted from 0, so a value equals its position. The axes need 2 x 2 x 2 = 8 values; the
        // last two belong to no point.
        const std::vector<double> raw = countingFrom(0, 10);
        PlugIn::ESpPBRawMPData data;
        // Here the raw values come before the record, the other way round than for the image
        // container.
        data.setData(&bricklet.session, &raw, &bricklet.info, &parameters);
        EXPECT_EQ(data.getPointCount(), 2);
        data.selectPoint(1);
        EXPECT_THAT(data.getEnergyTypeData(0, 1)->values, ElementsAreArray(test.peak));
        EXPECT_EQ(data.getEnergyTypeData(0, 1)->count, 2);
        EXPECT_THAT(data.getEnergyTypeData(0, 2)->values, ElementsAreArray(test.background));
        // A point beyond the values leaves the records empty, without reading outside.
        data.selectPoint(7);
        EXPECT_EQ(data.getEnergyTypeData(0, 1)->count, 0);
        // A negative point must not turn into a position in front of the first value.
        data.selectPoint(-3);
        EXPECT_EQ(data.getEnergyTypeData(0, 2)->count, 0);
        // The position for this point, INT_MAX times several values, does not fit into an int; a
        // wrapped result could look like a valid position.
        data.selectPoint(INT_MAX);
        EXPECT_EQ(data.getEnergyTypeData(0, 1)->count, 0);
    }
}

// A raw path's channel or channel sum keeps one value per point of every point, while a point's
// records keep its channels: 3 channels, 2 energies, 5 points.
TEST_F(ESpDataTest, RawMultiPointChannelsAndSumsHoldEveryPoint)
{
    FakeSession session;
    struct Case {
        int multiplexTechnique;
        std::vector<std::pair<std::wstring, int>> axes;
        // Raw position of channel c, energy e and point p.
        std::function<size_t(size_t, size_t, size_t)> position;
    };
    const std::vector<Case> cases = {
        {0,
         {{L"Channel", 3}, {L"Kinetic Energy", 2}, {L"Point", 5}},
         [](size_t c, size_t e, size_t p) { return (p * 2 + e) * 3 + c; }},
        {1,
         {{L"Channel", 3}, {L"Point", 5}, {L"Kinetic Energy", 2}},
         [](size_t c, size_t e, size_t p) { return (e * 5 + p) * 3 + c; }},
    };
    // The expected lists are built from the position formula of the layout, so both layouts share
    // the same checks. For channel 1, energy 1 and point 3 the positions are (3 x 2 + 1) x 3 + 1 =
    // 22 and (1 x 5 + 3) x 3 + 1 = 25.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.multiplexTechnique);
        Bricklet bricklet(session, L"ixps", test.multiplexTechnique, test.axes);
        const Base::ESpDEMScanParameters parameters = setsOf({{true, true, false}}, 5);
        // 3 channels x 2 energies x 5 points make 30 values, each equal to its position.
        const std::vector<double> raw = countingFrom(0, 30);
        const auto at = [&](size_t c, size_t e, size_t p) { return raw[test.position(c, e, p)]; };
        // The outer index is the energy, 0 for the peak and 1 for background 1, hence type - 1 in
        // the checks. The first two lists hold five values, one per point; the third holds three,
        // one per channel.
        std::vector<std::vector<double>> channel1(2), sums(2), point3(2);
        for (size_t e = 0; e < 2; ++e) {
            for (size_t p = 0; p < 5; ++p) {
                channel1[e].push_back(at(1, e, p));
                // Channels 0 and 2, matching the flags {true, false, true} below.
                sums[e].push_back(at(0, e, p) + at(2, e, p));
            }
            for (size_t c = 0; c < 3; ++c) {
                point3[e].push_back(at(c, e, 3));
            }
        }
        PlugIn::ESpPBRawMPData data;
        data.setData(&bricklet.session, &raw, &bricklet.info, &parameters);
        data.demultiplex(1, true);
        for (int type = 1; type <= 2; ++type) {
            EXPECT_THAT(data.getEnergyTypeData(0, type)->values, ElementsAreArray(channel1[type - 1])) << type;
            EXPECT_EQ(data.getEnergyTypeData(0, type)->count, 5);
        }
        data.sumSelectedChannels({true, false, true});
        for (int type = 1; type <= 2; ++type) {
            EXPECT_THAT(data.getEnergyTypeData(0, type)->values, ElementsAreArray(sums[type - 1])) << type;
            EXPECT_EQ(data.getEnergyTypeData(0, type)->count, 5);
        }
        // The same container goes from records of five places to records of three, so the record
        // length has to follow the kind of call.
        data.selectPoint(3);
        for (int type = 1; type <= 2; ++type) {
            EXPECT_THAT(data.getEnergyTypeData(0, type)->values, ElementsAreArray(point3[type - 1])) << type;
        }
    }
}

// A damaged channel axis that counts more channels than there are values leaves no whole sample: the
// sum of the selected channels is empty, and neither a flag nor a pick is made per channel (at a
// hundred million channels they would take a gigabyte).
TEST_F(ESpDataTest, MoreChannelsThanValuesLeaveNoSampleAndCostNothingPerChannel)
{
    FakeSession session;
    Bricklet bricklet(session, L"ixps", 0, {{L"Channel", 100000000}, {L"Kinetic Energy", 1}, {L"X", 2}, {L"Y", 2}});
    const Base::ESpDEMScanParameters parameters = setsOf({{true, false, false}});
    const std::vector<double> raw = countingFrom(1, 8);
    PlugIn::ESpImageData data;
    data.setData(&bricklet.session, &bricklet.info, &raw, &parameters);
    // An assertion that ends the test: with a smaller step width the checks below would say
    // nothing about a huge channel count.
    ASSERT_EQ(data.getStepWidth(), 100000000);
    // The peak memory use of the process, in KiB on Linux. This mark never falls, so a difference
    // between two readings shows only growth beyond the highest use so far.
    const auto peakKiB = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = peakKiB();
    // Both lists have the wrong length and so ask for all channels, the request that covers the
    // most channels.
    for (const std::vector<bool>& flags : {std::vector<bool>{}, std::vector<bool>{true, false}}) {
        data.sumSelectedChannels(flags);
        const PlugIn::CountedValues* peak = data.getEnergyTypeData(0, 1);
        // The record keeps its 2 x 2 places, all 0, and the count of 0 tells that none was filled.
        EXPECT_THAT(peak->values, ElementsAre(0, 0, 0, 0));
        EXPECT_EQ(peak->count, 0);
    }
    // The limit is 64 MiB, far below the 800 MB that a single double per channel would take.
    EXPECT_LT(peakKiB() - before, 64 * 1024);
}

// The records hold what the last call asked for; an identical call does no work.
TEST_F(ESpDataTest, RecordsAreRebuiltWhenACallAsksForSomethingElse)
{
    FakeSession session;
    Bricklet bricklet(session, L"ixps", 0, {{L"Channel", 2}, {L"Kinetic Energy", 1}, {L"X", 2}, {L"Y", 2}});
    const Base::ESpDEMScanParameters parameters = setsOf({{true, false, false}});
    const std::vector<double> raw = countingFrom(1, 8);
    PlugIn::ESpImageData data;
    data.setData(&bricklet.session, &bricklet.info, &raw, &parameters);
    // Returns a copy, read anew on each call, so a check sees the records as the latest call left
    // them.
    const auto peak = [&] { return data.getEnergyTypeData(0, 1)->values; };

    data.demultiplex(0, true);
    // The rebuild count shows whether a call did any work, which the values alone cannot tell when
    // they stay the same.
    const uint64_t first = data.getRebuildCount();
    data.demultiplex(0, true);
    EXPECT_EQ(data.getRebuildCount(), first);
    data.sumSelectedChannels({true, false});
    EXPECT_THAT(peak(), ElementsAre(1, 3, 5, 7));
    data.sumSelectedChannels({false, true});
    EXPECT_THAT(peak(), ElementsAre(2, 4, 6, 8));
    data.sumSelectedChannels({true, true});
    EXPECT_THAT(peak(), ElementsAre(3, 7, 11, 15));
    // Taken while the sum of all channels is held, the starting point for the counts below.
    const uint64_t summed = data.getRebuildCount();
    data.sumSelectedChannels({true});  // the wrong length: all channels, as held
    EXPECT_EQ(data.getRebuildCount(), summed);
    data.demultiplex(0, true);
    EXPECT_THAT(peak(), ElementsAre(1, 3, 5, 7));
    data.prepare();
    data.prepare();
    // One rebuild for demultiplex() and one for the first prepare(); the second prepare() finds
    // its result already there.
    EXPECT_EQ(data.getRebuildCount(), summed + 2);
    // New values behind the same container: nothing held counts.
    const std::vector<double> other = countingFrom(11, 8);
    data.setData(&bricklet.session, &bricklet.info, &other, &parameters);
    data.demultiplex(0, true);
    // Channel 0 of the new values 11 to 18, not the 1, 3, 5, 7 that the same request gave before.
    EXPECT_THAT(peak(), ElementsAre(11, 13, 15, 17));
}

// One failing call with the texts it must leave. The traced reason is more exact than the message
// that is thrown and logged. The last flag selects the exception type, which the check needs as a
// template argument.
struct ErrorCase {
    const char* name;
    std::function<void()> action;
    std::string traced;  // a regular expression before " - line N in ESpData.cpp"
    std::wstring message;
    bool bricklet;  // a BrickletProcException instead of an ESpDataException
};

// Prepares one container per kind of fault, then runs each failing call under its own log capture.
// setData() accepts all of these inputs, even null raw values and impossible axis counts; the
// error comes from the later call that needs them.
TEST_F(ESpDataTest, EveryErrorIsTracedLoggedAndThrown)
{
    FakeSession session;
    Bricklet image(session, L"xps", 0, energyFirst);
    // Technique 3 matches no place of the energy axis, unlike 0, 1 and 2 in the image cases.
    Bricklet unknown(session, L"xps", 3, energyFirst);
    // INT_MAX x INT_MAX = 4611686014132420609 pixels fit into 64 bits but not into an int, so the
    // exact number in the expected message shows that the product did not wrap.
    Bricklet huge(session, L"xps", 0, {{L"Kinetic Energy", 1}, {L"X", INT_MAX}, {L"Y", INT_MAX}});
    // -2 x 3 = -6 pixels: a negative size must be refused as well, though it is smaller than the
    // capacity.
    Bricklet negative(session, L"xps", 0, {{L"Kinetic Energy", 1}, {L"X", -2}, {L"Y", 3}});
    const Base::ESpDEMScanParameters all = setsOf({{true, true, true}});
    const Base::ESpDEMScanParameters noBackground1 = setsOf({{true, false, true}});
    const std::vector<double> raw = countingFrom(1, 12);
    PlugIn::ESpImageData withoutRaw, fresh, untouched, missing, invalid, tooLarge, belowZero;
    withoutRaw.setData(&image.session, &image.info, nullptr, &all);
    fresh.setData(&image.session, &image.info, &raw, &all);
    // Has everything it needs, but no dealing call is ever made on it, so it has no sets and even
    // set index 0 is invalid.
    untouched.setData(&image.session, &image.info, &raw, &all);
    missing.setData(&image.session, &image.info, &raw, &noBackground1);
    invalid.setData(&unknown.session, &unknown.info, &raw, &all);
    tooLarge.setData(&huge.session, &huge.info, &raw, &all);
    belowZero.setData(&negative.session, &negative.info, &raw, &all);
    const std::vector<ErrorCase> cases = {
        {"demultiplex without raw values", [&] { withoutRaw.demultiplex(0, true); }, "No raw data given\\.",
         L"Internal logic error, missing raw data.", false},
        {"sum without raw values", [&] { withoutRaw.sumSelectedChannels({}); }, "No raw data given\\.",
         L"Internal logic error, missing raw data.", false},
        {"prepare without raw values", [&] { withoutRaw.prepare(); }, "No raw data given\\.",
         L"Internal logic error, missing raw data.", false},
        {"a zero block", [&] { fresh.distribute(raw, 0); }, "Invalid demultiplex step width: 0",
         L"Internal processing error.", false},
        {"a zero block of all channels", [&] { fresh.distributeBlocks(raw, 1, 0); },
         "Invalid demultiplex step width: 0", L"Internal processing error.", false},
        {"a set before any set-up", [&] { untouched.getEnergyTypeData(0, 1); }, "Invalid set index >0<\\.",
         L"Invalid set index.", false},
        {"background 2 without background 1",
         [&] {
             // Has to come first: without it the set itself would be unknown and the error would
             // be the invalid set index. The message names the set by its id 1, although it is
             // asked for by index 0.
             missing.demultiplex(0, true);
             missing.getEnergyTypeData(0, 3);
         },
         "No data for energy type >3< available for set >1<\\.", L"No data of specified type available.", false},
        {"demultiplex without energy axis", [&] { invalid.demultiplex(0, true); },
         "Object has invalid multiplex technique\\.", L"Object has invalid multiplex technique.", true},
        {"sum without energy axis", [&] { invalid.sumSelectedChannels({}); },
         "Object has invalid multiplex technique\\.", L"Object has invalid multiplex technique.", true},
        {"prepare without energy axis", [&] { invalid.prepare(); }, "Object has invalid multiplex technique\\.",
         L"Object has invalid multiplex technique.", true},
        {"records beyond the data capacity", [&] { tooLarge.demultiplex(0, true); },
         "Records of 4611686014132420609 times 1 values exceed the data capacity of 12 values\\.",
         L"Internal processing error.", false},
        {"a negative axis count", [&] { belowZero.demultiplex(0, true); },
         "Records of -6 times 1 values exceed the data capacity of 12 values\\.", L"Internal processing error.", false},
    };
    for (const ErrorCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Lives for one case only, so that lines from earlier cases cannot match.
        LogCapture capture;
        // The type is part of the check, because callers may catch the two exceptions separately.
        if (test.bricklet) {
            EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(test.action), test.message);
        } else {
            EXPECT_EQ(thrownMessage<PlugIn::ESpDataException>(test.action), test.message);
        }
        // The wide message is turned into a narrow string to compare it with the captured lines.
        const std::string logged = "Error: " + Base::String(test.message).getString(false);
        // Exactly two traced lines in this order: the reason with its source line, then the thrown
        // message. The error log below receives only the second.
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre(MatchesRegex("Error: " + test.traced + " - line [0-9]+ in ESpData\\.cpp"), logged));
        EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre(logged));
    }
    // The multipoint form does not raise the multiplex error when it selects a point.
    Bricklet points(session, L"ixps", 3, {{L"Channel", 2}});
    PlugIn::ESpPBRawMPData data;
    data.setData(&points.session, &raw, &points.info, &all);
    // The image container throws for the same technique as soon as it is asked to deal values.
    EXPECT_NO_THROW(data.selectPoint(0));
}

}  // namespace
