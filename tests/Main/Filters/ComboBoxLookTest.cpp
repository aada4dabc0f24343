// Combo boxes under the program's look (the application object of these tests sets it up as the
// program does): a box sized to its items shows each of them whole, the match-mode box of the
// filter panel as a plain one.
#include "Main/Filters/MatchModeComboBox.h"

#include "Support/GuiTestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Lets the test ask the box's style where it draws the text field.
template <class Box> class Shown : public Box {
public:
    using Box::Box;
    QRect getTextField() const
    {
        QStyleOptionComboBox option;
        this->initStyleOption(&option);
        return this->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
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

// Shows every item of the box in turn, sized to its items in a row, and checks that none is cut.
template <class Box> void expectEveryItemWhole(Shown<Box>& box, QWidget& row, const char* picture)
{
    row.resize(400, 40);
    row.show();
    for (int index = 0; index < box.count(); ++index) {
        const QString text = box.itemText(index);
        SCOPED_TRACE(text.toStdString());
        box.setCurrentIndex(index);
        if (index == 1 && picture != nullptr) {
            GuiTest::writePicture(row.grab().toImage(), picture);
        }
        // The glyphs' ink, a pixel or two narrower than their advance; a cut text is narrower still.
        const int inked = box.fontMetrics().boundingRect(text).width();
        EXPECT_GE(inkWidthInField(box.grab().toImage(), box.getTextField()), inked - 2);
    }
}

TEST(ComboBoxLookTest, ABoxSizedToItsItemsShowsEachOfThemWhole)
{
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        layout->addWidget(new QLabel(QStringLiteral("Include objects that match")));
        auto* box = new Shown<Main::MatchModeComboBox>(&row);
        layout->addWidget(box);
        layout->addStretch();
        expectEveryItemWhole(*box, row, "MatchModeComboBox-some");
    }
    {
        // Items as the sort panel offers them.
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        auto* box = new Shown<QComboBox>(&row);
        box->addItems({QStringLiteral("(none)"), QStringLiteral("Data File Name"), QStringLiteral("Run Cycle")});
        layout->addWidget(box);
        layout->addStretch();
        expectEveryItemWhole(*box, row, nullptr);
    }
}

}  // namespace
