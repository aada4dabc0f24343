// The fill operations that every VAMAS exporter shares: comment lines, technique, analysis source,
// time stamp, lens magnification and the energy axis of a snapshot.
#include "ExporterTestSupport.h"

#include "Base/Values/Value.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "Support/ScopedVariable.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// The range constructor converts the elements one by one, so this needs nothing from Base::String
// but its conversion to std::wstring. The tests compare plain wide strings that way, in order and
// with empty lines kept.
std::vector<std::wstring> wide(const std::vector<Base::String>& texts)
{
    return std::vector<std::wstring>(texts.begin(), texts.end());
}

// One case for addExperimentComments. `expected` holds just the lines that the call appends; the
// test puts the line that was there before in front of them.
struct ExperimentCommentCase {
    const char* name;
    std::vector<Base::String> creationComment;
    double angle;
    std::vector<std::wstring> expected;
};

TEST(ExporterCommentTest, ExperimentComments)
{
    // The angle is written with up to 20 significant digits and no trailing zeros: 54.7 has no
    // exact binary form and shows its rounding error, while -45.5 and 0 are exact and stay short.
    // The START and END lines appear only when there is a creation comment, and between them an
    // empty line and leading blanks survive unchanged.
    const std::vector<ExperimentCommentCase> cases = {
        {"no creation comment",
         {},
         54.7,
         {L"Created with: Kestrelle Acquire 2.1.0", L"Date of Acquisition: 2012.01.01",
          L"SourceAnalyserAngle: 54.700000000000002842 d"}},
        {"creation comment lines",
         {L"first", L"", L"  third"},
         0,
         {L"Created with: Kestrelle Acquire 2.1.0", L"Date of Acquisition: 2012.01.01", L"CREATION COMMENT START",
          L"first", L"", L"  third", L"CREATION COMMENT END", L"SourceAnalyserAngle: 0 d"}},
        {"negative angle",
         {},
         -45.5,
         {L"Created with: Kestrelle Acquire 2.1.0", L"Date of Acquisition: 2012.01.01",
          L"SourceAnalyserAngle: -45.5 d"}},
    };
    for (const ExperimentCommentCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        FakeSession session;
        FakeSession::Bricklet bricklet;
        bricklet.metaData.fileCreatorName = L"Kestrelle Acquire";
        bricklet.metaData.fileCreatorVersion = L"2.1.0";
        // std::tm counts years from 1900 and months from 0, so 112, 0 and 1 are expected as
        // 2012.01.01.
        bricklet.creationTime.tm_year = 112;
        bricklet.creationTime.tm_mon = 0;
        bricklet.creationTime.tm_mday = 1;
        // An hour late in the day guards the date: if the creation time were shifted from UTC to a
        // zone east of it, 23:00 on 1 January would turn into 2 January and the expected line
        // would no longer match.
        bricklet.creationTime.tm_hour = 23;
        TestExporter exporter(&session, recordWithTechnique(L"xps", session.add(bricklet)));
        // A line already present shows that the call appends to the experiment's comments and
        // neither replaces them nor writes in front of them.
        exporter.getExperiment().commentLines = {L"kept"};
        Base::ESpConfigParameters config;
        config._creationComment = entry.creationComment;
        config._sourceAnalyserAngle = entry.angle;
        exporter.addExperimentComments(config);
        std::vector<std::wstring> expected{L"kept"};
        expected.insert(expected.end(), entry.expected.begin(), entry.expected.end());
        EXPECT_THAT(wide(exporter.getExperiment().commentLines), ElementsAreArray(expected));
    }
}

// One case for addBlockComments. The block starts without comments, so `expected` is the complete
// list and its order counts.
struct BlockCommentCase {
    const char* name;
    std::wstring technique;
    std::vector<std::wstring> expected;
};

TEST(ExporterCommentTest, BlockCommentsByTechnique)
{
    Base::ESpConfigParameters config;
    // The groups are flattened into one list. A line of nothing but white space, or an empty one,
    // is dropped, and an empty group adds nothing. Lines that stay are not trimmed, so "  kept
    // with its blanks" keeps its two leading blanks. This differs from the creation comment, where
    // empty lines are kept.
    config._dataComments = {{L"first", L"   ", L"  kept with its blanks", L""}, {L" \t\r\n"}, {}, {L"last"}};
    config._xRayVoltage = 15000;
    config._samplePositionX = 1.5;
    config._samplePositionY = -2;
    config._samplePositionZ = 0.1;
    config._aperture = 3;
    // The slits are given as codes in text form, not as sizes: entrance code 2 is expected as "2
    // mm dia" and exit code 1 as "3 x 10 mm". SlitCodes goes through the other codes.
    config._entranceSlit = L"2";
    config._exitSlit = L"1";
    config._scatteringAngle = 135;
    config._ion = L"He+";
    const std::vector<std::wstring> comments = {L"first", L"  kept with its blanks", L"last"};
    const std::vector<std::wstring> positions = {L"Sample Position X: 1.5 micro m", L"Sample Position Y: -2 micro m",
                                                 L"Sample Position Z: 0.10000000000000000555 micro m"};
    const std::wstring voltage = L"Voltage: 15000 V";
    const std::wstring entrance = L"Entrance Slit: 2 mm dia";
    const std::wstring exit = L"Exit Slit: 3 x 10 mm";
    const std::vector<std::wstring> iss = {L"Ion Scattering Angle: 135 degree", L"Ion: He+"};
    // Concatenates the parts in the order given, so each case below reads as the sequence of
    // sections in the block's comment.
    const auto join = [](std::initializer_list<std::vector<std::wstring>> parts) {
        std::vector<std::wstring> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    // The order of sections is fixed: data comments, voltage, sample position, entrance slit or
    // aperture, exit slit, ion lines. The voltage belongs to tags that contain xps, which includes
    // ixps_map, and the ion lines to the iss tags. For tolvik and ixps tags the aperture line
    // takes the place of the entrance slit. A tag that matches none of these still gets the data
    // comments, the position and both slits.
    const std::vector<BlockCommentCase> cases = {
        {"XPS", L"xps", join({comments, {voltage}, positions, {entrance, exit}})},
        {"XPS of the instrument model", L"xps_corvane", join({comments, {voltage}, positions, {entrance, exit}})},
        {"XPS of the analyser model", L"xps_tolvik", join({comments, {voltage}, positions, {L"Aperture: 3", exit}})},
        {"imaging XPS", L"ixps_map", join({comments, {voltage}, positions, {L"Aperture: 3", exit}})},
        {"UPS", L"ups", join({comments, positions, {entrance, exit}})},
        {"AES", L"aes", join({comments, positions, {entrance, exit}})},
        {"ISS", L"iss", join({comments, positions, {entrance, exit}, iss})},
        {"ISS of the analyser model", L"iss_tolvik", join({comments, positions, {L"Aperture: 3", exit}, iss})},
        {"unknown technique", L"eels", join({comments, positions, {entrance, exit}})},
    };
    for (const BlockCommentCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        FakeSession session;
        TestExporter exporter(&session, recordWithTechnique(entry.technique));
        // A new block for each case, since the call appends; comments of an earlier case would
        // otherwise stand in front of the expected ones. The configuration is shared by the cases.
        VamasFormat::Block block(VamasFormat::Norm, VamasFormat::Regular);
        exporter.addBlockComments(block, config);
        EXPECT_THAT(wide(block.commentLines), ElementsAreArray(entry.expected));
    }
}

TEST(ExporterCommentTest, SlitCodes)
{
    // Entrance codes run from 0 to 4 and exit codes from 0 to 2, each with its own table: code 1
    // is "1 mm dia" as an entrance but "3 x 10 mm" as an exit. An empty text counts as code 0.
    // Both the first code past the end and negative codes are refused, down to the smallest 32-bit
    // integer, which still converts to a number and fails only as a code.
    const struct {
        std::wstring entrance;
        std::wstring exit;
        std::wstring entranceLine;  // or the message of the exception
        std::wstring exitLine;
    } cases[] = {
        {L"0", L"0", L"Entrance Slit: 1 x 12 mm", L"Exit Slit: 1 x 10 mm"},
        {L"1", L"1", L"Entrance Slit: 1 mm dia", L"Exit Slit: 3 x 10 mm"},
        {L"2", L"2", L"Entrance Slit: 2 mm dia", L"Exit Slit: 5 x 11 mm"},
        {L"3", L"2", L"Entrance Slit: 6 mm dia", L"Exit Slit: 5 x 11 mm"},
        {L"4", L"0", L"Entrance Slit: 6 x 12 mm", L"Exit Slit: 1 x 10 mm"},
        {L"", L"", L"Entrance Slit: 1 x 12 mm", L"Exit Slit: 1 x 10 mm"},
        {L"7", L"0", L"Invalid entrance slit.", L""},
        {L"-1", L"0", L"Invalid entrance slit.", L""},
        {L"5", L"0", L"Invalid entrance slit.", L""},
        {L"0", L"3", L"Entrance Slit: 1 x 12 mm", L"Invalid exit slit."},
        {L"0", L"-2147483648", L"Entrance Slit: 1 x 12 mm", L"Invalid exit slit."},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(Base::String(entry.entrance + L" " + entry.exit).getString(false));
        FakeSession session;
        // With the aes tag the two slit lines end the comment, so the checks below can count from
        // the back. An iss tag would put its ion lines after them.
        TestExporter exporter(&session, recordWithTechnique(L"aes"));
        Base::ESpConfigParameters config;
        config._entranceSlit = entry.entrance;
        config._exitSlit = entry.exit;
        VamasFormat::Block block(VamasFormat::Norm, VamasFormat::Regular);
        const Base::String thrown =
            thrownMessage<PlugIn::BrickletProcException>([&] { exporter.addBlockComments(block, config); });
        // rfind with start position 0 can match only at the beginning of the text, so this is a
        // starts-with test. It decides whether the expected text is a comment line or the message
        // of the exception.
        if (entry.entranceLine.rfind(L"Invalid", 0) == 0) {
            EXPECT_EQ(thrown, entry.entranceLine);
        } else if (entry.exitLine.rfind(L"Invalid", 0) == 0) {
            EXPECT_EQ(thrown, entry.exitLine);
            // The entrance slit is handled first and its line is already in the block when the
            // exit code is refused. A refused call therefore leaves a partly filled comment list
            // behind.
            EXPECT_EQ(block.commentLines.back(), entry.entranceLine);
        } else {
            EXPECT_EQ(thrown, nothingThrown);
            // Stops the test before the index below is computed: with fewer than two lines, size()
            // - 2 would wrap round to a huge unsigned value.
            ASSERT_GE(block.commentLines.size(), 2u);
            EXPECT_EQ(block.commentLines[block.commentLines.size() - 2], entry.entranceLine);
            EXPECT_EQ(block.commentLines.back(), entry.exitLine);
        }
    }
}

TEST(ExporterCommentTest, ASlitTextThatIsNoNumberIsTheUnitsError)
{
    FakeSession session;
    TestExporter exporter(&session, recordWithTechnique(L"xps"));
    Base::ESpConfigParameters config;
    config._entranceSlit = L"abc";
    VamasFormat::Block block(VamasFormat::Norm, VamasFormat::Regular);
    // A text that is not an integer fails in the conversion, before any code is looked up, and
    // surfaces as Base::ValueException. A number outside the table gives BrickletProcException
    // instead, so callers that handle slit errors have two exception types to expect.
    EXPECT_EQ(thrownMessage<Base::ValueException>([&] { exporter.addBlockComments(block, config); }),
              L"Failed to initialise Integer value object: >abc< is not an integer value representation");
    // The analyser model has no entrance slit line, so only its exit slit is read.
    TestExporter tolvik(&session, recordWithTechnique(L"xps_tolvik"));
    EXPECT_EQ(thrownMessage([&] { tolvik.addBlockComments(block, config); }), nothingThrown);
}

TEST(ExporterFillTest, TechniqueByTagInItsOrder)
{
    // The tag is searched for known parts in a fixed order: xps and ups come before aes and sam,
    // and iss comes last. The order of the search decides, not the position in the tag: iss_sam
    // starts with iss but becomes AesDir. A tag without a known part, or an empty one, gives
    // TechniqueNotSet, not an error.
    const struct {
        std::wstring tag;
        int technique;
    } cases[] = {
        {L"xps", VamasFormat::Xps},
        {L"xps_tolvik", VamasFormat::Xps},
        {L"ixps_map", VamasFormat::Xps},
        {L"ups", VamasFormat::Ups},
        {L"ups_corvane", VamasFormat::Ups},
        {L"aes", VamasFormat::AesDir},
        {L"sam", VamasFormat::AesDir},
        {L"sam_aes", VamasFormat::AesDir},
        {L"iss", VamasFormat::Iss},
        {L"ups_aes", VamasFormat::Ups},
        {L"iss_sam", VamasFormat::AesDir},
        {L"xps_iss", VamasFormat::Xps},
        {L"eels", VamasFormat::TechniqueNotSet},
        {L"", VamasFormat::TechniqueNotSet},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(Base::String(entry.tag).getString(false));
        FakeSession session;
        TestExporter exporter(&session, recordWithTechnique(entry.tag));
        VamasFormat::Block block(VamasFormat::Norm, VamasFormat::Regular);
        exporter.setBlockTechnique(block);
        EXPECT_EQ(block.technique, entry.technique);
    }
}

TEST(ExporterFillTest, AnalysisSourceByTag)
{
    Base::ESpESCAScanParameters esca;
    esca._excitationEnergy = 1486.6;
    esca._excitationSourceLabel = L"Al";
    Base::ESpDEMScanParameters dem;
    dem._excitationEnergy = 1253.6;
    dem._excitationSource = L"Mg";
    // The casts give both pointers one type, without which the braced list could not be deduced.
    // The loop writes the same X-ray, electron and ion source values into both parameter sets, so
    // differences between the expected rows come from the parameter type and from the label and
    // excitation energy set above.
    for (Base::ESpConfigParameters* config :
         {static_cast<Base::ESpConfigParameters*>(&esca), static_cast<Base::ESpConfigParameters*>(&dem)}) {
        config->_xRayPower = 250;
        config->_electronSourceEnergy = 10000;
        config->_electronSourceCurrent = 1.5e-9;
        config->_ionSourceEnergy = 1000;
        config->_ionSourceCurrent = 20;
    }
    const double missing = VamasFormat::missingValue;
    // The tag selects the source: xps takes the excitation energy and the X-ray power, aes and sam
    // the electron source, iss the ion source. For ups the energy is the excitation energy, but
    // the strength stays missing. The electron current differs by parameter type: 1.5e-9 is
    // expected as 1.5 from the ESCA parameters and unchanged from the DEM ones. Mixed tags follow
    // the same precedence as the technique, so xps_aes uses the X-ray source.
    const struct {
        std::wstring tag;
        bool fromEsca;
        std::wstring label;
        double energy;
        double strength;
    } cases[] = {
        {L"xps", true, L"Al", 1486.6, 250},     {L"xps", false, L"Mg", 1253.6, 250},
        {L"aes", true, L"Al", 10000, 1.5},      {L"aes", false, L"Mg", 10000, 1.5e-9},
        {L"iss", true, L"Al", 1000, 20},        {L"iss", false, L"Mg", 1000, 20},
        {L"ups", true, L"Al", 1486.6, missing}, {L"ups", false, L"Mg", 1253.6, missing},
        {L"xps_aes", true, L"Al", 1486.6, 250}, {L"iss_sam", true, L"Al", 10000, 1.5},
        {L"eels", true, L"", missing, missing}, {L"eels", false, L"", missing, missing},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(Base::String(entry.tag).getString(false) + (entry.fromEsca ? " ESCA" : " DEM"));
        FakeSession session;
        TestExporter exporter(&session, recordWithTechnique(entry.tag));
        VamasFormat::Block block(VamasFormat::Norm, VamasFormat::Regular);
        // A label set beforehand shows that the call overwrites it in every case; for an unknown
        // technique such as eels it must end up empty and not keep the old text.
        block.analysisSourceLabel = L"before";
        // The two types hold the label in differently named members, so the call needs the derived
        // object; the base pointers used in the loop above would not do.
        if (entry.fromEsca) {
            exporter.setAnalysisSource(block, esca);
        } else {
            exporter.setAnalysisSource(block, dem);
        }
        EXPECT_EQ(block.analysisSourceLabel, entry.label);
        EXPECT_DOUBLE_EQ(block.analysisSourceCharacteristicEnergy, entry.energy);
        EXPECT_DOUBLE_EQ(block.analysisSourceStrength, entry.strength);
        // The beam widths are not the source's business.
        EXPECT_EQ(block.analysisSourceBeamWidthX, missing);
    }
}

TEST(ExporterFillTest, LensMagnificationAndAnalysisWidths)
{
    const double missing = VamasFormat::missingValue;
    // Three groups of tags: tolvik and ixps tags have no magnification in any mode, corvane and
    // sam tags have 3 whatever the mode, and the rest map modes 0, 1 and 2 to 1, 2 and 5. In that
    // last group a mode below 0 or above 2 gives the missing value, not an error.
    const struct {
        std::wstring tag;
        std::vector<double> byMode;  // lens modes -1, 0, 1, 2, 3
    } cases[] = {
        {L"xps_tolvik", {missing, missing, missing, missing, missing}},
        {L"ixps_map", {missing, missing, missing, missing, missing}},
        {L"xps_corvane", {3, 3, 3, 3, 3}},
        {L"sam", {3, 3, 3, 3, 3}},
        {L"xps", {missing, 1, 2, 5, missing}},
        {L"aes", {missing, 1, 2, 5, missing}},
        {L"", {missing, 1, 2, 5, missing}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(Base::String(entry.tag).getString(false));
        FakeSession session;
        TestExporter exporter(&session, recordWithTechnique(entry.tag));
        std::vector<double> byMode;
        // The range must match the columns of the table: five modes from -1 to 3, so both ends
        // include a mode outside the mapped 0 to 2.
        for (int mode = -1; mode <= 3; ++mode) {
            byMode.push_back(exporter.getLensMagnification(mode));
        }
        // Exact comparison works here because the missing value is an ordinary finite number that
        // equals itself; with NaN as the marker these vectors would never compare equal.
        EXPECT_EQ(byMode, entry.byMode);
        EXPECT_EQ(exporter.getAnalysisWidthX(), missing);
        EXPECT_EQ(exporter.getAnalysisWidthY(), missing);
    }
}

// A local stand-alone type that getSnapshotEnergyAxis accepts as its setup, so the function is
// tied to these two member names and not to one particular class. Renaming a member here breaks
// the call.
struct ChannelSetup {
    double dispersionOffset;
    double dispersionSlope;
};

TEST(ExporterFillTest, SnapshotEnergyAxis)
{
    // Channels are numbered from 1, so the axis starts at centre + pass * (offset + slope) and
    // advances by pass * slope. For two channels that is 500 + 20 * -0.09 = 498.2 with a step of
    // 0.2. With fewer than two channels, a negative count included, there is no step to compute
    // and the centre energy is the start.
    const struct {
        const char* name;
        int channels;
        double centre;
        double pass;
        ChannelSetup setup;
        double start;
        double step;
    } cases[] = {
        {"no channel", 0, 500, 20, {-0.1, 0.01}, 500, 0},
        {"one channel", 1, 500, 20, {-0.1, 0.01}, 500, 0},
        {"negative count", -5, 500, 20, {-0.1, 0.01}, 500, 0},
        {"two channels", 2, 500, 20, {-0.1, 0.01}, 500 + 20 * (-0.1 + 0.01), 20 * 0.01},
        {"128 channels", 128, 1000, 50, {-0.2, 0.003}, 1000 + 50 * (-0.2 + 0.003), 50 * 0.003},
        {"negative slope", 10, 300, 10, {0.1, -0.02}, 300 + 10 * (0.1 - 0.02), -0.2},
        {"flat line", 10, 300, 10, {0.1, 0}, 301, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::pair<double, double> axis =
            PlugIn::ExporterBase::getSnapshotEnergyAxis(entry.channels, entry.centre, entry.pass, entry.setup);
        EXPECT_NEAR(axis.first, entry.start, 1e-9);
        EXPECT_NEAR(axis.second, entry.step, 1e-12);
        // The tolerance above would let a tiny negative step pass for the expected 0 of the flat
        // line. Comparing the signs separately rules that out and also fixes the direction of a
        // falling axis.
        EXPECT_EQ(axis.second < 0, entry.step < 0);
        // The start belongs to channel 1, so channel N lies N - 1 steps further. For two channels:
        // 498.2 + 0.2 = 498.4, the same as 500 + 20 * (-0.1 + 0.01 * 2).
        if (entry.channels >= 2) {
            // The last channel lies on the dispersion line.
            const double last = entry.centre +
                entry.pass * (entry.setup.dispersionOffset + entry.setup.dispersionSlope * entry.channels);
            EXPECT_NEAR(axis.first + axis.second * (entry.channels - 1), last, 1e-9);
        }
    }
}

// The zone of the test environment: central European time with daylight saving.
const char* const exportZone = "CET-1CEST,M3.5.0,M10.5.0/3";

// Turns UTC calendar fields into a point in time. timegm ignores the TZ variable, where mktime
// would read the fields as local time and make the input depend on the zone under test. The
// subtractions are needed because std::tm counts years from 1900 and months from 0.
std::chrono::system_clock::time_point utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm broken{};
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    broken.tm_sec = second;
    return std::chrono::system_clock::from_time_t(::timegm(&broken));
}

TEST(ExporterFillTest, TimeStampIsTheExportTimeWithTheOffsetInForce)
{
    // ctest sets the zone; a run of the program on its own sets it here.
    const char* zone = std::getenv("TZ");
    // Declared outside the condition so that the variable's object lives until the end of the
    // test; inside the braces it would be destroyed before the first time stamp is taken.
    std::unique_ptr<ScopedVariable> fixedZone;
    if (zone == nullptr || std::string(zone) != exportZone) {
        fixedZone = std::make_unique<ScopedVariable>("TZ", exportZone);
    }
    // The block holds local time plus its offset from GMT. At New Year's Eve one hour carries into
    // second, day, month and year fields alike: 23:59:59 UTC becomes 00:59:59 on 1 January 2026.
    // The last two cases are one second apart, yet local time goes back from 02:59:59 to 02:00:00;
    // only the offset, 2 and then 1, tells the repeated hour apart.
    const struct {
        const char* name;
        std::chrono::system_clock::time_point time;
        std::vector<int> fields;  // year, month, day, hours, minutes, seconds
        double offset;
    } cases[] = {
        {"January", utc(2026, 1, 15, 12, 0, 1), {2026, 1, 15, 13, 0, 1}, 1},
        {"July", utc(2026, 7, 15, 12, 30, 59), {2026, 7, 15, 14, 30, 59}, 2},
        {"New Year's Eve", utc(2025, 12, 31, 23, 59, 59), {2026, 1, 1, 0, 59, 59}, 1},
        {"last hour of summer time", utc(2026, 10, 25, 0, 59, 59), {2026, 10, 25, 2, 59, 59}, 2},
        {"first hour of winter time", utc(2026, 10, 25, 1, 0, 0), {2026, 10, 25, 2, 0, 0}, 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        FakeSession session;
        FakeSession::Bricklet bricklet;
        bricklet.creationTime.tm_year = 100;  // acquired in 2000: not the block's time
        TestExporter exporter(&session, recordWithTechnique(L"xps", session.add(bricklet)));
        // The lambda refers to the loop's entry, which is fine as long as the exporter does not
        // outlive the iteration. Without a replaced clock the stamp would be the moment of the
        // run.
        exporter.setClock([&] { return entry.time; });
        VamasFormat::Block block(VamasFormat::Norm, VamasFormat::Regular);
        exporter.setBlockTimestamp(block);
        EXPECT_THAT(std::vector<int>({block.year, block.month, block.day, block.hours, block.minutes, block.seconds}),
                    ElementsAreArray(entry.fields));
        EXPECT_EQ(block.hoursInAdvanceOfGmt, entry.offset);
    }
}

TEST(ExporterFillTest, TheSystemClockByDefault)
{
    FakeSession session;
    TestExporter exporter(&session, recordWithTechnique(L"xps"));
    // The clock the exporter reads: std::time may run on the coarse clock, a tick behind it.
    const auto now = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
    // The stamp has whole seconds, so the bounds are cut to whole seconds by the same conversion.
    // They enclose the stamp without a tolerance, even if a second passes during the call.
    const std::time_t before = now();
    VamasFormat::Block block(VamasFormat::Norm, VamasFormat::Regular);
    exporter.setBlockTimestamp(block);
    const std::time_t after = now();
    std::tm written{};
    written.tm_year = block.year - 1900;
    written.tm_mon = block.month - 1;
    written.tm_mday = block.day;
    written.tm_hour = block.hours;
    written.tm_min = block.minutes;
    written.tm_sec = block.seconds;
    // Reads the local fields as if they were UTC and then takes the offset off again: 13:00:01
    // with an offset of 1 gives 12:00:01 UTC. This works in whatever zone the test runs, so no
    // zone is set here. An offset of half an hour is also a whole number of seconds.
    const std::time_t stamp = ::timegm(&written) - static_cast<std::time_t>(block.hoursInAdvanceOfGmt * 3600);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

}  // namespace
