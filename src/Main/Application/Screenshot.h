#ifndef MAIN_SCREENSHOT_H
#define MAIN_SCREENSHOT_H

#include <QString>

class QWidget;

namespace Main {

class Application;

// The screenshot run (environment variable KESTRELLE_SCREENSHOT naming a PNG file): the program
// takes its message boxes in place of showing them (each appended to "<file>.boxes" as one line of
// kind, title and text separated by tabs, the text's line breaks written as \n), and once its queued
// loads have ended, the window has taken every event of the store, no thumbnail is pending and the
// loop is idle, writes a picture of its main window to the file and "<file>.rows" (object name and
// row count of each named item view the window shows, but the headers, one view a line), then ends
// its loop with 0. With KESTRELLE_SCREENSHOT_PREVIEWS set to a count (at most 20), the first that
// many bricklets of the bricklet list are previewed in the strip, as a double-click does, before the
// picture is taken.
class Screenshot {
public:
    static constexpr int maximumPreviews = 20;
    // The count of KESTRELLE_SCREENSHOT_PREVIEWS, limited to 0 … maximumPreviews; 0 when unset.
    static int requestedPreviews();
    static void previewFirstRows(QWidget& window);

    // The file named by KESTRELLE_SCREENSHOT; empty when the variable is unset or empty.
    static QString requestedFile();

    // Removes what an earlier run left in the file, its rows and its boxes, and takes the message
    // boxes from now on.
    static void takeMessageBoxes(const QString& file);
    // Watches the application and takes the picture of the window when everything is idle.
    static void scheduleCapture(Application& application, QWidget& window, const QString& file);
    // Writes the picture and the rows file; false when the picture cannot be written.
    static bool capture(QWidget& window, const QString& file);
};

}  // namespace Main

#endif
