// The ESp spectra, path spectroscopy and snapshot previewers: the axis preferences as stored, region
// spectra summed and single, the scales of path spectroscopy, the channel-energy calibration and the
// snapshot window, on bricklets written here and on the sample-data tool's recording.
#include "KindFixtures.h"

#include "Main/Application/Application.h"
#include "Main/PreviewerKinds/AxisPreferences.h"
#include "Main/PreviewerKinds/ESpMultipointPreviewers.h"
#include "Main/PreviewerKinds/ESpSnapshotPreviewer.h"
#include "Main/PreviewerKinds/ESpSpectraPreviewers.h"
#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Processing/ESpDemMultipointBrickletDataProcessor.h"
#include "Main/Processing/ESpSnapshotBrickletDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include "Main/Processing/DemFixtures.h"
#include "Main/Processing/ESpFixtures.h"

#include "Base/Bus/Inbox.h"
#include "Base/Bus/Message.h"
#include "Base/Core/Exception.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace KindFixtures;
using ESpFixtures::Parameters;
using ESpFixtures::Sets;
using Type = Store::BrickletDescriptor;

// Previewers save their axis choices in settings that outlive a single test, so the tests that
// depend on them call this first and again at the end. Removing the group key also removes the
// keys below it. Without an application instance it does nothing.
void forgetPreferences()
{
    if (Main::Application* application = Main::Application::instance()) {
        application->getSettings()->remove(QStringLiteral("Preferences"));
    }
}

// Gives the raw bytes under one previewer's key, so a test can compare them with an encoded pair
// or with a marker it planted itself. It uses the application instance unchecked, so unlike
// forgetPreferences it needs a running application.
QByteArray storedPreferences(const QString& objectName)
{
    const Main::Application* application = Main::Application::instance();
    return application->getSettingsValue(QStringLiteral("Preferences/") + objectName).toByteArray();
}

// Matches a part of a line, not the whole line. Expectations can therefore stop before text that
// varies, such as the number after " - line ".
bool contains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Counts the requests to repaint the preview slots.
class ESpSlotRequests : public Base::Inbox {
public:
    ESpSlotRequests() : Base::Inbox(L"ESpSpectraPreviewersTestInbox")
    {
        // From here on each matching message raises the count, so the object must be made right
        // before the step under test, or earlier requests are counted too.
        subscribe(Main::PreviewManager::UpdatePreviewSlotsRequested);
    }
    ~ESpSlotRequests() override { unsubscribe(Main::PreviewManager::UpdatePreviewSlotsRequested); }
    // The arguments can be ignored because this inbox subscribes to a single message.
    void receiveMessage(Base::String /*subscription*/, const Base::Message& /*message*/) override { ++received; }

    int received = 0;
};

// The debug lines written while it lives.
class DebugCapture {
public:
    // Qt returns the handler that was installed before; it is kept so that the destructor can put
    // it back. Two captures must therefore end in the reverse order of their making.
    DebugCapture() { previous = qInstallMessageHandler(&DebugCapture::handle); }
    ~DebugCapture()
    {
        qInstallMessageHandler(previous);
        // The list is static and would otherwise carry its lines over into the next capture.
        lines().clear();
    }
    static std::vector<std::string>& lines()
    {
        // The store is static because Qt's message handler is a plain function without an object;
        // the handler and the tests both reach the lines through here.
        static std::vector<std::string> captured;
        return captured;
    }

private:
    // While the capture lives, messages of other levels are dropped, as nothing is passed on to
    // the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtDebugMsg) {
            lines().push_back(text.toStdString());
        }
    }
    QtMessageHandler previous = nullptr;
};

TEST(AxisPreferences, TwoBigEndianIntegersAndWhatShortStreamsRead)
{
    // The length 8 is given because the literal contains zero bytes; without it QByteArray would
    // stop at the first one and be empty.
    EXPECT_EQ(Main::AxisPreferences::encode(1, 0), QByteArray("\x00\x00\x00\x01\x00\x00\x00\x00", 8));
    EXPECT_EQ(Main::AxisPreferences::encode(-1, 7), QByteArray("\xff\xff\xff\xff\x00\x00\x00\x07", 8));
    EXPECT_EQ(Main::AxisPreferences::keyOf(QStringLiteral("ESpCurvePreviewer")),
              QStringLiteral("Preferences/ESpCurvePreviewer"));

    // One row: the stored bytes, whether decode reports a read, and what the two numbers hold
    // afterwards.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool read;
        int energy, intensity;
    };
    const int high = std::numeric_limits<int>::max();
    const int low = std::numeric_limits<int>::min();
    const Case cases[] = {
        {"empty: nothing changes", QByteArray(), false, 5, 6},
        {"one integer: counts", QByteArray("\x00\x00\x00\x01", 4), true, 1, 0},
        {"seven bytes: the second cut short", QByteArray("\x00\x00\x00\x02\x00\x00\x00", 7), true, 2, 0},
        {"both", QByteArray("\x00\x00\x00\x01\x00\x00\x00\x01", 8), true, 1, 1},
        {"extremes taken as they are", Main::AxisPreferences::encode(high, low), true, high, low},
        {"trailing bytes ignored", QByteArray("\x00\x00\x00\x07\xff\xff\xff\xff\x01", 9), true, 7, -1},
    };
    // A read that starts sets both numbers. Seven bytes give 2 from the first four, and the three
    // left over are too few for an integer, so intensity becomes 0 and does not stay at 6. With no
    // bytes at all, both keep their values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values 5 and 6 are the ones the empty row expects back, so a decode that
        // reset its outputs without reading would be noticed.
        int energy = 5;
        int intensity = 6;
        EXPECT_EQ(Main::AxisPreferences::decode(c.bytes, energy, intensity), c.read);
        EXPECT_EQ(energy, c.energy);
        EXPECT_EQ(intensity, c.intensity);
    }
}

// A one-channel region from 100 to 110 eV in steps of 1 eV with the counts given (11 values).
ESpFixtures::Written regionOf(const std::vector<int32_t>& counts, const std::wstring& dwell,
                              const std::wstring& excitation)
{
    Parameters spectroscopy = {{L"Start_Energy", L"100"},    {L"End_Energy", L"110"},       {L"Step_Energy", L"1"},
                               {L"Transmission_Mode", L"0"}, {L"Transmission_Value", L"1"}, {L"Dwell_Time", dwell}};
    // An empty excitation leaves the parameter out altogether, which is how a test gets a region
    // without binding energies.
    if (!excitation.empty()) {
        spectroscopy.push_back({L"Excitation_Energy", excitation});
    }
    return ESpFixtures::region(1, 11, counts, Sets(spectroscopy, {}, {{L"Dispersion_Factor.0", L"0"}}), 100, 11);
}

// Counts rising evenly over the 11 energy steps: 0 at the first, 10 times perStep at the last.
// ramp(40) peaks at 400, which makes the expected ordinate lengths easy to work out.
std::vector<int32_t> ramp(int perStep)
{
    std::vector<int32_t> counts;
    for (int i = 0; i <= 10; ++i) {
        counts.push_back(perStep * i);
    }
    return counts;
}

// Region bricklets, each in its own file, and a previewer made of the first with the list of all.
struct RegionSeries {
    // All bricklets are written, but just the first "listed" of them enter the list. The rest stay
    // available for appending later. The series must not be empty, and listed must not exceed its
    // size.
    RegionSeries(const std::vector<ESpFixtures::Written>& written, int listed, bool dragged = false)
    {
        for (const auto& w : written) {
            bricklets.push_back(std::make_unique<ESpFixtures::Bricklet>(w, Type::ESpRegion));
        }
        for (int i = 0; i < listed; ++i) {
            list.append(bricklets[i]->descriptor());
        }
        // The data gets the address of the member list, and a previewer made from the data is kept
        // in this same struct, so a series must stay where it was built.
        auto* data = new ProcessedBrickletData(bricklets[0]->descriptor(), &list, dragged);
        data->setFromDrop(dragged);
        previewer = std::make_unique<Main::ESpSpectraPreviewer>(data);
        // The display is prepared in the constructor already. A test that wants stored preferences
        // to take effect has to write them before it makes the series.
        previewer->prepareDisplay();
    }
    // The order of these members matters: they are destroyed from the last to the first, so the
    // previewer goes before the list and the bricklets it was made from.
    std::vector<std::unique_ptr<ESpFixtures::Bricklet>> bricklets;
    QVector<Store::BrickletDescriptor*> list;
    std::unique_ptr<Main::ESpSpectraPreviewer> previewer;
};

// Compares the texts exactly and the numbers to within 1e-9. A negative length stands for an axis
// that runs downwards from its offset.
void expectAxis(const Main::AxisSettings& axis, const QString& label, const QString& unit, double offset, double length)
{
    EXPECT_EQ(axis.label, label);
    EXPECT_EQ(axis.unit, unit);
    EXPECT_NEAR(axis.offset, offset, 1e-9);
    EXPECT_NEAR(axis.length, length, 1e-9);
}

TEST(ESpSpectraPreviewer, SumOfThreeSpectraPerSpectrumAndSecondAndBindingEnergy)
{
    forgetPreferences();
    // At the last energy the three ramps add up to 400 + 300 + 300 = 1000 counts, acquired in
    // three dwell times of 0.1 s.
    RegionSeries series({regionOf(ramp(40), L"0.1", L"1486.6"), regionOf(ramp(30), L"0.1", L"1486.6"),
                         regionOf(ramp(30), L"0.1", L"1486.6")},
                        3);
    Main::ESpSpectraPreviewer& previewer = *series.previewer;
    previewer.setIds({900});
    EXPECT_EQ(previewer.objectName(), QStringLiteral("ESpCurvePreviewer"));
    EXPECT_TRUE(Main::isPreviewerKind(&previewer, Main::PreviewerKind::ESpSpectra));
    EXPECT_FALSE(Main::isPreviewerKind(&previewer, Main::PreviewerKind::ESpDemMultipoint));
    GuiTest::writePicture(painted(previewer, 900, QSize(600, 400)), "ESp region sum of three");
    ASSERT_TRUE(previewer.isAveragingAvailable());
    EXPECT_TRUE(previewer.isAveraged());
    EXPECT_EQ(previewer.getAveragedCurveCount(), 3);
    EXPECT_EQ(previewer.getBricklets().size(), 3);
    // While the sum is shown, the processed data and the averaged data are the same object, not
    // two equal ones.
    EXPECT_EQ(previewer.getProcessedData(), previewer.getAveragedData());
    // The rate divides by the dwell time of all three spectra together: 1000 counts / 0.3 s is
    // about 3333 cts/s. Dividing by 0.1 s would make it three times too high.
    expectAxis(previewer.getYAxisSettings(), "Intensity", "cts/s", 0.0, 1000 / (0.1 * 3));
    expectAxis(previewer.getXAxisSettings(), "Kinetic Energy", "eV", 100, 10);
    EXPECT_FALSE(previewer.isBindingEnergyUnavailable());

    // Mode 0 shows counts, mode 1 counts per second. The axis is looked at after updateScales,
    // which works out the scale from the new mode.
    previewer.setCountsMode(0);
    previewer.updateScales();
    expectAxis(previewer.getYAxisSettings(), "Intensity", "cts", 0.0, 1000);
    // The energy choice is stored first and the counts mode second, which the pair (1, 0) further
    // down makes visible.
    EXPECT_EQ(storedPreferences(QStringLiteral("ESpCurvePreviewer")), Main::AxisPreferences::encode(0, 0));
    previewer.setEnergyAxis(1);
    previewer.updateScales();
    // Binding energy is excitation minus kinetic energy: 1486.6 - 100 = 1386.6 at the start and
    // 1376.6 at the end, hence the length of -10.
    expectAxis(previewer.getXAxisSettings(), "Binding Energy", "eV", 1386.6, -10);
    EXPECT_EQ(storedPreferences(QStringLiteral("ESpCurvePreviewer")), Main::AxisPreferences::encode(1, 0));

    // The same choice again writes nothing.
    Main::Application::instance()->setSettingsValue(QStringLiteral("Preferences/ESpCurvePreviewer"), QByteArray("x"));
    // The planted "x" is no encoded pair, so any write by this call would replace it and show up
    // in the next line.
    previewer.setEnergyAxis(1);
    EXPECT_EQ(storedPreferences(QStringLiteral("ESpCurvePreviewer")), QByteArray("x"));

    // The single spectrum: this bricklet alone, counts per second of one spectrum.
    previewer.setCountsMode(1);
    previewer.setAveraged(false);
    // setAveraged records the choice and this call carries it out; the bricklets and scales are
    // checked after both.
    previewer.applyAveragedSetting();
    EXPECT_EQ(previewer.getBricklets().size(), 1);
    // Now the first ramp counts alone: 400 counts in one dwell time of 0.1 s make 4000 cts/s.
    expectAxis(previewer.getYAxisSettings(), "Intensity", "cts/s", 0.0, 400 / 0.1);
    forgetPreferences();
}

TEST(ESpSpectraPreviewer, OneSpectrumNoDwellTimeNoExcitation)
{
    forgetPreferences();
    // A dwell time of 0 rules out a rate, and the empty excitation rules out binding energies. The
    // ramp peaks at 100 counts.
    RegionSeries series({regionOf(ramp(10), L"0", L"")}, 1);
    Main::ESpSpectraPreviewer& previewer = *series.previewer;
    EXPECT_FALSE(previewer.isAveragingAvailable());
    EXPECT_FALSE(previewer.isAveraged());
    // With one spectrum there is nothing to average, yet the averaged data is still there and is
    // the processed data itself; just the curve count says 0.
    EXPECT_EQ(previewer.getProcessedData(), previewer.getAveragedData());
    EXPECT_EQ(previewer.getAveragedCurveCount(), 0);
    EXPECT_TRUE(previewer.isBindingEnergyUnavailable());
    // Counts per second without a dwell time: the ordinate keeps what it had.
    expectAxis(previewer.getYAxisSettings(), "", "", 0, 0);
    previewer.setCountsMode(0);
    previewer.updateScales();
    expectAxis(previewer.getYAxisSettings(), "Intensity", "cts", 0, 100);
    // Back to the rate, which a dwell time of 0 cannot give. The axis keeps the 100 counts and
    // their unit from the step before, so no division by zero reaches the scale.
    previewer.setCountsMode(1);
    previewer.updateScales();
    expectAxis(previewer.getYAxisSettings(), "Intensity", "cts", 0, 100);
    // Binding energy chosen without an excitation energy: kinetic energy.
    previewer.setEnergyAxis(1);
    previewer.updateScales();
    expectAxis(previewer.getXAxisSettings(), "Kinetic Energy", "eV", 100, 10);
    // Values other than 0 and 1 leave the texts.
    previewer.setEnergyAxis(7);
    // Like the 7 for the energy, -1 is neither of the two modes and has no text of its own, so the
    // label and unit set earlier remain.
    previewer.setCountsMode(-1);
    // The flag is cleared so that it cannot be the reason for the kinetic axis; what remains is
    // that 7 does not mean binding energy.
    previewer.setBindingEnergyUnavailable(false);
    previewer.updateScales();
    expectAxis(previewer.getXAxisSettings(), "Kinetic Energy", "eV", 100, 10);
    expectAxis(previewer.getYAxisSettings(), "Intensity", "cts", 0, 100);
    forgetPreferences();
}

TEST(ESpSpectraPreviewer, StoredPreferencesAreLoadedAndADraggedSeriesStartsSingle)
{
    forgetPreferences();
    Main::Application::instance()->setSettingsValue(QStringLiteral("Preferences/ESpCurvePreviewer"),
                                                    QByteArray("\x00\x00\x00\x01", 4));
    // The preferences are already in the settings here, and the last argument marks the series as
    // dragged in.
    RegionSeries series({regionOf(ramp(40), L"0.1", L"1486.6"), regionOf(ramp(30), L"0.1", L"1486.6")}, 2, true);
    Main::ESpSpectraPreviewer& previewer = *series.previewer;
    // The four stored bytes hold the energy choice 1, and the missing second integer reads as
    // counts mode 0. Both differ from the state without preferences, so the pair must have been
    // loaded.
    EXPECT_EQ(previewer.getEnergyAxis(), 1);
    EXPECT_EQ(previewer.getCountsMode(), 0);
    EXPECT_TRUE(previewer.isAveragingAvailable());
    EXPECT_FALSE(previewer.isAveraged());
    // The length 400 is the first ramp alone; the sum of the two would be 700. The unit follows
    // the loaded counts mode.
    expectAxis(previewer.getYAxisSettings(), "Intensity", "cts", 0, 400);
    forgetPreferences();
}

TEST(ESpSpectraPreviewer, ContinuingBrickletJoinsTheSumWhateverIsShown)
{
    forgetPreferences();
    // Three spectra are written but two are listed, so the third can arrive later like the next
    // bricklet of a running acquisition.
    RegionSeries series({regionOf(ramp(40), L"0.1", L"1486.6"), regionOf(ramp(30), L"0.1", L"1486.6"),
                         regionOf(ramp(30), L"0.1", L"1486.6")},
                        2);
    Main::ESpSpectraPreviewer& previewer = *series.previewer;
    EXPECT_EQ(previewer.getAveragedCurveCount(), 2);
    // The single spectrum is shown: the merge still starts from the sum.
    previewer.setAveraged(false);
    previewer.applyAveragedSetting();
    // Made after the switch to the single spectrum, so that the one request expected below comes
    // from the append and not from the steps before it.
    const ESpSlotRequests inbox;
    previewer.appendBricklet(series.bricklets[2]->descriptor());
    EXPECT_EQ(inbox.received, 1);
    EXPECT_EQ(previewer.getAveragedCurveCount(), 3);
    // Merged once: each point holds the sum of the three spectra, 40 i + 30 i + 30 i.
    const QVector<QPointF>& sum = previewer.getProcessedData()->getPointList0();
    ASSERT_EQ(sum.size(), 11);
    // The points carry the counts negated, so the sum of 100 i appears as -100 i and its peak as
    // the minimum of -1000. Adding the third spectrum twice would give -1300 at the last point.
    for (int i = 0; i < sum.size(); ++i) {
        EXPECT_DOUBLE_EQ(sum[i].y(), -100.0 * i) << i;
    }
    EXPECT_EQ(previewer.getAveragedData()->getBricklets().size(), 3);
    EXPECT_EQ(previewer.getAveragedData()->getMinimum(), -1000);
    previewer.setAveraged(true);
    previewer.applyAveragedSetting();
    EXPECT_EQ(previewer.getBricklets().size(), 3);
    // The new bricklet adds its dwell time as well as its counts: three times 0.1 s, as if all
    // three had been listed from the start.
    expectAxis(previewer.getYAxisSettings(), "Intensity", "cts/s", 0.0, 1000 / (0.1 * 3));
    forgetPreferences();
}

TEST(LinkedESpPreviewer, PictureKeepsItsAspectRatio)
{
    // The size of the picture, the size asked for, and the size expected back.
    struct Case {
        QSize picture, asked, fitted;
    };
    const Case cases[] = {{{200, 100}, {120, 120}, {120, 60}},
                          {{100, 200}, {120, 120}, {60, 120}},
                          {{50, 50}, {120, 90}, {120, 90}},
                          {{0, 0}, {120, 120}, {120, 120}},
                          {{3, 1}, {100, 100}, {100, 33}}};
    // 200 x 100 in 120 x 120 is scaled by 0.6 to 120 x 60, and 3 x 1 in 100 x 100 gets the whole
    // height 33 from 33.3. Equal sides give back the asked size as it is, which also covers the
    // empty picture, where a ratio would divide by zero.
    for (const Case& c : cases) {
        EXPECT_EQ(Main::LinkedESpPreviewer::fitLinkedSize(c.picture, c.asked), c.fitted) << c.picture.width();
    }
}

// A path processor whose results the test sets.
struct PathResults : Main::ESpDemMultipointBrickletDataProcessor {
    // No data is given because nothing is processed here: the using-declarations open the result
    // members, and the test fills in what a processing run would have left.
    PathResults() : Main::ESpDemMultipointBrickletDataProcessor(nullptr) { }
    using ESpDemMultipointBrickletDataProcessor::lineScanLength;
    using ESpDemMultipointBrickletDataProcessor::pointCount;
    using ESpDemMultipointBrickletDataProcessor::pointIndexAxis;
    using ESpDemMultipointBrickletDataProcessor::ratioScale;
    using ESpDemMultipointBrickletDataProcessor::regionDwellTimes;
};

ESpFixtures::Written pathOf(const std::vector<int32_t>& peaks)
{
    DemFixtures::SetSpec set;
    set.background1 = true;
    // One background per peak, all zero, so that taking the background off leaves the peak counts
    // as they were given.
    const std::vector<int32_t> backgrounds(peaks.size(), 0);
    // Each point has two values along the energy axis, the peak and its background, and the second
    // axis has one entry per point.
    return DemFixtures::bricklet({{L"Kinetic Energy", 2}, {L"Index", static_cast<int>(peaks.size())}},
                                 DemFixtures::perPoint({peaks, backgrounds}), DemFixtures::setParameters({set}));
}

TEST(ESpDemMultipointPreviewer, OrdinateAndAbscissaFromTheProcessor)
{
    forgetPreferences();
    DemFixtures::DemBricklet fixture(pathOf({5, 5, 5, 5}), Type::PathSpectroscopy);
    auto* data = new ProcessedBrickletData(fixture.data());
    Main::ESpDemMultipointPreviewer previewer(data);
    previewer.prepareDisplay();
    previewer.setIds({902});
    GuiTest::writePicture(painted(previewer, 902, QSize(600, 400)), "ESp path of four points");
    EXPECT_EQ(previewer.objectName(), QStringLiteral("PathSpectroscopyPreviewer"));
    EXPECT_TRUE(Main::isPreviewerKind(&previewer, Main::PreviewerKind::ESpDemMultipoint));
    // This kind offers no processed data through the common getter; the cases below reach it
    // through getProcessedDataRef.
    EXPECT_EQ(previewer.getProcessedData(), nullptr);
    // Points without positions: the index, forced.
    expectAxis(previewer.getXAxisSettings(), "Index", "idx", 1, 3);
    EXPECT_TRUE(previewer.isIndexOnly());
    // The rate is the mode at the start, as the next test shows, so counts have to be chosen for
    // an ordinate of plain 5.
    previewer.setCountsMode(0);
    previewer.updateScales();
    // A flat curve at intensity 5 runs from 0.
    expectAxis(previewer.getYAxisSettings(), "Intensity", "cts", 0, 5);
    EXPECT_EQ(storedPreferences(QStringLiteral("PathSpectroscopyPreviewer")), Main::AxisPreferences::encode(0, 0));

    // One row: the negated extremes of the curve, the choices that select the scale, the dwell
    // times of the sets, and the unit, offset and length that should come out.
    struct Case {
        const char* name;
        double minimum, maximum;
        int method, countsMode, setIndex;
        std::vector<double> dwellTimes;
        const char* unit;
        double offset, length;
    };
    const Case cases[] = {
        {"(P-B)/B scaled by 10000", -20000, 0, 4, 1, 0, {1}, "", 0, 2},
        {"(P-B)/(P+B) in counts mode too", -5000, -5000, 5, 0, 0, {}, "", 0, 0.5},
        {"set 3 of two dwell times: the second", -10, 0, 0, 1, 3, {1, 2}, "cts/s", 0, 5},
        {"dwell time 0: unchanged", -10, 0, 0, 1, 0, {0}, "before", 1, 1},
        {"no dwell times: unchanged", -10, 0, 0, 1, 0, {}, "before", 1, 1},
        {"counts", -30, -10, 0, 0, 0, {}, "cts", 10, 20},
    };
    // Negated extremes turn around: -30 … -10 becomes offset 10 and length 20. Ratios are divided
    // by the scale and have no unit: 20000 / 10000 = 2. For the flat -5000 the axis runs from 0 to
    // 0.5. Set 3 lies beyond two dwell times, and the last one is taken: 10 counts / 2 s = 5
    // cts/s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathResults results;
        results.ratioScale = 10000;
        results.regionDwellTimes = c.dwellTimes;
        // Four points on an index axis keep the abscissa the same in every row; the rows differ in
        // the ordinate.
        results.pointCount = 4;
        results.pointIndexAxis = true;
        // The extremes are written straight into the previewer's own data, so no bricklet has to
        // be found for each range.
        ProcessedBrickletData* shown = previewer.getProcessedDataRef();
        shown->setMinimumValue(c.minimum);
        shown->setMaximumValue(c.maximum);
        previewer.setImageSelection(c.method);
        previewer.setCountsMode(c.countsMode);
        previewer.setPBSetIndex(c.setIndex);
        // A recognisable axis is set before each update. The rows without a usable dwell time
        // expect exactly this axis back, which tells "left alone" from "computed".
        previewer.setYAxis("before", "before", 1, 1, 100, 1.0);
        previewer.updateScalesFromProcessor(&results);
        EXPECT_EQ(previewer.getYAxisSettings().unit, QString::fromUtf8(c.unit));
        EXPECT_NEAR(previewer.getYAxisSettings().offset, c.offset, 1e-12);
        EXPECT_NEAR(previewer.getYAxisSettings().length, c.length, 1e-12);
    }
    EXPECT_EQ(previewer.getPBSetIndex(), 0);

    // The number of points, the length of the line scan in metres, and the axis size expected for
    // the distance.
    struct Distance {
        int points;
        double length;
        int size;
    };
    // The size is the distance between neighbouring points, cut to a whole number: 8 m over 3
    // points is 8 / 2 = 4, and 4e-6 m over 5 points falls to 0. One point has no neighbour and
    // takes the whole length, 3.
    for (const Distance& d : {Distance{5, 4e-6, 0}, Distance{1, 3.0, 3}, Distance{3, 8.0, 4}}) {
        // Each row gets a previewer of its own, because choosing the index further down would
        // otherwise carry over into the next row.
        Main::ESpDemMultipointPreviewer path(new ProcessedBrickletData(fixture.data()));
        PathResults results;
        results.pointCount = d.points;
        results.lineScanLength = d.length;
        path.updateScalesFromProcessor(&results);
        expectAxis(path.getXAxisSettings(), "Distance", "m", 0, d.length);
        EXPECT_EQ(path.getXAxisSettings().size, d.size);
        EXPECT_FALSE(path.isIndexOnly());
        // The index chosen.
        path.setIndexAbscissa(true);
        path.updateScalesFromProcessor(&results);
        // The index counts from 1, so its length is one less than the number of points and 0 for a
        // single point.
        expectAxis(path.getXAxisSettings(), "Index", "idx", 1, d.points - 1);
    }
    forgetPreferences();
}

TEST(ESpDemMultipointPreviewer, StoredPreferencesAreNotLoaded)
{
    forgetPreferences();
    Main::Application::instance()->setSettingsValue(QStringLiteral("Preferences/PathSpectroscopyPreviewer"),
                                                    Main::AxisPreferences::encode(1, 0));
    DemFixtures::DemBricklet fixture(pathOf({5, 5, 5, 5}), Type::PathSpectroscopy);
    Main::ESpDemMultipointPreviewer previewer(new ProcessedBrickletData(fixture.data()));
    previewer.prepareDisplay();
    // The stored pair says 1 and 0, the previewer has 0 and 1, so neither number was taken over
    // from the settings.
    EXPECT_EQ(previewer.getEnergyAxis(), 0);
    EXPECT_EQ(previewer.getCountsMode(), 1);
    // Preparing the display does not write either: the pair is still the one stored above, not the
    // previewer's own.
    EXPECT_EQ(storedPreferences(QStringLiteral("PathSpectroscopyPreviewer")), Main::AxisPreferences::encode(1, 0));
    forgetPreferences();
}

TEST(ChannelEnergyCalibration, DetectorOrder)
{
    using Calibration = Main::ChannelEnergyCalibration;
    // With an odd count the first value belongs in the middle, and the following ones go
    // alternately to its left and its right, further out each time: b left, c right, d left, e
    // right.
    EXPECT_EQ(Calibration::reorderFromCentre(std::vector<char>{'a', 'b', 'c', 'd', 'e'}),
              (std::vector<char>{'d', 'b', 'a', 'c', 'e'}));
    // An even count has no middle channel; here the order is simply turned round.
    EXPECT_EQ(Calibration::reorderFromCentre(std::vector<int>{1, 2, 3, 4}), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(Calibration::reorderFromCentre(std::vector<int>{7}), (std::vector<int>{7}));
    EXPECT_EQ(Calibration::reorderFromCentre(std::vector<int>{1, 2, 3}), (std::vector<int>{2, 1, 3}));
}

TEST(ChannelEnergyCalibration, StraightLineThroughTheEnabledInnerChannels)
{
    // The values and flags are given in the order of acquisition; calibrate brings both into
    // detector order before it fits. The last two numbers are the energies expected at the first
    // and the last channel.
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<bool> flags;
        double centre, pass;
        double start, end;
    };
    // Five channels acquired as 0, -0.1, 0.1, -0.2, 0.2 lie at -0.2 … 0.2: intercept -0.2, slope 0.1.
    // Worked by hand: start = (-0.2 + 0.1 × first) × pass + centre.
    std::vector<Case> cases = {
        {"five, all enabled", {0, -0.1, 0.1, -0.2, 0.2}, {true, true, true, true, true}, 100, 10, 98, 102},
        // The first flag lands in the middle: channels 0 … 1 and 3 … 4 stay, the line through
        // (0, -0.2), (1, -0.1), (3, 0.1), (4, 0.2) is the same; first 0, last 4.
        {"five, middle disabled", {0, -0.1, 0.1, -0.2, 0.2}, {false, true, true, true, true}, 100, 10, 98, 102},
        // One enabled channel: no line, the centre energy at both ends.
        {"one pair only", {0, 5, 9}, {true, false, false}, 50, 2, 50, 50},
        {"none enabled", {1, 2}, {false, false}, 10, 1, 10, 10},
    };
    // 128 channels (reversed into detector order): a line of -0.5 + 0.01 i over the inner channels,
    // wild values on the 20 channels of each border that the fit leaves out.
    Case wide{"128 channels", std::vector<double>(128), std::vector<bool>(128, true), 50, 2, 0, 0};
    // Here i is the place on the detector. As an even count is turned round, the value for place i
    // is stored at 127 - i.
    for (int i = 0; i < 128; ++i) {
        const bool border = i < 20 || i >= 108;
        // The border values cycle through -1e6, 0 and 1e6. A single nonzero one of them in the fit
        // would throw both energies far outside the tolerance.
        wide.values[127 - i] = border ? 1e6 * (i % 3 - 1) : -0.5 + 0.01 * i;
    }
    // The line is read at the outermost channels 0 and 127, although the fit uses 20 … 107: -0.5 x
    // 2 + 50 = 49 here and 0.77 x 2 + 50 = 51.54 at the other end.
    wide.start = -0.5 * 2 + 50;
    wide.end = (-0.5 + 0.01 * 127) * 2 + 50;
    cases.push_back(wide);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects -1, so a calibration that returned without setting its results would be
        // noticed.
        double start = -1;
        double end = -1;
        Main::ChannelEnergyCalibration::calibrate(c.values, c.flags, c.centre, c.pass, start, end);
        EXPECT_NEAR(start, c.start, 1e-9);
        EXPECT_NEAR(end, c.end, 1e-9);
    }

    // The capture has to be in place before the call, since the message is expected in the error
    // log as well as in the exception.
    LogCapture capture;
    double start = 0;
    double end = 0;
    try {
        // Three values against two flags: the lists are compared before anything is fitted.
        Main::ChannelEnergyCalibration::calibrate({1, 2, 3}, {true, true}, 0, 1, start, end);
        FAIL() << "no exception";
    } catch (const Base::Exception& exception) {
        EXPECT_EQ(exception.getMessage(), Base::String(L"Vector sizes do not match. "));
    }
    EXPECT_TRUE(contains(capture.getErrlogMessages(), "Vector sizes do not match. "));
}

// Snapshot sequences of 8 channels and 4 snapshots each, in files of their own.
struct SnapshotSeries {
    // Writes "count" bricklets of four snapshots. The optional parameters add threshold settings
    // or change the number of channels.
    SnapshotSeries(int count, const Parameters& spectroscopy, const Parameters& curveAxis = {}, int channels = 8)
    {
        for (int k = 0; k < count; ++k) {
            std::vector<int32_t> values;
            for (int row = 0; row < 4; ++row) {
                for (int c = 0; c < channels; ++c) {
                    // The counts grow with the bricklet, the snapshot and the channel, so no line
                    // is flat. The first bricklet holds 10 … 32, the third 30 … 52.
                    values.push_back(10 * (k + 1) + 5 * row + c);
                }
            }
            bricklets.push_back(std::make_unique<ESpFixtures::Bricklet>(
                ESpFixtures::snapshots(channels, 1, 4, values, Sets(spectroscopy, {}, {}, curveAxis)),
                Type::ESpSnapshotSequence));
            list.append(bricklets.back()->descriptor());
        }
    }
    // As the preview manager makes it: the bricklet processed first, then the previewer.
    std::unique_ptr<Main::ESpSnapshotPreviewer> make()
    {
        // The data points to this series' list, so the series has to outlive the previewer that is
        // returned. The processor is needed just for the run and ends with this function.
        auto* data = new ProcessedBrickletData(bricklets[0]->descriptor(), &list, false);
        // Set before the processor runs, as the choice has to be known when the data is processed.
        data->setFullProcessing(true);
        Main::ESpSnapshotBrickletDataProcessor processor(data);
        processor.processBrickletData();
        auto previewer = std::make_unique<Main::ESpSnapshotPreviewer>(data);
        previewer->prepareDisplay();
        // 901 is the id under which the tests later paint the previewer and ask for its data.
        previewer->setIds({901});
        return previewer;
    }
    std::vector<std::unique_ptr<ESpFixtures::Bricklet>> bricklets;
    QVector<Store::BrickletDescriptor*> list;
};

const Parameters dwellOne = {{L"Dwell_Time", L"1"}};

TEST(ESpSnapshotPreviewer, WindowMovesThroughTheSequenceAndStops)
{
    forgetPreferences();
    SnapshotSeries series(3, dwellOne);
    auto previewer = series.make();
    EXPECT_EQ(previewer->objectName(), QStringLiteral("ESpSnapshotPreviewer"));
    EXPECT_TRUE(Main::isPreviewerKind(previewer.get(), Main::PreviewerKind::ESpSnapshot));
    EXPECT_EQ(previewer->getPlaceCount(), 1);
    EXPECT_TRUE(previewer->getTools().contains(Main::PreviewTools::VerticalDrag));
    EXPECT_FALSE(previewer->isCurveDisplay());
    // The size of one window in bytes: 8 channels by 4 snapshots, one byte per value.
    const int w = 8 * 4;
    EXPECT_EQ(previewer->getWindowCount(), 3);
    // The newest window is shown first: of 96 bytes, 64 lie before it and none after it.
    EXPECT_EQ(previewer->getWindowOffset(), 2 * w);
    EXPECT_EQ(previewer->getWindowTail(), 0);
    EXPECT_EQ(previewer->getSnapshotCount(), 12);
    EXPECT_EQ(previewer->getBricklets().size(), 3);

    // Not active: nothing moves.
    previewer->dragVertically(1);
    EXPECT_EQ(previewer->getWindowOffset(), 2 * w);
    previewer->setVerticalDragActive(true);
    // One drag, with the offset, the tail and the window index expected after it. Each row starts
    // where the row before it ended.
    struct Step {
        int dy, offset, tail, index;
    };
    // A line is 8 bytes; the index counts the windows after the one shown, rounded.
    const Step steps[] = {{1, 2 * w - 8, 8, 0},   {3, w, w, 1},       {2, w - 16, w + 16, 1},
                          {1, w - 24, w + 24, 2}, {100, 0, 2 * w, 2}, {-1000, 2 * w, 0, 0}};
    // Offset and tail always add up to the 64 bytes outside the window. A drag by 1 moves 8 bytes:
    // 64 becomes 56. A tail of 48 is one and a half windows and still counts as 1; 56 counts as 2.
    // Drags of 100 and -1000 stop at the two ends.
    for (const Step& s : steps) {
        previewer->dragVertically(s.dy);
        EXPECT_EQ(previewer->getWindowOffset(), s.offset) << s.dy;
        EXPECT_EQ(previewer->getWindowTail(), s.tail) << s.dy;
        EXPECT_EQ(previewer->getWindowIndex(), s.index) << s.dy;
    }
    previewer->dragVertically(1000);
    // At offset 0 the window index is 2, and the run and scan cycle shown are compared with the
    // list entry of that index.
    const Store::BrickletDescriptor* shown = series.list[2];
    EXPECT_EQ(previewer->getRunScanCycle(),
              QStringLiteral("%1-%2 of 3").arg(shown->getRunCycle()).arg(shown->getScanCycle()));
    // "Index" over the window's lines: the offset counts the lines after it.
    const Main::AxisSettings image = previewer->getYAxisSettings();
    EXPECT_EQ(image.label, QStringLiteral("Time"));
    EXPECT_EQ(image.unit, QStringLiteral("s"));

    // The same sequence in another previewer shows the same; a curve display does not match an image.
    auto other = series.make();
    EXPECT_TRUE(previewer->hasSameData(other->getData(901), 901));
    other->setCurveDisplay(true);
    EXPECT_FALSE(previewer->hasSameData(other->getData(901), 901));
    EXPECT_FALSE(previewer->hasSameData(QVariant(QByteArray(32, '\0')), 901));

    // A fourth bricklet joins; the window stays.
    SnapshotSeries more(1, dwellOne);
    const int offset = previewer->getWindowOffset();
    previewer->appendBricklet(more.list[0]);
    // The sequence has grown by a window of 32 bytes, but the user's place in it must not jump to
    // the new bricklet.
    EXPECT_EQ(previewer->getWindowOffset(), offset);
    EXPECT_EQ(previewer->getBricklets().size(), 4);
    EXPECT_EQ(previewer->getSnapshotCount(), 16);
    forgetPreferences();
}

TEST(ESpSnapshotPreviewer, ShortSequenceAndChannelAxes)
{
    forgetPreferences();
    SnapshotSeries one(1, dwellOne);
    auto previewer = one.make();
    EXPECT_EQ(previewer->getWindowCount(), 1);
    // One window fills the whole sequence, so the offset can be nothing but 0, and the drag below
    // has no room to move it.
    EXPECT_EQ(previewer->getWindowOffset(), 0);
    previewer->setVerticalDragActive(true);
    previewer->dragVertically(-3);
    EXPECT_EQ(previewer->getWindowOffset(), 0);
    EXPECT_EQ(previewer->getRunScanCycle().endsWith(QStringLiteral(" of 1")), true);
    // Eight channels, 1 apart: the channel axis runs down from 7.
    expectAxis(previewer->getChannelAxis(), "Channel", "", 7, -7);
    // The value 2 chooses channels, a third choice beside kinetic and binding energy that the
    // snapshots have.
    previewer->setEnergyAxis(2);
    previewer->refreshScale();
    expectAxis(previewer->getXAxisSettings(), "Channel", "", 7, -7);
    EXPECT_EQ(storedPreferences(QStringLiteral("ESpSnapshotPreviewer")), Main::AxisPreferences::encode(2, 1));
    // Every setting is saved, also an unchanged one.
    Main::Application::instance()->setSettingsValue(QStringLiteral("Preferences/ESpSnapshotPreviewer"),
                                                    QByteArray("x"));
    previewer->setEnergyAxis(2);
    // The marker is gone, unlike with the region spectra, where choosing the same axis again
    // leaves the stored bytes alone.
    EXPECT_EQ(storedPreferences(QStringLiteral("ESpSnapshotPreviewer")), Main::AxisPreferences::encode(2, 1));

    SnapshotSeries single(1, dwellOne, {}, 1);
    auto narrow = single.make();
    // Counting down from the last channel would give a single channel the length 0; it gets an
    // axis from 1 with the length -1, so there is still a range to scale.
    expectAxis(narrow->getChannelAxis(), "Channel", "", 1, -1);
    forgetPreferences();
}

TEST(ESpSnapshotPreviewer, ThresholdScanStartsOnChannelsOverTheThreshold)
{
    forgetPreferences();
    // The threshold parameters go into the set for the curve axis; their presence there makes this
    // a threshold scan.
    SnapshotSeries series(1, dwellOne, {{L"Threshold_Start", L"0.1"}, {L"Threshold_Step", L"0.05"}});
    auto previewer = series.make();
    EXPECT_TRUE(previewer->isThresholdScan());
    // No preference is stored at this point, so the choice of channels comes from the kind of
    // scan.
    EXPECT_EQ(previewer->getEnergyAxis(), 2);
    EXPECT_EQ(previewer->getXAxisSettings().label, QStringLiteral("Channel"));
    // Each of the four snapshots is one threshold step: the axis starts at 0.1 V and spans 4 x
    // 0.05 = 0.2 V.
    expectAxis(previewer->getYAxisSettings(), "Threshold", "V", 0.1, 0.05 * 4);
    forgetPreferences();
}

TEST(ESpSnapshotPreviewer, NoDwellTimeNoPreviewer)
{
    forgetPreferences();
    SnapshotSeries series(1, {{L"Dwell_Time", L"0"}});
    SnapshotSeries good(1, dwellOne);
    // The manager lets its previewers go before the bricklets go.
    const ClearedPreviews cleared;
    // Counted before the attempt, so that a previewer which failed halfway but stayed with the
    // manager would show.
    const int count = manager().getPreviewerCount();
    LogCapture capture;
    EXPECT_EQ(manager().createPreviewer(series.list[0], false, true), nullptr);
    EXPECT_EQ(manager().getPreviewerCount(), count);
    // The text ends before the number of the line, so the expectation survives changes in the
    // source that writes the trace.
    EXPECT_TRUE(contains(capture.getTraceMessages(), "Missing parameter data, _dwellTime == 0 - line "));
    EXPECT_TRUE(contains(capture.getErrlogMessages(), "Internal data error"));

    // With a dwell time the manager makes it.
    EXPECT_NE(dynamic_cast<Main::ESpSnapshotPreviewer*>(manager().createPreviewer(good.list[0], false, true)), nullptr);
    forgetPreferences();
}

// Per-channel lists of another length than the eight channels: the parameter reader refuses them
// before the channel-energy calibration could compare its two lists, so the manager keeps no
// previewer, with the located trace of the list and the error-log texts. (The calibration's own
// "Vector sizes do not match. " is met only when called with unequal lists, tested above.)
TEST(ESpSnapshotPreviewer, UnequalChannelListsNoPreviewer)
{
    forgetPreferences();
    using ESpFixtures::elements;
    using ESpFixtures::operator+;
    const std::vector<std::wstring> eightFactors = {L"-0.4", L"-0.3", L"-0.2", L"-0.1", L"0.1", L"0.2", L"0.3", L"0.4"};
    const std::vector<std::wstring> fiveFactors = {L"-0.2", L"-0.1", L"0", L"0.1", L"0.2"};
    const std::vector<std::wstring> eightFlags(8, L"true");
    const std::vector<std::wstring> fiveFlags(5, L"true");
    // One row: the parameter lists and the trace expected. An empty trace marks the row for which
    // a previewer has to be made.
    struct Case {
        const char* name;
        Parameters energyAxis, channelAxis;
        const char* trace;
    };
    const Case cases[] = {
        {"five dispersion factors", elements(L"Enable_Channel", eightFlags),
         elements(L"Dispersion_Factor", fiveFactors), "Number of dispersion parameters is unequal channel count"},
        {"five enable flags", elements(L"Enable_Channel", fiveFlags), elements(L"Dispersion_Factor", eightFactors),
         "Number of enable channel parameters is unequal channel count"},
        {"five normalisation factors",
         {},
         elements(L"Dispersion_Factor", eightFactors) + elements(L"Normalisation_Factor", fiveFactors),
         "Number of normalization parameters is unequal channel count"},
        {"equal lists", elements(L"Enable_Channel", eightFlags), elements(L"Dispersion_Factor", eightFactors), ""},
    };
    std::vector<int32_t> values(8 * 4);
    // The counts 10 … 41 are the same in every row, so the rows differ in their parameter lists
    // alone.
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<int32_t>(10 + i);
    }
    // Each refused row has a single list of five, so its trace tells which of the three length
    // checks stopped it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ESpFixtures::Bricklet bricklet(
            ESpFixtures::snapshots(
                8, 1, 4, values,
                Sets({{L"Dwell_Time", L"1"}, {L"Transmission_Value", L"10"}, {L"Centre_Energy", L"100"}}, c.energyAxis,
                     c.channelAxis)),
            Type::ESpSnapshotSequence);
        // Declared after the bricklet and therefore destroyed before it in every round, so no
        // previewer is left pointing to a bricklet that is gone.
        const ClearedPreviews cleared;
        const int count = manager().getPreviewerCount();
        LogCapture capture;
        Main::Previewer* made = manager().createPreviewer(bricklet.descriptor(), false, true);
        if (*c.trace == '\0') {
            auto* previewer = dynamic_cast<Main::ESpSnapshotPreviewer*>(made);
            ASSERT_NE(previewer, nullptr);
            // The eight factors calibrate the kinetic-energy axis.
            EXPECT_GT(std::fabs(previewer->getXAxisSettings().length), 0.0);
            // What follows describes a refusal and does not apply to the row with equal lists.
            continue;
        }
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(manager().getPreviewerCount(), count);
        EXPECT_TRUE(contains(capture.getTraceMessages(), std::string(c.trace) + " - line "));
        EXPECT_TRUE(contains(capture.getErrlogMessages(), "Inconsistent parameter info"));
        EXPECT_TRUE(contains(capture.getErrlogMessages(), "Preview not created"));
    }
    forgetPreferences();
}

TEST(ESpSnapshotPreviewer, CurveAndImagePictures)
{
    forgetPreferences();
    SnapshotSeries series(3, dwellOne);
    auto previewer = series.make();
    const QImage image = painted(*previewer, 901, QSize(400, 300));
    GuiTest::writePicture(image, "ESp snapshot window");
    // At least one pixel in this square must not be white, which an image left unpainted would
    // fail.
    EXPECT_LT(countPixels(image, QRect(0, 0, 300, 300), [](QRgb pixel) { return QColor(pixel) == Qt::white; }),
              300 * 300);
    previewer->setCurveDisplay(true);
    // The display changes from image to curve, and the ordinate with it from time to a count rate;
    // the scale has to be worked out again before it is read.
    previewer->refreshScale();
    EXPECT_EQ(previewer->getYAxisSettings().unit, QStringLiteral("cnt/s"));
    const QImage curve = painted(*previewer, 901, QSize(600, 400));
    GuiTest::writePicture(curve, "ESp snapshot curve");
    // The bounds on the three colours are loose, so pixels softened at the edge of the line may
    // count too; one match is enough.
    EXPECT_GT(countPixels(curve, QRect(53, 25, 535, 335),
                          [](QRgb pixel) { return qBlue(pixel) > 150 && qGreen(pixel) > 150 && qRed(pixel) < 100; }),
              0)
        << "a cyan curve";
    forgetPreferences();
}

TEST(ESpSnapshotPreviewer, StitchedSequenceStartsAsCurveOnKineticEnergy)
{
    forgetPreferences();
    using ESpFixtures::operator+;
    // Five channels 1 eV apart at pass energy 10, three snapshots per curve, two curves.
    const Sets stitching({{L"Start_Energy", L"100"},
                          {L"End_Energy", L"110"},
                          {L"Detector_Energy_Range", L"4"},
                          {L"Transmission_Mode", L"0"},
                          {L"Transmission_Value", L"10"},
                          {L"Dwell_Time", L"1"}},
                         ESpFixtures::elements(L"Enable_Channel", {L"true", L"true", L"true", L"true", L"true"}),
                         ESpFixtures::elements(L"Dispersion_Factor", {L"-0.2", L"-0.1", L"0", L"0.1", L"0.2"}) +
                             ESpFixtures::elements(L"Normalisation_Factor", {L"1", L"1", L"1", L"1", L"1"}));
    // Two curves by three snapshots by five channels make 30 equal values. The dispersion factors
    // times the pass energy place the channels from -2 to 2 eV around the centre, the 4 eV given
    // as the detector's range.
    const std::vector<int32_t> values(2 * 3 * 5, 10);
    ESpFixtures::Bricklet bricklet(ESpFixtures::snapshots(5, 3, 2, values, stitching), Type::ESpSnapshotSequence);
    QVector<Store::BrickletDescriptor*> list{bricklet.descriptor()};
    auto* data = new ProcessedBrickletData(bricklet.descriptor(), &list, false);
    data->setFullProcessing(true);
    Main::ESpSnapshotBrickletDataProcessor processor(data);
    processor.processBrickletData();
    // The lowest bit of the variant marks a stitched sequence. If processing did not set it, the
    // checks on the previewer would mean nothing, so the test stops here.
    ASSERT_EQ(data->getVariant() & 1, 1);
    Main::ESpSnapshotPreviewer previewer(data);
    previewer.prepareDisplay();
    EXPECT_TRUE(previewer.isStitchMode());
    EXPECT_TRUE(previewer.isCurveDisplay());
    // The channel choice has no channels to show on a stitched curve: kinetic energy.
    previewer.setEnergyAxis(2);
    previewer.refreshScale();
    EXPECT_EQ(previewer.getXAxisSettings().label, QStringLiteral("Kinetic Energy"));
    EXPECT_EQ(previewer.getXAxisSettings().unit, QStringLiteral("eV"));
    forgetPreferences();
}

// The sample-data tool's spectrometer recording: region spectra, path spectroscopy and snapshots
// with their multipoint records, previewed through the manager, and the linked pictures.
// Recorded without and with the tool's acquisition parameters: without them no kind has data to
// show, with them every kind previews.
class ESpSampleData : public ::testing::TestWithParam<bool> {
protected:
    // Runs once after the last test of the suite. The manager is cleared first, because its
    // previewers refer to bricklets that belong to the recordings deleted next.
    static void TearDownTestSuite()
    {
        manager().clear();
        // Taken by reference so that the array itself is reset; a repeated run in the same process
        // then makes its recordings anew.
        for (Recording*& made : recordings) {
            delete made;
            made = nullptr;
        }
    }
    // Makes the recording for the current parameter at first use and hands the same one to the
    // later tests, so the tool runs at most once for each of the two settings. The caller must not
    // delete it.
    Recording* recording() const
    {
        Recording*& made = recordings[GetParam() ? 1 : 0];
        if (made == nullptr) {
            made = GetParam() ? new Recording("esp", "4096", {"--esp-parameters", "on"}) : new Recording("esp", "4096");
        }
        return made;
    }
    static Recording* recordings[2];
};

Recording* ESpSampleData::recordings[2] = {nullptr, nullptr};

// Every test of the suite runs twice: with false, then with true.
INSTANTIATE_TEST_SUITE_P(Recordings, ESpSampleData, ::testing::Bool());

TEST_P(ESpSampleData, EveryKindPreviewsWhenItsDataProcess)
{
    forgetPreferences();
    const ClearedPreviews cleared;
    struct Kind {
        int type;
        const char* objectName;
    };
    const Kind kinds[] = {{Type::ESpRegion, "ESpCurvePreviewer"},
                          {Type::PathSpectroscopy, "PathSpectroscopyPreviewer"},
                          {Type::RawPathSpectroscopy, "XPSPathSpectroscopyPreviewer"},
                          {Type::ESpSnapshotSequence, "ESpSnapshotPreviewer"}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.objectName);
        Store::BrickletDescriptor* bricklet = recording()->find(kind.type);
        ASSERT_NE(bricklet, nullptr);
        // Installed before the previewer is made, as the line about the point array is written on
        // the way; a new capture in every round keeps the kinds apart.
        const DebugCapture debug;
        Main::Previewer* previewer = manager().createPreviewer(bricklet, false, true);
        Store::MultiPointSupplementaryData record;
        // The order of the conditions matters: the record is filled by the call in the middle, and
        // the number of its points is read afterwards.
        if (previewer != nullptr && (kind.type == Type::PathSpectroscopy || kind.type == Type::RawPathSpectroscopy) &&
            bricklet->getMultiPointSupplementaryData(&record) && !record.physicalX.empty()) {
            EXPECT_TRUE(
                contains(DebugCapture::lines(), "size of point array: " + std::to_string(record.physicalX.size())));
        }
        // With parameters a missing previewer is an error. Without them it is allowed, and the
        // block below then checks that there was a reason for it.
        EXPECT_TRUE(previewer != nullptr || !GetParam()) << "with the acquisition parameters every kind previews";
        if (previewer == nullptr) {
            // Only a bricklet whose processing gives nothing to show has no previewer.
            ProcessedBrickletData data(bricklet, nullptr, false);
            // Repeats the processing outside the manager, to tell data that gives nothing to show
            // from a previewer lost for another reason.
            data.setFullProcessing(true);
            std::unique_ptr<Main::BrickletDataProcessor> processor(
                Main::BrickletDataProcessorCreator(&data).getProcessor());
            ASSERT_NE(processor, nullptr);
            processor->processBrickletData();
            EXPECT_FALSE(data.hasData());
            continue;
        }
        EXPECT_EQ(previewer->objectName(), QString::fromUtf8(kind.objectName));
        // The name of the picture contains the setting, so the second run does not overwrite the
        // pictures of the first.
        GuiTest::writePicture(painted(*previewer, previewer->getFirstId(), QSize(600, 400)),
                              std::string(GetParam() ? "ESp sample with parameters " : "ESp sample ") +
                                  kind.objectName);
    }
    forgetPreferences();
}

// The linked picture of each kind's bricklet: the image its multipoint record was measured on, both
// points marked, made by a previewer that goes again at once.
TEST_P(ESpSampleData, LinkedPictureMarksEveryPoint)
{
    const ClearedPreviews cleared;
    int pictures = 0;
    for (const int type :
         {Type::ESpRegion, Type::PathSpectroscopy, Type::RawPathSpectroscopy, Type::ESpSnapshotSequence}) {
        SCOPED_TRACE(type);
        Store::BrickletDescriptor* bricklet = recording()->find(type);
        ASSERT_NE(bricklet, nullptr);
        // The linked previewer is made directly from the data and not through the manager, so the
        // manager's count is not touched by it.
        const ProcessedBrickletData data(bricklet, nullptr, false);
        Main::LinkedESpPreviewer linked(&data);
        Store::MultiPointSupplementaryData record;
        if (linked.getLinkedBricklet() == nullptr || !bricklet->getMultiPointSupplementaryData(&record)) {
            // Without a linked image or a multipoint record the answer is an empty pixmap; asking
            // for one is allowed all the same.
            EXPECT_TRUE(linked.getLinkedPixmap(QSize(120, 120)).isNull());
            continue;
        }
        // Drawing the linked image takes a previewer for a moment. Equal counts before and after
        // show that it does not stay with the manager.
        const int before = manager().getPreviewerCount();
        const QPixmap picture = linked.getLinkedPixmap(QSize(120, 120));
        EXPECT_EQ(manager().getPreviewerCount(), before) << "the picture's previewer went at once";
        // A picture may be missing even with a link and a record; that is not counted as a failure
        // here.
        if (picture.isNull()) {
            continue;
        }
        ++pictures;
        GuiTest::writePicture(picture,
                              std::string(GetParam() ? "ESp linked picture with parameters " : "ESp linked picture ") +
                                  std::to_string(type));
        EXPECT_EQ(linked.getPointPositions().size(), 2);
        EXPECT_EQ(linked.getCurrentPoint(), record.pointIndex);
        EXPECT_EQ(picture.size(),
                  Main::LinkedESpPreviewer::fitLinkedSize(linked.getLastLinkedPicture().size(), QSize(120, 120)));
    }
    // The number is printed and not checked, so the output shows whether the loop had any picture
    // to look at.
    std::cout << pictures << " linked pictures\n";
}

// A recording whose multipoint record lies on the SEM image of 128 x 64 pixels (8192 items) and names
// it, of a creator version for which the store links the record's bricklets to the image: every
// kind's previewer, as the preview manager makes it, pictures the image in 120 x 60 of 120 x 120,
// both points marked and the bricklet's own point (the store's count of two bricklets a point)
// filled.
TEST(ESpLinkedSampleData, EachKindPicturesTheSemImageWithItsPoints)
{
    forgetPreferences();
    const Recording recording("esp", "8192",
                              {"--esp-parameters", "on", "--creator-version", "2.0.0", "--esp-linked-image", "on"});
    const ClearedPreviews cleared;
    const Store::BrickletDescriptor* image = recording.find(Type::ESp2D);
    ASSERT_NE(image, nullptr);
    // Just the pure marker colour counts, so other greenish pixels of the image are not taken for
    // a marker.
    const auto isMarkerGreen = [](QRgb pixel) { return QColor(pixel) == QColor(0, 255, 0); };
    // Collects the own points over all bricklets of all kinds, to show at the end that both points
    // occurred.
    std::set<int> ownPoints;
    for (const int type :
         {Type::ESpRegion, Type::PathSpectroscopy, Type::RawPathSpectroscopy, Type::ESpSnapshotSequence}) {
        for (Store::BrickletDescriptor* bricklet : recording.findAll(type)) {
            SCOPED_TRACE(bricklet->getDisplayString().getString(false));
            Main::Previewer* previewer = manager().createPreviewer(bricklet, false, true);
            ASSERT_NE(previewer, nullptr);
            // A cast across to the part shared by all four kinds, from which the picture and the
            // positions of its points are read.
            auto* linked = dynamic_cast<Main::LinkedESpPreviewer*>(previewer);
            ASSERT_NE(linked, nullptr);
            EXPECT_EQ(linked->getLinkedBricklet(), image);
            Store::MultiPointSupplementaryData record;
            ASSERT_TRUE(bricklet->getMultiPointSupplementaryData(&record));

            const int before = manager().getPreviewerCount();
            const QPixmap picture = linked->getLinkedPixmap(QSize(120, 120));
            EXPECT_EQ(manager().getPreviewerCount(), before) << "the picture's previewer went at once";
            // The image is drawn at its own 128 x 64 first. Fitting it into 120 x 120 scales it by
            // 120 / 128, which gives the 120 x 60 below.
            EXPECT_EQ(linked->getLastLinkedPicture().size(), QSize(128, 64));
            ASSERT_EQ(picture.size(), QSize(120, 60));
            ASSERT_EQ(linked->getPointPositions().size(), 2);
            // The index chooses between two points further down, so a value outside 0 and 1 has to
            // stop the test here.
            ASSERT_GE(record.pointIndex, 0);
            ASSERT_LT(record.pointIndex, 2);
            EXPECT_EQ(linked->getCurrentPoint(), record.pointIndex);
            ownPoints.insert(record.pointIndex);

            // A quarter of the picture left and below of its centre, and right and above.
            const QPointF lower = linked->getPointPositions()[0];
            const QPointF upper = linked->getPointPositions()[1];
            // In a picture of 120 x 60 with its centre at (60, 30), a quarter is 30 across and 15
            // down. As y grows downwards, left and below is (30, 45), right and above is (90, 15).
            // Two pixels are allowed for rounding.
            EXPECT_NEAR(lower.x(), 30, 2);
            EXPECT_NEAR(lower.y(), 45, 2);
            EXPECT_NEAR(upper.x(), 90, 2);
            EXPECT_NEAR(upper.y(), 15, 2);
            const QImage shown = picture.toImage();
            const int green = countPixels(shown, shown.rect(), isMarkerGreen);
            int marked = 0;
            for (int i = 0; i < 2; ++i) {
                const QPoint centre = linked->getPointPositions()[i].toPoint();
                // A square of 17 x 17 pixels with the point in the middle. The two points lie
                // about 60 pixels apart, so the squares do not overlap and no pixel is counted
                // twice.
                const QRect around(centre - QPoint(8, 8), QSize(17, 17));
                const int near = countPixels(shown, around, isMarkerGreen);
                EXPECT_GT(near, 4) << "point " << i << " marked";
                marked += near;
                // Only the own point is filled.
                EXPECT_EQ(isMarkerGreen(shown.pixel(centre)), i == record.pointIndex) << "point " << i;
            }
            // The green near the points equals the green of the whole picture, so no marker is
            // drawn elsewhere or reaches out of its square.
            EXPECT_EQ(marked, green) << "green only at the markers";
            if (type == Type::ESpRegion && bricklet->getScanCycle() == 1) {
                GuiTest::writePicture(picture, "ESp linked picture of a region");
            }
            // Removed in every round, so the previewers of earlier bricklets do not pile up in the
            // manager while the recording is worked through.
            manager().removePreviewer(previewer);
        }
    }
    // If every record named the same point, the checks above could pass with the wrong marker
    // filled by habit; both indices have to turn up.
    EXPECT_EQ(ownPoints, (std::set<int>{0, 1})) << "each point is some bricklet's own";
    forgetPreferences();
}

}  // namespace
