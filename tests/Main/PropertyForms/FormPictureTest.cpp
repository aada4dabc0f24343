#include "FormFixtures.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>

namespace {

// One picture per form, "<form name>.png", for a reviewer: the sheet as the program shows it.
TEST(FormPictures, EachFormIsDrawnOnASheetUnderTheApplicationStyle)
{
    ASSERT_FALSE(GuiTest::ProgramLook().getStyleSheet().isEmpty());
    FormTest::forEachShownForm([](const FormTest::FormEntry& entry, FormTest::FormSheet& sheet) {
        const QImage picture = sheet.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), sheet.size());
        // The style sheet paints the sheet dark; the form's pale palette shows in no corner of it.
        EXPECT_EQ(picture.pixelColor(2, picture.height() - 2), QColor(0x29, 0x29, 0x29));
        const std::string file = GuiTest::writePicture(picture, entry.name);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(file))) << file;
    });
}

}  // namespace
