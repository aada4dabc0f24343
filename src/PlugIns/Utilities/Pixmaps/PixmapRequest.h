#ifndef PLUGINUTILITIES_PIXMAPREQUEST_H
#define PLUGINUTILITIES_PIXMAPREQUEST_H

#include "PlugIns/Utilities/ESpData/CountedValues.h"

#include <QPixmap>

#include <atomic>
#include <climits>
#include <vector>

namespace Kestrelle {
class Session;
}

namespace PlugIn {

class AxisInfo;
class BrickletInfo;

// The size a caller asks of a pixmap. Only the electron-spectroscopy image creators read it (the
// largest width and height, to which they scale the image).
struct PixmapSize {
    int maxWidth = INT_MAX;
    int minWidth = 0;
    int maxHeight = INT_MAX;
    int minHeight = 0;
    int index = -1;
};

// The object on which the pixmap creators run, one per creator call. Every creator takes the data as
// CountedValues: the raw values of a scanning-probe or 2D ESp bricklet (count = their number) or the
// result of an electron-spectroscopy processor; the bricklet's type code tells them apart. A creator
// throws a Base::Exception for every failure and returns one pixmap (four, by scan direction, for
// createImagePlotPixmaps; a null one where a direction is missing).
//
// Plots are widgets: the creators compute everything from the session on the calling thread and
// hand the plot's build, print and deletion to the GUI thread (see Plots/GuiThreadCall.h). With a
// running flag set (setRunningFlag), a cleared flag stops waiting for the GUI thread: the creator
// then returns null pixmaps, which the exporter does not save once the flag is cleared.
class PixmapRequest {
public:
    using Creator = std::vector<QPixmap> (PixmapRequest::*)(const CountedValues& data, BrickletInfo* bricklet,
                                                            Kestrelle::Session* session, const PixmapSize& size,
                                                            AxisInfo* axes);

    PixmapRequest() = default;

    void setParameterIndex(int index) { m_parameterIndex = index; }
    int getParameterIndex() const { return m_parameterIndex; }
    void setRunningFlag(const std::atomic<bool>* runningFlag) { m_runningFlag = runningFlag; }
    const std::atomic<bool>* getRunningFlag() const { return m_runningFlag; }

    // Electron-spectroscopy spectra and profiles, one page of 595 x 419.
    std::vector<QPixmap> createSpectrumPixmap(const CountedValues& data, BrickletInfo* bricklet,
                                              Kestrelle::Session* session, const PixmapSize& size, AxisInfo* axes);
    // Scanning-probe curves from the bricklet's contents (the data is not read).
    std::vector<QPixmap> createCurvePlotPixmap(const CountedValues& data, BrickletInfo* bricklet,
                                               Kestrelle::Session* session, const PixmapSize& size, AxisInfo* axes);
    // 2D SPM images: fwd-up, bwd-up, fwd-down, bwd-down.
    std::vector<QPixmap> createImagePlotPixmaps(const CountedValues& data, BrickletInfo* bricklet,
                                                Kestrelle::Session* session, const PixmapSize& size, AxisInfo* axes);
    // Electron-spectroscopy images: dispatches on the type code to the four below.
    std::vector<QPixmap> createESpImagePixmap(const CountedValues& data, BrickletInfo* bricklet,
                                              Kestrelle::Session* session, const PixmapSize& size, AxisInfo* axes);
    std::vector<QPixmap> createESpSemSamPixmap(const CountedValues& data, BrickletInfo* bricklet,
                                               Kestrelle::Session* session, const PixmapSize& size, AxisInfo* axes);
    std::vector<QPixmap> createESpSnapshotSequencePixmap(const CountedValues& data, BrickletInfo* bricklet,
                                                         Kestrelle::Session* session, const PixmapSize& size,
                                                         AxisInfo* axes);
    std::vector<QPixmap> createESpImageMapPixmap(const CountedValues& data, BrickletInfo* bricklet,
                                                 Kestrelle::Session* session, const PixmapSize& size, AxisInfo* axes);
    std::vector<QPixmap> create2DESpPixmaps(const CountedValues& data, BrickletInfo* bricklet,
                                            Kestrelle::Session* session, const PixmapSize& size, AxisInfo* axes);

    // Colours the values (a copy) and draws them with axes from the layout; width x height is the
    // image's size unless the layout gives it (energy-repetition mode).
    QPixmap renderESpImage(CountedValues values, int width, int height, const PixmapSize* size, AxisInfo* axes);

private:
    int m_parameterIndex = -1;
    const std::atomic<bool>* m_runningFlag = nullptr;
};

// Page sizes of every plotted pixmap, width x height.
constexpr int landscapePageWidth = 595;
constexpr int landscapePageHeight = 419;
// The largest image a 2D ESp plot is laid out for.
constexpr int largestImageSide = 4096;

}  // namespace PlugIn

#endif
