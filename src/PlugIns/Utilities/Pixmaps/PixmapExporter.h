#ifndef PLUGINUTILITIES_PIXMAPEXPORTER_H
#define PLUGINUTILITIES_PIXMAPEXPORTER_H

#include "Base/Core/String.h"
#include "PlugIns/Utilities/Pixmaps/PixmapRequest.h"

#include <QPixmap>

#include <atomic>
#include <functional>
#include <vector>

namespace Kestrelle {
class Session;
}

namespace PlugIn {

class AxisInfo;
class BrickletInfo;
class BrickletItem;
class PBMultiPointItem;
class RegionMultiPointSet;
class Spectra;
struct BrickletGroups;

// Turns the groups of one export selection into image files: each element goes through the
// processor or the raw contents its kind needs, one of the pixmap creators, and a file per pixmap
// named after the bricklet's export path, a suffix and the image format. A bricklet that cannot be
// exported becomes a session message and the export goes on. Runs on the export thread; between
// elements it stops once the running flag is cleared, and a cleared flag saves nothing more.
//
// Files are written to a temporary file in the target folder and moved into place complete; without
// overwrite the move never replaces a file.
class PixmapExporter {
public:
    enum CreatorKind { SpectrumCreator, ESpImageCreator, CurvePlotCreator, ImagePlotCreator };
    using Creator =
        std::function<std::vector<QPixmap>(PixmapRequest& request, const CountedValues& data, BrickletInfo* bricklet,
                                           Kestrelle::Session* session, const PixmapSize& size, AxisInfo* axes)>;
    // The creator of each kind; the four PixmapRequest operations unless replaced.
    struct Creators {
        Creator spectrum;
        Creator espImage;
        Creator curvePlot;
        Creator imagePlot;
        Creators();
    };

    PixmapExporter(BrickletGroups* groups, Kestrelle::Session* session, const Base::String& imageFormat,
                   const Base::String& targetPath, bool overwrite, const std::atomic<bool>* runningFlag);

    void setCreators(Creators creators) { m_creators = std::move(creators); }

    // The whole export. The progress reported before each element is below 100; no final report.
    void run();

    void exportSweepSpectra(const Spectra& spectra, bool adjustKineticAxis);
    void exportSnapshotSpectra(const Spectra& spectra);
    void exportESpImage(const BrickletItem& item);
    void exportESpSemSamImage(const BrickletItem& item, bool replaceZeroValues);
    void export2DESpImage(const BrickletItem& item);
    void exportPBMultiPoint(const PBMultiPointItem& item);
    void exportRawPBMultiPoint(const PBMultiPointItem& item);
    void exportSweepMultiPointSet(const RegionMultiPointSet& set);
    void exportSnapshotMultiPointSet(const RegionMultiPointSet& set);
    void exportBricklet(BrickletInfo* bricklet);

    // One creator call and the saving of its pixmaps; PixmapCreationException for a wrong count.
    void createAndSavePixmaps(const CountedValues& data, BrickletInfo* bricklet, const Base::String& suffix,
                              CreatorKind creator, AxisInfo* axes);
    // Writes basePath + suffix + "." + format; an existing file without overwrite is a message.
    void savePixmap(const QPixmap& pixmap, const Base::String& basePath, const Base::String& suffix);

    // Digits of n - 1 (0 for n <= 1): the width of set and point numbers counted 1 ... n or 0 ... n - 1.
    static int getNumberWidth(long long n);
    static Base::String padNumber(long long number, int width);

private:
    bool isRunning() const { return m_runningFlag == nullptr || m_runningFlag->load(); }
    void reportProgress();
    void addError(void* bricklet, const Base::String& reason);
    void addUnknownError(void* bricklet, const wchar_t* end);
    template <class Work> void guarded(void* bricklet, const wchar_t* unknownEnd, Work work);

    BrickletGroups* m_groups;
    Kestrelle::Session* m_session;
    Base::String m_imageFormat;
    Base::String m_targetPath;
    bool m_overwrite;
    const std::atomic<bool>* m_runningFlag;
    Creators m_creators;
    double m_progress = 0.0;
};

}  // namespace PlugIn

#endif
