/*
 * Turns a built form into lines of text and reads the stored lines it is compared with. dumpForm
 * writes the form's own properties and palette, then takes the widgets that formControls picks and
 * lets the helpers in the unnamed namespace supply the text, states and tab-order columns. The
 * result is compared as plain strings, so the wording, order and separators used here are the
 * format of the data files: changing one means changing the files too. The code only reads the
 * widgets, and a form must be set up before it is passed in.
 */
#include "FormFixtures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace FormTest {

namespace {

bool isControl(const QWidget* widget)
{
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !widget->isWindow();
}

// Tests the TabFocus bit rather than equality, so StrongFocus and WheelFocus, which contain that
// bit, count as tab stops and ClickFocus does not.
bool takesTab(const QWidget* widget)
{
    return isControl(widget) && (widget->focusPolicy() & Qt::TabFocus) != 0;
}

std::string text(const QString& value)
{
    return value.toStdString();
}

// A label, button or group with no text gives a pair of quotes, while a widget of another kind,
// such as a slider, gives a bare dash. Quotes inside the text are not escaped.
std::string controlText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return '"' + text(label->text()) + '"';
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return '"' + text(button->text()) + '"';
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return '"' + text(group->title()) + '"';
    }
    return "-";
}

// Joins the state words with single blanks in the order of the checks below. An enabled spin box
// from 0 to 9999 at 5 gives: enabled shown range=0..9999 value=5.
std::string states(const QWidget* widget)
{
    std::vector<std::string> out;
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        if (group->isFlat()) {
            out.emplace_back("flat");
        }
        if (group->isCheckable()) {
            out.emplace_back("checkable");
            out.emplace_back(group->isChecked() ? "checked" : "unchecked");
        }
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && button->isCheckable()) {
        out.emplace_back(button->isChecked() ? "checked" : "unchecked");
    }
    out.emplace_back(widget->isEnabled() ? "enabled" : "disabled");
    // isHidden tells whether the control itself is hidden. isVisible would be false for all
    // controls as long as the sheet has not been shown.
    out.emplace_back(widget->isHidden() ? "hidden" : "shown");
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QPixmap picture = label->pixmap(Qt::ReturnByValue);
        if (!picture.isNull()) {
            out.push_back("pixmap=" + std::to_string(picture.width()) + "x" + std::to_string(picture.height()));
        }
        // AlignCenter means centred both ways; a label centred in one direction only gets no word
        // here.
        if (label->alignment() == Qt::AlignCenter) {
            out.emplace_back("centred");
        }
    }
    if (const auto* slider = qobject_cast<const QSlider*>(widget)) {
        out.emplace_back(slider->orientation() == Qt::Horizontal ? "horizontal" : "vertical");
        out.push_back("range=" + std::to_string(slider->minimum()) + ".." + std::to_string(slider->maximum()));
        out.push_back("value=" + std::to_string(slider->value()));
    }
    if (const auto* spin = qobject_cast<const QSpinBox*>(widget)) {
        out.push_back("range=" + std::to_string(spin->minimum()) + ".." + std::to_string(spin->maximum()));
        out.push_back("value=" + std::to_string(spin->value()));
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        out.push_back("items=" + std::to_string(combo->count()));
    }
    if (!widget->toolTip().isEmpty()) {
        out.push_back("tooltip=\"" + text(widget->toolTip()) + '"');
    }
    std::string joined;
    for (const std::string& item : out) {
        joined += (joined.empty() ? "" : " ") + item;
    }
    return joined;
}

// Names the tab stop that follows the widget, or gives a dash if the widget is none itself.
// Disabled and hidden controls count as well, so this is the order the form was built with, not
// what a key press would reach at the moment.
std::string nextInTabOrder(QWidget* widget, const QWidget* form)
{
    if (!takesTab(widget)) {
        return "-";
    }
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // widget. Widgets outside the form are passed over, and a form with a single tab stop names
    // that stop as its own successor.
    for (QWidget* next = widget->nextInFocusChain(); next != widget; next = next->nextInFocusChain()) {
        if (next != form && takesTab(next) && form->isAncestorOf(next)) {
            return text(next->objectName());
        }
    }
    return text(widget->objectName());
}

// An opaque solid brush gives just its colour, such as 240,240,240. Otherwise alpha and style
// follow, so a half-transparent solid brush of that colour gives 240,240,240 alpha=128 style=1.
std::string rgb(const QBrush& brush)
{
    const QColor colour = brush.color();
    std::string out =
        std::to_string(colour.red()) + "," + std::to_string(colour.green()) + "," + std::to_string(colour.blue());
    if (colour.alpha() != 255 || brush.style() != Qt::SolidPattern) {
        out += " alpha=" + std::to_string(colour.alpha()) + " style=" + std::to_string(brush.style());
    }
    return out;
}

}  // namespace

std::vector<QWidget*> formControls(QWidget* form)
{
    std::vector<QWidget*> controls;
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (isControl(child)) {
            controls.push_back(child);
        }
    }
    return controls;
}

std::vector<std::string> dumpForm(QWidget* form)
{
    std::vector<std::string> lines;
    lines.push_back("form " + text(form->objectName()));
    lines.push_back("size " + std::to_string(form->width()) + "x" + std::to_string(form->height()));
    lines.push_back("windowTitle \"" + text(form->windowTitle()) + '"');
    lines.push_back(std::string("contextMenuPolicy ") +
                    (form->contextMenuPolicy() == Qt::CustomContextMenu ? "custom" : "other"));
    const std::pair<QPalette::ColorGroup, const char*> groups[] = {
        {QPalette::Active, "Active"}, {QPalette::Inactive, "Inactive"}, {QPalette::Disabled, "Disabled"}};
    const std::pair<QPalette::ColorRole, const char*> roles[] = {{QPalette::WindowText, "WindowText"},
                                                                 {QPalette::Button, "Button"},
                                                                 {QPalette::Light, "Light"},
                                                                 {QPalette::Midlight, "Midlight"},
                                                                 {QPalette::Dark, "Dark"},
                                                                 {QPalette::Mid, "Mid"},
                                                                 {QPalette::Text, "Text"},
                                                                 {QPalette::BrightText, "BrightText"},
                                                                 {QPalette::ButtonText, "ButtonText"},
                                                                 {QPalette::Base, "Base"},
                                                                 {QPalette::Window, "Window"},
                                                                 {QPalette::Shadow, "Shadow"},
                                                                 {QPalette::AlternateBase, "AlternateBase"},
                                                                 {QPalette::ToolTipBase, "ToolTipBase"},
                                                                 {QPalette::ToolTipText, "ToolTipText"}};
    const QPalette palette = form->palette();
    for (const auto& [group, groupName] : groups) {
        for (const auto& [role, roleName] : roles) {
            lines.push_back(std::string("palette ") + groupName + " " + roleName + " " +
                            rgb(palette.brush(group, role)));
        }
    }
    for (QWidget* control : formControls(form)) {
        const QRect r = control->geometry();
        // WA_SetFont is set when the control was given a font of its own. An inherited font is
        // written as a dash, which keeps the machine's default font size out of the dump. A font
        // sized in pixels gives -1.
        const std::string font =
            control->testAttribute(Qt::WA_SetFont) ? std::to_string(control->font().pointSize()) : std::string("-");
        // The position is relative to the parent named in the same line. parentWidget cannot be
        // null here, because isControl has dropped windows and a widget without a parent is a
        // window.
        lines.push_back(text(control->objectName()) + " | " + control->metaObject()->className() + " | " +
                        text(control->parentWidget()->objectName()) + " | " + std::to_string(r.x()) + "," +
                        std::to_string(r.y()) + "," + std::to_string(r.width()) + "," + std::to_string(r.height()) +
                        " | " + controlText(control) + " | " + font + " | " + states(control) + " | " +
                        nextInTabOrder(control, form));
    }
    return lines;
}

namespace {

// QObject::isSignalConnected is protected. Naming it through a derived class is allowed, and the
// resulting pointer is still a member pointer of QObject, so it can be called on an object of
// another class. No SignalProbe is ever created.
struct SignalProbe : QObject {
    static bool isConnected(const QObject* object, const QMetaMethod& signal)
    {
        return (object->*(&SignalProbe::isSignalConnected))(signal);
    }
};

}  // namespace

bool isSignalConnected(const QObject* object, const QMetaMethod& signal)
{
    return SignalProbe::isConnected(object, signal);
}

std::vector<std::string> readDump(const std::string& formName)
{
    const std::string path = std::string(KESTRELLE_TEST_DATA_DIR) + "/Main/PropertyForms/" + formName + ".txt";
    std::ifstream in(path);
    // Throwing with the path makes a missing data file fail as such, instead of as a comparison
    // with an empty dump.
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::string> lines;
    std::string line;
    // getline drops the line ends, and a final newline adds no empty line, so the vector lines up
    // with what dumpForm returns.
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace FormTest
