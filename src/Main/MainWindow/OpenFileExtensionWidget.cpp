/*
 * Keeps a one-line summary of the folder being browsed in the QFileDialog that is its parent.
 * While shown, the widget listens to the dialog's currentChanged and directoryEntered signals;
 * both handlers trace the path and pass it to updateStatusLine, which has countResultFiles scan
 * the folder and then rewrites the label. showEvent makes the two connections and hideEvent drops
 * them, so the dialog causes no scans while the widget is hidden.
 */
#include "Main/MainWindow/OpenFileExtensionWidget.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace Main {

OpenFileExtensionWidget::OpenFileExtensionWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OpenFileExtensionWidget"));
    setWindowTitle(QStringLiteral("OpenFileDialogExtension"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("vboxLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    statusLine = new QLabel(this);
    statusLine->setObjectName(QStringLiteral("lblStatusLine"));
    statusLine->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    statusLine->setMinimumWidth(63);
    layout->addWidget(statusLine);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The minimum must be set first: the next line copies its height into the maximum, which fixes
    // the height while the width can still grow.
    setMinimumSize(sizeHint());
    setMaximumHeight(minimumHeight());
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

bool OpenFileExtensionWidget::countResultFiles(const QString& path, int& resultSets, int& objects)
{
    resultSets = -1;
    objects = -1;
    const QFileInfo info(path);
    if (!info.isDir()) {
        return false;
    }
    const QDir folder(path);
    // Only names are matched, so one entry can count twice: "a--b_0001.zelb" adds 1 to each
    // number. No filter flags are given, so sub-folders with matching names count too.
    resultSets = folder.entryList({QStringLiteral("*_0001.zelb")}, QDir::NoFilter, QDir::Unsorted).size();
    objects = folder.entryList({QStringLiteral("*--*.*zelb")}, QDir::NoFilter, QDir::Unsorted).size();
    return true;
}

void OpenFileExtensionWidget::updateStatusLine(const QString& path)
{
    int resultSets = 0;
    int objects = 0;
    // A path that is no folder, such as a file selected in the dialog, leaves the last folder's
    // counts on display.
    if (!countResultFiles(path, resultSets, objects)) {
        return;
    }
    const QString sets = (resultSets == 1 ? tr("%1 Result Set") : tr("%1 Result Sets")).arg(resultSets);
    const QString items = (objects == 1 ? tr("%1 Object") : tr("%1 Objects")).arg(objects);
    statusLine->setText(sets + QStringLiteral(" / ") + items);
    statusLine->adjustSize();
}

QString OpenFileExtensionWidget::getStatusText() const
{
    return statusLine->text();
}

void OpenFileExtensionWidget::onCurrentChanged(const QString& path)
{
    BASE_TRACE(getPackageName(), Base::Info,
               Base::String(objectName().toStdWString() + L": onCurrentChanged(" + path.toStdWString() + L")"));
    updateStatusLine(path);
}

void OpenFileExtensionWidget::onDirectoryEntered(const QString& path)
{
    BASE_TRACE(getPackageName(), Base::Info,
               Base::String(objectName().toStdWString() + L": onDirectoryEntered(" + path.toStdWString() + L")"));
    updateStatusLine(path);
}

void OpenFileExtensionWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (auto* dialog = qobject_cast<QFileDialog*>(parentWidget())) {
        // Dropping the old connections first keeps a second show without a hide in between from
        // handling each signal twice. On the first show there is nothing to drop and the calls do
        // nothing.
        disconnect(currentConnection);
        disconnect(directoryConnection);
        currentConnection =
            connect(dialog, &QFileDialog::currentChanged, this, &OpenFileExtensionWidget::onCurrentChanged);
        directoryConnection =
            connect(dialog, &QFileDialog::directoryEntered, this, &OpenFileExtensionWidget::onDirectoryEntered);
        // The signals report changes only, so the folder the dialog starts in is counted here.
        updateStatusLine(dialog->directory().absolutePath());
    }
}

void OpenFileExtensionWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    disconnect(currentConnection);
    disconnect(directoryConnection);
}

}  // namespace Main
