/*
 * Lets the user edit five preference texts in a modal form. getPreferences drives it: it builds
 * the dialog on the stack, fills it through setValues, runs it and copies the fields back only
 * after OK. The constructor takes the exporter choices from the session's plug-ins and hides the
 * database group when the configuration says so; that hidden state later decides what
 * getPreferences returns for the two database texts.
 */
#include "Main/MainWindow/PreferencesDialog.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Foundation/Session/Session.h"
#include "Main/Application/Application.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Main {

PreferencesDialog::PreferencesDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto* layout = new QVBoxLayout(this);

    auto* resultGroup = new QGroupBox(QStringLiteral("Result Files"), this);
    auto* resultForm = new QFormLayout(resultGroup);
    resultPathEdit = new QLineEdit(resultGroup);
    resultForm->addRow(QStringLiteral("Path:"), resultPathEdit);
    layout->addWidget(resultGroup);

    databaseGroup = new QGroupBox(QStringLiteral("Database"), this);
    auto* databaseForm = new QFormLayout(databaseGroup);
    databasePathEdit = new QLineEdit(databaseGroup);
    databaseNameEdit = new QLineEdit(databaseGroup);
    databaseForm->addRow(QStringLiteral("Path:"), databasePathEdit);
    databaseForm->addRow(QStringLiteral("Name:"), databaseNameEdit);
    layout->addWidget(databaseGroup);

    auto* exportGroup = new QGroupBox(QStringLiteral("Convert"), this);
    auto* exportForm = new QFormLayout(exportGroup);
    exportPathEdit = new QLineEdit(exportGroup);
    exporterBox = new QComboBox(exportGroup);
    Application* application = Application::instance();
    // Without an application or a session the box stays empty, and an accepted dialog then returns
    // an empty exporter. Plug-ins that are known but not loaded are not offered.
    if (application != nullptr && application->getSession() != nullptr) {
        for (const Kestrelle::Session::PlugInInfo& info : application->getSession()->getPlugInInfo()) {
            if (info.loaded && info.type == L"Exporter") {
                exporterBox->addItem(QString::fromStdWString(info.name));
            }
        }
    }
    exportForm->addRow(QStringLiteral("Path:"), exportPathEdit);
    exportForm->addRow(QStringLiteral("Exporter:"), exporterBox);
    layout->addWidget(exportGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    for (QAbstractButton* button : buttons->buttons()) {
        // The list holds QAbstractButton pointers, while the default flags belong to QPushButton.
        // Push buttons in a dialog start as auto-default, which lets Enter press them.
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            push->setAutoDefault(false);
            push->setDefault(false);
        }
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    const Base::ConfigurationKeys::BoolKey& useDatabase = Base::ConfigurationKeys::useDatabase;
    // The hidden group keeps its line edits, so setValues can fill them in either case. The height
    // is fixed only after hiding, because the size hint then leaves the group out.
    if (!Base::Configuration::getInstance().getBoolValue(useDatabase.key, useDatabase.defaultValue)) {
        databaseGroup->hide();
        adjustSize();
        setFixedHeight(sizeHint().height());
    }
}

void PreferencesDialog::setValues(const QString& resultPath, const QString& databasePath, const QString& databaseName,
                                  const QString& exportPath, const QString& exporter)
{
    resultPathEdit->setText(resultPath);
    databasePathEdit->setText(databasePath);
    databaseNameEdit->setText(databaseName);
    exportPathEdit->setText(exportPath);
    // An exporter that is not in the list gives index -1, which clears the selection, so accepting
    // then returns an empty text. Case counts: "csv" does not select "CSV".
    exporterBox->setCurrentIndex(exporterBox->findText(exporter, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void PreferencesDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter edits, it does not confirm; Escape still cancels.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PreferencesDialog::getPreferences(QString& resultPath, QString& databasePath, QString& databaseName,
                                       QString& exportPath, QString& exporter, QWidget* parent)
{
    PreferencesDialog dialog(parent);
    dialog.setValues(resultPath, databasePath, databaseName, exportPath, exporter);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    resultPath = dialog.resultPathEdit->text();
    // isHidden tells whether the group itself was hidden by the constructor. isVisible would not
    // do here: the dialog has closed by now, so it is false for every child. With the group
    // hidden, accepting empties the caller's database path and name.
    const bool withDatabase = !dialog.databaseGroup->isHidden();
    databasePath = withDatabase ? dialog.databasePathEdit->text() : QString();
    databaseName = withDatabase ? dialog.databaseNameEdit->text() : QString();
    exportPath = dialog.exportPathEdit->text();
    exporter = dialog.exporterBox->currentText();
    return true;
}

}  // namespace Main
