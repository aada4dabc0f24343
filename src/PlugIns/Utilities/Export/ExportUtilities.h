#ifndef PLUGINUTILITIES_EXPORTUTILITIES_H
#define PLUGINUTILITIES_EXPORTUTILITIES_H

#include "Base/Core/String.h"

#include <atomic>
#include <ostream>
#include <utility>
#include <vector>

namespace Kestrelle {
class Session;
}

namespace PlugIn {

class BrickletInfo;

// The export file of the bricklet in the target folder, without extension: the stem of its data file
// (for data inside a chain file, the chain's name without "_0001", "--", run cycle, "_", scan cycle),
// "-" and its channel group up to the first ".". Every value comes from the session; the session
// keeps the name one file in the folder.
Base::String makeBrickletExportPath(Kestrelle::Session* session, const BrickletInfo& info,
                                    const Base::String& targetFolder);

// Exports every bricklet of the selection as image files in the target folder, in the image format
// ("png", "tiff", "jpg", "bmp": Qt's format name and the file extension). Runs on the export thread;
// stops between bricklets once the running flag is cleared (the flag is only read). A bricklet that
// cannot be exported becomes a session message. Plots are drawn on the application's GUI thread.
void exportBrickletImages(Kestrelle::Session* session, void* selection, const Base::String& imageFormat,
                          const Base::String& targetFolder, bool overwrite, const std::atomic<bool>* runningFlag);

// "Peak 2" -> "Peak", "2"; "Peak2" -> "Peak", "2"; "2nd" -> "2nd", ""; three words give two empty parts.
void splitNameAndNumber(const Base::String& text, Base::String& first, Base::String& second);

// List writers: the elements in order with "\n" between two of them and none after the last.
// Numbers in the stream's own format; texts in the ANSI code page, as the session converts them.
std::ostream& operator<<(std::ostream& stream, const std::vector<double>& values);
std::ostream& operator<<(std::ostream& stream, const std::vector<std::pair<Base::String, Base::String>>& pairs);

}  // namespace PlugIn

#endif
