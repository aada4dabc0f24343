/*
 * Adds an extra widget, with an optional button to fold it in and out, to the standard file
 * dialog. The first setExtension call creates the button and fixes the grid row that extensions
 * use; until then the methods that deal with the button do nothing or report false. The button's
 * check state decides whether the extension is visible, and signal connections keep the two in
 * step. The static functions all run through runFileDialog, which builds a dialog, shows it
 * modally and returns the selection.
 */
#include "Main/MainWindow/ExtensibleFileDialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>

namespace Main {

ExtensibleFileDialog::ExtensibleFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                           const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
    // The extension lives in the dialog's own layout, which only the non-native dialog has.
    setOption(QFileDialog::DontUseNativeDialog, true);
    connect(this, &QDialog::accepted, this, &QWidget::close);
    connect(this, &QDialog::rejected, this, &QWidget::close);
}

ExtensibleFileDialog::ExtensibleFileDialog(QWidget* parent, Qt::WindowFlags flags) : QFileDialog(parent, flags)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    connect(this, &QDialog::accepted, this, &QWidget::close);
    connect(this, &QDialog::rejected, this, &QWidget::close);
}

// Replaces the current extension; null removes it and hides the button. The new widget becomes a
// child of the dialog when it is added to the layout, so it is destroyed with the dialog. A
// replaced widget is only hidden and remains a child.
void ExtensibleFileDialog::setExtension(QWidget* newExtension, bool show, bool hideToggle)
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (toggleButton == nullptr) {
        toggleButton = new QPushButton(this);
        toggleButton->setCheckable(true);
        toggleButton->hide();
        // No extension is connected to the button yet, so this only sets its text and check state;
        // the state is applied to the extension further down.
        showExtension(show);
        if (grid != nullptr) {
            // The row is remembered because adding the button enlarges the grid. In a grid of 4
            // rows and 3 columns the button goes to row 4, column 2, and the extension later to
            // rows 4 and 5, columns 0 and 1.
            extensionRow = grid->rowCount();
            grid->addWidget(toggleButton, extensionRow, grid->columnCount() - 1);
            grid->setRowStretch(extensionRow, 0);
            grid->setRowStretch(extensionRow + 1, 0);
        } else if (layout() != nullptr) {
            layout()->addWidget(toggleButton);
        }
    }
    // The same widget again changes nothing, not even whether the button is shown.
    if (newExtension == extension) {
        return;
    }
    if (extension != nullptr) {
        extension->hide();
        // Without this the button would go on showing the replaced widget. It also has to precede
        // the setChecked below, which can emit toggled.
        disconnect(toggleButton, &QPushButton::toggled, extension, &QWidget::setVisible);
    }
    extension = newExtension;
    if (extension == nullptr) {
        toggleButton->hide();
        return;
    }
    if (hideToggle) {
        // Checked although it is hidden, so that isExtensionShown reports true for an extension
        // that is permanently visible.
        toggleButton->setChecked(true);
        toggleButton->hide();
    } else {
        toggleButton->show();
    }
    if (grid != nullptr) {
        // Leaves the last column to the button; qMax keeps the span valid in a grid with a single
        // column.
        grid->addWidget(extension, extensionRow, 0, 2, qMax(1, grid->columnCount() - 1));
    } else if (layout() != nullptr) {
        layout()->addWidget(extension);
    }
    // A hidden button means the user could never unfold the extension, so it is shown in that
    // case. isHidden reports an explicit hide, and so works before the dialog itself is on screen.
    extension->setVisible(toggleButton->isChecked() || toggleButton->isHidden());
    connect(toggleButton, &QPushButton::toggled, extension, &QWidget::setVisible);
    // This receiver is the same for every extension, so a plain connect would add one more call
    // per replacement.
    connect(toggleButton, &QPushButton::toggled, this, &ExtensibleFileDialog::updateToggleButtonText,
            Qt::UniqueConnection);
}

void ExtensibleFileDialog::showExtension(bool show)
{
    updateToggleButtonText(show);
    if (show && toggleButton != nullptr) {
        toggleButton->setChecked(true);
    }
}

void ExtensibleFileDialog::updateToggleButtonText(bool on)
{
    if (toggleButton == nullptr) {
        return;
    }
    toggleButton->setText(on ? tr("&Advanced") + QStringLiteral(" >>") : tr("<< &Advanced"));
}

// The text lasts until the button is next toggled, as updateToggleButtonText then sets its own.
// Before the first setExtension there is no button and the text is dropped.
void ExtensibleFileDialog::setToggleButtonText(const QString& text)
{
    if (toggleButton != nullptr) {
        toggleButton->setText(text);
    }
}

// Reports the button's check state, not the widget's visibility, so the answer does not depend on
// the dialog being on screen.
bool ExtensibleFileDialog::isExtensionShown() const
{
    return toggleButton != nullptr && toggleButton->isChecked();
}

void ExtensibleFileDialog::setFilterEditable(bool editable)
{
    if (layout() == nullptr) {
        return;
    }
    // Takes the first combo box placed directly in the dialog's layout; boxes inside nested
    // layouts are not found, since such items have no widget. From then on each edit of its text
    // is sent out as filterSelected.
    for (int i = 0; i < layout()->count(); ++i) {
        if (auto* box = qobject_cast<QComboBox*>(layout()->itemAt(i)->widget())) {
            box->setEditable(editable);
            connect(box, &QComboBox::editTextChanged, this, &QFileDialog::filterSelected);
            return;
        }
    }
}

// The dialog lives only for this call, and an extension placed in its layout is destroyed with it,
// so callers must not use that pointer afterwards. Cancelling returns an empty list.
QStringList ExtensibleFileDialog::runFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                                const QString& filter, QString* selectedFilter, Options options,
                                                QWidget* extension, bool show, bool hideToggle, FileMode mode,
                                                bool save)
{
    ExtensibleFileDialog dialog(parent, caption, directory, filter);
    dialog.setFileMode(mode);
    // Replaces the options set by the constructor, so the non-native flag is added again;
    // otherwise the extension would have no layout to go into.
    dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
    const bool fileVariant = mode != QFileDialog::Directory;
    // Only a file is taken as the initial selection: selecting a folder would open the dialog in
    // its parent, with the folder's name in the file-name box.
    if (fileVariant && !QFileInfo(directory).isDir()) {
        dialog.selectFile(directory);
    }
    if (extension != nullptr) {
        dialog.setExtension(extension, show, hideToggle);
    }
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    }
    // selectedFilter works both ways: it preselects a filter here and receives the user's choice
    // after acceptance. On cancel it keeps its old value.
    if (fileVariant && selectedFilter != nullptr && !selectedFilter->isEmpty()) {
        dialog.selectNameFilter(*selectedFilter);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    if (selectedFilter != nullptr) {
        *selectedFilter = dialog.selectedNameFilter();
    }
    return dialog.selectedFiles();
}

QString ExtensibleFileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& directory,
                                                   Options options, QWidget* extension, bool show, bool hideToggle)
{
    const QStringList selected = runFileDialog(parent, caption, directory, QString(), nullptr, options, extension, show,
                                               hideToggle, QFileDialog::Directory, false);
    // An empty list means the user cancelled, which callers see as an empty string.
    return selected.isEmpty() ? QString() : selected.first();
}

QString ExtensibleFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                              const QString& filter, QString* selectedFilter, Options options,
                                              QWidget* extension, bool show, bool hideToggle)
{
    const QStringList selected = runFileDialog(parent, caption, directory, filter, selectedFilter, options, extension,
                                               show, hideToggle, QFileDialog::ExistingFiles, false);
    return selected.isEmpty() ? QString() : selected.first();
}

QStringList ExtensibleFileDialog::getOpenFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                                   const QString& filter, QString* selectedFilter, Options options,
                                                   QWidget* extension, bool show, bool hideToggle)
{
    return runFileDialog(parent, caption, directory, filter, selectedFilter, options, extension, show, hideToggle,
                         QFileDialog::ExistingFiles, false);
}

QString ExtensibleFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                              const QString& filter, QString* selectedFilter, Options options,
                                              QWidget* extension, bool show, bool hideToggle)
{
    // AnyFile also accepts a name that does not exist yet, which a new file needs.
    const QStringList selected = runFileDialog(parent, caption, directory, filter, selectedFilter, options, extension,
                                               show, hideToggle, QFileDialog::AnyFile, true);
    return selected.isEmpty() ? QString() : selected.first();
}

}  // namespace Main
