#ifndef PLUGINUTILITIES_GUITHREADCALL_H
#define PLUGINUTILITIES_GUITHREADCALL_H

#include <QImage>

#include <atomic>
#include <functional>

namespace PlugIn {

// Runs a job that builds, prints and deletes a plot on the application's GUI thread, since Qt's
// widgets live there only, and returns the image it printed. On the GUI thread the job runs at once;
// from another thread it is queued to the GUI thread's event loop and the caller waits for it. The
// job owns everything it reads (captured by value), so a caller that stops waiting leaves it
// nothing dangling.
//
// A running flag, when given, is looked at while waiting: once it is cleared the caller stops waiting
// and gets a null image, and a job that has not started yet is dropped. So a cancel that waits for
// the export on the GUI thread cannot deadlock with a plot queued there. An exception of the job
// reaches the caller. Without a QApplication there is no GUI thread: PixmapCreationException.
QImage runOnGuiThread(std::function<QImage()> job, const std::atomic<bool>* runningFlag);

}  // namespace PlugIn

#endif
