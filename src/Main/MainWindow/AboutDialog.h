#ifndef MAIN_MAINWINDOW_ABOUTDIALOG_H
#define MAIN_MAINWINDOW_ABOUTDIALOG_H

#include "Foundation/Session/Session.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTableWidget;

namespace Main {

// The about box: the product picture, the version texts of the program and of its two libraries,
// the copyright and acknowledgements, and the compiler the plug-ins are built with.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    QString getText() const;
    // The rich text of the box.
    static QString createText();

signals:
    void systemInformationRequested();

private:
    QLabel* textLabel = nullptr;
};

// The plug-in modules the session found: the plug-in folder above six columns, one row per module,
// nothing selectable or editable.
class PlugInDialog : public QDialog {
    Q_OBJECT

public:
    explicit PlugInDialog(QWidget* parent = nullptr);
    PlugInDialog(QWidget* parent, const std::vector<Kestrelle::Session::PlugInInfo>& records,
                 const QString& plugInFolder);
    QLabel* getHeading() const { return heading; }
    QTableWidget* getTable() const { return table; }

private:
    QLabel* heading = nullptr;
    QTableWidget* table = nullptr;
};

}  // namespace Main

#endif
