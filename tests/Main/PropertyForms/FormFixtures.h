#ifndef TESTS_MAIN_PROPERTYFORMS_FORMFIXTURES_H
#define TESTS_MAIN_PROPERTYFORMS_FORMFIXTURES_H

#include "Main/PropertySheets/PropertySheet.h"

#include "ui_AtMaCurveProperties.h"
#include "ui_ESpCurveProperties.h"
#include "ui_ESpSnapshotImageProperties.h"
#include "ui_PathSpectroscopyProperties.h"
#include "ui_PhaseAmplitudeCurveProperties.h"
#include "ui_PhaseAmplitudeCurveSeparatedProperties.h"
#include "ui_SamImageProperties.h"
#include "ui_SemImageProperties.h"
#include "ui_SimpleCurveProperties.h"
#include "ui_SpmImageProperties.h"
#include "ui_SpsCurveProperties.h"
#include "ui_VolumeCITSProperties.h"
#include "ui_XPSImageProperties.h"

#include "Support/GuiTestApplication.h"
#include "Support/ProgramLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace FormTest {

// A property sheet that builds nothing itself: the tests build a form on it.
class FormSheet : public Main::PropertySheet {
public:
    explicit FormSheet(QWidget* parent = nullptr) : Main::PropertySheet(parent) { }
    void updateProperties() override { }
};

// One form: its name and a builder that runs its setupUi on a sheet and keeps the form object.
struct FormEntry {
    std::string name;
    std::function<std::shared_ptr<void>(QWidget*)> build;
};

template <class Ui> std::shared_ptr<void> buildForm(QWidget* sheet)
{
    auto form = std::make_shared<Ui>();
    form->setupUi(sheet);
    return form;
}

inline const std::vector<FormEntry>& allForms()
{
    static const std::vector<FormEntry> forms = {
        {"SpmImageProperties", buildForm<Ui::SpmImageProperties>},
        {"SamImageProperties", buildForm<Ui::SamImageProperties>},
        {"SemImageProperties", buildForm<Ui::SemImageProperties>},
        {"XPSImageProperties", buildForm<Ui::XPSImageProperties>},
        {"ESpSnapshotImageProperties", buildForm<Ui::ESpSnapshotImageProperties>},
        {"VolumeCITSProperties", buildForm<Ui::VolumeCITSProperties>},
        {"PathSpectroscopyProperties", buildForm<Ui::PathSpectroscopyProperties>},
        {"AtMaCurveProperties", buildForm<Ui::AtMaCurveProperties>},
        {"ESpCurveProperties", buildForm<Ui::ESpCurveProperties>},
        {"SimpleCurveProperties", buildForm<Ui::SimpleCurveProperties>},
        {"SpsCurveProperties", buildForm<Ui::SpsCurveProperties>},
        {"PhaseAmplitudeCurveProperties", buildForm<Ui::PhaseAmplitudeCurveProperties>},
        {"PhaseAmplitudeCurveSeparatedProperties", buildForm<Ui::PhaseAmplitudeCurveSeparatedProperties>},
    };
    return forms;
}

// Builds every form on a sheet of its own under the program's look, shows the sheet and hands it on.
inline void forEachShownForm(const std::function<void(const FormEntry&, FormSheet&)>& check)
{
    GuiTest::ProgramLook look;
    for (const FormEntry& entry : allForms()) {
        SCOPED_TRACE(entry.name);
        FormSheet sheet;
        const auto form = entry.build(&sheet);
        sheet.show();
        QApplication::processEvents();
        check(entry, sheet);
    }
}

inline const FormEntry& findForm(const std::string& name)
{
    for (const FormEntry& entry : allForms()) {
        if (entry.name == name) {
            return entry;
        }
    }
    throw std::out_of_range(name);
}

// The controls of a form in creation order: named descendants, without Qt's inner parts ("qt_…")
// and pop-up windows.
std::vector<QWidget*> formControls(QWidget* form);

// The widget tree as the data files under tests/data/Main/PropertyForms write it: the form's name, size,
// window title, context-menu policy and palette, then one line per control: name | class | parent |
// x,y,w,h | text | font size | states | next control in tab order.
std::vector<std::string> dumpForm(QWidget* form);

// QObject::isSignalConnected for a test, which may ask any object.
bool isSignalConnected(const QObject* object, const QMetaMethod& signal);

// The data file's lines.
std::vector<std::string> readDump(const std::string& formName);

}  // namespace FormTest

#endif
