/*
 * Lets the user pick a target folder together with the exporter plug-in to use. The chooser widget
 * fills its box once, during construction, from the session's plug-ins, and the dialog embeds it
 * through the extension mechanism of its base class. A requested name that is not in the box leads
 * to a warning, which is both logged and shown, and to the first entry if there is one.
 */
#include "Main/MainWindow/ExportFileDialog.h"

#include "Base/Logging/LogManager.h"
#include "Foundation/Session/Session.h"
#include "Main/Application/Application.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/MessageBoxes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Main {

SelectExporterWidget::SelectExporterWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SelectExporterWidget"));
    // Set before the box is filled, because warn uses the title for its log entry and message box,
    // and the preselection below can already warn.
    setWindowTitle(QStringLiteral("Select Exporter"));
    auto* vbox = new QVBoxLayout(this);
    vbox->setObjectName(QStringLiteral("vboxLayout"));
    vbox->setSpacing(6);
    vbox->setContentsMargins(0, 0, 0, 0);
    auto* hbox = new QHBoxLayout();
    hbox->setObjectName(QStringLiteral("hboxLayout"));
    hbox->setSpacing(6);
    label = new QLabel(QStringLiteral("Exporter:"), this);
    label->setObjectName(QStringLiteral("lbl_Exporter"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setMinimumWidth(63);
    exporterBox = new QComboBox(this);
    exporterBox->setObjectName(QStringLiteral("cmb_Exporter"));
    exporterBox->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    hbox->addWidget(label);
    hbox->addWidget(exporterBox);
    vbox->addLayout(hbox);

    exporterBox->clear();
    Application* application = Application::instance();
    if (application != nullptr && application->getSession() != nullptr) {
        for (const Kestrelle::Session::PlugInInfo& info : application->getSession()->getPlugInInfo()) {
            // Plug-ins of other types, and exporters that failed to load, are not offered.
            if (info.loaded && info.type == L"Exporter") {
                exporterBox->addItem(QString::fromStdWString(info.name));
            }
        }
        // Comes after the loop, as it searches the filled box. A default exporter that is not
        // loaded therefore warns during construction; without an application or session the box
        // stays empty and nothing is reported.
        selectExporter(application->getDefaultExporter());
    }
    setMaximumHeight(minimumSizeHint().height());
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

void SelectExporterWidget::selectExporter(const QString& name)
{
    const int index = exporterBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        exporterBox->setCurrentIndex(index);
        return;
    }
    if (exporterBox->count() > 0) {
        exporterBox->setCurrentIndex(0);
        // The message contains a paragraph tag, so names are escaped to appear as written even if
        // they hold characters such as an angle bracket.
        warn(QStringLiteral("Failed to select ") + name.toHtmlEscaped() +
             QStringLiteral("- <p> current exporter set to ") + exporterBox->itemText(0).toHtmlEscaped() +
             QStringLiteral("."));
    } else {
        warn(QStringLiteral("Failed to select ") + name.toHtmlEscaped() +
             QStringLiteral("- <p> no exporter available."));
    }
}

// Empty when the box has no entries.
QString SelectExporterWidget::currentExporter() const
{
    return exporterBox->currentText();
}

void SelectExporterWidget::warn(const QString& text)
{
    BASE_ERRLOG(getPackageName(), Base::Warning,
                Base::String((windowTitle() + QStringLiteral(": ") + text).toStdWString()));
    showMessageBox(MessageBoxKind::Warning, windowTitle(), text);
}

void SelectExporterWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Embedding the chooser in a dialog's layout makes that dialog its parent, so this relabels
    // the accept button each time the chooser is shown. Under a parent of another kind the cast
    // gives null and nothing happens.
    if (auto* dialog = qobject_cast<QFileDialog*>(parentWidget())) {
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
    }
}

ExportFileDialog::ExportFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& exporter)
    : ExtensibleFileDialog(parent, caption, directory, QString())
{
    setFileMode(QFileDialog::Directory);
    // setOptions replaces the whole set, so the non-native flag from the base constructor has to
    // be repeated; a native dialog has no layout to take the chooser.
    setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
    selector = new SelectExporterWidget(this);
    // An empty name keeps the default exporter that the chooser has already preselected.
    if (!exporter.isEmpty()) {
        selector->selectExporter(exporter);
    }
    // Shown, with the toggle button hidden, so the user cannot fold the chooser away.
    setExtension(selector, true, true);
}

}  // namespace Main
