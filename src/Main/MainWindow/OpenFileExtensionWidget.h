#ifndef MAIN_MAINWINDOW_OPENFILEEXTENSIONWIDGET_H
#define MAIN_MAINWINDOW_OPENFILEEXTENSIONWIDGET_H

#include <QMetaObject>
#include <QWidget>

class QLabel;

namespace Main {

// The open dialogs' extension: a status line counting the result sets ("*_0001.zelb") and the data
// files of objects ("*--*.*zelb") of the folder being browsed. GUI thread.
class OpenFileExtensionWidget : public QWidget {
    Q_OBJECT

public:
    explicit OpenFileExtensionWidget(QWidget* parent = nullptr);

    // Both counts -1 unless the path is a directory (then true).
    static bool countResultFiles(const QString& path, int& resultSets, int& objects);
    void updateStatusLine(const QString& path);
    QString getStatusText() const;

public slots:
    void onCurrentChanged(const QString& path);
    void onDirectoryEntered(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* statusLine = nullptr;
    QMetaObject::Connection currentConnection;
    QMetaObject::Connection directoryConnection;
};

}  // namespace Main

#endif
