// Analyser transmission per point of a spectrum, and the straight line through per-channel values.
#include "PlugIns/Utilities/Transmission/TransmissionValues.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using PlugIn::AxisEntry;
using PlugIn::AxisInfo;
using Session = Kestrelle::Session;
using testing::ElementsAre;
using testing::MatchesRegex;

AxisInfo layoutOf(const std::vector<std::pair<std::wstring, int>>& axes)
{
    AxisInfo layout;
    for (const auto& axis : axes) {
        Session::AxisDescriptor descriptor;
        descriptor.valueCount = axis.second;
        layout.addAxis(AxisEntry(axis.first, descriptor, {}));
    }
    return layout;
}

// Constant analyser energy 50 with A = 10, B = 1 unless a case says otherwise.
Base::ESpESCAScanParameters scanParameters()
{
    Base::ESpESCAScanParameters parameters;
    parameters._caeCrrMode = 0;
    parameters._caeCrrValue = 50.0;
    parameters._startEnergy = 100.0;
    parameters._stepEnergy = 0.5;
    parameters._intensityCoefficientA = 10.0;
    parameters._intensityCoefficientB = 1.0;
    parameters._scanStartEnergy = 200.0;
    parameters._scanEndEnergy = 210.0;
    return parameters;
}

// The transmission at one energy, written out as the formula reads.
double transmission(double energy, int mode, double modeValue, double a, double b)
{
    const double pass = mode == 0 ? modeValue : energy / modeValue;
    const double r = energy / pass;
    return pass * std::pow(a * a / (a * a + r * r), b);
}

TEST(TransmissionValuesTest, EnergySourcesAndModes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, int>> axes;
        int mode;
        double modeValue;
        double b;
        size_t count;
        std::vector<double> energies;
    };
    const std::vector<Case> cases = {
        {"scan parameters", {{L"Kinetic Energy", 3}}, 0, 50.0, 1.0, 3, {100.0, 100.5, 101.0}},
        {"retard ratio", {{L"Kinetic Energy", 3}}, 1, 4.0, 1.0, 3, {100.0, 100.5, 101.0}},
        {"one-point energy axis over channels", {{L"Kinetic Energy", 1}, {L"Channel number", 11}}, 0, 50.0, 1.5, 3,
         {200.0, 201.0, 202.0}},
        {"energy index of one point", {{L"Channel number", 6}, {L"Energy_Index", 1}}, 0, 20.0, 0.5, 2, {200.0, 202.0}},
        {"energy range over the points", {{L"Channel number", 6}, {L"Energy_Index", 9}}, 1, 2.0, -1.0, 5,
         {200.0, 202.5, 205.0, 207.5, 210.0}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        Base::ESpESCAScanParameters parameters = scanParameters();
        parameters._caeCrrMode = entry.mode;
        parameters._caeCrrValue = entry.modeValue;
        parameters._intensityCoefficientB = entry.b;
        const std::vector<double> values =
            PlugIn::createTransmissionValues(std::vector<double>(entry.count, 7.0), parameters, layoutOf(entry.axes));
        ASSERT_EQ(values.size(), entry.energies.size());
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_DOUBLE_EQ(values[i], transmission(entry.energies[i], entry.mode, entry.modeValue, 10.0, entry.b)) << i;
        }
    }
}

TEST(TransmissionValuesTest, HandTables)
{
    // Constant analyser energy 50, A = 10, B = 1 at 100 eV: R = 2, 50 * 100 / 104.
    Base::ESpESCAScanParameters parameters = scanParameters();
    parameters._stepEnergy = 0.0;
    const std::vector<double> one = PlugIn::createTransmissionValues({0.0}, parameters, layoutOf({{L"Kinetic", 2}}));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0], 50.0 * 100.0 / 104.0);

    // Constant retard ratio 4: P = E / 4, R = 4, so every value is E / 4 * 100 / 116.
    parameters._caeCrrMode = 1;
    parameters._caeCrrValue = 4.0;
    parameters._stepEnergy = 10.0;
    const std::vector<double> ratio =
        PlugIn::createTransmissionValues(std::vector<double>(3), parameters, layoutOf({{L"Kinetic", 2}}));
    EXPECT_THAT(ratio, ElementsAre(testing::DoubleEq(100.0 / 4 * 100 / 116), testing::DoubleEq(110.0 / 4 * 100 / 116),
                                   testing::DoubleEq(120.0 / 4 * 100 / 116)));
    EXPECT_DOUBLE_EQ(ratio[2] / ratio[0], 1.2);
}

TEST(TransmissionValuesTest, NoValuesGiveNoneButTheAxesAreStillRequired)
{
    const Base::ESpESCAScanParameters parameters = scanParameters();
    EXPECT_TRUE(PlugIn::createTransmissionValues({}, parameters, layoutOf({{L"Kinetic Energy", 3}})).empty());
    // Zero divisors are not reached without points.
    EXPECT_TRUE(PlugIn::createTransmissionValues({}, parameters, layoutOf({{L"Kinetic", 1}, {L"Channel number", 1}})).empty());
    EXPECT_EQ(thrownMessage([&] { PlugIn::createTransmissionValues({}, parameters, layoutOf({{L"X", 3}})); }),
              L"No valid axis found. ");
}

TEST(TransmissionValuesTest, MissingAxesAndZeroDivisorsAreReported)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, int>> axes;
        int mode;
        double modeValue;
        double a;
        double b;
        double start;
        size_t count;
        const char* kind;  // "axis", "zero" or "invalid"
    };
    const std::vector<Case> cases = {
        {"no kinetic, no channel number", {{L"Energy_Index", 3}}, 0, 50.0, 10.0, 1.0, 100.0, 2, "axis"},
        {"no kinetic, no energy index", {{L"Channel number", 3}}, 0, 50.0, 10.0, 1.0, 100.0, 2, "axis"},
        {"one-point kinetic axis without channels", {{L"Kinetic Energy", 1}}, 0, 50.0, 10.0, 1.0, 100.0, 2, "axis"},
        {"no axes at all", {}, 0, 50.0, 10.0, 1.0, 100.0, 2, "axis"},
        {"one-point channel axis", {{L"Kinetic Energy", 1}, {L"Channel number", 1}}, 0, 50.0, 10.0, 1.0, 100.0, 2, "zero"},
        {"range over one point", {{L"Channel number", 3}, {L"Energy_Index", 4}}, 0, 50.0, 10.0, 1.0, 100.0, 1, "zero"},
        {"retard ratio 0", {{L"Kinetic Energy", 3}}, 1, 0.0, 10.0, 1.0, 100.0, 2, "zero"},
        {"pass energy 0", {{L"Kinetic Energy", 3}}, 0, 0.0, 10.0, 1.0, 100.0, 2, "zero"},
        {"retard ratio at 0 eV", {{L"Kinetic Energy", 3}}, 1, 4.0, 10.0, 1.0, 0.0, 2, "invalid"},
        {"A and R zero", {{L"Kinetic Energy", 3}}, 0, 50.0, 0.0, 1.0, 0.0, 2, "invalid"},
        {"Q zero with negative B", {{L"Kinetic Energy", 3}}, 0, 50.0, 0.0, -1.0, 100.0, 2, "zero"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        Base::ESpESCAScanParameters parameters = scanParameters();
        parameters._caeCrrMode = entry.mode;
        parameters._caeCrrValue = entry.modeValue;
        parameters._intensityCoefficientA = entry.a;
        parameters._intensityCoefficientB = entry.b;
        parameters._startEnergy = entry.start;
        parameters._scanStartEnergy = entry.start;
        parameters._scanEndEnergy = entry.start + 10.0;
        const AxisInfo layout = layoutOf(entry.axes);
        auto call = [&] { PlugIn::createTransmissionValues(std::vector<double>(entry.count), parameters, layout); };
        const std::string kind = entry.kind;
        const std::string text = kind == "axis" ? "No valid axis found. "
                                 : kind == "zero" ? "Floating divide by zero"
                                                  : "Invalid floating point operation";
        LogCapture capture;
        if (kind == "zero") {
            EXPECT_EQ(thrownText<Base::MathException>(call), text);
        } else {
            EXPECT_EQ(thrownText(call), text);
            EXPECT_EQ(thrownText<Base::MathException>(call).rfind("<other exception>", 0), 0u);
        }
        std::string escaped;
        for (const char c : text) {
            escaped += std::string(c == '.' ? "\\" : "") + c;
        }
        const std::vector<std::string> traced = LogTexts::traced(capture);
        ASSERT_GE(traced.size(), 2u);
        EXPECT_THAT(traced[0], MatchesRegex("Error: " + escaped + " - line [0-9]+ in TransmissionValues\\.cpp"));
        EXPECT_EQ(traced[1], "Error: " + text);
        EXPECT_EQ(LogTexts::errloggedWithoutHeartbeat(capture).front(), "Error: " + text);
    }
}

// Parameters that are no number give the IEEE result.
TEST(TransmissionValuesTest, OddParametersGiveTheirIeeeResult)
{
    Base::ESpESCAScanParameters parameters = scanParameters();
    parameters._intensityCoefficientA = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(PlugIn::createTransmissionValues({1.0}, parameters, layoutOf({{L"Kinetic", 2}}))[0]));
    parameters = scanParameters();
    parameters._stepEnergy = 1e308;
    const std::vector<double> values =
        PlugIn::createTransmissionValues({1.0, 2.0}, parameters, layoutOf({{L"Kinetic", 2}}));
    EXPECT_DOUBLE_EQ(values[0], transmission(100.0, 0, 50.0, 10.0, 1.0));
    EXPECT_EQ(values[1], 0.0);
}

// The least-squares line computed in long double, as a reference of its own.
std::pair<double, double> referenceFit(const std::vector<double>& x, const std::vector<double>& y)
{
    long double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const long double n = static_cast<long double>(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += static_cast<long double>(x[i]) * x[i];
        sxy += static_cast<long double>(x[i]) * y[i];
    }
    const long double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {static_cast<double>(slope), static_cast<double>((sy - slope * sx) / n)};
}

void expectFit(const std::pair<double, double>& fit, const std::vector<double>& x, const std::vector<double>& y)
{
    const std::pair<double, double> reference = referenceFit(x, y);
    EXPECT_NEAR(fit.first, reference.first, 1e-12 * std::fabs(reference.first));
    EXPECT_NEAR(fit.second, reference.second, 1e-12 * std::fabs(reference.second));
}

std::vector<double> noisyValues(size_t count)
{
    std::vector<double> values;
    for (size_t i = 0; i < count; ++i) {
        values.push_back(0.75 * static_cast<double>(i) + 3.0 + std::sin(static_cast<double>(i) * 1.7));
    }
    return values;
}

TEST(ChannelLineFitTest, TheMiddleOfA128ChannelDetector)
{
    std::vector<double> values;
    for (int i = 0; i < 128; ++i) {
        values.push_back(20.0 + i);  // channel c holds c + 19
    }
    // Channels 21 to 108 hold 40 to 127: the line y = x + 19.
    const std::pair<double, double> exact = PlugIn::fitChannelLine({}, values);
    EXPECT_NEAR(exact.first, 1.0, 1e-12);
    EXPECT_NEAR(exact.second, 19.0, 1e-12);

    const std::vector<double> noisy = noisyValues(128);
    std::vector<double> x, y;
    for (int channel = 21; channel <= 108; ++channel) {
        x.push_back(channel);
        y.push_back(noisy[static_cast<size_t>(channel - 1)]);
    }
    expectFit(PlugIn::fitChannelLine({}, noisy), x, y);
    // 88 flags are the fitted channels' own.
    std::vector<bool> middleFlags(88, true);
    middleFlags[0] = false;
    expectFit(PlugIn::fitChannelLine(middleFlags, noisy), std::vector<double>(x.begin() + 1, x.end()),
              std::vector<double>(y.begin() + 1, y.end()));
    // 128 flags are the whole detector's: channel 30's flag (index 29) takes channel 30 out.
    std::vector<bool> detectorFlags(128, true);
    detectorFlags[29] = false;
    detectorFlags[0] = false;  // outside the fitted middle anyway
    std::vector<double> x30 = x, y30 = y;
    x30.erase(x30.begin() + 9);
    y30.erase(y30.begin() + 9);
    expectFit(PlugIn::fitChannelLine(detectorFlags, noisy), x30, y30);
    // Other counts describe other channels: every point.
    expectFit(PlugIn::fitChannelLine(std::vector<bool>(50, false), noisy), x, y);
}

TEST(ChannelLineFitTest, FlagsOfEveryChannel)
{
    const std::vector<double> values = noisyValues(100);
    std::vector<bool> flags(100, true);
    flags[6] = false;  // channel 7
    std::vector<double> x, y;
    for (size_t i = 0; i < 100; ++i) {
        if (i != 6) {
            x.push_back(static_cast<double>(i + 1));
            y.push_back(values[i]);
        }
    }
    ASSERT_EQ(x.size(), 99u);
    expectFit(PlugIn::fitChannelLine(flags, values), x, y);
}

TEST(ChannelLineFitTest, TooFewPoints)
{
    EXPECT_EQ(PlugIn::fitChannelLine({}, {5.0}), std::make_pair(0.0, 0.0));
    EXPECT_EQ(PlugIn::fitChannelLine({}, {}), std::make_pair(0.0, 0.0));
    EXPECT_EQ(PlugIn::fitChannelLine({true, false, false}, {1.0, 2.0, 3.0}), std::make_pair(0.0, 0.0));
    const std::pair<double, double> two = PlugIn::fitChannelLine({}, {1.0, 3.0});
    EXPECT_DOUBLE_EQ(two.first, 2.0);
    EXPECT_DOUBLE_EQ(two.second, -1.0);
}

}  // namespace
