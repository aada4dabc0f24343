#ifndef TESTS_PLUGINUTILITIES_PIXMAPS_PRINTEDPLOTS_H
#define TESTS_PLUGINUTILITIES_PIXMAPS_PRINTEDPLOTS_H

// What the plots printed while a collector lives, and the white page round every plot.

#include "PlugIns/Utilities/Plots/PrintedPlot.h"
#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

struct PrintedPlots {
    PrintedPlots()
    {
        GuiTest::application();
        PlugIn::setPrintedPlotObserver([this](const PlugIn::PrintedPlot& plot) { plots.push_back(plot); });
    }
    ~PrintedPlots() { PlugIn::setPrintedPlotObserver(nullptr); }
    PrintedPlots(const PrintedPlots&) = delete;
    PrintedPlots& operator=(const PrintedPlots&) = delete;

    std::vector<PlugIn::PrintedPlot> plots;
};

inline void expectWhiteCorners(const QImage& image)
{
    for (const QPoint& corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                 QPoint(image.width() - 1, image.height() - 1)}) {
        EXPECT_EQ(image.pixel(corner), qRgb(255, 255, 255));
    }
}

#endif
