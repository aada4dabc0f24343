#ifndef TESTS_SUPPORT_PAINTINGTESTAPPLICATION_H
#define TESTS_SUPPORT_PAINTINGTESTAPPLICATION_H

// The one QGuiApplication of a test program that paints pixmaps without widgets (the plug-in
// library's), made on the first call; ctest runs these programs with QT_QPA_PLATFORM=offscreen, and
// run by hand the program chooses it too.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <string>

namespace PaintingTest {

inline QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "kestrelle-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    return *app;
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

}  // namespace PaintingTest

#endif
