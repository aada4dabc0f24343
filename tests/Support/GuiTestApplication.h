#ifndef TESTS_SUPPORT_GUITESTAPPLICATION_H
#define TESTS_SUPPORT_GUITESTAPPLICATION_H

// The one QApplication of a test program that paints, shows widgets or runs Qt's event loop: made on
// the first call, on the thread that runs the tests (which then is the GUI thread). ctest runs these
// programs with QT_QPA_PLATFORM=offscreen; run by hand, the program chooses it too.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace GuiTest {

inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "kestrelle-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Runs the event loop until the condition holds or the bound passes; answers the condition.
inline bool processEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds bound)
{
    application();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Writes a picture for a reviewer into the build's "test-pictures" folder; answers the file.
inline std::string writePicture(const QImage& image, const std::string& name)
{
#ifdef KESTRELLE_TEST_PICTURE_DIR
    const QString folder = QStringLiteral(KESTRELLE_TEST_PICTURE_DIR);
#else
    const QString folder = QDir::temp().filePath(QStringLiteral("kestrelle-test-pictures"));
#endif
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QString::fromStdString(name) + QStringLiteral(".png"));
    image.save(file, "PNG");
    return file.toStdString();
}

inline std::string writePicture(const QPixmap& pixmap, const std::string& name)
{
    return writePicture(pixmap.toImage(), name);
}

}  // namespace GuiTest

#endif
