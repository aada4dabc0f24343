// The match-mode box under the program's look (the application object of these tests sets it up as
// the program does): each of its items shows whole.
#include "Main/Filters/MatchModeComboBox.h"

#include "Support/GuiTestApplication.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Lets the test ask the box's style where it draws the text field.
class ShownMatchModeComboBox : public Main::MatchModeComboBox {
public:
    using Main::MatchModeComboBox::MatchModeComboBox;
    QRect getTextField() const
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    }
};

// From the first to the last column of the field that holds light pixels (the text).
int inkWidthInField(const QImage& image, const QRect& field)
{
    int first = -1;
    int last = -1;
    for (int x = std::max(field.left(), 0); x <= field.right() && x < image.width(); ++x) {
        for (int y = std::max(field.top(), 0); y <= field.bottom() && y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) > 100) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST(MatchModeComboBoxTest, EachItemShowsWholeInABoxSizedToThem)
{
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->addWidget(new QLabel(QStringLiteral("Include objects that match")));
    auto* box = new ShownMatchModeComboBox(&row);
    layout->addWidget(box);
    layout->addStretch();
    row.resize(400, 40);
    row.show();
    for (int index = 0; index < box->count(); ++index) {
        const QString text = box->itemText(index);
        SCOPED_TRACE(text.toStdString());
        box->setCurrentIndex(index);
        if (index == 1) {
            GuiTest::writePicture(row.grab().toImage(), "MatchModeComboBox-some");
        }
        // The glyphs' ink, a pixel or two narrower than their advance; a cut text is narrower still.
        const int inked = box->fontMetrics().boundingRect(text).width();
        EXPECT_GE(inkWidthInField(box->grab().toImage(), box->getTextField()), inked - 2);
    }
}

}  // namespace
