#include "Support/LocatedRecord.h"

#include "Base/Smoothing/MCDCalibrator.h"
#include "Base/Smoothing/NPthSmoother.h"
#include "Base/Smoothing/SavitzkyGolay.h"
#include "Base/Smoothing/SmoothingExceptions.h"
#include "Base/Smoothing/SpectraEdgeWidth.h"
#include "Base/Smoothing/SpectraPeakInfo.h"
#include "Base/Smoothing/URDiffSmoother.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

using LocatedRecord::BaseCapture;
using LocatedRecord::expectFailure;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Case {
    const char* check;  // the trace text
    const char* message;  // the error-log text and the exception's message
    std::function<void()> action;
};

TEST(SmoothingFailureLog, SmoothersReportEachCheckFromItsLine)
{
    std::vector<double> ten(10, 1.0);
    std::vector<double> eleven(11, 1.0);
    std::vector<double> out;
    using SavGolInput = Base::SavitzkyGolay::InputData;
    const auto savitzkyGolay = [&](std::vector<double>& data, std::function<void(SavGolInput&)> change) {
        return [&data, &out, change] {
            Base::SavitzkyGolay::InputData in;
            in.data = data;
            in.smoothedData = &out;
            change(in);
            Base::SavitzkyGolay(in).process();
        };
    };
    const auto nPoint = [](std::vector<double>* data, uint32_t points, uint32_t start, uint32_t end) {
        return [=] {
            Base::NPtnSmoother::InputData in;
            in.data = data;
            in.smoothPointCount = points;
            in.startIndex = start;
            in.endIndex = end;
            Base::NPtnSmoother(in).preProcess();
        };
    };
    const auto differentiator = [&](std::function<void(Base::URDiffSmoother::InputData&)> change) {
        return [&, change] {
            Base::URDiffSmoother::InputData in;
            in.data = &ten;
            in.smoothedData = &out;
            change(in);
            Base::URDiffSmoother(in).preProcess();
        };
    };
    const char* const fewData = "Not enough input data given.";
    const char* const pastFuture = "Past and Future parameter must be larger than 0.";
    const char* const orderBelow = "The polynomial order must be at least as high as the order of the derivative.";
    const char* const orderAbove =
        "The polynomial order must be smaller than the sum of future and past element count.";
    const char* const negative = "The order of the derivative must not be negative.";
    const char* const noData = "No input data container given.";
    const char* const three = "The number of data points to smooth must be equal or larger than 3.";
    const char* const atLeast = "We need at least the same number of data points as the number of points to smooth.";
    const char* const odd =
        "The number of smooth points must be one of 2*n+1 with n = 1, 2, ..., nData (nData: number of data points - "
        "1).";
    const char* const endIndex = "The end index until where we want to smooth is invalid.";
    const char* const notEnough = "Not enough input data available.";
    const char* const noOutput = "No output data container given.";
    const char* const minRange = "Invalid minimum range value.";
    const char* const maxRange = "Maximum range value must be greater or equal the minimum range value.";
    const char* const errorValue = "Error value must be positive.";
    std::vector<double> four(4, 1.0);
    std::vector<double> three3(3, 1.0);
    const std::vector<std::pair<const char*, std::vector<Case>>> files = {
        {"SavitzkyGolay.cpp",
         {
             {fewData, fewData, savitzkyGolay(ten, [](SavGolInput&) {})},
             {pastFuture, pastFuture, savitzkyGolay(eleven, [](SavGolInput& in) { in.past = -1; })},
             {orderBelow, orderBelow, savitzkyGolay(eleven, [](SavGolInput& in) { in.derivativeOrder = 3; })},
             {orderAbove, orderAbove, savitzkyGolay(eleven, [](SavGolInput& in) { in.polynomialOrder = 10; })},
             {negative, negative,
              savitzkyGolay(eleven,
                            [&out](SavGolInput& in) {
                                in.derivativeOrder = -1;
                                in.derivativeData = &out;
                            })},
         }},
        {"NPthSmoother.cpp",
         {
             {noData, noData, nPoint(nullptr, 3, 0, 1)},
             {three, three, nPoint(&ten, 1, 0, 1)},
             {atLeast, atLeast, nPoint(&four, 5, 0, 1)},
             {odd, odd, nPoint(&ten, 4, 0, 1)},
             {endIndex, endIndex, nPoint(&ten, 3, 2, 2)},
             {endIndex, endIndex, nPoint(&ten, 3, 0, 10)},
         }},
        {"URDiffSmoother.cpp",
         {
             {noData, noData, differentiator([](Base::URDiffSmoother::InputData& in) { in.data = nullptr; })},
             {notEnough, notEnough, differentiator([&](Base::URDiffSmoother::InputData& in) { in.data = &three3; })},
             {noOutput, noOutput, differentiator([&](Base::URDiffSmoother::InputData& in) {
                  in.smoothedData = nullptr;
                  in.windowData = &out;
              })},
             {minRange, minRange, differentiator([](Base::URDiffSmoother::InputData& in) { in.minRange = 0; })},
             {maxRange, maxRange, differentiator([](Base::URDiffSmoother::InputData& in) { in.maxRange = 2; })},
             {errorValue, errorValue,
              differentiator([](Base::URDiffSmoother::InputData& in) { in.errorValue = -0.5; })},
             {errorValue, errorValue, differentiator([](Base::URDiffSmoother::InputData& in) { in.errorValue = NAN; })},
         }},
    };
    for (const auto& file : files) {
        for (const Case& c : file.second) {
            SCOPED_TRACE(c.check);
            if (std::string(file.first) == "SavitzkyGolay.cpp") {
                expectFailure<Base::SavitzkyGolayException>(c.action, c.check, file.first, c.message);
            } else {
                expectFailure<Base::Exception>(c.action, c.check, file.first, c.message);
            }
        }
    }
    // The two checks of the end index have lines of their own.
    const int first = expectFailure<Base::Exception>(nPoint(&ten, 3, 2, 2), endIndex, "NPthSmoother.cpp", endIndex);
    const int second = expectFailure<Base::Exception>(nPoint(&ten, 3, 0, 10), endIndex, "NPthSmoother.cpp", endIndex);
    EXPECT_LT(first, second);
}

// The peak analysis traces the check's text but logs and throws its own message for the energy
// check, and traces each further check's text as its message.
TEST(SmoothingFailureLog, PeakInfoReportsEachCheckFromItsLine)
{
    const std::vector<double> five = {1, 2, 5, 2, 1};
    const std::vector<double> two = {1, 2};
    const auto peak = [](const std::vector<double>* data, double left, double right,
                         std::function<void(Base::SpectraPeakInfo::PeakInfo&)> change = {}) {
        return [=] {
            Base::SpectraPeakInfo::PeakInfo info;
            info.data = data;
            info.startEnergy = 100.0;
            info.endEnergy = 104.0;
            info.energyStep = 1.0;
            info.leftRangeEnergy = left;
            info.rightRangeEnergy = right;
            if (change) {
                change(info);
            }
            Base::SpectraPeakInfo(info).process();
        };
    };
    const std::vector<Case> cases = {
        {"peak info start and end energy is the same.", "The start and end energy is the same.",
         peak(&five, 100, 104, [](Base::SpectraPeakInfo::PeakInfo& in) { in.endEnergy = 100.0; })},
        {"No data has been provided.", "No data has been provided.", peak(nullptr, 100, 104)},
        {"At lest three data points are necessary for the calculation.",
         "At lest three data points are necessary for the calculation.", peak(&two, 100, 101)},
        {"The selection range width is zero.", "The selection range width is zero.", peak(&five, 102, 102)},
        {"The energy step must not be zero.", "The energy step must not be zero.",
         peak(&five, 100, 104, [](Base::SpectraPeakInfo::PeakInfo& in) { in.energyStep = 0.0; })},
        {"The left and right energy indices are the same.", "The left and right energy indices are the same.",
         peak(&five, 102.0, 102.2)},
        {"The index for left range energy is out of range.", "The index for left range energy is out of range.",
         peak(&five, 90, 104)},
        {"The index for right range energy is out of range.", "The index for right range energy is out of range.",
         peak(&five, 100, 110)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        expectFailure<Base::Exception>(c.action, c.check, "SpectraPeakInfo.cpp", c.message);
    }
    BaseCapture capture;
    peak(&five, 100, 104)();
    EXPECT_THAT(capture.getTraceMessages(), IsEmpty());
}

// The edge width's failures have no text: the error log and the exception carry only where the
// check failed, and no trace record of its own is written.
TEST(SmoothingFailureLog, EdgeWidthLogsOnlyWhereItFailed)
{
    double width = -1.0;
    const auto edge = [&width](std::function<void(Base::SpectraEdgeWidth::InputData&)> change) {
        return [&width, change] {
            Base::SpectraEdgeWidth::InputData in;
            in.data = {0, 0, 1, 2, 3, 3};
            in.startEnergy = 10.0;
            in.energyStep = 1.0;
            in.firstEnergy = 10.0;
            in.secondEnergy = 14.0;
            in.firstLevel = 0.0;
            in.secondLevel = 3.0;
            in.firstPercent = 20.0;
            in.secondPercent = 80.0;
            in.width = &width;
            change(in);
            Base::SpectraEdgeWidth(in).process();
        };
    };
    using Input = Base::SpectraEdgeWidth::InputData;
    const std::vector<std::function<void()>> cases = {
        edge([](Input& in) { in.secondEnergy = in.firstEnergy; }),
        edge([](Input& in) { in.data.clear(); }),
        edge([](Input& in) { in.width = nullptr; }),
        edge([](Input& in) { in.energyStep = 0.0; }),
        edge([](Input& in) { in.firstEnergy = 5.0; }),
        edge([](Input& in) { in.secondEnergy = 15.0; }),
    };
    std::vector<int> lines;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        BaseCapture capture;
        const std::wstring thrown = thrownMessage<Base::Exception>(cases[k]);
        const std::vector<std::string> logged = capture.getErrlogMessages(Base::Error);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(std::wstring(logged[0].begin(), logged[0].end()), thrown);
        EXPECT_THAT(capture.getErrlogMessages(), ElementsAre(logged[0]));
        EXPECT_THAT(capture.getTraceMessages(), ElementsAre(logged[0]));
        EXPECT_TRUE(LocatedRecord::isLocated(logged[0], "", "SpectraEdgeWidth.cpp", "EDGE_FAILURE"));
        lines.push_back(LocatedRecord::lineOf(logged[0], "", "SpectraEdgeWidth.cpp"));
    }
    // Every check names its own line, in the order in which the checks run.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
    EXPECT_EQ(width, -1.0);
}

struct Calibration {
    Base::MCDCalibrator::InputData in;
    std::vector<double> input;
    std::vector<double> output;

    // Three channels of the same Gaussian, displaced by 0, 0.01 and 0.02 on a step of 0.001.
    Calibration()
    {
        const std::size_t points = 100;
        for (std::size_t p = 0; p < points; ++p) {
            for (double displacement : {0.0, 0.01, 0.02}) {
                const double d = (static_cast<double>(p) - (50.0 + displacement / 0.001)) / 12.5;
                input.push_back(5.0 + 100.0 * std::exp(-0.5 * d * d));
            }
        }
        output.assign(3, -1.0);
        in.inputData = &input;
        in.outputData = &output;
        in.method = 1;
        in.stepSize = 0.001;
        in.scale = 1.0;
        in.offset = 10.0;
        in.smoothHalfWidth = 2;
        in.smoothOrder = 2;
        in.startFactor = 0.5;
    }
};

TEST(SmoothingFailureLog, CalibratorReportsItsChecksAndEveryRefusedFit)
{
    const auto calibrate = [](std::function<void(Calibration&)> change) {
        return [change] {
            Calibration calibration;
            change(calibration);
            Base::MCDCalibrator(calibration.in).process();
        };
    };
    const std::vector<std::string> messages = {
        "No input data has been provided.",
        "No output data container has been provided",
        "The output data container size is 0. Please resize it to the number of channels",
        "With less than 3 measurement points the algorithm cannot work properly.",
        "The measurement is too large.",
        "The null channel index is invalid.",
        "The scale must not be zero.",
    };
    const std::vector<std::function<void(Calibration&)>> changes = {
        [](Calibration& c) { c.in.inputData = nullptr; },
        [](Calibration& c) { c.in.outputData = nullptr; },
        [](Calibration& c) { c.output.clear(); },
        [](Calibration& c) { c.input.resize(8); },
        [](Calibration& c) {
            c.in.method = 0;
            c.in.minPointCount = 2147483647;
        },
        [](Calibration& c) { c.in.nullChannelIndex = 3; },
        [](Calibration& c) {
            c.in.method = 0;
            c.in.scale = 0.0;
        },
    };
    for (std::size_t k = 0; k < messages.size(); ++k) {
        SCOPED_TRACE(messages[k]);
        expectFailure<Base::MCDCalibratorException>(calibrate(changes[k]), messages[k], "MCDCalibratorImpl.cpp",
                                                    messages[k]);
    }

    // A smoothing failure is reported by the smoothing and reaches the caller as the calibrator's
    // own message, which is not logged.
    {
        BaseCapture capture;
        EXPECT_EQ(thrownMessage<Base::MCDCalibratorException>(calibrate([](Calibration& c) {
                      c.in.method = 0;
                      c.in.smoothOrder = 0;
                  })),
                  L"Internal Computation Error: Insufficient Data.");
        const std::string smoothing = "The polynomial order must be at least as high as the order of the derivative.";
        const std::vector<std::string> trace = capture.getTraceMessages();
        ASSERT_EQ(trace.size(), 2u);
        EXPECT_TRUE(LocatedRecord::isLocated(trace[0], smoothing, "SavitzkyGolay.cpp"));
        EXPECT_EQ(trace[1], smoothing);
        EXPECT_THAT(capture.getErrlogMessages(), ElementsAre(smoothing));
    }

    // The fit refuses a scale below 0.01 for every channel but the null channel: each refusal is
    // a warning, in channel order, and the channel keeps the offset as its result.
    {
        BaseCapture capture(Base::Warning);
        Calibration calibration;
        calibration.in.scale = 0.005;
        Base::MCDCalibrator(calibration.in).process();
        EXPECT_EQ(calibration.output, (std::vector<double>{10.0, 10.0, 10.0}));
        const auto refusals = ElementsAre("The shift fit refused the data of channel >1<; its result is left at 0.",
                                          "The shift fit refused the data of channel >2<; its result is left at 0.");
        EXPECT_THAT(capture.getErrlogMessages(), refusals);
        EXPECT_THAT(capture.getErrlogMessages(Base::Warning), refusals);
        EXPECT_THAT(capture.getTraceMessages(), refusals);
    }
    {
        BaseCapture capture(Base::Warning);
        Calibration calibration;
        calibration.in.nullChannelIndex = 2;
        calibration.in.startFactor = 1.5;
        Base::MCDCalibrator(calibration.in).process();
        EXPECT_EQ(calibration.output, (std::vector<double>{10.0, 10.0, 10.0}));
        EXPECT_THAT(capture.getErrlogMessages(Base::Warning),
                    ElementsAre("The shift fit refused the data of channel >0<; its result is left at 0.",
                                "The shift fit refused the data of channel >1<; its result is left at 0."));
    }
    // A fit that takes the data, and a refusal while the package logs errors only, write nothing.
    {
        BaseCapture capture(Base::Warning);
        Calibration calibration;
        Base::MCDCalibrator(calibration.in).process();
        EXPECT_NEAR(calibration.output[2], 10.0 - 0.02, 0.00021);
        EXPECT_THAT(capture.getTraceMessages(), IsEmpty());
    }
    {
        BaseCapture capture(Base::Error);
        Calibration calibration;
        calibration.in.scale = 0.005;
        Base::MCDCalibrator(calibration.in).process();
        EXPECT_THAT(capture.getErrlogMessages(), IsEmpty());
    }
}

}  // namespace
