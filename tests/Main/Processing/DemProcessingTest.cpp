/*
 * Drives the DEM image processing on small maps, from the list of peak/background sets to the
 * finished colour indices. The first tests call the data processor's steps directly: parameters
 * are read, sets counted, entries built, then labels and planes queried. The later ones go through
 * MapRun, which writes a bricklet, loads its counts and hands them to the image processor, while
 * Recording keeps the integer plane just before it becomes colour indices. Entries read
 * "set.plane", with plane 0 the peak and 1 and 2 the backgrounds; sets count from 0 but their
 * labels from 1.
 */
#include "Main/Processing/ESpDemImageBrickletDataProcessor.h"
#include "Main/Processing/ESpDemImageDataProcessor.h"

#include "DemFixtures.h"

#include "Support/LogCapture.h"

#include "Base/Core/Exception.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <clocale>
#include <locale>
#include <string>
#include <vector>

namespace {

using namespace DemFixtures;
using Type = Store::BrickletDescriptor;

// The data processor's internals, open to the tests.
struct DataProcessor : Main::ESpDemImageDataProcessor {
    using Main::ESpDemImageDataProcessor::channelCount;
    using Main::ESpDemImageDataProcessor::ESpDemImageDataProcessor;
    using Main::ESpDemImageDataProcessor::setEntries;
    using Main::ESpDemImageDataProcessor::sumChannels;
    double getPeakEnergy() const { return peakEnergy; }
    double getBackground1Energy() const { return background1Energy; }
};

std::vector<std::string> texts(const std::vector<Base::String>& entries)
{
    std::vector<std::string> result;
    for (const Base::String& entry : entries) {
        result.push_back(entry.getString(false));
    }
    return result;
}

// The keys stay the set numbers from 0, so a gap left by a disabled set remains visible.
std::map<int, std::string> texts(const std::map<int, Base::String>& labels)
{
    std::map<int, std::string> result;
    for (const auto& label : labels) {
        result[label.first] = label.second.getString(false);
    }
    return result;
}

// A map of 2 x 1 positions per point behind a "Kinetic Energy.auger" axis of the entries.
ESpFixtures::Written catalogueMap(const Parameters& spectroscopy, const Parameters& energyAxis = {})
{
    // The axis has 3 clocks whatever sets are passed. Building the catalogue does not depend on
    // that length: twelve sets give 24 entries on this same map.
    return bricklet({{L"Kinetic Energy.auger", 3}, {L"X", 2}, {L"Y", 1}}, std::vector<int32_t>(6, 1), spectroscopy,
                    energyAxis);
}

TEST(DemDataProcessor, SetCatalogue)
{
    SetSpec both;
    both.background1 = true;
    both.background2 = true;
    SetSpec disabled;
    disabled.enabled = false;
    SetSpec first;
    first.background1 = true;
    SetSpec plain;
    plain.peak = 50;
    // Brings in set numbers of two digits: a lookup of set 1 that compared only the first
    // character would also pick up the entries of sets 10 and 11.
    std::vector<SetSpec> twelve(12, first);
    twelve[11].peak = 85;
    SetSpec noPeak;
    // In the catalogue an absent energy is labelled 0.0000 eV; the image run of such a set fails
    // instead, as FailuresOfTheRun expects.
    noPeak.peakGiven = false;
    // Disabled sets are left out but the others keep their numbers, so sets 0 and 2 give the keys
    // 0 and 2 and the labels 1 and 3. The last field lists the planes of set number 1: {0} where
    // it measures the peak only, empty where it is disabled or absent.
    struct Case {
        const char* name;
        Parameters spectroscopy;
        Parameters energyAxis;
        std::vector<std::string> entries;
        std::map<int, std::string> labels;
        std::vector<int> planesOfSet1;
    };
    const Case cases[] = {
        {"set 1 disabled", setParameters({both, disabled}), {}, {"0.0", "0.1", "0.2"}, {{0, "1:  (284.50 eV)"}}, {}},
        {"sets 0 and 2",
         setParameters({first, disabled, plain}),
         {},
         {"0.0", "0.1", "2.0"},
         {{0, "1:  (284.50 eV)"}, {2, "3:  (50.000 eV)"}},
         {}},
        {"SEM names",
         setParameters({first, disabled, plain}, true),
         {},
         {"0.0", "0.1", "2.0"},
         {{0, "1:  (284.50 eV)"}, {2, "3:  (50.000 eV)"}},
         {}},
        {"energy-axis set",
         {},
         setParameters({both, plain}),
         {"0.0", "0.1", "0.2", "1.0"},
         {{0, "1:  (284.50 eV)"}, {1, "2:  (50.000 eV)"}},
         {0}},
        // With an energy-axis set the sets are counted there only; the per-set lookups search both.
        {"sets only in the Spectroscopy set", setParameters({both}), {{L"Dwell_Time", L"1"}}, {}, {}, {}},
        {"energies in the Spectroscopy set",
         {{L"DEM_Peak_Energy.0", L"1486.6"}},
         {{L"Enable_Peak_Background_Set.0", L"true"}},
         {"0.0"},
         {{0, "1:  (1486.6 eV)"}},
         {}},
        {"no peak energy", setParameters({noPeak}), {}, {"0.0"}, {{0, "1:  (0.0000 eV)"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemBricklet fixture(catalogueMap(c.spectroscopy, c.energyAxis), Type::ESpSEMSAM);
        ProcessedBrickletData data = fixture.data();
        DataProcessor processor(nullptr, &data);
        processor.readDemParameters();
        // The count feeds the list, and the getters below read what buildSetList leaves behind.
        processor.buildSetList(processor.countSets());
        EXPECT_EQ(texts(processor.getSetEntries()), c.entries);
        EXPECT_EQ(texts(processor.getSetLabels()), c.labels);
        EXPECT_EQ(processor.getSetPlanes(1), QList<int>(c.planesOfSet1.begin(), c.planesOfSet1.end()));
    }

    // Twelve sets: set 1 has its own planes, not those of sets 10 and 11; the twelfth label has one
    // blank.
    DemBricklet fixture(catalogueMap(setParameters(twelve)), Type::ESpSEMSAM);
    ProcessedBrickletData data = fixture.data();
    DataProcessor processor(nullptr, &data);
    processor.readDemParameters();
    processor.buildSetList(processor.countSets());
    EXPECT_EQ(processor.getSetEntries().size(), 24u);
    EXPECT_EQ(processor.getSetPlanes(1), (QList<int>{0, 1}));
    EXPECT_EQ(processor.getSetLabels()[11].getString(false), "12: (85.000 eV)");
    EXPECT_EQ(processor.getSetLabels()[9].getString(false), "10: (284.50 eV)");
}

TEST(DemDataProcessor, EnergyLabelsInTheCLocale)
{
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    struct WideComma : std::numpunct<wchar_t> {
        wchar_t do_decimal_point() const override { return L','; }
    };
    // Each locale owns the facet made with new and deletes it with its last copy, so nothing here
    // frees them.
    const std::locale previous =
        std::locale::global(std::locale(std::locale(std::locale::classic(), new Comma), new WideComma));
    // The name is copied because a later setlocale call may overwrite the returned storage. The C
    // library needs its own switch below, since a locale assembled from facets has no name that
    // std::locale::global could pass on to it.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Where the machine has a German locale, the C library uses it too.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Five significant digits with trailing zeros kept: 284.5 becomes 284.50, 50 becomes 50.000,
    // and 123456 needs an exponent.
    const std::vector<std::pair<double, std::string>> cases = {
        {284.5, "284.50"}, {1486.6, "1486.6"}, {50, "50.000"}, {0, "0.0000"}, {85, "85.000"}, {123456, "1.2346e+05"},
    };
    for (const auto& c : cases) {
        // A failed ASSERT would return before the locales are put back, and the tests after this
        // one would run with a decimal comma; EXPECT_EQ carries on.
        EXPECT_EQ(Main::ESpDemImageDataProcessor::formatEnergy(c.first).getString(false), c.second);
    }
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

// Entries whose set number is no number are left out of the labels, the planes and the counts.
TEST(DemDataProcessor, EntriesWithoutSetNumber)
{
    DemBricklet fixture(catalogueMap(setParameters({SetSpec()})), Type::ESpSEMSAM);
    ProcessedBrickletData data = fixture.data();
    DataProcessor processor(nullptr, &data);
    processor.readDemParameters();
    processor.buildSetList(processor.countSets());
    // Only 1.0 and 0.1 count. The others have no number before the dot, no dot at all, a negative
    // number or one too large for a 32-bit int.
    for (const wchar_t* entry : {L"x.1", L".2", L"", L"0", L"-1.0", L"1.0", L"99999999999.0", L"0.1"}) {
        processor.setEntries.push_back(entry);
    }
    EXPECT_EQ(processor.getSetPlanes(0), (QList<int>{0, 1}));
    EXPECT_EQ(processor.getSetPlanes(1), QList<int>{0});
    std::map<int, std::string> labels = texts(processor.getSetLabels());
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], "1:  (284.50 eV)");
    // Set 1 was added after the list was built, so its label has a number but no energy.
    EXPECT_EQ(labels[1], "2:  ");
}

TEST(DemDataProcessor, ChannelSumsAndZeroMinimum)
{
    DemBricklet fixture(catalogueMap(setParameters({SetSpec()})), Type::ESpSEMSAM);
    ProcessedBrickletData data = fixture.data();
    DataProcessor processor(nullptr, &data);
    struct Sum {
        int channels;
        std::vector<int32_t> values;
        std::vector<int32_t> sums;
    };
    // Sums replace the values from the front, and the return value counts them. An incomplete last
    // group is dropped: 5, 6, 7 in pairs gives 11 and leaves out the 7. Sums beyond 32 bits stop
    // at 2147483647 or -2147483647 instead of wrapping round.
    const Sum sums[] = {
        {2, {5, 6, 7, 8}, {11, 15}},
        {2, {5, 6, 7}, {11}},
        {1, {5, 6, 7}, {5, 6, 7}},
        {3, {2147483647, 2147483647, 0, -2147483647, -2147483647, -5}, {2147483647, -2147483647}},
    };
    for (const Sum& s : sums) {
        processor.channelCount = s.channels;
        std::vector<int32_t> values = s.values;
        const int64_t count = processor.sumChannels(values, static_cast<int64_t>(values.size()));
        EXPECT_EQ(std::vector<int32_t>(values.begin(), values.begin() + count), s.sums);
    }
    struct Raise {
        std::vector<int32_t> values;
        std::vector<int32_t> raised;
    };
    // Zeros rise to one below the smallest positive value, 3 - 1 = 2, but only where 0 is the
    // minimum: a plane with a negative value stays as it is. With nothing but zeros the result is
    // 2147483646, one below the largest 32-bit value.
    const Raise raises[] = {
        {{0, 0, 3, 7}, {2, 2, 3, 7}},
        {{0, 0}, {2147483646, 2147483646}},
        {{-1, 0, 3}, {-1, 0, 3}},
        {{4, 5}, {4, 5}},
    };
    for (const Raise& r : raises) {
        std::vector<int32_t> values = r.values;
        processor.raiseZeroMinimum(values, static_cast<int64_t>(values.size()));
        EXPECT_EQ(values, r.raised);
    }
}

// A map run through the DEM image processor, its integer plane kept.
struct MapRun {
    MapRun(const ESpFixtures::Written& written, bool full = false, Type::enBrickletType type = Type::ESpSEMSAM)
        : fixture(written, type), data(fixture.data(full)), processor(&data)
    {
    }
    // Calls processData directly with the loaded counts, so a failure in it reaches the test as an
    // exception. A test may call this repeatedly; each call loads and frees the data again.
    Main::ESpDemImageBrickletDataProcessor& run()
    {
        // Frees the data on leaving run(), also when processData throws.
        struct Loaded {
            explicit Loaded(Store::BrickletDescriptor* loaded) : bricklet(loaded) { }
            ~Loaded() { bricklet->freeData(nullptr); }
            Store::BrickletDescriptor* bricklet;
        };
        const int32_t* values = fixture.descriptor()->loadData(count, true, nullptr);
        const Loaded loaded(fixture.descriptor());
        processor.processData(values, count);
        return processor;
    }
    // Members are built in this order and each needs the one before: data comes from fixture, and
    // processor gets the address of data. Reordering them would use an object before it exists.
    DemBricklet fixture;
    ProcessedBrickletData data;
    Recording<Main::ESpDemImageBrickletDataProcessor> processor;
    int count = 0;
};

// Entries 0.0, 0.1 of a 2 x 2 map per point.
const std::vector<int32_t> peaks = {100, 0, 300, 400};
// At the second position the background exceeds the peak of 0, so the table below also covers a
// negative difference, 0 - 50.
const std::vector<int32_t> backgrounds = {40, 50, 60, 70};

ESpFixtures::Written twoPlaneMap(std::vector<int32_t> values, const Parameters& more = {}, int maxCount = 0)
{
    SetSpec set;
    set.background1 = true;
    return bricklet({{L"Kinetic Energy.auger", 2}, {L"X", 2}, {L"Y", 2}}, std::move(values),
                    setParameters({set}) + more, {}, maxCount);
}

TEST(DemImageProcessor, ModesOfATwoPlaneSet)
{
    struct Case {
        int mode;
        std::vector<int32_t> plane;
    };
    // Mode 3 is peak minus background. Mode 4 divides that by the background and mode 5 by the sum
    // of both, times 10000 and cut off to a whole number: 330 / 70 gives 47142 and 330 / 470 gives
    // 7021. The difference uses the counts before a zero is raised, so the second position is -50
    // and not 99 - 50 = 49.
    const Case cases[] = {
        {0, {100, 99, 300, 400}},  // the zero raised below the smallest value above it
        {1, {40, 50, 60, 70}},
        {3, {60, -50, 240, 330}},
        {4, {15000, -10000, 40000, 47142}},
        {5, {4285, -10000, 6666, 7021}},
        {7, {100, 99, 300, 400}},
        // Background 2 is not measured: no image, the handler's failure.
        {2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MapRun run(twoPlaneMap(perPoint({peaks, backgrounds})));
        run.processor.setDisplayMode(c.mode);
        LogCapture capture;
        if (c.plane.empty()) {
            EXPECT_THROW(run.run(), Base::Exception);
            EXPECT_EQ(capture.getErrlogMessages(),
                      std::vector<std::string>{"Failed applying calculated background energies."});
            EXPECT_TRUE(run.data.getImageData2().empty());
            continue;
        }
        run.run();
        ASSERT_EQ(run.processor.planes.size(), 1u);
        EXPECT_EQ(run.processor.planes[0], c.plane);
        EXPECT_EQ(run.data.getWidth(), 2);
        EXPECT_EQ(run.data.getHeight(), 2);
        // Image lines are padded to a multiple of 4 bytes: 2 indices take 4 bytes, so 2 lines take
        // 8.
        EXPECT_EQ(run.data.getImageData2().size(), 8u);
        EXPECT_TRUE(run.data.getImageData0().empty());
        EXPECT_FALSE(run.data.isFwdDownIncomplete());
        EXPECT_TRUE(capture.getErrlogMessages().empty());
    }
}

// A set that measures background 2 but not background 1: its second plane is background 2.
TEST(DemImageProcessor, BackgroundTwoWithoutBackgroundOne)
{
    SetSpec set;
    set.background2 = true;
    const ESpFixtures::Written written = bricklet({{L"Kinetic Energy.auger", 2}, {L"X", 2}, {L"Y", 2}},
                                                  perPoint({peaks, backgrounds}), setParameters({set}));
    struct Case {
        int mode;
        std::vector<int32_t> plane;
    };
    // A single measured background is subtracted as it stands, without regard to its energy: 100 -
    // 40 = 60, just as with background 1 alone.
    const Case cases[] = {
        {2, {40, 50, 60, 70}},
        {3, {60, -50, 240, 330}},
        {1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MapRun run(written);
        run.processor.setDisplayMode(c.mode);
        LogCapture capture;
        if (c.plane.empty()) {
            EXPECT_THROW(run.run(), Base::Exception);
            // 91 is the length of the expected text, so whatever the message adds after it is not
            // compared.
            EXPECT_EQ(capture.getTraceMessages(Base::Error).front().substr(0, 91),
                      "The set has no plane for display mode >Background 1<; planes of the set: Peak, Background 2");
            EXPECT_TRUE(run.data.getImageData2().empty());
        } else {
            run.run();
            ASSERT_EQ(run.processor.planes.size(), 1u);
            EXPECT_EQ(run.processor.planes[0], c.plane);
        }
        // Planes are published by kind and not by position on the axis: background 2 is plane 2
        // although it is measured second. They are there after a failed run too.
        const QMultiMap<int, int> planes = run.processor.getSetPlanes();
        EXPECT_EQ(planes.values(0).size(), 2);
        EXPECT_TRUE(planes.contains(0, 2));
        EXPECT_FALSE(planes.contains(0, 1));
    }
}

TEST(DemImageProcessor, PartlyMeasuredPlaneAndCorrections)
{
    // Half the positions measured: the rest one below the smallest value, shown as missing.
    MapRun half(twoPlaneMap({100, 40, 200, 50}, {}, 8));
    half.run();
    ASSERT_EQ(half.processor.planes.size(), 1u);
    // Two of the four positions are measured, with peaks 100 and 200, so the others get 100 - 1 =
    // 99.
    EXPECT_EQ(half.processor.planes[0], (std::vector<int32_t>{100, 200, 99, 99}));
    EXPECT_TRUE(half.data.isFwdDownIncomplete());
    const std::vector<unsigned char>& image = half.data.getImageData2();
    ASSERT_EQ(image.size(), 8u);
    // The second image line starts at index 4 because of the padding. Colour index 0 marks missing
    // positions, so the first position must get another one although it is the smallest measured
    // value.
    EXPECT_EQ(image[4], 0);
    EXPECT_EQ(image[5], 0);
    EXPECT_NE(image[0], 0);

    // Full processing: the dead-time corrected counts (limit 1000) replace the counts; without it
    // (thumbnails) the counts stay.
    const Parameters deadTime = {{L"DEM_Dwell_Time", L"1"}, {L"Counter_Dead_Time_Sec", L"0.001"}};
    for (bool full : {false, true}) {
        MapRun run(twoPlaneMap(perPoint({{500, 250, 100, 0}, {40, 50, 60, 70}}), deadTime), full);
        run.run();
        ASSERT_EQ(run.processor.planes.size(), 1u);
        // Corrected, 500 / (1 - 500 / 1000) = 1000, 250 / 0.75 = 333 and 100 / 0.9 = 111. The zero
        // is raised after the correction, to 110 here and to 99 without it.
        EXPECT_EQ(run.processor.planes[0],
                  full ? (std::vector<int32_t>{1000, 333, 111, 110}) : (std::vector<int32_t>{500, 250, 100, 99}));
    }
}

TEST(DemImageProcessor, SelectionAndPublishedSets)
{
    SetSpec peakOnly;
    SetSpec withBackground;
    withBackground.background1 = true;
    SetSpec disabled;
    disabled.enabled = false;
    // Sets 2 and 3 of three planes, with energies that give different backgrounds.
    SetSpec second;
    second.background1 = second.background2 = true;
    second.peak = 100;
    second.background1Energy = 90;
    second.background2Energy = 110;
    // Same backgrounds, but the peak lies outside them. The line through 20 at 90 eV and 40 at 110
    // eV is 30 at 100 eV and 50 at 120 eV, so a difference of 70 shows that set 2 was used; set 3
    // would give 50.
    SetSpec third = second;
    third.peak = 120;
    const std::vector<int32_t> p = {100}, b1 = {20}, b2 = {40};
    MapRun chosen(bricklet({{L"Kinetic Energy.auger", 6}, {L"X", 1}, {L"Y", 1}}, perPoint({p, b1, b2, p, b1, b2}),
                           setParameters({disabled, disabled, second, third})));
    chosen.processor.setDisplayMode(3);
    chosen.run();
    // No set was selected by the test, and the processor moved on to the first enabled one.
    EXPECT_EQ(chosen.processor.getSelectedSet(), 2);
    ASSERT_EQ(chosen.processor.planes.size(), 1u);
    EXPECT_EQ(chosen.processor.planes[0], std::vector<int32_t>{70});

    // A set that is not enabled stays selected: no image, one line naming the file.
    SetSpec any;
    MapRun missing(bricklet({{L"Kinetic Energy.auger", 4}, {L"X", 1}, {L"Y", 1}}, {1, 2, 3, 4},
                            setParameters({any, any, any, any, disabled, disabled})));
    // Unlike the untouched selection above, an explicit one is not moved to an enabled set, and
    // the run returns normally instead of throwing.
    missing.processor.setSelectedSet(5);
    LogCapture capture;
    missing.run();
    EXPECT_EQ(missing.processor.getSelectedSet(), 5);
    EXPECT_TRUE(missing.data.getImageData2().empty());
    EXPECT_EQ(capture.getErrlogMessages(),
              std::vector<std::string>{"Error calculating SEM-SAM display data for >" + missing.fixture.file() +
                                       "<; probably loaded incompatible data sets."});

    // Set 0 with peak and background 1, set 1 with the peak only: the pairs, once however often run.
    MapRun published(bricklet({{L"Kinetic Energy.auger", 3}, {L"X", 1}, {L"Y", 1}}, {1, 2, 3},
                              setParameters({withBackground, peakOnly})));
    for (int runs = 0; runs < 2; ++runs) {
        published.run();
        const QMultiMap<int, int> planes = published.processor.getSetPlanes();
        // QMultiMap walks the values of one key from the latest to the earliest inserted, so the
        // pairs are sorted before the comparison. A second run that added to the old pairs would
        // make this list longer.
        QList<QPair<int, int>> pairs;
        for (auto it = planes.constBegin(); it != planes.constEnd(); ++it) {
            pairs.append(qMakePair(it.key(), it.value()));
        }
        std::sort(pairs.begin(), pairs.end());
        EXPECT_EQ(pairs, (QList<QPair<int, int>>{{0, 0}, {0, 1}, {1, 0}}));
        EXPECT_EQ(published.processor.getSetLabels().size(), 2u);
    }
}

TEST(DemImageProcessor, FailuresOfTheRun)
{
    SetSpec noPeak;
    noPeak.peakGiven = false;
    // One plane of the largest map below is 4 x 10^18 values and still fits 64 bits; three planes
    // are 1.2 x 10^19 and do not.
    SetSpec threePlanes;
    threePlanes.background1 = true;
    threePlanes.background2 = true;
    // The traced text is compared with the start of the first error trace, the logged text with
    // the whole error log. Two of the traces hold source positions in ESpDemImageDataProcessor.cpp
    // and must follow when those statements move.
    struct Case {
        const char* name;
        ESpFixtures::Written written;
        const char* traced;
        const char* logged;
    };
    const Case cases[] = {
        {"energy axis first", bricklet({{L"Kinetic Energy", 1}, {L"X", 1}, {L"Y", 1}}, {1}, setParameters({SetSpec()})),
         "Unable to locate the energy axis in the current axes set. - line 419 in ESpDemImageDataProcessor.cpp",
         "Invalid axes description encountered."},
        {"no peak energy", bricklet({{L"Kinetic Energy.auger", 1}, {L"X", 1}, {L"Y", 1}}, {1}, setParameters({noPeak})),
         "Parameter for peak energy not found. - line 73 in ESpDemImageDataProcessor.cpp", "Internal Error"},
        {"map larger than the bricklet",
         bricklet({{L"Kinetic Energy.auger", 1}, {L"X", 100000}, {L"Y", 100000}}, {1, 2}, setParameters({SetSpec()}),
                  {}, 2),
         "Set of 10000000000 values larger than the 2 values of the bricklet", "Internal data error"},
        // Sides of 2 x 10^9 and three planes: the set's size overflows 64 bits.
        {"map size beyond 64 bits",
         bricklet({{L"Kinetic Energy.auger", 1}, {L"X", 2000000000, false}, {L"Y", 2000000000, false}}, {1, 2},
                  setParameters({threePlanes}), {}, 2),
         "Set of more than 9223372036854775807 values larger than the 2 values of the bricklet", "Internal data error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapRun run(c.written);
        LogCapture capture;
        EXPECT_THROW(run.run(), Base::Exception);
        const std::vector<std::string> traced = capture.getTraceMessages(Base::Error);
        ASSERT_FALSE(traced.empty());
        EXPECT_EQ(traced.front().substr(0, std::string(c.traced).size()), c.traced);
        EXPECT_EQ(capture.getErrlogMessages(), std::vector<std::string>{c.logged});
        EXPECT_TRUE(run.data.getImageData2().empty());
    }
}

// The six modes of a map of 48 x 48 positions whose last 12 lines were not measured: a disc on a
// sloping background, measured at two background energies on either side of the peak. Drawn grey,
// missing positions red, into the build's test pictures (PeakBackgroundModes.png).
TEST(DemImageProcessor, PicturesOfTheModes)
{
    const int size = 48;
    std::vector<int32_t> peak, first, second;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The slope is the same in all three planes. At the peak energy of 100, midway between
            // 90 and 110, the background is 1000 + slope, so the difference is 800 in the disc and
            // 0 outside it.
            const int slope = 20 * x + 10 * y;
            const bool disc = (x - 20) * (x - 20) + (y - 18) * (y - 18) < 100;
            peak.push_back(1000 + slope + (disc ? 800 : 0));
            first.push_back(900 + slope);
            second.push_back(1100 + slope);
        }
    }
    std::vector<int32_t> values = perPoint({peak, first, second});
    // Counts are stored position by position, so cutting the tail removes whole lines of the map:
    // 3 x 48 x 36 = 5184 of 6912 values stay. The maxCount below still declares the full number.
    values.resize(static_cast<size_t>(3 * size * (size - 12)));
    SetSpec set;
    set.background1 = set.background2 = true;
    set.peak = 100;
    set.background1Energy = 90;
    set.background2Energy = 110;
    const ESpFixtures::Written written = bricklet({{L"Kinetic Energy.auger", 3}, {L"X", size}, {L"Y", size}}, values,
                                                  setParameters({set}), {}, 3 * size * size);
    const int scale = 3;
    QImage sheet(6 * (size * scale + 8), size * scale, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // Declared after the sheet, so it is destroyed first if an ASSERT leaves the loop early.
    QPainter painter(&sheet);
    for (int mode = 0; mode < 6; ++mode) {
        MapRun run(written);
        run.processor.setDisplayMode(mode);
        run.run();
        const std::vector<unsigned char>& indices = run.data.getImageData2();
        ASSERT_EQ(indices.size(), static_cast<size_t>(size * size));
        // QImage uses the index buffer without copying it, so run must live until drawImage is
        // done. The lines need no padding here, as 48 is a multiple of 4.
        QImage map(indices.data(), size, size, size, QImage::Format_Indexed8);
        QVector<QRgb> colours(256);
        for (int i = 0; i < 256; ++i) {
            colours[i] = qRgb(i, i, i);
        }
        // Set after the loop, which would otherwise leave missing positions black.
        colours[0] = qRgb(220, 0, 0);
        map.setColorTable(colours);
        painter.drawImage(QRect(mode * (size * scale + 8), 0, size * scale, size * scale), map);
        // The disc stands out of the background in the difference modes; the unmeasured lines are
        // missing in every mode.
        EXPECT_EQ(indices[static_cast<size_t>((size - 1) * size)], 0);
        EXPECT_TRUE(run.data.isFwdDownIncomplete());
        // Compares the disc's centre (20, 18) with (40, 18) outside it. The background planes hold
        // no disc and rise towards larger x, so the comparison would fail for them.
        if (mode >= 3) {
            EXPECT_GT(indices[static_cast<size_t>(18 * size + 20)], indices[static_cast<size_t>(18 * size + 40)]);
        }
    }
    painter.end();
    // mkpath also succeeds when the directory already exists, so repeated runs pass.
    ASSERT_TRUE(QDir().mkpath(KESTRELLE_TEST_PICTURE_DIR));
    EXPECT_TRUE(sheet.save(QString(KESTRELLE_TEST_PICTURE_DIR) + "/PeakBackgroundModes.png"));
}

}  // namespace
