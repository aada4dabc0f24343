/*
 * Feeds the spectroscopy classes bad arguments and checks which text reaches the records and the
 * exception. Each test runs a table of cases, pairing an expected text with something that must
 * fail, and a loop hands each case to expectFailure or thrownText. The data starts out valid, and
 * a case spoils just enough of it that the intended check is the one that fires. Where a class
 * also has a quiet path, a capture opened after the loop shows that no trace is written there.
 */
#include "Support/LocatedRecord.h"

#include "Base/ESpectroscopy/AlgorithmExceptions.h"
#include "Base/ESpectroscopy/DeadChannelHandler.h"
#include "Base/ESpectroscopy/DispersionCorrector.h"
#include "Base/ESpectroscopy/LUMatrix.h"
#include "Base/ESpectroscopy/Matrix.h"
#include "Base/ESpectroscopy/Regression.h"
#include "Base/ESpectroscopy/StitchDataMerger.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using LocatedRecord::BaseCapture;
using LocatedRecord::expectFailure;

// A complete set of valid corrector arguments together with the data they point to. Since in holds
// the addresses of this object's own vectors, a copy would still refer to the original's data, so
// each run builds a new one.
struct Correction {
    std::vector<double> input = std::vector<double>(6, 1.0);  // 3 readouts of 2 channels
    // Eight is the smallest size that passes, 4 points for each of 2 channels; the case that
    // removes one value expects the size check to fail.
    std::vector<double> output = std::vector<double>(8, 0.0);
    std::vector<double> dispersion = {-0.1, 0.1};
    Base::DispersionCorrector::InputData in;

    Correction()
    {
        in.inputData = &input;
        in.outputData = &output;
        in.channelCount = 2;
        in.dispersionFactors = &dispersion;
        in.outputStartEnergy = 100.0;
        in.scanStartEnergy = 100.0;
        in.energyStep = 0.5;
        in.pointCount = 4;
        in.readoutCount = 3;
        in.caeCrrValue = 10.0;
    }
};

// Every check of the corrector, in the order in which it runs: each reports its own text in the
// trace and "Internal Error." in the error log and the exception, from its own line.
TEST(ESpectroscopyFailureLog, DispersionCorrectorReportsEachCheckFromItsLine)
{
    struct Case {
        const char* check;
        std::function<void(Correction&)> change;
    };
    // The order is part of the test, because the loop compares the reported lines from one case to
    // the next. A new case belongs at the place where the corrector runs its check.
    const std::vector<Case> cases = {
        {"No input data given.", [](Correction& c) { c.in.inputData = nullptr; }},
        {"Invalid number of input data values.", [](Correction& c) { c.input.push_back(1.0); }},
        {"No output data container give.", [](Correction& c) { c.in.outputData = nullptr; }},
        {"No dispersion values given.", [](Correction& c) { c.in.dispersionFactors = nullptr; }},
        {"Invalid curve count.",
         [](Correction& c) {
             // Zero channels times zero readouts matches an empty input, so the check on the input
             // size passes and the curve count is the first thing found wrong.
             c.in.channelCount = 0;
             c.in.readoutCount = 0;
             c.input.clear();
         }},
        {"Number of dispersion values and curve count does not match.", [](Correction& c) { c.dispersion.pop_back(); }},
        {"Output data container is not large enough.", [](Correction& c) { c.output.pop_back(); }},
        {"Invalid number of output points.", [](Correction& c) { c.in.pointCount = -1; }},
        {"Invalid step size.", [](Correction& c) { c.in.energyStep = 0.0; }},
        {"Invalid pass energy.", [](Correction& c) { c.in.caeCrrValue = 0.0; }},
        {"Invalid pass energy.", [](Correction& c) { c.in.caeCrrValue = -2.0; }},
    };
    int previousLine = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        // Both entry points must report the same failure: preProcess on its own, and process as a
        // whole.
        for (bool whole : {false, true}) {
            Correction correction;
            c.change(correction);
            // Copied after the change, because one case shortens the output itself.
            const std::vector<double> outputBefore = correction.output;
            Base::DispersionCorrector corrector(correction.in);
            const int line = expectFailure<Base::DispersionCorrectorException>(
                [&] {
                    if (whole) {
                        corrector.process(-1);
                    } else {
                        corrector.preProcess();
                    }
                },
                c.check, "DispersionCorrectorImpl.cpp", "Internal Error.");
            EXPECT_EQ(correction.output, outputBefore);
            // The checks run in source order, so their lines never go back.
            EXPECT_GE(line, previousLine);
            // Carried over to the other entry point and on to the next case. Equal lines are
            // allowed, since one check fires for both entry points, and again for the pass
            // energies 0.0 and -2.0.
            previousLine = line;
        }
    }
}

// Builds a three-channel merger that is valid unless an argument is overridden. The parameters do
// not stand in the constructor's order, so compare them with the call below before adding or
// moving one.
Base::StitchDataMerger makeMerger(std::vector<double> normalisation = {1.0, 1.0, 1.0},
                                  std::vector<double> dispersion = {-0.5, 0.0, 0.5}, double energyStep = 1.0,
                                  std::vector<bool> enables = {true, true, true}, double width = 10.0)
{
    return Base::StitchDataMerger(std::move(enables), width, 100.0, 100.0, energyStep, 10.0, std::move(normalisation),
                                  std::move(dispersion));
}

// Every check of the stitching reports its own text in the trace and "Internal error. " (with its
// blank) in the error log and the exception.
TEST(ESpectroscopyFailureLog, StitchDataMergerReportsEachCheckFromItsLine)
{
    struct Case {
        const char* check;
        std::function<void()> action;
    };
    // Six values are two full sets for three channels; the five in odd cannot be divided evenly
    // among them.
    std::vector<double> input(6, 1.0);
    std::vector<double> output(12, 0.0);
    std::vector<double> odd(5, 1.0);
    std::vector<double> none;
    const std::vector<Case> cases = {
        {"Invalid vector size for dispersion factors. ",
         [] {
             // Construction alone fails here and in the next three cases, so no block is
             // processed.
             makeMerger({1, 1, 1}, {});
         }},
        {"Invalid vector size for dispersion factors. ",
         [] {
             makeMerger({1, 1, 1}, {0.1, 0.2});
         }},
        {"Fewer than two enabled channels. ",
         [] {
             // Only the middle channel stays enabled, one short of the two required.
             makeMerger({1, 1, 1}, {-0.5, 0.0, 0.5}, 1.0, {false, true, false});
         }},
        {"Invalid detector energy width. ",
         [] {
             makeMerger({1, 1, 1}, {-0.5, 0.0, 0.5}, 1.0, {true, true, true}, 0.0);
         }},
        {"Input buffer is invalid. ", [&] { makeMerger().process(nullptr, &output, true); }},
        {"Invalid input buffer size. ", [&] { makeMerger().process(&odd, &output, true); }},
        {"Output buffer is invalid. ", [&] { makeMerger().process(&input, nullptr, true); }},
        {"Invalid output buffer size. ", [&] { makeMerger().process(&input, &none, true); }},
        {"Invalid energies. ",
         [&] {
             // A descending scan leaves the current energy below the start after one block.
             Base::StitchDataMerger merger = makeMerger({1, 1, 1}, {-0.5, 0.0, 0.5}, -1.0);
             merger.process(&input, &output, false);
             // This second call is the one refused. Both blocks go to one merger because it keeps
             // the current energy between calls; a new merger for each block would start over.
             merger.process(&input, &output, false);
         }},
        {"Invalid vector size for normalisation factors. ",
         [&] {
             // Two factors face three enabled channels. Unlike a wrong number of dispersion
             // factors, this is provoked through a call of process.
             makeMerger({1, 1}).process(&input, &output, true);
         }},
        {"Invalid channel count. ", [] { Base::StitchDataMerger::getOutputBufferSize(10, 100, 110, -0.5, 0.5, 1); }},
        {"Invalid channel spacing. ", [] { Base::StitchDataMerger::getOutputBufferSize(10, 100, 110, 0.5, 0.5, 11); }},
        {"Invalid output buffer size. ",
         [] { Base::StitchDataMerger::getOutputBufferSize(10, 110, 100, -0.5, 0.5, 11); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        expectFailure<Base::Exception>(c.action, c.check, "StitchDataMerger.cpp", "Internal error. ");
    }
    // A block that passes its checks writes nothing.
    BaseCapture capture;
    std::vector<double> fine(12, 0.0);
    makeMerger().process(&input, &fine, true);
    // The valid call that the three refused ones above each alter in one respect: the last
    // argument drops from 11 to 1, the fourth rises from -0.5 to equal the fifth, or 100 and 110
    // are swapped.
    EXPECT_EQ(Base::StitchDataMerger::getOutputBufferSize(10, 100, 110, -0.5, 0.5, 11), 10u);
    EXPECT_TRUE(capture.getTraceMessages().empty());
}

// The recorded text and the thrown text are the same here, so the loop passes c.message for both,
// trailing blanks included.
TEST(ESpectroscopyFailureLog, DeadChannelsAndRegressionReportTheirMessageInAllThreeSteps)
{
    struct Case {
        const char* message;
        const char* file;
        std::function<void()> action;
    };
    std::vector<double> five(5, 1.0);
    const std::vector<double> before = five;
    const std::vector<Case> cases = {
        {"Data size is incorrect. ", "DeadChannelHandler.cpp",
         [&] {
             // Four flags cannot divide five values evenly.
             Base::DeadChannelHandler().process({true, false, true, true}, five);
         }},
        {"Invalid channel count. ", "DeadChannelHandler.cpp", [&] { Base::DeadChannelHandler().process({}, five); }},
        {"Logic Error.", "Regression.cpp",
         [] {
             Base::Regression::linearRegression({1.0}, {1.0, 2.0});
         }},
        {"Logic Error.", "Regression.cpp",
         [] {
             Base::Regression::linearRegression({1.0, 2.0}, {});
         }},
        {"Error doing linear regression.", "Regression.cpp",
         [] {
             // With every x equal to 1, the usual slope denominator, n times the sum of squares
             // less the squared sum, is 3 * 3 - 9 = 0, so no line can be fitted.
             Base::Regression::linearRegression({1.0, 1.0, 1.0}, {1.0, 2.0, 3.0});
         }},
        {"Error doing linear regression.", "Regression.cpp",
         [] {
             // The lengths differ here too, yet the expected text is not the one used for the
             // lists with one value or none.
             Base::Regression::linearRegression({1.0, 2.0}, {1.0, 2.0, 3.0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectFailure<Base::Exception>(c.action, c.message, c.file, c.message);
    }
    // Both dead-channel cases work on this one vector, so a single comparison after the loop
    // covers the two refusals.
    EXPECT_EQ(five, before);

    // The form of the fit that answers false neither logs nor throws.
    BaseCapture capture;
    double intercept = 0.0;
    double slope = 0.0;
    EXPECT_FALSE(Base::Regression::linearRegression({}, {1.0}, intercept, slope));
    // Equal x values again, 2 * 8 - 16 = 0, but here the caller learns of it from the return
    // value.
    EXPECT_FALSE(Base::Regression::linearRegression({2.0, 2.0}, {1.0, 3.0}, intercept, slope));
    EXPECT_THAT(capture.getTraceMessages(), ::testing::IsEmpty());
}

// The matrix toolkit throws the standard library's error and logs nothing.
TEST(ESpectroscopyFailureLog, MatrixErrorsAreThrownWithoutRecords)
{
    struct Case {
        const char* what;
        std::function<void()> action;
    };
    // Shapes chosen to clash: 2 by 3 against 3 by 3 for the sums and the comparison, which throws
    // instead of answering false, and 2 by 3 times itself, where 3 columns meet 2 rows.
    const Base::Matrix a23(2, 3);
    const Base::Matrix a33(3, 3);
    const std::vector<Case> cases = {
        {"bad Basic2DArray size",
         [] {
             Base::Basic2DArray array;
             array.resize(0, 2);
         }},
        {"bad Basic2DArray size", [] { Base::Matrix m(2, -1); }},
        {"Matrices different sizes",
         [&] {
             Base::Matrix m(2, 2);
             // Assignment does not resize its target. The text starts with a capital, unlike that
             // of the sums, and the loop compares it exactly.
             m = a33;
         }},
        {"matrices different sizes", [&] { (void)(a23 + a33); }},
        {"matrices different sizes", [&] { (void)(a23 - a33); }},
        {"Matrix a * Matrix b incommensurate", [&] { (void)(a23 * a23); }},
        {"Matrix a and Matrix b different sizes", [&] { (void)(a23 == a33); }},
        {"Matrix not square", [] { Base::LUMatrix lu(Base::Matrix(3, 2)); }},
    };
    // Opened before the loop and read after it, so that a record from any case would show up.
    BaseCapture capture(Base::Success);
    for (const Case& c : cases) {
        EXPECT_EQ(thrownText<std::runtime_error>(c.action), c.what);
    }
    EXPECT_TRUE(capture.getTraceMessages().empty());
    EXPECT_TRUE(capture.getErrlogMessages().empty());
}

}  // namespace
