#ifndef MAIN_MAINWINDOW_PREFERENCESDIALOG_H
#define MAIN_MAINWINDOW_PREFERENCESDIALOG_H

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace Main {

// The preferences: where result files are looked for, the database's folder and name (only when
// "Main.UseDatabase" is set), and the folder and exporter of Convert. Enter does not confirm.
class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget* parent = nullptr);

    // Runs the dialog on the five texts; they change only when the user accepts (true then).
    static bool getPreferences(QString& resultPath, QString& databasePath, QString& databaseName, QString& exportPath,
                               QString& exporter, QWidget* parent);

    void setValues(const QString& resultPath, const QString& databasePath, const QString& databaseName,
                   const QString& exportPath, const QString& exporter);
    QLineEdit* getResultPathEdit() const { return resultPathEdit; }
    QLineEdit* getDatabasePathEdit() const { return databasePathEdit; }
    QLineEdit* getDatabaseNameEdit() const { return databaseNameEdit; }
    QLineEdit* getExportPathEdit() const { return exportPathEdit; }
    QComboBox* getExporterBox() const { return exporterBox; }
    QGroupBox* getDatabaseGroup() const { return databaseGroup; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* resultPathEdit = nullptr;
    QGroupBox* databaseGroup = nullptr;
    QLineEdit* databasePathEdit = nullptr;
    QLineEdit* databaseNameEdit = nullptr;
    QLineEdit* exportPathEdit = nullptr;
    QComboBox* exporterBox = nullptr;
};

}  // namespace Main

#endif
