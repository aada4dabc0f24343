/*
 * Walks the grouped bricklets and writes plots of them as image files. run hands the elements,
 * group by group, to export methods that take values and axes from a processor or from the raw
 * bricklet contents. These go to createAndSavePixmaps, which draws through one of four creators,
 * and then to savePixmap, which puts the finished file in place. An exception inside an export
 * becomes a session message through guarded, so the walk goes on with the next element. The
 * running flag is tested again between these steps, so an export can stop before its next file.
 */
#include "PlugIns/Utilities/Pixmaps/PixmapExporter.h"

#include "Base/Values/Integer.h"
#include "Foundation/Output/IOException.h"
#include "Foundation/Session/Session.h"
#include "Platform/FileSystem/FileSystem.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"
#include "PlugIns/Utilities/Pixmaps/PixmapFailures.h"
#include "PlugIns/Utilities/Thumbnails/PixmapCreationException.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace PlugIn {

namespace {

// Pairs the kind number passed to a processor's calculation with the piece of the file name that
// tells the resulting images apart. Two entries of one table must not share a suffix, or their
// files would collide.
struct KindSuffix {
    unsigned kind;
    const wchar_t* suffix;
};

// Result kinds of images and peak/background multipoint data, and of Raw Path Spectroscopy data.
const KindSuffix imageKinds[] = {{0, L"_P"}, {1, L"_B"}, {4, L"_PmB"}, {5, L"_PmBdB"}, {6, L"_PmBdPpB"}};
// The lengths of these two tables, 5 and 3, appear again as factors in the file count checks of
// the export methods. Adding an entry means changing the matching factor too.
const KindSuffix rawPathKinds[] = {{0, L"_P"}, {2, L"_B1"}, {3, L"_B2"}};

// More files than this from one element are refused: a hostile set or point count costs a message,
// not hours of plots.
constexpr long long largestFileCount = 4096;

// Selects the kinds that exportPBMultiPoint scales by the dwell time. Kinds 5 and 6 are plotted as
// calculated, so they are exported even for a set whose dwell time is unusable.
bool isDividedByDwellTime(unsigned kind)
{
    return kind == 0 || kind == 1 || kind == 4;
}

// Gives the handle that stands for the whole spectra in error messages. The result is null when
// there is no first bricklet info.
void* firstBricklet(const Spectra& spectra)
{
    BrickletInfo* first = spectra.getBrickletInfo(0);
    return first == nullptr ? nullptr : first->getBricklet();
}

// The raw values of a bricklet, released at once.
CountedValues readRawValues(Kestrelle::Session* session, void* handle)
{
    const int* contents = nullptr;
    int count = 0;
    // The session hands out a pointer to its own buffer, so the values are copied before the
    // unload below ends the use of that buffer.
    session->loadBrickletContents(handle, &contents, &count);
    CountedValues values;
    if (contents != nullptr && count > 0) {
        values.values.assign(contents, contents + count);
        values.count = count;
    }
    session->unloadBrickletContents(handle);
    // Tested only after the unload, so that a bricklet without contents is released as well before
    // the failure is raised.
    if (values.values.empty()) {
        failPixmap<PixmapCreationException>(L"No raw data available.", __LINE__);
    }
    return values;
}

// Notes in the kinetic axis which set and kind the next plot shows. The set number stays
// zero-based here: set 2 with suffix _P gives "2_P", while the file name of the same plot says s3.
// Axes without a kinetic entry are left unchanged.
void setCurrentEnergy(AxisInfo& axes, int set, const wchar_t* kindSuffix)
{
    AxisEntry* kinetic = axes.getEntry(axes.getKineticPosition());
    if (kinetic != nullptr) {
        Kestrelle::Session::Parameter noted;
        noted.value = std::to_wstring(set) + kindSuffix;
        kinetic->parameters[L"Current_Energy"] = noted;
    }
}

}  // namespace

// std::mem_fn turns the member functions into callables that take the request as their first
// argument, which lets createAndSavePixmaps call whichever it picks in the same way.
PixmapExporter::Creators::Creators()
    : spectrum(std::mem_fn(&PixmapRequest::createSpectrumPixmap)),
      espImage(std::mem_fn(&PixmapRequest::createESpImagePixmap)),
      curvePlot(std::mem_fn(&PixmapRequest::createCurvePlotPixmap)),
      imagePlot(std::mem_fn(&PixmapRequest::createImagePlotPixmaps))
{
}

// The groups, the session and the running flag are used through the given pointers during run, so
// they must stay valid until it has returned.
PixmapExporter::PixmapExporter(BrickletGroups* groups, Kestrelle::Session* session, const Base::String& imageFormat,
                               const Base::String& targetPath, bool overwrite, const std::atomic<bool>* runningFlag)
    : m_groups(groups), m_session(session), m_imageFormat(imageFormat), m_targetPath(targetPath),
      m_overwrite(overwrite), m_runningFlag(runningFlag)
{
}

// Counts the decimal digits of n - 1, the highest zero-based index among n items. For n = 20 the
// rest goes 19, 1, 0 and the width is 2; for n = 1 it is 0, which means no padding.
int PixmapExporter::getNumberWidth(long long n)
{
    int width = 0;
    for (long long rest = n - 1; rest > 0; rest /= 10) {
        ++width;
    }
    return width;
}

// Fills up with leading zeros and never shortens: 7 at width 3 becomes "007", while 12 at width 1
// stays "12".
Base::String PixmapExporter::padNumber(long long number, int width)
{
    std::wstring text = std::to_wstring(number);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<size_t>(width) - text.size(), L'0');
    }
    return Base::String(text);
}

void PixmapExporter::reportProgress()
{
    m_session->showWorkInProgress(static_cast<int>(m_progress));
}

void PixmapExporter::addError(void* bricklet, const Base::String& reason)
{
    m_session->addMessage(makeExportErrorMessage(m_session, bricklet, reason));
}

// The file name is opened with > in the message, and the caller's end text closes it, with or
// without a full stop.
void PixmapExporter::addUnknownError(void* bricklet, const wchar_t* end)
{
    m_session->addMessage(L"Unknown error when trying to export >" + m_session->getResultDataFileSpec(bricklet) + end);
}

// Runs one export and turns whatever it throws into a message about the given bricklet. Nothing is
// passed on to the caller, which therefore can't tell a failed export from a successful one. The
// handle is an argument, so it is fetched before the try block begins.
template <class Work> void PixmapExporter::guarded(void* bricklet, const wchar_t* unknownEnd, Work work)
{
    try {
        work();
    } catch (const Base::Exception& exception) {
        addError(bricklet, exception.getMessage());
    } catch (...) {
        addUnknownError(bricklet, unknownEnd);
    }
}

void PixmapExporter::run()
{
    const int n = m_groups->getBrickletCount();
    // Leaving here also keeps the division below from dividing by zero.
    if (n < 1) {
        return;
    }
    // The share of one bricklet in percent. With 8 bricklets it is 12.5, so a spectra made of 4 of
    // them moves the progress on by 50.
    const double step = 100.0 / n;
    m_progress = 0.0;
    // Each loop tests the flag before its elements, so a cleared flag ends the walk.
    auto walk = [&](const auto& group, auto weight, auto operation) {
        // The return leaves this one walk, not run. The later walks still start, but each finds
        // the flag cleared at its first element and ends there.
        for (const auto& element : group) {
            if (!isRunning()) {
                return;
            }
            // Reported before the work, so the number shown is the share already finished. Four
            // single items report 0, 25, 50 and 75.
            reportProgress();
            operation(element);
            m_progress += weight(element) * step;
        }
    };
    // Weights for the progress: groups of single items count one per element, while spectra and
    // multipoint sets count the bricklets they hold.
    auto one = [](const auto&) { return 1.0; };
    auto bricklets = [](const auto& element) { return static_cast<double>(element.getBrickletCount()); };

    // Spectra exported on their own get their kinetic axis start adjusted; those inside a
    // multipoint set do not, see exportSweepMultiPointSet.
    walk(m_groups->sweepSpectras, bricklets, [this](const Spectra& spectra) { exportSweepSpectra(spectra, true); });
    walk(m_groups->snapshotSpectras, bricklets, [this](const Spectra& spectra) { exportSnapshotSpectra(spectra); });
    walk(m_groups->espImages, one, [this](const BrickletItem& item) { exportESpImage(item); });
    walk(m_groups->esp2DImages, one, [this](const BrickletItem& item) { export2DESpImage(item); });
    walk(m_groups->pbMultiPoints, one, [this](const PBMultiPointItem& item) {
        if (item.getBrickletInfo()->isRawPathSpectroscopy()) {
            exportRawPBMultiPoint(item);
        } else {
            exportPBMultiPoint(item);
        }
    });
    walk(m_groups->sweepMultiPointSets, bricklets,
         [this](const RegionMultiPointSet& set) { exportSweepMultiPointSet(set); });
    walk(m_groups->snapshotMultiPointSets, bricklets,
         [this](const RegionMultiPointSet& set) { exportSnapshotMultiPointSet(set); });

    // Curve groups: the flag before each curve, and in three of them before each bricklet too.
    auto walkCurves = [&](const auto& curves, bool testEachBricklet) {
        for (const auto& curve : curves.getCurves()) {
            if (!isRunning()) {
                return;
            }
            for (int i = 0; i < curve.getBrickletCount(); ++i) {
                // Without this test a stop takes effect at the next curve. The remaining bricklets
                // of the current one are still read and plotted, but createAndSavePixmaps tests
                // the flag before it saves.
                if (testEachBricklet && !isRunning()) {
                    return;
                }
                reportProgress();
                exportBricklet(curve.getBrickletInfo(i));
                m_progress += step;
            }
        }
    };
    walkCurves(m_groups->spsCurves, false);
    walkCurves(m_groups->atmaCurves, true);
    walkCurves(m_groups->signalOverTimeCurves, true);
    walkCurves(m_groups->phaseAmplitudeCurves, true);
    walkCurves(m_groups->unspecificCurves, false);

    walk(m_groups->spmImages, one, [this](const BrickletItem& item) { exportBricklet(item.getBrickletInfo()); });
    walk(m_groups->volumeCitsData, one, [this](const BrickletItem& item) { exportBricklet(item.getBrickletInfo()); });
    // These go through exportBricklet as well, whose switch decides by type whether a plot or a
    // message results.
    for (BrickletInfo* info : m_groups->unsupportedBricklets) {
        if (!isRunning()) {
            return;
        }
        reportProgress();
        exportBricklet(info);
        m_progress += step;
    }
}

// Draws the data with the chosen creator and saves the outcome under the bricklet's export path.
// An image plot yields four pixmaps with direction suffixes of their own, and the suffix argument
// is then not part of the file names. The other creators must yield exactly one pixmap. Failures
// are raised as exceptions, so calls belong inside guarded.
void PixmapExporter::createAndSavePixmaps(const CountedValues& data, BrickletInfo* bricklet, const Base::String& suffix,
                                          CreatorKind creator, AxisInfo* axes)
{
    PixmapRequest request;
    request.setRunningFlag(m_runningFlag);
    const std::vector<Base::String> pieces = suffix.tokenize(L'_', false);
    // The suffix doubles as input here. When it has more than two pieces, the second one loses its
    // first letter and its one-based number becomes a zero-based index: "s3" gives 2. A change to
    // the suffix layout in the export methods must keep this position.
    if (pieces.size() > 2) {
        request.setParameterIndex(Base::Integer(Base::String(pieces[1].substr(1))).toInt() - 1);
    }
    PixmapSize size;
    // Equal minimum and maximum values ask for one fixed size, 800 by 600.
    size.maxWidth = size.minWidth = 800;
    size.maxHeight = size.minHeight = 600;
    const Creator& create = creator == SpectrumCreator ? m_creators.spectrum
        : creator == ESpImageCreator                   ? m_creators.espImage
        : creator == CurvePlotCreator                  ? m_creators.curvePlot
                                                       : m_creators.imagePlot;
    const std::vector<QPixmap> pixmaps = create(request, data, bricklet, m_session, size, axes);
    const Base::String basePath = makeBrickletExportPath(m_session, *bricklet, m_targetPath);
    // Tested before the pixmap count is checked, so that a stopped export returns quietly instead
    // of reporting a creation error.
    if (!isRunning()) {
        return;
    }
    if (creator == ImagePlotCreator) {
        if (pixmaps.size() != 4) {
            failPixmap<PixmapCreationException>(L"Error creating pixmaps.", __LINE__);
        }
        // The order must match the order in which the image plot creator returns its pixmaps,
        // since the index alone links a pixmap to its direction.
        static const wchar_t* const directions[4] = {L"_fwd_up", L"_bwd_up", L"_fwd_down", L"_bwd_down"};
        for (size_t i = 0; i < 4; ++i) {
            // A null pixmap leaves out its direction without a message. With the other creators a
            // null pixmap reaches savePixmap and is a failure there.
            if (!pixmaps[i].isNull()) {
                savePixmap(pixmaps[i], basePath, Base::String(directions[i]));
            }
        }
        return;
    }
    if (pixmaps.size() != 1) {
        failPixmap<PixmapCreationException>(L"Error creating pixmap.", __LINE__);
    }
    savePixmap(pixmaps[0], basePath, suffix);
}

// Saves through a temporary file in the target's directory. Without overwriting, an existing
// target is reported as a message and kept; other problems raise an exception. Until
// setAutoRemove(false) is called, leaving the method by any path deletes the temporary file.
void PixmapExporter::savePixmap(const QPixmap& pixmap, const Base::String& basePath, const Base::String& suffix)
{
    if (!isRunning()) {
        return;
    }
    const Base::String name = basePath + suffix + L"." + m_imageFormat;
    // Built ahead because it is needed twice: for a target found at the start and for one that
    // turns up while the image is being written.
    const std::wstring exists = L"Unable to create output file >" + name + L"<: " +
        Kestrelle::IOException(Kestrelle::IOException::FileAlreadyExists).getMessageText();
    const QString target = QString::fromStdWString(name);
    if (!m_overwrite && QFile::exists(target)) {
        m_session->addMessage(exists);
        return;
    }
    const std::wstring failed = L"Saving the image >" + name + L"< was not successful.";
    // Written beside its target and moved there complete, so that no half-written image is left.
    QTemporaryFile temporary(QFileInfo(target).absolutePath() + "/.kestrelle-image-XXXXXX");
    // The same setting serves as file extension and as the name of Qt's image format, so it must
    // be a format that Qt can write.
    const QByteArray format = QString::fromStdWString(m_imageFormat).toLatin1();
    // Encoded in memory first: some image writers only print a failed write of their device and still
    // answer success. The file is then written in one piece whose every failure is seen.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    // The order of the tests matters. The temporary file is opened only after the pixmap has been
    // encoded, so an unsupported format creates no file. The size comparison catches a short
    // write, and flush brings out errors of data still held in Qt's buffer.
    if (pixmap.isNull() || !buffer.open(QIODevice::WriteOnly) || !pixmap.save(&buffer, format.constData(), -1) ||
        !temporary.open() || temporary.write(encoded) != encoded.size() || !temporary.flush()) {
        failPixmap<PixmapCreationException>(failed, __LINE__);
    }
    temporary.close();
    // Checks the file's error state once more after closing, before the file may take its final
    // name.
    if (temporary.error() != QFileDevice::NoError) {
        failPixmap<PixmapCreationException>(failed, __LINE__);
    }
    // QTemporaryFile creates its file for the owner alone. The finished image is to be readable by
    // group and others too.
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray from = QFile::encodeName(temporary.fileName());
    const QByteArray to = QFile::encodeName(target);
    if (m_overwrite) {
        // On POSIX systems rename replaces an existing target in one step, so a reader sees either
        // the old image or the complete new one. This works only within one file system, which the
        // shared directory provides.
        if (std::rename(from.constData(), to.constData()) != 0) {
            failPixmap<PixmapCreationException>(failed, __LINE__);
        }
        // The file now lives under its final name, so the temporary object has nothing left to
        // clean up.
        temporary.setAutoRemove(false);
        return;
    }
    // Never replaces a file: one that appeared since the test above is left alone. Volumes without
    // hard links (FAT, most network shares) are served too.
    if (moveObject(temporary.fileName().toStdWString(), name) != 0) {
        // Tells the two reasons for a failed move apart: a target that exists by now gets the same
        // message as at the start, anything else is an error.
        if (QFile::exists(target)) {
            m_session->addMessage(exists);
            return;
        }
        failPixmap<PixmapCreationException>(failed, __LINE__);
    }
    temporary.setAutoRemove(false);
}

// Processes the spectra into one spectrum plot. The path of the file comes from the first
// bricklet, which represents the whole spectra.
void PixmapExporter::exportSweepSpectra(const Spectra& spectra, bool adjustKineticAxis)
{
    guarded(firstBricklet(spectra), L"<", [&] {
        ESpSweepSpectraProcessor processor(m_session, &spectra);
        processor.process();
        CountedValues data = processor.getResult();
        AxisInfo axes = processor.getAxisInfo();
        if (adjustKineticAxis) {
            // Makes the kinetic axis begin at the start energy of the scan parameters. It has to
            // happen before the plot is drawn from these axes.
            if (AxisEntry* kinetic = axes.getEntry(axes.getKineticPosition())) {
                kinetic->descriptor.physicalStart = processor.getScanParameters()._startEnergy;
            }
        }
        createAndSavePixmaps(data, spectra.getBrickletInfo(0), Base::String(), SpectrumCreator, &axes);
    });
}

// Works like exportSweepSpectra, but draws the processed result as an ESp image and leaves the
// axes as the processor gives them.
void PixmapExporter::exportSnapshotSpectra(const Spectra& spectra)
{
    guarded(firstBricklet(spectra), L"<", [&] {
        ESpSnapshotSpectraProcessor processor(m_session, &spectra);
        processor.process();
        CountedValues data = processor.getResult();
        AxisInfo axes = processor.getAxisInfo();
        createAndSavePixmaps(data, spectra.getBrickletInfo(0), Base::String(), ESpImageCreator, &axes);
    });
}

// The first matching test decides, and only image maps have their zero values replaced. An item
// that is neither kind is passed over without a message.
void PixmapExporter::exportESpImage(const BrickletItem& item)
{
    const BrickletInfo* info = item.getBrickletInfo();
    if (info->isESpSemSam()) {
        exportESpSemSamImage(item, false);
    } else if (info->isESpImageMap()) {
        exportESpSemSamImage(item, true);
    }
}

// Writes up to five images per detector channel, one for each kind the processor can calculate. A
// failure ends the remaining channels of this item, because guarded surrounds the whole loop;
// files already saved stay.
void PixmapExporter::exportESpSemSamImage(const BrickletItem& item, bool replaceZeroValues)
{
    BrickletInfo* info = item.getBrickletInfo();
    guarded(info->getBricklet(), L"<", [&] {
        ESpImageProcessor processor(m_session, &item);
        AxisInfo axes = processor.getAxisInfo();
        const int n = processor.getDetectorChannelCount();
        // Widened before multiplying so that a huge channel count can't overflow int. 819 channels
        // give 4095 files and pass; 820 give 4100 and are refused before anything is calculated.
        if (static_cast<long long>(n) * 5 > largestFileCount) {
            failPixmap<PixmapCreationException>(L"Too many sets to export as images.", __LINE__);
        }
        const int width = getNumberWidth(n);
        for (int s = 0; s < n; ++s) {
            for (const KindSuffix& kind : imageKinds) {
                const std::pair<bool, int> outcome =
                    processor.calculateSelected(s, kind.kind, processor.getChannelCorrections()._channelEnabled);
                // A kind that can't be calculated for this channel is left out, and the others are
                // still tried.
                if (!outcome.first) {
                    continue;
                }
                // With 12 channels the width is 2, so kind 4 of the third channel ends in
                // "_PmB_s03".
                const Base::String suffix = Base::String(kind.suffix) + L"_s" + padNumber(s + 1, width);
                if (replaceZeroValues) {
                    // The zeros are replaced in a separate copy, which is then what gets plotted.
                    CountedValues copy = processor.getResult();
                    processor.replaceZeroValues(copy.values);
                    createAndSavePixmaps(copy, info, suffix, ESpImageCreator, &axes);
                } else {
                    createAndSavePixmaps(processor.getResult(), info, suffix, ESpImageCreator, &axes);
                }
            }
        }
    });
}

void PixmapExporter::export2DESpImage(const BrickletItem& item)
{
    BrickletInfo* bricklet = item.getBrickletInfo();
    void* handle = bricklet->getBricklet();
    guarded(handle, L"<", [&] {
        const Kestrelle::Session::BrickletTypeCode type = m_session->getType(handle);
        // The contents are read before the type is judged, so a bricklet without raw values is
        // reported for that reason and not for its type.
        CountedValues raw = readRawValues(m_session, handle);
        AxisInfo axes = getAxisInfo(handle, m_session);
        if (type == Kestrelle::Session::BTC_2DESp) {
            createAndSavePixmaps(raw, bricklet, Base::String(), ESpImageCreator, &axes);
        } else {
            m_session->addMessage(L"Image export for unknown object type is not supported. Cannot export >" +
                                  m_session->getResultDataFileSpec(handle) + L"<.");
        }
    });
}

// Writes one spectrum plot per detector channel and kind, with kinds 0, 1 and 4 divided by the
// channel's dwell time. An unusable dwell time costs only those three plots, not the whole item.
void PixmapExporter::exportPBMultiPoint(const PBMultiPointItem& item)
{
    BrickletInfo* info = item.getBrickletInfo();
    void* handle = info->getBricklet();
    guarded(handle, L"<.", [&] {
        ESpPBMPProcessor processor(m_session, &item);
        const int n = processor.getDetectorChannelCount();
        if (static_cast<long long>(n) * 5 > largestFileCount) {
            failPixmap<PixmapCreationException>(L"Too many sets to export as images.", __LINE__);
        }
        AxisInfo axes = processor.getAxisInfo();
        const int width = getNumberWidth(n);
        const Base::ESpDEMScanParameters dem = processor.getDEMScanParameters();
        for (int s = 0; s < processor.getDetectorChannelCount(); ++s) {
            // The range test comes first because there may be fewer dwell times than channels.
            // Zero and non-finite values are ruled out since the reciprocal is taken below.
            const bool dwellValid = static_cast<size_t>(s) < dem._dwellTimes.size() &&
                std::isfinite(dem._dwellTimes[static_cast<size_t>(s)]) &&
                dem._dwellTimes[static_cast<size_t>(s)] != 0.0;
            bool dwellReported = false;
            for (const KindSuffix& kind : imageKinds) {
                const std::pair<bool, int> outcome =
                    processor.calculateSelected(s, kind.kind, processor.getChannelCorrections()._channelEnabled);
                if (!outcome.first) {
                    continue;
                }
                CountedValues data = processor.getResult();
                if (isDividedByDwellTime(kind.kind)) {
                    if (!dwellValid) {
                        // Up to three kinds of a channel can fail on the same dwell time, and the
                        // message is given once per channel.
                        if (!dwellReported) {
                            addError(handle, Base::String(L"Invalid dwell time."));
                            dwellReported = true;
                        }
                        continue;
                    }
                    // A dwell time of 0.5 gives the factor 2, so a value of 300 becomes 600.
                    const double factor = 1.0 / dem._dwellTimes[static_cast<size_t>(s)];
                    for (double& value : data.values) {
                        value *= factor;
                    }
                }
                // The axes are shared by the plots of this item, so the note is overwritten before
                // each one.
                setCurrentEnergy(axes, s, kind.suffix);
                const Base::String suffix = Base::String(kind.suffix) + L"_s" + padNumber(s + 1, width);
                createAndSavePixmaps(data, info, suffix, SpectrumCreator, &axes);
            }
        }
    });
}

// Writes one plot per point, channel and raw path kind, without any scaling by dwell time.
void PixmapExporter::exportRawPBMultiPoint(const PBMultiPointItem& item)
{
    BrickletInfo* info = item.getBrickletInfo();
    guarded(info->getBricklet(), L"<.", [&] {
        ESpPBMPProcessor processor(m_session, &item);
        AxisInfo axes = processor.getAxisInfo();
        const Base::ESpDEMScanParameters dem = processor.getDEMScanParameters();
        const int n = processor.getDetectorChannelCount();
        const long long points = static_cast<long long>(dem._pointEntries.size());
        // Channels, points and kinds multiply here: 5 channels with 273 points make 4095 files and
        // pass, 274 points make 4110 and are refused.
        if (static_cast<long long>(n) * points * 3 > largestFileCount) {
            failPixmap<PixmapCreationException>(L"Too many sets or points to export as images.", __LINE__);
        }
        const int setWidth = getNumberWidth(n);
        const int pointWidth = points > 0 ? getNumberWidth(points) : 0;
        for (int p = 0; p < static_cast<int>(points); ++p) {
            for (int s = 0; s < n; ++s) {
                for (const KindSuffix& kind : rawPathKinds) {
                    if (!processor.calculate(s, p, kind.kind).first) {
                        continue;
                    }
                    // Sets are numbered from one, points from zero. With 5 channels and 20 points,
                    // the second channel at point 7 gives "_B1_s2 _p07" for kind 2. The set number
                    // stands in the middle because createAndSavePixmaps reads it back from there.
                    const Base::String suffix = Base::String(kind.suffix) + L"_s" + padNumber(s + 1, setWidth) +
                        L" _p" + padNumber(p, pointWidth);
                    setCurrentEnergy(axes, s, kind.suffix);
                    createAndSavePixmaps(processor.getResult(), info, suffix, SpectrumCreator, &axes);
                }
            }
        }
    });
}

// Each spectra of the set is guarded on its own in exportSweepSpectra, so one that fails doesn't
// keep the others from being exported. The kinetic axis stays as the processor delivers it.
void PixmapExporter::exportSweepMultiPointSet(const RegionMultiPointSet& set)
{
    for (const Spectra& spectra : set.getSpectras()) {
        if (!isRunning()) {
            return;
        }
        exportSweepSpectra(spectra, false);
    }
}

void PixmapExporter::exportSnapshotMultiPointSet(const RegionMultiPointSet& set)
{
    for (const Spectra& spectra : set.getSpectras()) {
        if (!isRunning()) {
            return;
        }
        exportSnapshotSpectra(spectra);
    }
}

// Plots a bricklet straight from its raw values, without a processor. The type selects a curve
// plot or an image plot; types without a plot only leave a message, and even they must have
// readable contents to get that far.
void PixmapExporter::exportBricklet(BrickletInfo* bricklet)
{
    void* handle = bricklet->getBricklet();
    // Reading the raw data is caught per bricklet as well: one bricklet without contents does not
    // end the export.
    guarded(handle, L"<", [&] {
        const Kestrelle::Session::BrickletTypeCode type = m_session->getType(handle);
        CountedValues raw = readRawValues(m_session, handle);
        AxisInfo axes = getAxisInfo(handle, m_session);
        switch (type) {
        case Kestrelle::Session::BTC_SPMSpectroscopy:
        case Kestrelle::Session::BTC_AtomManipulation:
        case Kestrelle::Session::BTC_1DCurve:
        case Kestrelle::Session::BTC_ForceCurve:
        case Kestrelle::Session::BTC_PhaseAmplitudeCurve:
        case Kestrelle::Session::BTC_SignalOverTime:
        case Kestrelle::Session::BTC_InterferometerCurve:
            createAndSavePixmaps(raw, bricklet, Base::String(), CurvePlotCreator, &axes);
            break;
        case Kestrelle::Session::BTC_2DSPM:
            createAndSavePixmaps(raw, bricklet, Base::String(), ImagePlotCreator, &axes);
            break;
        case Kestrelle::Session::BTC_VolumeCITS:
            m_session->addMessage(L"Image export for Volume CITS is not supported. Cannot export >" +
                                  m_session->getResultDataFileSpec(handle) + L"<.");
            break;
        default:
            m_session->addMessage(L"Image export for unknown object type is not supported. Cannot export >" +
                                  m_session->getResultDataFileSpec(handle) + L"<.");
            break;
        }
    });
}

}  // namespace PlugIn
