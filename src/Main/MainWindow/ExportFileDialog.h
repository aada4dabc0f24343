#ifndef MAIN_MAINWINDOW_EXPORTFILEDIALOG_H
#define MAIN_MAINWINDOW_EXPORTFILEDIALOG_H

#include "Main/MainWindow/ExtensibleFileDialog.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace Main {

// The exporter chooser: the names of the loaded exporter plug-ins, the application's default
// exporter preselected. GUI thread.
class SelectExporterWidget : public QWidget {
    Q_OBJECT

public:
    explicit SelectExporterWidget(QWidget* parent = nullptr);

    // Exact, case-sensitive; an unknown name falls back to the first exporter with a warning.
    void selectExporter(const QString& name);
    QString currentExporter() const;
    QComboBox* getComboBox() const { return exporterBox; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void warn(const QString& text);

    QLabel* label = nullptr;
    QComboBox* exporterBox = nullptr;
};

// The export dialog: a folder chooser with the exporter chooser below it and "Export" as its button.
class ExportFileDialog : public ExtensibleFileDialog {
    Q_OBJECT

public:
    ExportFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& exporter);

    void selectExporter(const QString& name) { selector->selectExporter(name); }
    QString currentExporter() const { return selector->currentExporter(); }
    SelectExporterWidget* getSelector() const { return selector; }

private:
    SelectExporterWidget* selector = nullptr;
};

}  // namespace Main

#endif
