#include "Main/PropertySheets/ESpSnapshotImageProperties.h"
#include "Main/PropertySheets/ImageProperties.h"

#include "SheetFakes.h"
#include "Support/GuiTestApplication.h"
#include "Support/ProgramLook.h"

#include "ui_ESpSnapshotImageProperties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>
#include <QTextStream>

#include <iostream>
#include <string>

using namespace SheetFake;

namespace {

// A small spatial image standing for the one linked to the snapshot.
QPixmap spatialImage()
{
    QImage image(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixelColor(x, y, QColor::fromHsv((x * 2 + y) % 360, 160, 60 + (x * y) % 180));
        }
    }
    return QPixmap::fromImage(image);
}

std::string takePicture(QWidget* sheet, const std::string& name)
{
    sheet->show();
    QApplication::processEvents();
    const std::string file = GuiTest::writePicture(sheet->grab(), name);
    std::cout << "picture: " << file << std::endl;
    return file;
}

}  // namespace

// Pictures for a reviewer (a text cut off, a group out of place): the SPM image sheet,
// the snapshot sheet in image and curve display, and a shrunk sheet.
TEST(SheetPictures, SheetsBoundToPreviewers)
{
    GuiTest::ProgramLook look;
    registerKinds();

    SpmPreviewer spm;
    Made<Main::SpmImageProperties> spmSheet(&spm);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(takePicture(spmSheet.sheet.get(), "Sheet SPM image"))));

    for (bool curve : {false, true}) {
        SnapshotPreviewer snapshot;
        snapshot.state.linkedPixmap = spatialImage();
        snapshot.state.curveDisplay = curve;
        snapshot.state.energyAxis = 1;
        Made<Main::ESpSnapshotImageProperties> sheet(&snapshot);
        const std::string name = curve ? "Sheet ESp snapshot curve" : "Sheet ESp snapshot image";
        const std::string file = takePicture(sheet.sheet.get(), name);
        const QImage picture(QString::fromStdString(file));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), sheet->size());
    }

    // A sheet made shrunk: its animation shrinks it at once to its title bar.
    SpmPreviewer shrunkPreviewer;
    auto shrunk = std::make_unique<Main::SpmImageProperties>(nullptr);
    shrunk->setPreviewer(&shrunkPreviewer);
    shrunk->setExpanded(false);
    shrunk->setupForm();
    shrunk->updateProperties();
    shrunk->show();
    QElapsedTimer timer;
    timer.start();
    while (shrunk->height() > 23 && timer.elapsed() < 3000) {
        QTest::qWait(10);
    }
    EXPECT_EQ(shrunk->height(), 23);
    takePicture(shrunk.get(), "Sheet shrunk");
}
