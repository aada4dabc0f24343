/*
 * Checks what a BrickletDescriptor derives from the chunks, parameters and markers handed to it,
 * using small synthetic bricklets instead of a result set. Most tests change a CcsSpec, build
 * BrickletParts from it and pass the parts to wire(), which returns a descriptor whose answers are
 * then compared with hand-computed values. Axis answers follow the chain from the channel's master
 * axis through the master ids; scan modes build on that chain and on the bricklet kind. Markers,
 * gallery entries, views and thumbnails are added after construction through setters, so the tests
 * also show what a descriptor answers before each of them arrives. The parts are kept alive for as
 * long as the descriptor made from them is used.
 */
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include "Base/Core/Exception.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Store/Kestrelle/Views/ViewSnapshot.h"
#include "Store/Markup/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/StoreBrickletFixture.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

using namespace Store;
using namespace StoreChunks;
using LogTexts::errlogged;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

using Kind = BrickletDescriptor::enBrickletType;

// Builds a descriptor over the chunks held by the parts. The first constructor argument stays
// null, so there is no result set behind it, and structure and parameters are null unless a test
// needs them. The constructor takes no kind, so it is set right afterwards: scan mode and region
// index depend on it, and a known scan mode is not computed again.
std::unique_ptr<BrickletDescriptor> wire(BrickletParts& parts, Kind kind = BrickletDescriptor::SPM2D,
                                         ExperimentStructureImpl* structure = nullptr,
                                         ExpParameters* parameters = nullptr, size_t index = 0)
{
    auto descriptor = std::make_unique<BrickletDescriptor>(nullptr, parts.meta.get(), parts.experiment.get(), structure,
                                                           parameters, parts.ccs.get(), parts.bricklet(index));
    descriptor->setBrickletType(kind);
    return descriptor;
}

// A descriptor owns copies of its parameter sets and thumbnail bytes; a compile error here means
// that copying has become possible, and that ownership then has to be thought through.
static_assert(!std::is_copy_constructible<BrickletDescriptor>::value, "descriptors are not copied");
static_assert(!std::is_copy_assignable<BrickletDescriptor>::value, "descriptors are not assigned");

// Walks one value past each end of the named range, so the tables start with the entry for -1 and
// are read at value + 1. Kind 7, for example, is at index 8, "2D SPM".
TEST(BrickletDescriptorTest, KindAndScanModeNames)
{
    const std::vector<std::wstring> kinds = {
        L"Unset",
        L"SPM Spectroscopy",
        L"Atom Manipulation",
        L"Force Curve",
        L"Phase/Amplitude Curve",
        L"Signal Over Time",
        L"Interferometer Curve",
        L"1D Curve",
        L"2D SPM",
        L"2D ESp",
        L"Path Spectroscopy",
        L"ESp Region",
        L"Volume CITS",
        L"Raw Path Spectroscopy",
        L"ESp SEM/SAM",
        L"ESp Snapshot Sequence",
        L"ESp Image Map",
        L"Unset",
    };
    for (int value = -1; value <= 16; ++value) {
        EXPECT_EQ(BrickletDescriptor::brickletTypeToString(static_cast<Kind>(value)), kinds[value + 1]) << value;
    }
    // The scan mode is a set of bits: 1 Fwd, 2 Bwd, 4 Up, 8 Down. So 7 = 1 + 2 + 4 is "Fwd-Bwd/Up"
    // and 13 = 1 + 4 + 8 is "Fwd/Up-Down". 0 is "Unknown", while -1 and values without a name,
    // here 9 to 11 and 16, read "Unset".
    const std::vector<std::wstring> modes = {
        L"Unset",  L"Unknown", L"Fwd",         L"Bwd",         L"Fwd-Bwd",         L"Up",
        L"Fwd/Up", L"Bwd/Up",  L"Fwd-Bwd/Up",  L"Down",        L"Unset",           L"Unset",
        L"Unset",  L"Up-Down", L"Fwd/Up-Down", L"Bwd/Up-Down", L"Fwd-Bwd/Up-Down", L"Unset",
    };
    for (int value = -1; value <= 16; ++value) {
        EXPECT_EQ(BrickletDescriptor::scanModeToString(static_cast<BrickletDescriptor::enScanMode>(value)),
                  modes[value + 1])
            << value;
    }
}

// The constructor throws when either the CCS or the bricklet chunk is null, with the same text for
// both, and each throw also leaves one line in the error log. The line number in the text is part
// of the expected message, not a position in this test.
TEST(BrickletDescriptorTest, WiringNeedsTheCcsAndTheBrickletChunk)
{
    BrickletParts parts;
    LogCapture capture;
    capture.setLevel(Base::Errlog, getPackageName(), Base::Error);
    const std::wstring text = L"Internal error in bricklet data - line 864 in BrickletDsc";
    EXPECT_EQ(thrownMessage<Base::Exception>([&] {
                  BrickletDescriptor d(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, parts.bricklet());
              }),
              text);
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [&] { BrickletDescriptor d(nullptr, nullptr, nullptr, nullptr, nullptr, parts.ccs.get(), nullptr); }),
              text);
    EXPECT_THAT(errlogged(capture),
                ElementsAre("Error: Internal error in bricklet data - line 864 in BrickletDsc",
                            "Error: Internal error in bricklet data - line 864 in BrickletDsc"));

    // The values below are those of the default parts. Run cycle 5 and scan cycle 3 agree with the
    // file name scan--5_3, and the axis parameters are null because the CCS chunk was given no
    // experiment parameters.
    const auto descriptor = wire(parts);
    EXPECT_EQ(descriptor->getChannelName(), L"Z.Forward");
    EXPECT_EQ(descriptor->getChannelGroupName(), L"Z");
    EXPECT_EQ(descriptor->getRunCycle(), 5);
    EXPECT_EQ(descriptor->getScanCycle(), 3);
    EXPECT_EQ(descriptor->getFileName(), L"scan--5_3.Z_zelb");
    EXPECT_EQ(descriptor->getReadPosition(), 12);
    EXPECT_EQ(descriptor->getDataItemCount(), 4);
    EXPECT_EQ(descriptor->getChannelId(), 20);
    EXPECT_EQ(descriptor->getDimensionCount(), 2);
    EXPECT_EQ(descriptor->getAxisParameters(), nullptr);
    EXPECT_FALSE(descriptor->isEmbedded());
    descriptor->setEmbedded(true);
    EXPECT_TRUE(descriptor->isEmbedded());
    EXPECT_TRUE(descriptor->isDirty());
    // When no range is known the call returns false but still writes both outputs: the zeros are
    // replaced by the full 32-bit range, so a caller that ignores the result gets limits that
    // exclude nothing.
    int minimum = 0;
    int maximum = 0;
    EXPECT_FALSE(descriptor->getValueRange(minimum, maximum));
    EXPECT_EQ(minimum, INT32_MIN);
    EXPECT_EQ(maximum, INT32_MAX);
}

// The descriptor picks the parameter sets whose names equal the names of the axes in its chain.
// Scan::X and Scan::Y are such axes; Other::Z is not, so its set is left out.
TEST(BrickletDescriptorTest, AxisParametersAreTheSetsOfTheChainsAxes)
{
    BrickletParts parts;
    ExpParameters axisParameters;
    axisParameters.addParameter(L"Scan::X", L"Speed", L"", Base::Double(2.0));
    axisParameters.addParameter(L"Scan::Y", L"Lines", L"", Base::Integer(200));
    axisParameters.addParameter(L"Other::Z", L"Gain", L"", Base::Integer(1));
    parts.ccs->setExperimentParameters(&axisParameters);
    const auto descriptor = wire(parts);
    ASSERT_NE(descriptor->getAxisParameters(), nullptr);
    std::vector<std::wstring> sets;
    for (const auto& set : descriptor->getAxisParameters()->getParameterSets()) {
        sets.push_back(set.first);
    }
    EXPECT_THAT(sets, ElementsAre(L"Scan::X", L"Scan::Y"));
    // Copies: the descriptor owns them.
    EXPECT_NE(descriptor->getAxisParameters()->getParameterSet(L"Scan::X"), axisParameters.getParameterSet(L"Scan::X"));
}

// The number of points on an axis comes from a table set that names the axis by its id, and
// otherwise from the axis clocks. Without table sets the default image gives 100 by 100.
TEST(BrickletDescriptorTest, AxisDimensionsFromTableSetsOrClocks)
{
    BrickletParts parts;
    const auto descriptor = wire(parts);
    EXPECT_THAT(descriptor->getAxisDimensions(), ElementsAre(Pair(L"X", 100), Pair(L"Y", 100)));

    struct Case {
        const char* what;
        std::vector<CcsTableSet> tableSets;
        int32_t xPoints;
        int32_t yPoints;
    };
    // A table set holds the axis id and intervals of start, stop and step, and the count is (stop
    // - start) / step + 1 with integer division. {0, 10, 3} gives 3 + 1 = 4 and {99, 0, -1} gives
    // 99 + 1 = 100. {10, 0, 1} gives -9 and {-2000000000, 2000000000, 1} gives 4000000001, beyond
    // Int32; both are rejected, as is step 0, which cannot be divided by. A rejected set does not
    // end the search: the next set for the same axis, {0, 19, 2}, still gives 9 + 1 = 10.
    const Case cases[] = {
        {"first interval only", {{10, {{0, 49, 1}, {50, 99, 1}}}}, 50, 100},
        {"truncated division", {{10, {{0, 10, 3}}}}, 4, 100},
        {"negative step", {{10, {{99, 0, -1}}}}, 100, 100},
        {"step 0: clocks", {{10, {{0, 99, 0}}}}, 100, 100},
        {"count below 1: clocks", {{10, {{10, 0, 1}}}}, 100, 100},
        {"count beyond Int32: clocks", {{10, {{-2000000000, 2000000000, 1}}}}, 100, 100},
        {"bad set, then a good one", {{10, {{0, 99, 0}}}, {10, {{0, 19, 2}}}}, 10, 100},
        {"no intervals: clocks", {{10, {}}}, 100, 100},
        {"set for the slow axis", {{11, {{0, 7, 1}}}}, 100, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CcsSpec spec = imageCcs();
        // All table sets hang on the first axis, whichever axis they name. The last case names
        // axis 11, so Y becomes 7 + 1 = 8 while X keeps its 100 from the clocks.
        spec.axes[0].tableSets = c.tableSets;
        BrickletParts changed(spec);
        EXPECT_THAT(wire(changed)->getAxisDimensions(), ElementsAre(Pair(L"X", c.xPoints), Pair(L"Y", c.yPoints)));
    }
}

// The walk goes from axis to axis by master id and has to stop at an id it has already visited, or
// a chain that closes on itself would never end.
TEST(BrickletDescriptorTest, AxisWalksEndAtMissingOrRepeatedAxes)
{
    // Axis 11 now names 10 as its master, so the chain 10, 11, 10 ends after two axes. The walk
    // for the dimensions needs the same stop as the one for the descriptions.
    CcsSpec cyclic = imageCcs();
    cyclic.axes[1].masterAxisId = 10;
    BrickletParts parts(cyclic);
    const auto descriptor = wire(parts);
    EXPECT_EQ(descriptor->getAxisDescriptions().size(), 2u);
    EXPECT_EQ(descriptor->getAxisDimensions().size(), 2u);
    EXPECT_EQ(descriptor->getAxisDescription(99), nullptr);

    // The shortest cycle: axis 10 is its own master and is listed once.
    CcsSpec self = imageCcs();
    self.axes[0].masterAxisId = 10;
    BrickletParts selfParts(self);
    EXPECT_EQ(wire(selfParts)->getAxisDescriptions().size(), 1u);

    // A channel whose data the CCS chunk lacks has no axes.
    CcsSpec noData = imageCcs();
    // The bricklet finds its channel through the channel data id. With 77 there the lookup fails,
    // and channel id and dimension count become -1 instead of the constructor throwing.
    noData.channelData[0].id = 77;
    BrickletParts noDataParts(noData);
    const auto lost = wire(noDataParts);
    EXPECT_TRUE(lost->getAxisDescriptions().empty());
    EXPECT_EQ(lost->getChannelId(), -1);
    EXPECT_EQ(lost->getDimensionCount(), -1);
}

// Which axes count depends on the kind. Curves use the fast axis alone, so the slow one does not
// alter their mode; images need both axes.
TEST(BrickletDescriptorTest, ScanModePerKind)
{
    struct Case {
        const char* what;
        Kind kind;
        const char16_t* fast;  // scan functions; null: no such axis
        const char16_t* slow;
        int mode;
    };
    // Linear on the fast axis gives 1 and triangular 1 + 2; for an SPM image the slow axis adds 4,
    // or 4 + 8 when triangular. Linear with triangular is thus 1 + 12 = 13. An electron image
    // combines 1 with 8 instead, giving 9. -1 marks a mode that cannot be determined, as for
    // paths, regions or an image lacking its slow axis, whereas Unset and image maps give 0.
    const Case cases[] = {
        {"curve", BrickletDescriptor::SPMSpectroscopy, u"linear", u"linear", 1},
        {"curve there and back", BrickletDescriptor::Curve1D, u"triangular", u"linear", 3},
        {"image", BrickletDescriptor::SPM2D, u"linear", u"linear", 5},
        {"image fast there and back", BrickletDescriptor::SPM2D, u"triangular", u"linear", 7},
        {"image slow there and back", BrickletDescriptor::SPM2D, u"linear", u"triangular", 13},
        {"image both", BrickletDescriptor::SPM2D, u"triangular", u"triangular", 15},
        {"image of one axis", BrickletDescriptor::SPM2D, u"linear", nullptr, -1},
        {"electron image", BrickletDescriptor::ESp2D, u"linear", u"linear", 9},
        {"path", BrickletDescriptor::PathSpectroscopy, u"linear", u"linear", -1},
        {"region", BrickletDescriptor::ESpRegion, u"linear", u"linear", -1},
        {"unset", BrickletDescriptor::Unset, u"linear", u"linear", 0},
        {"image map", BrickletDescriptor::ESpImageMap, u"linear", u"linear", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CcsSpec spec = imageCcs();
        spec.axes[0].scanFunction = c.fast;
        // Removing the slow axis also means clearing the link to it, so that the chain ends
        // cleanly at the fast axis rather than at an id that leads nowhere.
        if (c.slow == nullptr) {
            spec.axes.pop_back();
            spec.axes[0].masterAxisId = 0;
        } else {
            spec.axes[1].scanFunction = c.slow;
        }
        BrickletParts parts(spec);
        EXPECT_EQ(wire(parts, c.kind)->getScanMode(), c.mode);
    }
}

// A result of -1 is not stored, so setting a suitable kind later still yields a mode. The 9 of the
// electron image is stored and survives the change to SPM2D, whose modes would contain the 4 of
// Up. The kind therefore has to be final before the first successful call.
TEST(BrickletDescriptorTest, ScanModeIsKeptOnceKnownButNotWhenUnknown)
{
    BrickletParts parts;
    const auto descriptor = wire(parts, BrickletDescriptor::PathSpectroscopy);
    EXPECT_EQ(descriptor->getScanMode(), -1);
    descriptor->setBrickletType(BrickletDescriptor::ESp2D);
    EXPECT_EQ(descriptor->getScanMode(), 9);
    descriptor->setBrickletType(BrickletDescriptor::SPM2D);
    EXPECT_EQ(descriptor->getScanMode(), 9);
}

// For a volume the innermost axis is the energy-like sweep of each point, and its table sets tell
// at which positions of the outer axes data were taken. Bits 1 and 2 then describe the slow axis
// and 4 the third one, unlike for images.
TEST(BrickletDescriptorTest, VolumeScanModeFromTheTableSetsOfTheInnermostAxis)
{
    struct Case {
        const char* what;
        std::vector<CcsTableSet> tableSets;
        const char16_t* slow;
        int mode;
    };
    // The slow axis (11) has 200 clocks: half is 100. A third axis (12) of 50 clocks, half 25.
    const Case cases[] = {
        {"none", {}, u"triangular", 0},
        {"slow forward", {{11, {{0, 50, 1}}}}, u"triangular", 1},
        {"slow back", {{11, {{120, 150, 1}}}}, u"triangular", 2},
        {"slow both", {{11, {{10, 20, 1}, {150, 180, 1}}}}, u"triangular", 3},
        {"slow not there and back", {{11, {{150, 180, 1}}}}, u"linear", 1},
        {"third axis, not there and back", {{12, {{0, 40, 1}}}}, u"triangular", 4},
        {"both axes", {{11, {{120, 150, 1}}}, {12, {{0, 10, 1}}}}, u"triangular", 2 | 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CcsSpec spec = imageCcs();
        spec.axes[0].tableSets = c.tableSets;
        spec.axes[1].scanFunction = c.slow;
        // Extends the chain to 10, 11, 12; without this link the third axis would not be reached
        // and its table sets would say nothing.
        spec.axes[1].masterAxisId = 12;
        CcsAxis third;
        third.id = 12;
        third.name = u"Scan::Z";
        // The interval {0, 40} of the third-axis case runs past the half at 25 and still gives
        // just 4, because this axis does not run there and back.
        third.clocks = 50;
        spec.axes.push_back(third);
        BrickletParts parts(spec);
        EXPECT_EQ(wire(parts, BrickletDescriptor::VolumeCITS)->getScanMode(), c.mode);
    }
    // The channel names an axis that does not exist, so there is no innermost axis to read table
    // sets from. That gives -1, while an existing axis without table sets gives 0, as in the first
    // case above.
    CcsSpec bare = imageCcs();
    bare.channels[0].masterAxisId = 99;
    BrickletParts bareParts(bare);
    EXPECT_EQ(wire(bareParts, BrickletDescriptor::VolumeCITS)->getScanMode(), -1);
}

// The preferred form is the channel group name followed by run and scan cycle, here 5 and 3. If
// either count in the file name is 0, a form built from the channel data id takes its place.
TEST(BrickletDescriptorTest, DisplayStrings)
{
    BrickletParts counted;
    EXPECT_EQ(wire(counted)->getDisplayString(), L"Z 5-3");

    // Without run count: the id code and the sequence number; a blank second character is left out.
    BrickletParts idForm(imageCcs(), "scan--0_3.Z_zelb");
    // The id 0x500200049 is read in pieces: the low 16 bits 0x49 are the letter I, the next 16
    // bits 0x20 are a blank, and the upper 32 bits are 5. With sequence number 12 this makes
    // I_5-12.
    EXPECT_EQ(wire(idForm)->getDisplayString(), L"Z I_5-12");

    // Here 0x42 and 0x41 give B and A, lowest part first, and the upper 32 bits, all ones, print
    // as the signed number -1. The sequence number 7 comes last.
    BrickletSpec twoLetters;
    twoLetters.channelDataId = static_cast<int64_t>(0xFFFFFFFF00410042ull);
    twoLetters.sequenceNumber = 7;
    CcsSpec spec = imageCcs();
    // The channel data must carry the bricklet's new id as well, or the channel would not be found
    // and the name Z would be missing from the text.
    spec.channelData[0].id = twoLetters.channelDataId;
    BrickletParts letters(spec, "scan--4_0.Z_zelb", {twoLetters});
    EXPECT_EQ(wire(letters)->getDisplayString(), L"Z BA_-1-7");
}

// Without a marker the index is the number at the end of the parameter name whose value equals
// Current_Acquisition_Region. The current region is 7, Region_ID.3 holds 7, so the index is 3 and
// not 7. ID.4 holds 7 too, but is not consulted while Region_ID parameters exist.
TEST(BrickletDescriptorTest, RegionIndexFromTheMarkerOrTheParameters)
{
    BrickletParts parts;
    ExperimentStructureImpl structure;
    structure.addNewExperimentElementInstance(L"Scanner", L"Scanner", L"Cat");
    structure.addNewExperimentElementInstance(L"Analyser", L"Spectroscopy", L"Cat");
    ExpParameters parameters;
    parameters.addParameter(L"Analyser", L"Current_Acquisition_Region", L"", Base::Integer(7));
    parameters.addParameter(L"Analyser", L"Region_ID.1", L"", Base::Integer(5));
    parameters.addParameter(L"Analyser", L"Region_ID.3", L"", Base::Integer(7));
    parameters.addParameter(L"Analyser", L"ID.4", L"", Base::Integer(7));

    const auto region = wire(parts, BrickletDescriptor::ESpRegion, &structure, &parameters);
    EXPECT_EQ(region->getESpRegionIndex(), 3);
    // Other kinds have none without the marker.
    EXPECT_EQ(wire(parts, BrickletDescriptor::SPM2D, &structure, &parameters)->getESpRegionIndex(), -1);
    // The marker decides when there is one.
    region->setChunkMarkerESpRegionIndex(parts.marker(u"ZELB$ESP_REGION_INDEX-4"));
    EXPECT_EQ(region->getESpRegionIndex(), 4);
    // A marker whose number cannot be read gives -1. The parameters, which would answer 3, are not
    // used as a fallback once a marker is set.
    region->setChunkMarkerESpRegionIndex(parts.marker(u"ZELB$ESP_REGION_INDEX-four"));
    EXPECT_EQ(region->getESpRegionIndex(), -1);

    // Without "Region_ID.*" parameters the "ID.*" ones count.
    ExpParameters older;
    older.addParameter(L"Analyser", L"Current_Acquisition_Region", L"", Base::Integer(7));
    older.addParameter(L"Analyser", L"ID.4", L"", Base::Integer(7));
    EXPECT_EQ(wire(parts, BrickletDescriptor::ESpRegion, &structure, &older)->getESpRegionIndex(), 4);

    // Region 9 is current but the one Region_ID holds 5, so there is no index to report.
    ExpParameters unmatched;
    unmatched.addParameter(L"Analyser", L"Current_Acquisition_Region", L"", Base::Integer(9));
    unmatched.addParameter(L"Analyser", L"Region_ID.1", L"", Base::Integer(5));
    EXPECT_EQ(wire(parts, BrickletDescriptor::ESpRegion, &structure, &unmatched)->getESpRegionIndex(), -1);
    // A current region of -1 means that there is none. Region_ID.1 holds the same -1, and a plain
    // comparison would wrongly report index 1.
    ExpParameters none;
    none.addParameter(L"Analyser", L"Current_Acquisition_Region", L"", Base::Integer(-1));
    none.addParameter(L"Analyser", L"Region_ID.1", L"", Base::Integer(-1));
    EXPECT_EQ(wire(parts, BrickletDescriptor::ESpRegion, &structure, &none)->getESpRegionIndex(), -1);
}

// Makes an action whose key is data id, sequence number and item index. Sequence number 12 is that
// of the default bricklet.
GalleryAction galleryAction(int action, int64_t dataId, int itemIndex, int rating)
{
    GalleryAction a;
    a.action = action;
    a.id.dataId = dataId;
    a.id.sequenceNumber = 12;
    a.id.itemIndex = itemIndex;
    a.rating = rating;
    return a;
}

// Entries are kept by item index, and index -1 asks about the bricklet as a whole. A rating of -1
// means no entry, while 0 is a valid rating: an entry rated 0 already makes the bricklet a
// favourite.
TEST(BrickletDescriptorTest, RatingsFromTheGalleryEntries)
{
    BrickletParts parts;
    const auto descriptor = wire(parts);
    EXPECT_EQ(descriptor->getRating(-1), -1);
    EXPECT_FALSE(descriptor->isMarkedAsFavourite(-1));

    descriptor->handleGalleryAction(galleryAction(GalleryAction::Addition, channelDataId, 0, 0));
    EXPECT_EQ(descriptor->getRating(-1), 0);
    EXPECT_TRUE(descriptor->isMarkedAsFavourite(-1));
    // With item 0 rated 0 and item 1 rated 4, the whole bricklet answers 4, while each item keeps
    // its own rating and item 2 has none.
    descriptor->handleGalleryAction(galleryAction(GalleryAction::Addition, channelDataId, 1, 4));
    EXPECT_EQ(descriptor->getRating(-1), 4);
    EXPECT_EQ(descriptor->getRating(0), 0);
    EXPECT_EQ(descriptor->getRating(1), 4);
    EXPECT_EQ(descriptor->getRating(2), -1);
    // A rating change replaces the entry of its key.
    descriptor->handleGalleryAction(galleryAction(GalleryAction::RatingChange, channelDataId, 1, 2));
    EXPECT_EQ(descriptor->getRating(1), 2);
    // Removing item 1 leaves the entry of item 0, so the overall rating falls back to 0 and not to
    // -1.
    descriptor->handleGalleryAction(galleryAction(GalleryAction::Removal, channelDataId, 1, 0));
    EXPECT_EQ(descriptor->getRating(-1), 0);
    // An action code that is not known changes nothing; the 9 it carries must not show up.
    descriptor->handleGalleryAction(galleryAction(7, channelDataId, 0, 9));
    EXPECT_EQ(descriptor->getRating(-1), 0);
    // Erasing the gallery drops all entries regardless of the key, which is why the ids passed
    // here are zeros that match no entry.
    descriptor->handleGalleryAction(galleryAction(GalleryAction::GalleryErased, 0, 0, 0));
    EXPECT_EQ(descriptor->getRating(-1), -1);
}

// Until a marker is set, the getters with an output argument return false. The comment text shows
// that the caller's string is then left as it was, while the form without argument returns an
// empty string.
TEST(BrickletDescriptorTest, MarkerDataAreParsedAtEveryCall)
{
    BrickletParts parts;
    const auto descriptor = wire(parts);
    SpsPosition position;
    EXPECT_FALSE(descriptor->getSpsPosition(&position));
    EXPECT_EQ(descriptor->getCreationComment(), L"");
    Base::String text = L"kept";
    EXPECT_FALSE(descriptor->getCreationComment(&text));
    EXPECT_EQ(text, L"kept");

    descriptor->setChunkMarkerSTS(parts.marker(u"ZELB$STS_LOCATION-12,34;1.5e-9,2e-9%%"));
    ASSERT_TRUE(descriptor->getSpsPosition(&position));
    EXPECT_EQ(position.x, 12);
    descriptor->setChunkMarkerProfileLocations(parts.marker(u"ZELB$PROFILE_LOCATIONS-1,2;3,4;0,0;0,0%%"));
    ProfileLocations locations;
    ASSERT_TRUE(descriptor->getProfileLocations(&locations));
    EXPECT_EQ(locations.x2, 3);
    descriptor->setChunkMarkerCreationComment(parts.marker(u"ZELB$CREATION_COMMENT-First tip"));
    descriptor->setChunkMarkerDataSetName(parts.marker(u"ZELB$DATA_SET_NAME-Set A"));
    descriptor->setChunkMarkerSampleName(parts.marker(u"ZELB$SAMPLE_NAME-Au(111)"));
    descriptor->setChunkMarkerPallidorNode(parts.marker(u"ZELB$PALD_NODE-Node"));
    EXPECT_EQ(descriptor->getCreationComment(), L"First tip");
    EXPECT_EQ(descriptor->getDataSetName(), L"Set A");
    EXPECT_EQ(descriptor->getSampleName(), L"Au(111)");
    EXPECT_EQ(descriptor->getPallidorNode(), L"Node");

    // An image comment may carry a reference before the percent sign, whose last number is the
    // item index, 2 in the second marker. A comment without reference belongs to item 0, and a
    // marker without percent sign counts as an empty comment instead of being dropped. Index -1
    // returns all comments in the order they were added.
    descriptor->addChunkMarkerImageComment(parts.marker(u"ZELB$IMAGE_COMMENT-Z.%plain"));
    descriptor->addChunkMarkerImageComment(parts.marker(u"ZELB$IMAGE_COMMENT-Z.-1-12-0-2%second item"));
    descriptor->addChunkMarkerImageComment(parts.marker(u"ZELB$IMAGE_COMMENT-Z"));
    EXPECT_THAT(descriptor->getImageComments(-1), ElementsAre(L"plain", L"second item", L""));
    EXPECT_THAT(descriptor->getImageComments(0), ElementsAre(L"plain", L""));
    EXPECT_THAT(descriptor->getImageComments(2), ElementsAre(L"second item"));
    EXPECT_THAT(descriptor->getImageComments(5), IsEmpty());

    // Instrument markers accumulate, unlike the single markers above; each gives one entry, in the
    // order added.
    descriptor->addChunkMarkerInstrumentInformation(parts.marker(u"Instrument information: Instrument >A<"));
    descriptor->addChunkMarkerInstrumentInformation(parts.marker(u"Instrument information: Instrument >B<"));
    const std::vector<InstrumentInformation> instruments = descriptor->getInstrumentInformation();
    ASSERT_EQ(instruments.size(), 2u);
    EXPECT_EQ(instruments[1].instrumentName, L"B");
}

// Two markers and a number are combined: the first marker holds the point data, the second the
// bricklets per point, and the number 5 places this bricklet in the sequence. With 2 bricklets per
// point it belongs to point 2.
TEST(BrickletDescriptorTest, MultiPointDataWithTheBrickletsPerPoint)
{
    BrickletParts parts;
    const auto descriptor = wire(parts);
    MultiPointSupplementaryData data;
    EXPECT_FALSE(descriptor->getMultiPointSupplementaryData(&data));
    descriptor->setChunkMarkerMultiPointSupplementaryData(
        parts.marker(u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(2;2)|P(1;1)"),
        parts.marker(u"ZELB$ESP_BRICKLETS_PER_POINT-2"), 5);
    ASSERT_TRUE(descriptor->getMultiPointSupplementaryData(&data));
    EXPECT_EQ(data.brickletsPerPoint, 2);
    EXPECT_EQ(data.pointIndex, 2);
    EXPECT_EQ(data.pixelX, std::vector<int32_t>({1}));

    // The per-point fields are set whatever the first parse gives.
    descriptor->setChunkMarkerMultiPointSupplementaryData(parts.marker(u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-P(nan;1)"),
                                                          parts.marker(u"ZELB$ESP_BRICKLETS_PER_POINT-x"), 5);
    MultiPointSupplementaryData failed;
    // The point list contains nan and fails to parse, so the result is false. The unreadable
    // per-point count becomes -1 and the point index 0, so the count is not used as a divisor.
    EXPECT_FALSE(descriptor->getMultiPointSupplementaryData(&failed));
    EXPECT_EQ(failed.brickletsPerPoint, -1);
    EXPECT_EQ(failed.pointIndex, 0);
}

// Without a snapshot the view queries answer no or empty instead of failing. Once it is set, a
// view can be found by its name, by its eight-letter type or by the number made from those
// letters.
TEST(BrickletDescriptorTest, ViewsAndThumbnails)
{
    BrickletParts parts;
    const auto descriptor = wire(parts);
    EXPECT_FALSE(descriptor->hasViewName(L"Simple2D"));
    EXPECT_TRUE(descriptor->getViewTypes().empty());
    const auto view = readChunk<DSPFInChunkView>("VIEW", viewBody(viewCode("2DSIMPLE"), 20, u"Topo", u""));
    auto* snapshot = new ViewSnapshot();
    snapshot->addView(view.get());
    descriptor->setViewSnapshot(snapshot);
    EXPECT_TRUE(descriptor->hasViewName(L"Simple2D"));
    EXPECT_TRUE(descriptor->hasViewType("2DSIMPLE"));
    EXPECT_TRUE(descriptor->hasViewType(viewCode("2DSIMPLE")));
    EXPECT_THAT(descriptor->getViewTypes(), ElementsAre(viewCode("2DSIMPLE")));

    EXPECT_FALSE(descriptor->hasThumbnailData());
    const unsigned char* bytes = nullptr;
    uint32_t size = 7;
    EXPECT_FALSE(descriptor->getThumbnail(bytes, size));
    // Overwriting the array after the call shows that the descriptor made its own copy: the first
    // byte read back is still 1, not 9.
    unsigned char image[3] = {1, 2, 3};
    descriptor->setThumbnail(image, 3);
    image[0] = 9;
    ASSERT_TRUE(descriptor->getThumbnail(bytes, size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(bytes[0], 1);
    // Passing null with size 0 removes the thumbnail.
    descriptor->setThumbnail(nullptr, 0);
    EXPECT_FALSE(descriptor->hasThumbnailData());
}

// Looking up other bricklets takes a result set, and wire() passes none, so both lists stay empty
// rather than the calls failing.
TEST(BrickletDescriptorTest, WithoutAResultSetThereAreNoReferences)
{
    BrickletParts parts;
    const auto descriptor = wire(parts);
    EXPECT_TRUE(descriptor->getReferencedBricklets().empty());
    EXPECT_TRUE(descriptor->getDependantBricklets().empty());
    // The reference of a location marker stays as parsed.
    descriptor->setChunkMarkerSTS(parts.marker(u"ZELB$STS_LOCATION-1,2;0,0%%500200049-12-0-0%%"));
    SpsPosition position;
    ASSERT_TRUE(descriptor->getSpsPosition(&position));
    // The marker's reference 500200049-12-0-0 starts with the data id in hexadecimal. Its run and
    // cycle counts are 0 and remain so, as there is no result set from which they could be filled
    // in.
    EXPECT_EQ(position.dataIdInfo.dataId, channelDataId);
    EXPECT_EQ(position.dataIdInfo.runCount, 0);
    EXPECT_EQ(position.dataIdInfo.cycleCount, 0);
}

}  // namespace
