#ifndef MAIN_MAINWINDOW_SYSTEMINFODIALOG_H
#define MAIN_MAINWINDOW_SYSTEMINFODIALOG_H

#include <QDialog>
#include <QString>

class QPushButton;
class QTextBrowser;

namespace Gui {

// Shows the HTML system-information report and saves it as a file of the user's choice.
class SystemInfoDialog : public QDialog {
    Q_OBJECT

public:
    SystemInfoDialog(QWidget* parent, const QString& report);

    QTextBrowser* getBrowser() const { return browser; }
    QPushButton* getSaveButton() const { return saveButton; }
    QPushButton* getOkButton() const { return okButton; }
    // Where the file dialog starts: the documents folder, else the home folder.
    static QString getStartFolder();

public slots:
    // Asks for a file name and writes the report there as UTF-8, whole or not at all: a file that
    // was there stays unchanged when the writing fails, and the user is warned.
    void slot_save();

private:
    const int defaultWidth = 500;
    const int defaultHeight = 270;
    QString report;
    QTextBrowser* browser = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* okButton = nullptr;
};

}  // namespace Gui

#endif
