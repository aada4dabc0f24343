/*
 * Checks what each form's setupUi leaves on a sheet that has not been shown. The parameterised
 * FormTree test builds a form, dumps it and compares the dump with its data file; the FormSetup
 * tests build forms again to pin down single facts, such as start states, sample texts, tab order
 * and the absence of signal connections. Each test calls GuiTest::application first, and those
 * that build forms do so on fresh FormSheet objects. Controls are reached through the Ui object
 * or, where the builder has returned only a shared_ptr<void>, by object name.
 */
#include "FormFixtures.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMetaMethod>
#include <QTranslator>

#include <algorithm>
#include <set>

namespace {

using FormTest::FormSheet;

// Ends each line with a newline, so that differently split lists stay different: "a", "b" does not
// become equal to "ab".
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

// Replaces every occurrence in every line.
std::vector<std::string> replaced(std::vector<std::string> lines,
                                  const std::vector<std::pair<std::string, std::string>>& replacements)
{
    // The lines were taken by value, so the caller's dump stays as it was.
    for (std::string& line : lines) {
        // The pairs are applied in the order given, and a later pair also sees the text that an
        // earlier one put in.
        for (const auto& [from, to] : replacements) {
            // The search goes on behind the inserted text. Replacing "a" by "aa" therefore ends,
            // where searching from the same place again would not. The text to replace must not be
            // empty, since an empty string is found at every position and the loop would never
            // finish.
            for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size())) {
                line.replace(at, from.size(), to);
            }
        }
    }
    return lines;
}

// Takes a FormEntry as its parameter, so each form is a test of its own and one form's failure
// does not stop the others.
class FormTree : public ::testing::TestWithParam<FormTest::FormEntry> { };

TEST_P(FormTree, WidgetTreeEqualsTheFormTable)
{
    // Comes before the first widget, because Qt cannot construct a QWidget without a QApplication.
    GuiTest::application();
    FormSheet sheet;
    const auto form = GetParam().build(&sheet);
    const std::vector<std::string> expected = FormTest::readDump(GetParam().name);
    const std::vector<std::string> actual = FormTest::dumpForm(&sheet);
    // Line by line first, so that a fault names its control.
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
    // The loop above stops at the shorter list. With 60 expected and 58 actual lines it compares
    // 58 pairs, and only this comparison reports the two that are absent.
    EXPECT_EQ(joined(actual), joined(expected));
}

// The lambda puts the form's name into the test name in place of a running number. GoogleTest
// takes only letters, digits and underscores there and wants each name once, so the names in
// allForms have to keep to that.
INSTANTIATE_TEST_SUITE_P(AllForms, FormTree, ::testing::ValuesIn(FormTest::allForms()),
                         [](const auto& testInfo) { return testInfo.param.name; });

// Records what the forms ask to have translated and answers a marked text.
class RecordingTranslator : public QTranslator {
public:
    // translate is const in QTranslator, so the records have to be mutable. A set is enough for
    // the contexts, while the sources keep repeats and empty strings so that they can be counted.
    mutable std::set<std::string> contexts;
    mutable std::vector<std::string> sources;

    // No translation file is loaded, so the base class would report itself empty; this presents
    // the translator as one that has texts.
    bool isEmpty() const override { return false; }
    // Answers "Reset" with "~Reset", so a text on a widget that starts with the mark has come
    // through the translation. An empty source is recorded too.
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        contexts.insert(context);
        sources.emplace_back(sourceText);
        return QStringLiteral("~") + QString::fromUtf8(sourceText);
    }
};

TEST(FormSetup, KeepsAGivenNameTranslatesUnderTheFormNameAndConnectsNothing)
{
    GuiTest::application();
    for (const FormTest::FormEntry& entry : FormTest::allForms()) {
        SCOPED_TRACE(entry.name);
        RecordingTranslator translator;
        // Installed before the sheet is made, so that the requests of setupUi reach it.
        QCoreApplication::installTranslator(&translator);
        // Installing asks for the application's own texts.
        translator.contexts.clear();
        translator.sources.clear();
        FormSheet sheet;
        // Set before the form is built, to show that setupUi leaves an existing name alone. A
        // sheet without a name takes the form's name, as the test of the SAM and XPS forms checks.
        sheet.setObjectName(QStringLiteral("ShownSheet"));
        const auto form = entry.build(&sheet);
        // Ends the recording here, so the checks below see just what was asked for while the sheet
        // was made and the form built.
        QCoreApplication::removeTranslator(&translator);

        EXPECT_EQ(sheet.objectName(), QStringLiteral("ShownSheet"));
        // Comparing the whole set also fails if one text was asked for under some other context,
        // since that would add a second element.
        EXPECT_EQ(translator.contexts, std::set<std::string>{entry.name});
        // Window title and title label come through the translation; nothing empty is translated.
        EXPECT_TRUE(sheet.windowTitle().startsWith(QLatin1Char('~')));
        auto* title = sheet.findChild<QLabel*>(QStringLiteral("title"));
        // The assertion leaves the whole test, not just this round of the loop, so the remaining
        // forms are then not checked.
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->text().startsWith(QLatin1Char('~')));
        EXPECT_EQ(std::count(translator.sources.begin(), translator.sources.end(), std::string()), 0);

        // No control's signal reaches anything: the owning sheet connects them. (QObject's own
        // signals are Qt's bookkeeping.)
        for (QWidget* control : FormTest::formControls(&sheet)) {
            const QMetaObject* meta = control->metaObject();
            // A meta-object numbers inherited methods first, beginning with those of QObject.
            // Starting at QObject's count skips destroyed and objectNameChanged but keeps the
            // signals of QWidget and of the control's own classes.
            for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
                const QMetaMethod method = meta->method(i);
                if (method.methodType() == QMetaMethod::Signal) {
                    EXPECT_FALSE(FormTest::isSignalConnected(control, method))
                        << control->objectName().toStdString() << " " << method.methodSignature().toStdString();
                }
            }
        }
    }
}

// The selection and the usability of the buttons are separate: rbSpsCurves is checked while it is
// still disabled, and switching the group on enables all three without changing which one is
// checked.
TEST(FormSetup, SpmOperationPositionButtonsFollowTheirGroup)
{
    GuiTest::application();
    FormSheet sheet;
    Ui::SpmImageProperties form;
    form.setupUi(&sheet);
    const std::vector<QRadioButton*> positions = {form.rbSpsCurves, form.rbForceCurves, form.rbAtMa};

    EXPECT_TRUE(form.chkOperationPositions->isCheckable());
    EXPECT_FALSE(form.chkOperationPositions->isChecked());
    EXPECT_TRUE(form.rbSpsCurves->isChecked());
    for (QRadioButton* button : positions) {
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }
    form.chkOperationPositions->setChecked(true);
    for (QRadioButton* button : positions) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
    EXPECT_TRUE(form.rbSpsCurves->isChecked());
    EXPECT_FALSE(form.rbForceCurves->isChecked());
    EXPECT_FALSE(form.rbAtMa->isChecked());
}

// Radio buttons that exclude each other can still all be unchecked until one is chosen, and that
// is the start state these groups must have.
TEST(FormSetup, NoChoiceOfPlaneSubtractionOrCalculationMethodIsMade)
{
    GuiTest::application();
    const std::pair<std::string, std::string> groups[] = {
        {"SpmImageProperties", "gbPlaneSubtracting"},
        {"SamImageProperties", "gbCalculationMethod"},
        {"XPSImageProperties", "gbCalculationMethod"},
        {"PathSpectroscopyProperties", "gbCalculationMethod"},
    };
    for (const auto& [formName, groupName] : groups) {
        SCOPED_TRACE(formName);
        FormSheet sheet;
        const auto form = FormTest::findForm(formName).build(&sheet);
        auto* group = sheet.findChild<QGroupBox*>(QString::fromStdString(groupName));
        ASSERT_NE(group, nullptr);
        const auto buttons = group->findChildren<QRadioButton*>();
        // The count also guards the loop below, which would pass without checking anything if the
        // list were empty.
        EXPECT_EQ(buttons.size(), groupName == "gbPlaneSubtracting" ? 4 : 6);
        for (QRadioButton* button : buttons) {
            EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
        }
    }
}

TEST(FormSetup, SamAndXpsFormsDifferOnlyInNameTitleAndChannelSample)
{
    GuiTest::application();
    FormSheet samSheet;
    Ui::SamImageProperties sam;
    sam.setupUi(&samSheet);
    FormSheet xpsSheet;
    Ui::XPSImageProperties xps;
    xps.setupUi(&xpsSheet);

    const std::vector<std::string> samTree = FormTest::dumpForm(&samSheet);
    const std::vector<std::string> xpsTree = FormTest::dumpForm(&xpsSheet);
    // Makes sure there is a difference to begin with; the comparison at the end then shows that
    // the three replacements account for all of it.
    EXPECT_NE(samTree, xpsTree);
    EXPECT_EQ(xpsSheet.objectName(), QStringLiteral("XPSImageProperties"));
    EXPECT_EQ(xps.title->text(), QStringLiteral("XPS Image Properties"));
    EXPECT_EQ(xps.channelName->text(), QStringLiteral("Channel Name: Detector"));
    EXPECT_EQ(sam.channelName->text(), QStringLiteral("Channel Name: Detector_auger"));
    // The form's name stands in the first line of the dump and again as the parent of controls
    // placed directly on the sheet, and replaced changes both. The quotes in the third pair tie it
    // to a label's whole text.
    EXPECT_EQ(joined(replaced(xpsTree,
                              {{"XPSImageProperties", "SamImageProperties"},
                               {"XPS Image Properties", "SAM Image Properties"},
                               {"\"Channel Name: Detector\"", "\"Channel Name: Detector_auger\""}})),
              joined(samTree));
}

TEST(FormSetup, ResetButtonHasNoToolTipUntilTheSheetGivesOne)
{
    GuiTest::application();
    for (const char* name : {"SpmImageProperties", "SamImageProperties", "SemImageProperties", "XPSImageProperties",
                             "ESpSnapshotImageProperties", "VolumeCITSProperties"}) {
        SCOPED_TRACE(name);
        FormSheet sheet;
        // findForm throws for a name that is not in allForms, so a misspelt entry in the list
        // fails the test instead of being passed over.
        const auto form = FormTest::findForm(name).build(&sheet);
        auto* reset = sheet.findChild<QPushButton*>(QStringLiteral("pbResetColourSettings"));
        ASSERT_NE(reset, nullptr);
        EXPECT_TRUE(reset->toolTip().isEmpty());
        EXPECT_EQ(reset->text(), QStringLiteral("Reset"));
    }
}

TEST(FormSetup, SampleTextsUntilTheSheetShowsABricklet)
{
    GuiTest::application();
    struct Case {
        const char* form;
        const char* channel;
        const char* cycle;
    };
    // The texts are those that setupUi itself puts in, compared character by character.
    const Case cases[] = {
        {"SpmImageProperties", "Channel Name: I", "Run/Scan Cyle: 1/3"},
        {"AtMaCurveProperties", "Channel Name: I", "Run/Scan Cyle: 1/3"},
        {"SpsCurveProperties", "Channel Name: I", "Run/Scan Cyle: 1/3"},
        {"PhaseAmplitudeCurveProperties", "Channel Name: I", "Run/Scan Cyle: 1/3"},
        {"PhaseAmplitudeCurveSeparatedProperties", "Channel Name: I", "Run/Scan Cyle: 1/3"},
        {"SamImageProperties", "Channel Name: Detector_auger", "Run/Scan Cyle: 999/99"},
        {"SemImageProperties", "Channel Name: Detector_auger", "Run/Scan Cyle: 999/99"},
        {"XPSImageProperties", "Channel Name: Detector", "Run/Scan Cyle: 999/99"},
        {"ESpCurveProperties", "Channel Name: Detector_Region", "Run/Scan Cyle: 999/99"},
        {"ESpSnapshotImageProperties", "Channel Name: Detector_Region", "Run/Scan Cyle: 999/99"},
        {"PathSpectroscopyProperties", "Channel Name: Detector_Region", "Run/Scan Cyle: 999/99"},
        {"VolumeCITSProperties", "Channel Name: I(V)", "Run/Scan Cyle: 1/1"},
        {"SimpleCurveProperties", "Channel Name: I(V)", "Run/Scan Cyle: 1/1"},
    };
    // A form added to allForms without a row here fails at this point. Only the numbers are
    // compared, so each row has to name a different form.
    ASSERT_EQ(std::size(cases), FormTest::allForms().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        FormSheet sheet;
        const auto form = FormTest::findForm(c.form).build(&sheet);
        EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("channelName"))->text(), QString::fromUtf8(c.channel));
        EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("runScanCycle"))->text(), QString::fromUtf8(c.cycle));
        // The overlay check box is spelled right.
        EXPECT_EQ(sheet.findChild<QCheckBox*>(QStringLiteral("chkRunScanCycle"))->text(),
                  QStringLiteral("Run/Scan Cycle"));
    }
}

// Each block has its own sheet and Ui object, which are gone before the next form is built.
TEST(FormSetup, SnapshotAndPathFormsStartStates)
{
    GuiTest::application();
    {
        FormSheet sheet;
        Ui::ESpSnapshotImageProperties form;
        form.setupUi(&sheet);
        EXPECT_EQ(form.title->text(), QStringLiteral("ESp Snapshot Properties"));
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("ESp Snapshot Image Properties"));
        EXPECT_FALSE(form.chkAxes->isChecked());
        EXPECT_TRUE(form.rbKineticEnergy->isChecked());
        EXPECT_TRUE(form.rbCountsPerSecond->isChecked());
        // findChild returns null when there is no such descendant, so this states that the form
        // has no such group.
        EXPECT_EQ(sheet.findChild<QGroupBox*>(QStringLiteral("gbCharacteristics")), nullptr);
    }
    {
        FormSheet sheet;
        Ui::PathSpectroscopyProperties form;
        form.setupUi(&sheet);
        // QAbstractButton covers check boxes, radio buttons and push buttons alike. A button that
        // is not checkable reports unchecked and so passes.
        for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>()) {
            EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
        }
        EXPECT_EQ(sheet.findChild<QGroupBox*>(QStringLiteral("gbColourSettings")), nullptr);
        EXPECT_EQ(sheet.findChild<QGroupBox*>(QStringLiteral("gbCharacteristics")), nullptr);
        EXPECT_EQ(form.title->height(), 20);
    }
    {
        FormSheet sheet;
        Ui::VolumeCITSProperties form;
        form.setupUi(&sheet);
        EXPECT_TRUE(form.chkAxes->isChecked());
        EXPECT_EQ(sheet.findChild<QGroupBox*>(QStringLiteral("gbCorresponding")), nullptr);
        // The plane box takes 0 to 9999 until the sheet narrows it.
        const std::pair<int, int> values[] = {{9999, 9999}, {10000, 9999}, {0, 0}, {-1, 0}};
        for (const auto& [given, kept] : values) {
            // A value outside the range is moved to the nearer end: 10000 is kept as 9999 and -1
            // as 0.
            form.zPlaneBox->setValue(given);
            EXPECT_EQ(form.zPlaneBox->value(), kept) << given;
        }
    }
}

TEST(FormSetup, PhaseAmplitudeFormsShareTheirMembersButNotTheirPlaces)
{
    GuiTest::application();
    FormSheet plainSheet;
    Ui::PhaseAmplitudeCurveProperties plain;
    plain.setupUi(&plainSheet);
    FormSheet separatedSheet;
    Ui::PhaseAmplitudeCurveSeparatedProperties separated;
    separated.setupUi(&separatedSheet);

    EXPECT_EQ(plain.qFactorLabel->text(), QStringLiteral("10000.0"));
    EXPECT_EQ(separated.qFactorLabel->text(), QStringLiteral("10000.0"));
    // The plain form gives this group only 10 by 10 pixels, which is why the text-fit test leaves
    // it out for that form. The separated form gives it 160 by 140.
    EXPECT_EQ(plain.gbCorresponding->geometry(), QRect(290, 150, 10, 10));
    EXPECT_EQ(separated.gbCorresponding->geometry(), QRect(10, 135, 160, 140));
    EXPECT_FALSE(plain.chkSeparate->isChecked());
    EXPECT_TRUE(separated.chkSeparate->isChecked());
    EXPECT_EQ(plain.chkLogarithmicValues->text(), QStringLiteral("Logarithmic Values"));
    EXPECT_EQ(separated.chkLogarithmicValues->text(), QStringLiteral("Logarithmic Scale"));

    // Lists name, class and parent of each control and leaves out geometry and text, in which the
    // two forms are meant to differ.
    const auto names = [](QWidget* form) {
        std::vector<std::string> out;
        for (QWidget* control : FormTest::formControls(form)) {
            out.push_back(control->objectName().toStdString() + " " + control->metaObject()->className() + " " +
                          control->parentWidget()->objectName().toStdString());
        }
        return out;
    };
    // Controls placed directly on a sheet have the sheet's name as their parent. Both names become
    // "form", so they do not count as a difference. The order of the controls has to agree as
    // well.
    EXPECT_EQ(replaced(names(&plainSheet), {{"PhaseAmplitudeCurveProperties", "form"}}),
              replaced(names(&separatedSheet), {{"PhaseAmplitudeCurveSeparatedProperties", "form"}}));
}

TEST(FormSetup, ESpCurveChoicesExcludeEachOtherAndTabThroughAccumulated)
{
    GuiTest::application();
    FormSheet sheet;
    Ui::ESpCurveProperties form;
    form.setupUi(&sheet);
    EXPECT_EQ(form.chkAveraged->text(), QStringLiteral("Accumulated"));

    // Works like the tab-order walk of dumpForm but returns the widget itself and does not filter
    // by name, so an unnamed tab stop between two controls would show up here.
    const auto nextTab = [&sheet](QWidget* from) {
        for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain()) {
            if (next != &sheet && (next->focusPolicy() & Qt::TabFocus) != 0) {
                return next;
            }
        }
        return from;
    };
    EXPECT_EQ(nextTab(form.rbBindingEnergy), form.chkAveraged);
    EXPECT_EQ(nextTab(form.chkAveraged), form.rbCounts);

    // Both buttons can be checked at once because energy and counts are two separate choices; each
    // check releases only the other button of its own pair.
    form.rbBindingEnergy->setChecked(true);
    form.rbCounts->setChecked(true);
    EXPECT_FALSE(form.rbKineticEnergy->isChecked());
    EXPECT_FALSE(form.rbCountsPerSecond->isChecked());
    // click takes the path of a user's click rather than setting the state directly. It must
    // release rbBindingEnergy and leave rbCounts as it is.
    form.rbKineticEnergy->click();
    EXPECT_TRUE(form.rbKineticEnergy->isChecked());
    EXPECT_FALSE(form.rbBindingEnergy->isChecked());
    EXPECT_TRUE(form.rbCounts->isChecked());
}

TEST(FormSetup, MiniDisplayKeepsItsPictureThroughTheEmptyText)
{
    GuiTest::application();
    int withMiniDisplay = 0;
    for (const FormTest::FormEntry& entry : FormTest::allForms()) {
        FormSheet sheet;
        const auto form = entry.build(&sheet);
        auto* display = sheet.findChild<Main::MiniDisplay*>(QStringLiteral("miniDisplay"));
        // Not all forms have a miniature display. Those without one are passed over, and the count
        // at the end keeps this from hiding a display that has gone missing.
        if (display == nullptr) {
            continue;
        }
        SCOPED_TRACE(entry.name);
        ++withMiniDisplay;
        EXPECT_EQ(display->parentWidget()->objectName(), QStringLiteral("gbCorresponding"));
        EXPECT_TRUE(display->text().isEmpty());
        EXPECT_EQ(display->pixmap(Qt::ReturnByValue).size(), QSize(97, 97));
        // Once more, as a language change would.
        display->setText(QString());
        // A plain QLabel drops its pixmap when it is given a text, even an empty one. The
        // unchanged size shows that MiniDisplay keeps the picture.
        EXPECT_EQ(display->pixmap(Qt::ReturnByValue).size(), QSize(97, 97));
    }
    EXPECT_EQ(withMiniDisplay, 7);
}

TEST(FormPictures, ResourcePicturesHaveTheirSizes)
{
    GuiTest::application();
    const std::pair<const char*, QSize> pictures[] = {
        {":/Images/Contrast.png", QSize(24, 24)},
        {":/Images/Brightness.png", QSize(24, 24)},
        {":/Images/no-image-icon.png", QSize(97, 97)},
    };
    for (const auto& [path, size] : pictures) {
        // A path that is not among the compiled-in resources gives a null pixmap of size 0 x 0 and
        // no exception, so both checks would fail for it.
        const QPixmap picture(QString::fromUtf8(path));
        EXPECT_FALSE(picture.isNull()) << path;
        EXPECT_EQ(picture.size(), size) << path;
    }
}

}  // namespace
