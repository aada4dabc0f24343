/*
 * Shows a report in a text browser and writes it to a file on request. The text is kept in a
 * member that feeds both the display and slot_save, so the file holds the report as it was passed
 * in and not the HTML that Qt would generate from the browser's document. Saving proposes a name
 * in getStartFolder, writes through a QSaveFile and ends in a single warning for failures at
 * opening, writing or committing.
 */
#include "Main/MainWindow/SystemInfoDialog.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MessageBoxes.h"
#include "Main/MainWindow/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextStream>
#include <QVBoxLayout>

namespace Gui {

SystemInfoDialog::SystemInfoDialog(QWidget* parent, const QString& text) : QDialog(parent), report(text)
{
    setWindowTitle(QStringLiteral("System Information"));
    setMinimumSize(defaultWidth, defaultHeight);
    resize(defaultWidth, defaultHeight);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(2, 2, 2, 2);
    browser = new QTextBrowser(this);
    // setText itself decides whether the text is HTML or plain.
    browser->setText(report);
    layout->addWidget(browser);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer pushes the buttons to the right; the fixed one added after them keeps
    // 18 pixels between them and the edge.
    buttons->addItem(new QSpacerItem(475, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    saveButton = new QPushButton(QStringLiteral("&Save..."), this);
    saveButton->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    for (QPushButton* button : {saveButton, okButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    buttons->addItem(new QSpacerItem(18, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->addLayout(buttons);

    // There is nothing to confirm, so OK ends the dialog with the same result code as Escape.
    connect(okButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &SystemInfoDialog::slot_save);
}

QString SystemInfoDialog::getStartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The location can be empty or name a folder that was never created, so both are tested before
    // it is used.
    if (!documents.isEmpty() && QDir(documents).exists()) {
        return documents;
    }
    return QDir::homePath();
}

void SystemInfoDialog::slot_save()
{
    const QString proposed = QDir(getStartFolder()).absoluteFilePath(QStringLiteral("SystemInfo.html"));
    const QString fileName =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save System Information"), proposed,
                                     QStringLiteral("HTML (*.html *.htm)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (fileName.isEmpty()) {
        return;
    }
    // Written beside the target and renamed over it only when complete, so that a failure anywhere
    // leaves a file that was there as it was.
    QSaveFile file(fileName);
    bool saved = false;
    if (file.open(QIODevice::WriteOnly)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTextStream out(&file);
        // Encoding and mark must be set before the first output, since the mark goes out ahead of
        // the text.
        out.setCodec("UTF-8");
        // The mark tells browsers the encoding; the report's head names none.
        out.setGenerateByteOrderMark(true);
        out << report;
        // The text stream buffers, so a write error may show only after the flush; the text must
        // also have reached the file before the commit.
        out.flush();
        if (out.status() != QTextStream::Ok) {
            // After this commit discards the temporary file and returns false, which leads to the
            // warning below.
            file.cancelWriting();
        }
        saved = file.commit();
        // Undoes the one setOverrideCursor call on success and failure alike, before the message
        // box can appear.
        QApplication::restoreOverrideCursor();
    }
    if (!saved) {
        BASE_TRACE(getPackageName(), Base::Error, L"SystemInfo::save_slot: Could not save file.");
        Main::showMessageBox(Main::MessageBoxKind::Warning, QStringLiteral("Save System Information"),
                             QStringLiteral("Could not save file.\nPerhaps Filename\n>") + fileName +
                                 QStringLiteral("<\n is not valid.\n"));
    }
}

}  // namespace Gui
