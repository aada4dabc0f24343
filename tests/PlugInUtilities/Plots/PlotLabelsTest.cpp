// Scale labels of exported plots are written in the classic notation whatever the desktop's
// language: no digit grouping, a decimal point.
#include "PlugIns/Utilities/Plots/CurvePlot.h"
#include "PlugIns/Utilities/Plots/ImagePlot.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <qwt_scale_draw.h>
#include <qwt_text.h>

#include <QLocale>

namespace {

TEST(PlotLabelsTest, ClassicNumbersOnAGermanDesktop)
{
    GuiTest::application();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    PlugIn::CurvePlot curves(nullptr);
    PlugIn::ImagePlot image(QPixmap(), nullptr);
    for (QwtPlot* plot : {static_cast<QwtPlot*>(&curves), static_cast<QwtPlot*>(&image)}) {
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
            EXPECT_EQ(plot->axisScaleDraw(axis)->label(1200.5).text(), QStringLiteral("1200.5"));
            EXPECT_EQ(plot->axisScaleDraw(axis)->label(-0.25).text(), QStringLiteral("-0.25"));
        }
    }
    QLocale::setDefault(before);
}

}  // namespace
