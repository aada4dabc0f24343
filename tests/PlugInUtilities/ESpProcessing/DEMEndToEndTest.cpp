// Images and peak/background multipoint data written through the result writer, loaded back through
// the store and processed through the session: the facades give what they give over the fake
// session's tables of the same bricklet.
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"

#include "DEMFixture.h"
#include "Support/WrittenBricklet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing::ElementsAre;
using FacadeResults = std::vector<std::pair<std::pair<bool, int>, std::vector<double>>>;

// The bricklet of the shape as the result writer writes it.
WrittenBricklets::Spec writtenSpecOf(const DEMFixture::Shape& shape)
{
    const FakeSession::Bricklet table = DEMFixture::brickletOf(shape);
    WrittenBricklets::Spec spec;
    // The walk starts at the table's trigger axis and follows triggerAxisName from axis to axis
    // until an empty name ends it, so spec.axes lists the axes in trigger order. A name that is
    // missing from table.axes makes at() throw.
    for (std::wstring name = table.triggerAxis; !name.empty(); name = table.axes.at(name).triggerAxisName) {
        // X and Y get different steps, so exchanged axes would show up in the increments read
        // back. HandValuesOfAWrittenImage expects this 1e-6 again.
        const double step = name == L"X" ? 1e-6 : name == L"Y" ? 2e-6 : 1.0;
        spec.axes.push_back(WrittenBricklets::Axis{name, table.axes.at(name).valueCount, L"linear", 0.0, step, L""});
    }
    spec.channel = L"Counts";
    spec.unit = L"cnt";
    spec.values = table.contents;
    spec.elementInstances.push_back({L"Spectro", L"Spectroscopy", L"Spectrometers"});
    // Indexed names (a dot and the set index) would be array entries of the element: the energy axis
    // carries them.
    std::wstring indexed;
    for (const auto& parameter : table.parameters) {
        const std::wstring& name = parameter.first.second;
        if (name.find(L'.') == std::wstring::npos) {
            spec.elementParameters.push_back({L"Spectro", name, L"", parameter.second.value});
        } else {
            // Each entry has the form name,value,,String and a semicolon stands between two
            // entries, never before the first. Names and values go in unescaped, so they must
            // contain neither separator.
            indexed += (indexed.empty() ? L"" : L";") + name + L"," + parameter.second.value + L",,String";
        }
    }
    spec.axisParameters[L"Kinetic Energy"] = indexed;
    return spec;
}

// The info gets just the pointer from the written bricklet. Both tests therefore declare the
// WrittenBricklet before the info, so that it is destroyed after it.
PlugIn::BrickletInfo recordOf(const DEMFixture::Shape& shape, void* bricklet)
{
    PlugIn::BrickletInfo info;
    info.setBricklet(bricklet);
    info.setType(shape.type);
    info.setTechnique(shape.technique);
    info.setMultiplexTechnique(shape.multiplex);
    if (!shape.marker.empty()) {
        info.getSupplementaryData().parse(PlugIn::SupplementaryData::markerPrefix + shape.marker);
    }
    return info;
}

// Every set and kind through calculateSelected; multipoint data also point 5 through calculate.
FacadeResults resultsOf(const DEMFixture::Shape& shape, Kestrelle::Session* session, PlugIn::BrickletInfo& info)
{
    // Each entry pairs what a call returned with the values it left in the facade. Two runs can be
    // compared entry by entry because the order of calls depends only on the shape and the set
    // count.
    FacadeResults results;
    if (shape.isMultiPoint()) {
        const PlugIn::PBMultiPointItem item(&info);
        PlugIn::ESpPBMPProcessor facade(session, &item);
        for (int set = 0; set < facade.getDetectorChannelCount(); ++set) {
            for (unsigned kind = 0; kind < 7; ++kind) {
                // The values are passed by reference and copied inside emplace_back, after both
                // arguments have been evaluated. The copy thus belongs to this call even though
                // C++ leaves the evaluation order of the arguments open.
                results.emplace_back(facade.calculateSelected(set, kind, {}), facade.getResult().values);
                // Point 5 lies within the 12 points that the multipoint shapes of this test have.
                results.emplace_back(facade.calculate(set, 5, kind), facade.getResult().values);
            }
        }
    } else {
        const PlugIn::BrickletItem item(&info);
        PlugIn::ESpImageProcessor facade(session, &item);
        for (int set = 0; set < facade.getDetectorChannelCount(); ++set) {
            for (unsigned kind = 0; kind < 7; ++kind) {
                results.emplace_back(facade.calculateSelected(set, kind, {}), facade.getResult().values);
                results.emplace_back(facade.calculateResult(set, kind), facade.getResult().values);
            }
        }
    }
    return results;
}

// Each shape is computed twice, over the fake session's tables and over a real session that reads
// the written bricklet. Both runs start from the same raw values, so the doubles are compared
// exactly, without a tolerance.
TEST(ESpDEMEndToEndTest, WrittenBrickletsGiveTheResultsOfTheirTables)
{
    using Session = Kestrelle::Session;
    const auto multiPoint = [](Session::BrickletTypeCode type, const wchar_t* technique) {
        DEMFixture::Shape shape;
        shape.type = type;
        shape.technique = technique;
        shape.channels = 4;
        shape.energies = 2;
        shape.x = 12;
        // The point count in the marker has to agree with the length of x set above.
        shape.marker = DEMFixture::pointMarker(12);
        shape.spectroscopy =
            DEMFixture::joined({DEMFixture::setParameters(0, true, false), {{L"Counter_Dead_Time_Sec", L"1e-5"}}});
        return shape;
    };
    DEMFixture::Shape semSam;
    semSam.channels = 2;
    semSam.energies = 5;
    semSam.x = 3;
    semSam.y = 2;
    // Set 0 has a peak and two backgrounds, set 1 a peak and one background: 3 + 2 gives the five
    // energies.
    semSam.spectroscopy = DEMFixture::joined({DEMFixture::setParameters(0, true, true),
                                              DEMFixture::setParameters(1, true, false),
                                              {{L"Event_Size_Correction_Factor", L"2"}}});
    // The copy is taken once semSam is complete, so a change to the sizes or parameters above
    // reaches both image shapes.
    DEMFixture::Shape imageMap = semSam;
    imageMap.type = Session::BTC_ESpImageMap;
    imageMap.technique = L"xps";
    imageMap.multiplex = PlugIn::BrickletInfo::EnergyAxisThird;
    const std::vector<std::pair<const char*, DEMFixture::Shape>> shapes = {
        {"SEM/SAM, two sets", semSam},
        {"image map", imageMap},
        {"Path Spectroscopy, iXPS", multiPoint(Session::BTC_PathSpectroscopy, L"ixps")},
        {"Path Spectroscopy, XPS", multiPoint(Session::BTC_PathSpectroscopy, L"xps")},
        {"Raw Path Spectroscopy, iXPS", multiPoint(Session::BTC_RawPathSpectroscopy, L"ixps")},
        {"Raw Path Spectroscopy, XPS", multiPoint(Session::BTC_RawPathSpectroscopy, L"xps")},
    };
    for (const auto& entry : shapes) {
        SCOPED_TRACE(entry.first);
        const DEMFixture::Shape& shape = entry.second;
        FacadeResults expected;
        {
            // The inner block ends the fake scenario before the written bricklet is opened;
            // expected keeps its own copies of the values.
            DEMFixture::Scenario tables(shape);
            expected = resultsOf(shape, &tables.session, *tables.info);
        }
        // Without this check, a facade that reports no sets in either run would compare two empty
        // lists and pass.
        ASSERT_FALSE(expected.empty());
        WrittenBricklets::WrittenBricklet written(writtenSpecOf(shape));
        Kestrelle::Session session;
        PlugIn::BrickletInfo info = recordOf(shape, written.descriptor());
        const FacadeResults results = resultsOf(shape, &session, info);
        // The loop below indexes expected with the positions of results, so a difference in length
        // has to stop the test here.
        ASSERT_EQ(results.size(), expected.size());
        for (size_t i = 0; i < results.size(); ++i) {
            // The call number leads back to the call as 14 * set + 2 * kind, plus 1 for the second
            // call of the pair. For an image, call 23 is set 1, kind 4, through calculateResult.
            EXPECT_EQ(results[i].first, expected[i].first) << "call " << i;
            EXPECT_EQ(results[i].second, expected[i].second) << "call " << i;
        }
    }
}

TEST(ESpDEMEndToEndTest, HandValuesOfAWrittenImage)
{
    // Two channels, five energies (set 0: peak 10, backgrounds 11 and 12; set 1: peak 110,
    // background 111), 3 x 2 pixels, raw value 1000 (energy + 1) + 10 pixel + channel, event size 2.
    DEMFixture::Shape shape;
    shape.channels = 2;
    shape.energies = 5;
    shape.x = 3;
    shape.y = 2;
    shape.spectroscopy = DEMFixture::joined({DEMFixture::setParameters(0, true, true),
                                             DEMFixture::setParameters(1, true, false),
                                             {{L"Event_Size_Correction_Factor", L"2"}}});
    WrittenBricklets::WrittenBricklet written(writtenSpecOf(shape));
    Kestrelle::Session session;
    PlugIn::BrickletInfo info = recordOf(shape, written.descriptor());
    const PlugIn::BrickletItem item(&info);
    PlugIn::ESpImageProcessor facade(&session, &item);
    EXPECT_EQ(facade.getDetectorChannelCount(), 2);
    EXPECT_EQ(facade.getChannelCount(), 2);
    const Base::ESpDEMScanParameters& record = facade.getDEMScanParameters();
    // These ids count from 1, while the set argument of the calculations counts from 0.
    EXPECT_EQ(record._setIds, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(record._axisLength1, 3);
    EXPECT_EQ(record._axisLength2, 2);
    EXPECT_DOUBLE_EQ(record._axisIncrement1, 1e-6);
    EXPECT_EQ(record._containerCount, 5);
    // Set 1, P - B over both channels: ((8000 + 20 p + 1) - (10000 + 20 p + 1)) / 2.
    EXPECT_EQ(facade.calculateSelected(1, 4, {}), std::make_pair(true, 1));
    // The empty flag list takes in both channels. Pixel and channel terms cancel in the
    // difference, which leaves -2000 / 2 at each of the six pixels.
    EXPECT_THAT(facade.getResult().values, ElementsAre(-1000, -1000, -1000, -1000, -1000, -1000));
    // Set 0, background 2 per channel in position order (two channels: reversed).
    EXPECT_EQ(facade.calculateResult(0, 3), std::make_pair(true, 1));
    // Background 2 is the third energy, so pixel 0 gives 3001 / 2 for channel 1 and then 3000 / 2
    // for channel 0. Pixel 1 adds 10 / 2 to both. The channel varies fastest, so four values cover
    // two pixels.
    EXPECT_THAT(std::vector<double>(facade.getResult().values.begin(), facade.getResult().values.begin() + 4),
                ElementsAre(1500.5, 1500, 1505.5, 1505));
}

}  // namespace
