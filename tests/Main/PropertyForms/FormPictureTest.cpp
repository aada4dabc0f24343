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
    FormTest::ApplicationLook look;
    ASSERT_FALSE(look.styleSheet.isEmpty());
    for (const FormTest::FormEntry& entry : FormTest::allForms()) {
        SCOPED_TRACE(entry.name);
        FormTest::FormSheet sheet;
        const auto form = entry.build(&sheet);
        sheet.show();
        QApplication::processEvents();
        const QImage picture = sheet.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), sheet.size());
        // The style sheet paints the sheet dark; the form's pale palette shows in no corner of it.
        EXPECT_EQ(picture.pixelColor(2, picture.height() - 2), QColor(0x29, 0x29, 0x29));
        const std::string file = GuiTest::writePicture(picture, entry.name);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(file))) << file;
    }
}

}  // namespace
