#include "BrickletBench.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/DoubleVector.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"
#include "Foundation/Session/Session.h"
#include "Support/ScopedVariable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using BrickletBench::Bench;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

TEST(MetadataTest, RecordsOfTheChunks)
{
    Kestrelle::Session session;
    Bench bench;
    const Kestrelle::Session::BrickletMetaData meta = session.getMetaData(bench.handle());
    EXPECT_EQ(meta.fileCreatorName, L"Kestrelle Writer");
    EXPECT_EQ(meta.fileAccountName, L"DOM\\jdoe");
    const Kestrelle::Session::ExperimentInfo experiment = session.getExperimentInfo(bench.handle());
    EXPECT_EQ(experiment.experimentName, L"STM Topography");
    EXPECT_EQ(experiment.experimentFileSpec, L"stm.vexp");
    EXPECT_EQ(experiment.projectPath, L"proj");
    EXPECT_EQ(session.getSequenceId(bench.handle()), 12);
    EXPECT_EQ(session.getRunCycleCount(bench.handle()), 5);
    EXPECT_EQ(session.getScanCycleCount(bench.handle()), 3);
    EXPECT_EQ(session.getResultDataFileSpec(bench.handle()), Base::String(bench.dataPath, false));
}

// Missing and empty names give "-"; a missing creation comment too, an empty one stays empty.
TEST(MetadataTest, PlaceholdersForMissingTexts)
{
    Kestrelle::Session session;
    Bench bench;
    EXPECT_EQ(session.getSampleName(bench.handle()), L"-");
    EXPECT_EQ(session.getDataSetName(bench.handle()), L"-");
    EXPECT_EQ(session.getPallidorNode(bench.handle()), L"-");
    EXPECT_EQ(session.getCreationComment(bench.handle()), L"-");
    bench.descriptor.setChunkMarkerSampleName(bench.marker(u"ZELB$SAMPLE_NAME-"));
    bench.descriptor.setChunkMarkerDataSetName(bench.marker(u"ZELB$DATA_SET_NAME-Set 1"));
    bench.descriptor.setChunkMarkerCreationComment(bench.marker(u"ZELB$CREATION_COMMENT-"));
    EXPECT_EQ(session.getSampleName(bench.handle()), L"-");
    EXPECT_EQ(session.getDataSetName(bench.handle()), L"Set 1");
    EXPECT_EQ(session.getCreationComment(bench.handle()), L"");
}

TEST(MetadataTest, CommentsOfEveryIndex)
{
    Kestrelle::Session session;
    Bench bench;
    bench.descriptor.addChunkMarkerImageComment(bench.marker(u"ZELB$IMAGE_COMMENT-Z.-5-12-0-0%first"));
    bench.descriptor.addChunkMarkerImageComment(bench.marker(u"ZELB$IMAGE_COMMENT-Z.-5-12-0-1%second"));
    bench.descriptor.addChunkMarkerImageComment(bench.marker(u"ZELB$IMAGE_COMMENT-Z.-5-12-0-2%third"));
    EXPECT_EQ(session.getDataComments(bench.handle()).size(), 3u);
}

// One instant: the UTC seconds of the chunk header, and the local calendar time of the zone.
TEST(MetadataTest, CreationTimeInUtcAndLocalTime)
{
    Kestrelle::Session session;
    Bench bench(BrickletBench::imageCcs(),
                BrickletBench::BrickletData{L"SI32", {1}, -1, 1341100800 + 3600, BrickletBench::channelDataId});
    EXPECT_EQ(session.getUTCCreationTimestamp(bench.handle()), 1341104400);
    const char* previous = std::getenv("TZ");
    const std::string saved = previous == nullptr ? std::string() : previous;
    struct Zone {
        const char* name;
        int hour;
        int dst;
    };
    for (const Zone& zone : {Zone{"UTC", 1, 0}, Zone{"Europe/Berlin", 3, 1}}) {
        setenv("TZ", zone.name, 1);
        tzset();
        const tm local = session.getCreationTimestamp(bench.handle());
        EXPECT_EQ(local.tm_year, 112) << zone.name;
        EXPECT_EQ(local.tm_mon, 6) << zone.name;
        EXPECT_EQ(local.tm_mday, 1) << zone.name;
        EXPECT_EQ(local.tm_hour, zone.hour) << zone.name;
        EXPECT_EQ(local.tm_isdst, zone.dst) << zone.name;
        tm copy = local;
        EXPECT_EQ(mktime(&copy), 1341104400) << zone.name;
    }
    if (previous == nullptr) {
        unsetenv("TZ");
    } else {
        setenv("TZ", saved.c_str(), 1);
    }
    tzset();
}

TEST(SpatialInfoTest, PointAndProfile)
{
    Kestrelle::Session session;
    Bench point;
    point.descriptor.setChunkMarkerSTS(point.marker(u"ZELB$STS_LOCATION-12,34;1.5e-9,2e-9%%500200049-12-0-0%%"));
    const Kestrelle::Session::SpatialInfo pointInfo = session.getSpatialInfo(point.handle());
    EXPECT_THAT(pointInfo.xCoordinates, ElementsAre(1.5e-9));
    EXPECT_THAT(pointInfo.yCoordinates, ElementsAre(2e-9));
    EXPECT_TRUE(pointInfo.hasReference);
    EXPECT_EQ(pointInfo.referenceChannelName, L"Z");
    EXPECT_EQ(pointInfo.referenceSequenceId, 12);

    Bench profile;
    Store::DSPFInChunkMarker* marker =
        profile.marker(u"ZELB$PROFILE_LOCATIONS-10,20;30,40;1e-8,2e-8;3e-8,4e-8%%999999-1-0-0%%");
    profile.descriptor.setChunkMarkerProfileLocations(marker);
    const Kestrelle::Session::SpatialInfo profileInfo = session.getSpatialInfo(profile.handle());
    EXPECT_THAT(profileInfo.xCoordinates, ElementsAre(1e-8, 3e-8));
    EXPECT_THAT(profileInfo.yCoordinates, ElementsAre(2e-8, 4e-8));
    // A reference the CCS chunk does not know: a reference without details.
    EXPECT_TRUE(profileInfo.hasReference);
    EXPECT_EQ(profileInfo.referenceChannelName, L"");
    EXPECT_EQ(profileInfo.referenceSequenceId, 0);

    Bench none;
    const Kestrelle::Session::SpatialInfo noneInfo = session.getSpatialInfo(none.handle());
    EXPECT_THAT(noneInfo.xCoordinates, IsEmpty());
    EXPECT_FALSE(noneInfo.hasReference);
}

// The bricklet's point index selects one point when it lies in both lists; -1 takes all.
TEST(SpatialInfoTest, MultipointIndex)
{
    const std::u16string text =
        u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(100;100)|FoV(1;1)|P(1e-9;2e-9),P(3e-9;4e-9),P(5e-9;6e-9)|"
        u"Unit:m|Type:multipoint";
    Kestrelle::Session session;
    Bench all;
    all.descriptor.setChunkMarkerMultiPointSupplementaryData(all.marker(text), nullptr, 1);
    Store::MultiPointSupplementaryData points;
    ASSERT_TRUE(all.descriptor.getMultiPointSupplementaryData(&points));
    ASSERT_EQ(points.physicalX.size(), 3u);
    EXPECT_EQ(session.getSpatialInfo(all.handle()).xCoordinates, points.physicalX);
    EXPECT_EQ(session.getSpatialInfo(all.handle()).yCoordinates, points.physicalY);
    struct Row {
        int brickletCount;
        std::vector<double> x;
    };
    for (const Row& row : {Row{3, {points.physicalX[2]}}, Row{1, {points.physicalX[0]}}, Row{4, {}}}) {
        Bench bench;
        bench.descriptor.setChunkMarkerMultiPointSupplementaryData(
            bench.marker(text), bench.marker(u"ZELB$ESP_BRICKLETS_PER_POINT-1"), row.brickletCount);
        const Kestrelle::Session::SpatialInfo info = session.getSpatialInfo(bench.handle());
        EXPECT_EQ(info.xCoordinates, row.x) << row.brickletCount;
        EXPECT_EQ(info.yCoordinates.size(), row.x.size()) << row.brickletCount;
    }
    std::wstring data = L"kept";
    session.getChunkMarkerMultiPointSupplementaryData(nullptr, data);
    EXPECT_EQ(data, L"kept");
    Bench without;
    session.getChunkMarkerMultiPointSupplementaryData(without.handle(), data);
    EXPECT_EQ(data, L"kept");
    session.getChunkMarkerMultiPointSupplementaryData(all.handle(), data);
    EXPECT_EQ(data, Base::String(text.begin(), text.end()));
}

TEST(ElementParametersTest, ParametersOfAnInstance)
{
    Kestrelle::Session session;
    Bench bench;
    bench.elementParameters.addParameter(L"Spectro", L"Gain", L"", Base::Integer(3));
    bench.elementParameters.addParameter(L"Spectro", L"On", L"", Base::Boolean(true));
    bench.elementParameters.addParameter(L"Spectro", L"Label", L"", Base::VString(L"fine"));
    bench.elementParameters.addParameter(L"Spectro", L"Curve", L"", Base::DoubleVector(std::vector<double>{1.0}));
    const Store::ExpParameterSet emptySet(L"Empty");
    bench.elementParameters.addParameterSet(L"Empty", &emptySet);
    const auto parameters = session.getExperimentElementParameters(bench.handle(), L"Spectro");
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_EQ(parameters.at(L"Gain").type, 1);
    EXPECT_EQ(parameters.at(L"Gain").value, L"3");
    EXPECT_EQ(parameters.at(L"On").type, 3);
    EXPECT_EQ(parameters.at(L"Label").type, 5);
    EXPECT_EQ(parameters.at(L"Label").value, L"fine");
    EXPECT_EQ(parameters.at(L"Curve").type, 0);
    EXPECT_EQ(session.getExperimentElementParameter(bench.handle(), L"Spectro", L"Gain").value, L"3");
    const Kestrelle::Session::Parameter missing =
        session.getExperimentElementParameter(bench.handle(), L"Spectro", L"Missing");
    EXPECT_EQ(missing.type, 0);
    EXPECT_EQ(missing.value, L"");
    EXPECT_THAT(session.getExperimentElementParameters(bench.handle(), L"Empty"), IsEmpty());
    EXPECT_THAT(session.getExperimentElementParameters(bench.handle(), L"Nobody"), IsEmpty());
}

TEST(ElementParametersTest, DeploymentOfTheFirstInstanceOfTheName)
{
    Kestrelle::Session session;
    Bench bench;
    bench.addInstance(L"Twin", L"Channel", L"ZIZEdozu")->setDeploymentParameter(L"Name", L"first");
    Store::ExperimentElementInstance* second = bench.addInstance(L"Twin", L"Channel", L"ZIZEdozu");
    second->setDeploymentParameter(L"Name", L"second");
    second->setDeploymentParameter(L"Extra", L"x");
    EXPECT_EQ(session.getExperimentElementDeploymentParameter(bench.handle(), L"Twin", L"Name"), L"first");
    EXPECT_EQ(session.getExperimentElementDeploymentParameter(bench.handle(), L"Twin", L"Extra"), L"");
    EXPECT_THAT(session.getExperimentElementDeploymentParameters(bench.handle(), L"Twin"),
                ElementsAre(Pair(L"Name", L"first")));
    EXPECT_THAT(session.getExperimentElementDeploymentParameters(bench.handle(), L"Nobody"), IsEmpty());
}

TEST(CalibrationTest, PerInstrumentTheLaterEntryReplaces)
{
    Kestrelle::Session session;
    Bench bench;
    const auto info = [&](const char16_t* instrument, const char16_t* set) {
        return bench.marker(std::u16string(u"Instrument information: Instrument >") + instrument +
                            u"< calibration data set >" + set +
                            u"< (variant: >A<) parameter set >Standard< (variant: >B<)");
    };
    bench.descriptor.addChunkMarkerInstrumentInformation(info(u"Nanoprobe", u"Cal2011"));
    bench.descriptor.addChunkMarkerInstrumentInformation(info(u"Analyser", u"CalA"));
    bench.descriptor.addChunkMarkerInstrumentInformation(info(u"Nanoprobe", u"Cal2012"));
    const auto all = session.getCalibrationInformation(bench.handle(), L"");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at(L"Nanoprobe").calibrationDataSet, L"Cal2012");
    EXPECT_EQ(all.at(L"Nanoprobe").calibrationDataSetVariant, L"A");
    EXPECT_EQ(all.at(L"Nanoprobe").parameterSetVariant, L"B");
    const auto one = session.getCalibrationInformation(bench.handle(), L"Analyser");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.at(L"Analyser").parameterSet, L"Standard");
    EXPECT_THAT(session.getCalibrationInformation(bench.handle(), L"Unknown"), IsEmpty());
}

TEST(MetadataTest, NullHandleGivesEmptyValues)
{
    Kestrelle::Session session;
    EXPECT_EQ(session.getSampleName(nullptr), L"");
    EXPECT_EQ(session.getCreationComment(nullptr), L"");
    EXPECT_EQ(session.getUTCCreationTimestamp(nullptr), 0);
    EXPECT_EQ(session.getCreationTimestamp(nullptr).tm_year, 0);
    EXPECT_EQ(session.getParentResultFileSpec(nullptr), L"");
    EXPECT_THAT(session.getSpatialInfo(nullptr).xCoordinates, IsEmpty());
    EXPECT_THAT(session.getCalibrationInformation(nullptr, L""), IsEmpty());
    EXPECT_THAT(session.getExperimentElementInstanceNames(nullptr, L"", L""), IsEmpty());
    EXPECT_EQ(session.getExperimentElementParameter(nullptr, L"a", L"b").type, 0);
}

}  // namespace
