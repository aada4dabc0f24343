#ifndef MAIN_MAINWINDOW_EXTENSIBLEFILEDIALOG_H
#define MAIN_MAINWINDOW_EXTENSIBLEFILEDIALOG_H

#include <QFileDialog>

class QPushButton;

namespace Main {

// A non-native file dialog with an extension widget below its file list, shown and hidden by a toggle
// button (or always shown when the button is hidden), and static helpers in the manner of
// QFileDialog's own. GUI thread.
class ExtensibleFileDialog : public QFileDialog {
    Q_OBJECT

public:
    ExtensibleFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
    ExtensibleFileDialog(QWidget* parent, Qt::WindowFlags flags);

    void setExtension(QWidget* newExtension, bool show, bool hideToggle);
    void showExtension(bool show);
    void setToggleButtonText(const QString& text);
    bool isExtensionShown() const;
    bool hasExtension() const { return extension != nullptr; }
    QWidget* getExtension() const { return extension; }
    QPushButton* getToggleButton() const { return toggleButton; }
    void setFilterEditable(bool editable);

    // A directory: file mode Directory, files hidden with ShowDirsOnly.
    static QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& directory,
                                        Options options, QWidget* extension, bool show, bool hideToggle);
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter, QString* selectedFilter, Options options, QWidget* extension,
                                   bool show, bool hideToggle);
    static QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                        const QString& filter, QString* selectedFilter, Options options,
                                        QWidget* extension, bool show, bool hideToggle);
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter, QString* selectedFilter, Options options, QWidget* extension,
                                   bool show, bool hideToggle);

public slots:
    void updateToggleButtonText(bool on);

private:
    static QStringList runFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter, QString* selectedFilter, Options options,
                                     QWidget* extension, bool show, bool hideToggle, FileMode mode, bool save);

    QPushButton* toggleButton = nullptr;
    QWidget* extension = nullptr;
    int extensionRow = 0;
};

}  // namespace Main

#endif
