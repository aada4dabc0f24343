// The phase/amplitude previewer: pairs of the sample-data tool and pairs written here, separated and
// combined display with the partner's axis on the right, the colours and the band of the combined
// display, the partner curve as the linked picture, and the Q factor of the amplitude curve.
#include "KindFixtures.h"

#include "Main/PreviewerKinds/PhaseAmplitudeCurvePreviewer.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace KindFixtures;
using Main::PhaseAmplitudeCurvePreviewer;
using Type = Store::BrickletDescriptor;

// A slot widget that paints the previewer's first id, as a preview slot does.
class PaintedSlot : public QWidget {
public:
    explicit PaintedSlot(Main::Previewer* shown) : previewer(shown)
    {
        resize(600, 400);
        setAttribute(Qt::WA_DontShowOnScreen);
        show();
    }
    ~PaintedSlot() override { previewer->closeSlotWidgets(this); }
    QImage picture()
    {
        repaint();
        repaint();
        return grab().toImage();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        previewer->paint(&painter, previewer->getFirstId(), rect());
    }

private:
    Main::Previewer* previewer;
};

bool isCyan(QRgb pixel)
{
    return qGreen(pixel) > 150 && qBlue(pixel) > 150 && qRed(pixel) < 100;
}

bool isCyanBand(QRgb pixel)
{
    return qRed(pixel) < 40 && qGreen(pixel) > 120 && qBlue(pixel) > 120;
}

bool isGreenBand(QRgb pixel)
{
    return qRed(pixel) < 40 && qGreen(pixel) > 120 && qBlue(pixel) < 40;
}

TEST(PhaseAmplitudeQFactor, TableOfCurves)
{
    struct Case {
        const char* name;
        std::vector<double> amplitudes;
        double q;
    };
    // Start 100, width 60 over the points: f0 at the peak's index, the band between the first points
    // at or below 0.707 of the peak on either side.
    const Case cases[] = {
        {"peak in the middle", {1, 2, 5, 10, 5, 2, 1}, 130.0 / 20.0},
        {"wider band", {1, 7, 8, 10, 9, 7, 1}, 130.0 / 40.0},
        {"peak at index 0", {10, 5, 1, 1, 1, 1, 1}, 0.0},
        {"never falling on the right", {1, 5, 10, 9, 9, 8, 8}, 0.0},
        {"never falling on the left", {8, 9, 10, 5, 1, 1, 1}, 0.0},
        {"flat", {5, 5, 5, 5, 5, 5, 5}, 0.0},
        {"one point", {5}, 0.0},
        {"no point", {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<QPointF> curve;
        for (const double a : c.amplitudes) {
            curve.append(QPointF(curve.size(), -a));
        }
        EXPECT_NEAR(PhaseAmplitudeCurvePreviewer::computeQFactor(curve, 100.0, 60.0), c.q, 1e-12);
    }
}

// Q of the curve computed another way: the peak by max_element, the crossings by searches outwards.
double independentQ(const QVector<QPointF>& curve, double start, double width)
{
    std::vector<double> a;
    for (const QPointF& point : curve) {
        a.push_back(-point.y());
    }
    const auto peak = std::max_element(a.begin(), a.end());
    const double threshold = 0.707 * *peak;
    const auto below = [threshold](double value) { return value <= threshold; };
    const auto right = std::find_if(peak, a.end(), below);
    const auto left = std::find_if(std::make_reverse_iterator(peak + 1), a.rend(), below);
    if (right == a.end() || left == a.rend() || left.base() - 1 == a.begin()) {
        return 0.0;
    }
    const double step = width / static_cast<double>(a.size() - 1);
    const double f0 = start + step * static_cast<double>(peak - a.begin());
    return f0 / (step * static_cast<double>((right - a.begin()) - (left.base() - 1 - a.begin())));
}

// Links written bricklets into a continuation chain, as the result set does when it reads one.
struct PairLinks : Store::BrickletDescriptor {
    static void link(Store::BrickletDescriptor* previous, Store::BrickletDescriptor* next)
    {
        if (next != nullptr) {
            (next->*&PairLinks::setPredecessor)(previous);
        }
        if (previous != nullptr) {
            (previous->*&PairLinks::setSuccessor)(next);
        }
    }
    static void unlink(Store::BrickletDescriptor* bricklet)
    {
        (bricklet->*&PairLinks::setPredecessor)(nullptr);
        (bricklet->*&PairLinks::setSuccessor)(nullptr);
    }
};

// A pair written here: the own curve and its partner, which continues it. Neither carries the view
// that tells amplitude from phase, so both count as the second kind of curve.
class WrittenPair {
public:
    WrittenPair(const WrittenBricklets::Spec& own, const WrittenBricklets::Spec* partner)
    {
        m_own = std::make_unique<WrittenBricklets::WrittenBricklet>(own);
        m_own->descriptor()->setBrickletType(Type::PhaseAmplitudeCurve);
        if (partner != nullptr) {
            m_partner = std::make_unique<WrittenBricklets::WrittenBricklet>(*partner);
            m_partner->descriptor()->setBrickletType(Type::PhaseAmplitudeCurve);
            PairLinks::link(m_own->descriptor(), m_partner->descriptor());
        }
    }
    ~WrittenPair()
    {
        manager().clear();
        PairLinks::unlink(m_own->descriptor());
        if (m_partner) {
            PairLinks::unlink(m_partner->descriptor());
        }
    }
    Store::BrickletDescriptor* own() const { return m_own->descriptor(); }
    Store::BrickletDescriptor* partner() const { return m_partner ? m_partner->descriptor() : nullptr; }

private:
    std::unique_ptr<WrittenBricklets::WrittenBricklet> m_own;
    std::unique_ptr<WrittenBricklets::WrittenBricklet> m_partner;
};

WrittenBricklets::Spec phaseCurve()
{
    std::vector<int32_t> values;
    for (int i = 0; i < 101; ++i) {
        values.push_back(static_cast<int32_t>(9000 * std::atan((i - 50) / 8.0)));
    }
    WrittenBricklets::Spec spec = WrittenBricklets::curve(101, values, L"linear", 100.0);
    spec.channel = L"Phase";
    spec.unit = L"deg";
    spec.transferParameters = {{L"Factor", 100.0}, {L"Offset", 0.0}};
    return spec;
}

// A resonance around point 50 in raw units; with a unit "dB_V" and a factor (divisor) 100 its values
// are decibels.
WrittenBricklets::Spec amplitudeCurve(const std::wstring& unit, double factor)
{
    std::vector<int32_t> values;
    for (int i = 0; i < 101; ++i) {
        const double x = (i - 50) / 6.0;
        values.push_back(static_cast<int32_t>(2000 + 4000 / std::sqrt(1 + x * x)));
    }
    WrittenBricklets::Spec spec = WrittenBricklets::curve(101, values, L"linear", 100.0);
    spec.channel = L"Amp";
    spec.unit = unit;
    spec.transferParameters = {{L"Factor", factor}, {L"Offset", 0.0}};
    return spec;
}

TEST(PhaseAmplitudeCurvePreviewer, WithoutPartnerSeparatedAlone)
{
    const WrittenBricklets::Spec own = phaseCurve();
    WrittenPair pair(own, nullptr);
    auto* previewer = preview<PhaseAmplitudeCurvePreviewer>(pair.own());
    EXPECT_EQ(previewer->objectName(), "PhaseAmplitudeCurvePreviewer");
    EXPECT_TRUE(Main::isPreviewerKind(previewer, Main::PreviewerKind::PhaseAmplitudeCurve));
    EXPECT_TRUE(previewer->isSeparated());
    EXPECT_FALSE(previewer->isSeparationAvailable());
    EXPECT_EQ(previewer->getLinkedBricklet(), nullptr);
    EXPECT_TRUE(previewer->createMiniDisplayPixmap(QSize(80, 60)).isNull());
    QRect plot(0, 0, 600, 400);
    EXPECT_EQ(previewer->adjustPlotRect(plot), QRect(QPoint(53, 25), QPoint(587, 359)));
    PaintedSlot slot(previewer);
    const QImage picture = slot.picture();
    EXPECT_FALSE(previewer->getScales(&slot).contains("Y2"));
    EXPECT_TRUE(previewer->getScales(&slot).contains("Y"));
    EXPECT_GT(countPixels(picture, QRect(53, 25, 535, 335), isCyan), 0) << "the own second-kind curve";
    EXPECT_EQ(countPixels(picture, QRect(53, 25, 535, 335), isGreen), 0);
}

TEST(PhaseAmplitudeCurvePreviewer, OwnSecondKindWithUnconvertedPartner)
{
    const WrittenBricklets::Spec own = phaseCurve();
    const WrittenBricklets::Spec partner = amplitudeCurve(L"V", 1.0);
    WrittenPair pair(own, &partner);
    auto* previewer = preview<PhaseAmplitudeCurvePreviewer>(pair.own());
    ASSERT_EQ(previewer->getLinkedBricklet(), pair.partner());
    EXPECT_FALSE(previewer->isSeparated());
    EXPECT_TRUE(previewer->isSeparationAvailable());
    // Own second kind, the partner's channel maps 1.0 to 1.0.
    EXPECT_EQ(previewer->getCurveFlags(),
              PhaseAmplitudeCurvePreviewer::OwnIsSecondKind | PhaseAmplitudeCurvePreviewer::Unconverted);
    EXPECT_TRUE(previewer->isLogarithmicScaled());
    EXPECT_FALSE(previewer->isLogarithmicScalingAvailable());
    EXPECT_EQ(previewer->getQFactor(), 0.0);
    EXPECT_EQ(previewer->getLinearScale().start, previewer->getDecibelScale().start);
    EXPECT_EQ(previewer->getLinearScale().width, previewer->getDecibelScale().width);
    EXPECT_EQ(previewer->getLinearScale().unit, previewer->getDecibelScale().unit);
    // The partner's axis from its own range, on the right; the own axis on the left.
    EXPECT_EQ(previewer->getRightAxisSettings().label, "Amp");
    EXPECT_DOUBLE_EQ(previewer->getRightAxisSettings().offset, -previewer->getPartnerMaximum());
    EXPECT_DOUBLE_EQ(previewer->getRightAxisSettings().length,
                     previewer->getPartnerMaximum() - previewer->getPartnerMinimum());
    EXPECT_EQ(previewer->getYAxisSettings().label, "Phase");
    // The own phase axis in degrees (the channel divides by 100), whatever the partner needs.
    const double minimum = previewer->getProcessedData()->getMinimum();
    const double maximum = previewer->getProcessedData()->getMaximum();
    EXPECT_DOUBLE_EQ(previewer->getYAxisSettings().offset, -maximum / 100.0);
    EXPECT_DOUBLE_EQ(previewer->getYAxisSettings().length, (maximum - minimum) / 100.0);

    QRect plot(0, 0, 600, 400);
    EXPECT_EQ(previewer->adjustPlotRect(plot), QRect(QPoint(53, 25), QPoint(546, 359)));
    auto slot = std::make_unique<PaintedSlot>(previewer);
    const QImage combined = slot->picture();
    GuiTest::writePicture(combined, "Phase-Amplitude combined");
    EXPECT_TRUE(previewer->getScales(slot.get()).contains("Y2"));
    // Painting keeps the processed range: the scales never depend on the last painting.
    EXPECT_EQ(previewer->getProcessedData()->getMinimum(), minimum);
    EXPECT_EQ(previewer->getProcessedData()->getMaximum(), maximum);
    // Inside the band's edges.
    const QRect inner(80, 25, 440, 335);
    EXPECT_GT(countPixels(combined, inner, isCyan), 0) << "own curve";
    EXPECT_GT(countPixels(combined, inner, isGreen), 0) << "partner";
    // The band: cyan at the left edge, green at the right.
    EXPECT_GT(countPixels(combined, QRect(53, 25, 3, 335), isCyanBand), 300);
    EXPECT_GT(countPixels(combined, QRect(544, 25, 3, 335), isGreenBand), 300);

    previewer->setSeparated(true);
    EXPECT_EQ(previewer->getBricklets(), QVector<const Store::BrickletDescriptor*>{pair.own()});
    const QImage separated = slot->picture();
    EXPECT_FALSE(previewer->getScales(slot.get()).contains("Y2"));
    EXPECT_EQ(countPixels(separated, QRect(53, 25, 535, 335), isGreen), 0);
    previewer->setSeparated(false);
    EXPECT_EQ(previewer->getBricklets().size(), 2);

    // The linked picture is the partner curve, drawn separated; the temporary previewer goes again.
    const int count = manager().getPreviewerCount();
    const QPixmap linked = previewer->createMiniDisplayPixmap(QSize(120, 80));
    EXPECT_EQ(manager().getPreviewerCount(), count);
    ASSERT_FALSE(linked.isNull());
    EXPECT_EQ(linked.size(), QSize(120, 80));
    GuiTest::writePicture(linked.scaled(360, 240), "Phase-Amplitude linked picture");
    // The partner is a second-kind curve of its own as well.
    EXPECT_GT(countPixels(previewer->getLastLinkedPicture().toImage(), QRect(0, 0, 100, 100), isCyan), 0);
}

// An amplitude in volts that its channel scales has no decibel values to convert, but its axis still
// shows the channel's values, not the raw ones.
TEST(PhaseAmplitudeCurvePreviewer, ScaledPartnerInVoltsKeepsItsTransferFunctionOnItsAxis)
{
    const WrittenBricklets::Spec own = phaseCurve();
    const WrittenBricklets::Spec partner = amplitudeCurve(L"V", 1000.0);
    WrittenPair pair(own, &partner);
    auto* previewer = preview<PhaseAmplitudeCurvePreviewer>(pair.own());
    EXPECT_EQ(previewer->getCurveFlags(),
              PhaseAmplitudeCurvePreviewer::OwnIsSecondKind | PhaseAmplitudeCurvePreviewer::Unconverted);
    EXPECT_FALSE(previewer->isDecibelScaled());
    const double minimum = previewer->getPartnerMinimum();
    const double maximum = previewer->getPartnerMaximum();
    ASSERT_LT(minimum, maximum);
    EXPECT_EQ(previewer->getRightAxisSettings().unit, "V");
    EXPECT_DOUBLE_EQ(previewer->getRightAxisSettings().offset, -maximum / 1000.0);
    EXPECT_DOUBLE_EQ(previewer->getRightAxisSettings().length, (maximum - minimum) / 1000.0);
    EXPECT_EQ(previewer->getLinearScale().width, previewer->getDecibelScale().width);
}

TEST(PhaseAmplitudeCurvePreviewer, DecibelPartnerGivesLinearScaleAndQFactor)
{
    const WrittenBricklets::Spec own = phaseCurve();
    const WrittenBricklets::Spec partner = amplitudeCurve(L"dB_V", 100.0);
    WrittenPair pair(own, &partner);
    auto* previewer = preview<PhaseAmplitudeCurvePreviewer>(pair.own());
    EXPECT_EQ(previewer->getCurveFlags(), PhaseAmplitudeCurvePreviewer::OwnIsSecondKind);
    EXPECT_TRUE(previewer->isDecibelScaled());
    EXPECT_FALSE(previewer->isLogarithmicScaled());
    ASSERT_EQ(previewer->getLinearCurve().size(), 101);
    const Main::AxisSettings x = previewer->getXAxisSettings();
    const double q = previewer->getQFactor();

    EXPECT_GT(q, 0.0);
    EXPECT_NEAR(q, independentQ(previewer->getLinearCurve(), x.offset, x.length), 1e-9);
    EXPECT_EQ(previewer->getDecibelScale().unit, "dBV");
    EXPECT_EQ(previewer->getLinearScale().unit, "V");
    // Linear display: the linear record on the right; logarithmic: the decibel record.
    EXPECT_EQ(previewer->getRightAxisSettings().unit, "V");
    previewer->setLogarithmicScaled(true);
    previewer->applyScalingMode();
    EXPECT_EQ(previewer->getRightAxisSettings().unit, "dBV");
}

TEST(PhaseAmplitudeCurvePreviewer, PairsOfTheRecording)
{
    Recording recording("curves", "512");
    ClearedPreviews cleared;
    int combined = 0;
    for (Store::BrickletDescriptor* bricklet : recording.findAll(Type::PhaseAmplitudeCurve)) {
        SCOPED_TRACE(bricklet->getFileName().getString(false));
        auto* previewer = preview<PhaseAmplitudeCurvePreviewer>(bricklet);
        const int kinds = previewer->getCurveFlags();
        EXPECT_NE(
            kinds & (PhaseAmplitudeCurvePreviewer::OwnIsFirstKind | PhaseAmplitudeCurvePreviewer::OwnIsSecondKind), 0);
        EXPECT_EQ(previewer->isSeparationAvailable(), previewer->getLinkedBricklet() != nullptr);
        if (previewer->isSeparationAvailable() && !previewer->isSeparated()) {
            PaintedSlot slot(previewer);
            GuiTest::writePicture(slot.picture(), "Phase-Amplitude recording " + std::to_string(combined));
            EXPECT_TRUE(previewer->getScales(&slot).contains("Y2"));
            ++combined;
        }
        manager().clear();
    }
    EXPECT_GT(combined, 0);
}

}  // namespace
