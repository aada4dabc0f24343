#include "Main/Application/Screenshot.h"

#include "Main/Application/Application.h"
#include "Main/Application/MessageBoxes.h"
#include "Main/Bridge/ExpResultsListener.h"
#include "Main/Gui/IconProvider.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace Main {

QString Screenshot::requestedFile()
{
    return qEnvironmentVariable("KESTRELLE_SCREENSHOT");
}

void Screenshot::takeMessageBoxes(const QString& file)
{
    // What an earlier run on the same file left would read as this run's: its boxes are appended
    // to, and a run that ends without a window writes no picture and no rows.
    for (const QString& stale : {file, file + QStringLiteral(".rows"), file + QStringLiteral(".boxes")}) {
        QFile::remove(stale);
    }
    setMessageBoxHandler([file](MessageBoxKind kind, const QString& title, const QString& text) {
        QFile boxes(file + QStringLiteral(".boxes"));
        if (!boxes.open(QIODevice::WriteOnly | QIODevice::Append)) {
            return;
        }
        const char* name = kind == MessageBoxKind::Information ? "Information"
            : kind == MessageBoxKind::Warning                  ? "Warning"
            : kind == MessageBoxKind::Question                 ? "Question"
                                                               : "Critical";
        QTextStream out(&boxes);
        out.setCodec("UTF-8");
        // One box a line: line breaks of the text are written as \n.
        QString line = text;
        line.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        out << name << '\t' << title << '\t' << line << '\n';
    });
}

int Screenshot::requestedPreviews()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("KESTRELLE_SCREENSHOT_PREVIEWS", &ok);
    return ok ? std::clamp(count, 0, maximumPreviews) : 0;
}

void Screenshot::previewFirstRows(QWidget& window)
{
    const int count = requestedPreviews();
    if (count == 0) {
        return;
    }
    // As the user would: a double-click on each of the first thumbnails of the bricklet list.
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>(QStringLiteral("BrickletsListView"))) {
        const QAbstractItemModel* model = view->model();
        for (int row = 0; model != nullptr && row < std::min(count, model->rowCount()); ++row) {
            emit view->doubleClicked(model->index(row, 0));
        }
    }
}

void Screenshot::scheduleCapture(Application& application, QWidget& window, const QString& file)
{
    // A poll, not a one-off: the queued loads end on the store's threads, and the application is
    // idle only once their last state has reached it.
    auto* poll = new QTimer(&application);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, &application, [&application, &window, file, poll] {
        // The window follows the store through the bridge, which may still hold the last load's
        // events when the load has ended; the thumbnails of the rows in view come after the rows.
        ExpResultsListenerPrivate* bridge = ExpResultsListenerPrivate::getInstance();
        if (!application.isIdle() || (bridge != nullptr && bridge->hasQueued()) ||
            IconProvider::getInstance()->getPendingCount() != 0) {
            return;
        }
        poll->stop();
        previewFirstRows(window);
        // Once more through the loop, so that what the last state caused is painted.
        QTimer::singleShot(0, &application,
                           [&application, &window, file] { application.exit(capture(window, file) ? 0 : 1); });
    });
    poll->start();
}

bool Screenshot::capture(QWidget& window, const QString& file)
{
    QFile rows(file + QStringLiteral(".rows"));
    if (rows.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream out(&rows);
        out.setCodec("UTF-8");
        for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
            // A table's headers are item views too, but show no rows; the lists inside combo boxes
            // and other helpers of a widget are not named and not shown.
            if (qobject_cast<const QHeaderView*>(view) != nullptr || view->objectName().isEmpty() ||
                !view->isVisible()) {
                continue;
            }
            const int count = view->model() != nullptr ? view->model()->rowCount() : 0;
            out << view->objectName() << ' ' << count << '\n';
        }
    }
    return window.grab().save(file, "PNG");
}

}  // namespace Main
