// The forms place their controls at fixed rectangles: every text has to fit the rectangle its control
// was given, in the font the program's sheets use, or the sheet shows it cut off.
#include "FormFixtures.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// How much wider than its rectangle a control's text needs to be; 0 when it fits or has no text.
int getOverflow(QWidget* control)
{
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        if (group->title().isEmpty()) {
            return 0;
        }
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls =
            QStyle::SC_GroupBoxLabel | (group->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SubControls());
        option.features = QStyleOptionFrame::None;
        const QRect label =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const int needed = label.left() + group->fontMetrics().horizontalAdvance(group->title());
        return std::max(0, needed - group->width());
    }
    auto* label = qobject_cast<QLabel*>(control);
    auto* button = qobject_cast<QAbstractButton*>(control);
    const bool hasText = (label != nullptr && !label->text().isEmpty() && label->pixmap(Qt::ReturnByValue).isNull() &&
                          !label->wordWrap()) ||
        (button != nullptr && !button->text().isEmpty());
    return hasText ? std::max(0, control->sizeHint().width() - control->width()) : 0;
}

TEST(FormTextFit, EveryTextOfEveryFormFitsItsControl)
{
    ASSERT_FALSE(GuiTest::ProgramLook().getStyleSheet().isEmpty());
    FormTest::forEachShownForm([](const FormTest::FormEntry& entry, FormTest::FormSheet& sheet) {
        std::vector<std::string> cut;
        for (QWidget* control : FormTest::formControls(&sheet)) {
            // Sample texts that the sheet replaces with the bricklet's channel and cycles, and the
            // group that the combined phase/amplitude form keeps only for its sheet to hide.
            const QString name = control->objectName();
            if (name == QLatin1String("channelName") || name == QLatin1String("runScanCycle") ||
                (entry.name == "PhaseAmplitudeCurveProperties" && name == QLatin1String("gbCorresponding"))) {
                continue;
            }
            if (const int overflow = getOverflow(control); overflow > 0) {
                cut.push_back(control->objectName().toStdString() + " by " + std::to_string(overflow) + " px");
            }
        }
        EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut) << " in "
                                 << QFontInfo(sheet.font()).family().toStdString() << " "
                                 << QFontInfo(sheet.font()).pointSize() << " pt, stretch " << sheet.font().stretch();
    });
}

}  // namespace
