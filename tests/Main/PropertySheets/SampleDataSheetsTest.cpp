// The property sheets over the program's own previewers: made by the preview manager from a
// sample-data recording of every kind (the spectrometer's parameters written, so that the
// electron-spectroscopy kinds preview), some of them as subclasses that write down each call of a
// property interface before the previewer acts on it. The factory picks the form of each kind, the
// forms write through to the previewers and refresh without writing, and a preview slot's close and
// remake requests reach the factory the program installs.
#include "../PreviewerKinds/KindFixtures.h"

#include "Main/PreviewerKinds/ESpImagePreviewers.h"
#include "Main/PreviewerKinds/ESpMultipointPreviewers.h"
#include "Main/PreviewerKinds/ESpSnapshotPreviewer.h"
#include "Main/PreviewerKinds/ESpSpectraPreviewers.h"
#include "Main/PreviewerKinds/ImagePreviewer.h"
#include "Main/PreviewerKinds/PhaseAmplitudeCurvePreviewer.h"
#include "Main/PreviewerKinds/PreviewerKinds.h"
#include "Main/PreviewerKinds/SimpleCurvePreviewers.h"
#include "Main/PreviewerKinds/SpmImagePreviewer.h"
#include "Main/PreviewerKinds/SpsCurvePreviewers.h"
#include "Main/PreviewerKinds/VolumeCITSPreviewer.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Previewers/PropertySheetFactory.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/CurveProperties.h"
#include "Main/PropertySheets/ESpImageProperties.h"
#include "Main/PropertySheets/ESpSnapshotImageProperties.h"
#include "Main/PropertySheets/ImageProperties.h"
#include "Main/PropertySheets/PhaseAmplitudeCurveProperties.h"
#include "Main/PropertySheets/PreviewerKind.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"

#include "RecordingSlot.h"
#include "SheetFakes.h"
#include "Support/ProgramLook.h"

#include "ui_ESpCurveProperties.h"
#include "ui_ESpSnapshotImageProperties.h"
#include "ui_PhaseAmplitudeCurveProperties.h"
#include "ui_SimpleCurveProperties.h"
#include "ui_SpmImageProperties.h"
#include "ui_SpsCurveProperties.h"
#include "ui_VolumeCITSProperties.h"
#include "ui_XPSImageProperties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

using namespace KindFixtures;
using Type = Store::BrickletDescriptor;

// A previewer of class P that writes down every call of a property interface it is asked for, as
// "name value", and then does what P does. Calls the previewer makes of itself on the way are not
// written down: only what the sheet asked.
template <class P> class Logged : public P {
public:
    using P::P;
    // The calls, oldest first. The tests clear the list to start a new count.
    std::vector<std::string> calls;

    // Writes the call down unless another one is running.
    class Call {
    public:
        // The post-increment tests the depth as it was before this call. A setter called by the
        // sheet finds 0 and is written down; if its body calls another logged setter, that one
        // finds 1 and only raises the depth.
        Call(Logged* previewer, std::string text) : logged(previewer)
        {
            if (logged->depth++ == 0) {
                logged->calls.push_back(std::move(text));
            }
        }
        // Runs however the setter is left, an exception included, so the depth always comes back
        // to 0 and the next call is written down.
        ~Call() { --logged->depth; }
        // A copy would lower the depth twice for one raise.
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        // Not owned. The guard is a local of the previewer's own method, so the previewer outlives
        // it.
        Logged* logged;
    };
    // A bool arrives as 0 or 1, so showing the axes reads "setAxesShown 1".
    static std::string text(const char* name, long long value)
    {
        return std::string(name) + " " + std::to_string(value);
    }

    // The pattern of all the overrides here: the guard is a named local, so it lasts until the
    // body of P has returned, and the qualified call goes to P instead of back into this override.
    // An unnamed guard would end at its semicolon and let nested calls be written down.
    void setRunScanCycleShown(bool v) override
    {
        const Call c(this, text("setRunScanCycleShown", v));
        P::setRunScanCycleShown(v);
    }
    void setChannelNameShown(bool v) override
    {
        const Call c(this, text("setChannelNameShown", v));
        P::setChannelNameShown(v);
    }
    void setAxesShown(bool v) override
    {
        const Call c(this, text("setAxesShown", v));
        P::setAxesShown(v);
    }
    // The curve sheets call updateScales() after this. By then this guard is gone, so that call
    // gets an entry of its own.
    void setLogarithmicScaled(bool v) override
    {
        const Call c(this, text("setLogarithmicScaled", v));
        P::setLogarithmicScaled(v);
    }

private:
    // The number of logged calls now running; 0 means that the next one comes from outside the
    // previewer.
    int depth = 0;
};

// Adds the colour and background controls of the image forms. The base class depends on P, so its
// names are not found by plain lookup; the using declarations bring Call and text() in.
template <class P> class LoggedImage : public Logged<P> {
public:
    using Logged<P>::Logged;
    using Call = typename Logged<P>::Call;
    using Logged<P>::text;
    void setContrast(int v) override
    {
        const Call c(this, text("setContrast", v));
        P::setContrast(v);
    }
    void setBrightness(int v) override
    {
        const Call c(this, text("setBrightness", v));
        P::setBrightness(v);
    }
    void setColourScheme(int v) override
    {
        const Call c(this, text("setColourScheme", v));
        P::setColourScheme(v);
    }
    void setInverted(bool v) override
    {
        const Call c(this, text("setInverted", v));
        P::setInverted(v);
    }
    // A call without a value is written as its bare name. Setters that the reset may go through
    // stay out of the list, so a click on the reset button is expected to leave just this one
    // entry.
    void resetColourSettings() override
    {
        const Call c(this, "resetColourSettings");
        P::resetColourSettings();
    }
    void setBackgroundSubtraction(int v) override
    {
        const Call c(this, text("setBackgroundSubtraction", v));
        P::setBackgroundSubtraction(v);
    }
};

// Adds the controls for operation markers and for the background mode. The base is a concrete
// class here, so Call and text() need no using declarations.
class LoggedSpm : public LoggedImage<Main::SpmImagePreviewer> {
public:
    using LoggedImage::LoggedImage;
    void setOperationPositionsShown(bool v) override
    {
        const Call c(this, text("setOperationPositionsShown", v));
        SpmImagePreviewer::setOperationPositionsShown(v);
    }
    void setOperationCurveType(int v) override
    {
        const Call c(this, text("setOperationCurveType", v));
        SpmImagePreviewer::setOperationCurveType(v);
    }
    // The sheet calls this and then setBackgroundSubtraction() with the same value, so one radio
    // button leaves two entries.
    void setBackgroundSubtractionMode(int v) override
    {
        const Call c(this, text("setBackgroundSubtractionMode", v));
        SpmImagePreviewer::setBackgroundSubtractionMode(v);
    }
    // The operations of the bricklets whose markers name the image: the tool's files are of creator
    // version "1.0.0", for which the store links no location references.
    void takeRecordedOperations(const std::vector<Store::BrickletDescriptor*>& bricklets)
    {
        // The image is identified by its channel data id together with its sequence number, the
        // pair that the markers of the other bricklets carry.
        const Store::DSPFInChunkBricklet* own = getBrickletDescriptor()->getChunkBricklet();
        std::vector<const Store::BrickletDescriptor*> pointing;
        for (const Store::BrickletDescriptor* bricklet : bricklets) {
            Store::SpsPosition position;
            Store::ProfileLocations locations;
            // A bricklet is asked for a spectroscopy position first, and for profile locations
            // only if it has none.
            const bool sps = bricklet->getSpsPosition(&position);
            const bool profile = !sps && bricklet->getProfileLocations(&locations);
            // When neither is present this refers to an unfilled struct, which is why the
            // condition below tests the two flags before it looks at the id.
            const Store::DataIdInfo& id = sps ? position.dataIdInfo : locations.dataIdInfo;
            // Both parts must agree; an image with the same data id but another sequence number
            // does not count.
            if ((sps || profile) && id.dataId == own->getChannelDataID() &&
                id.sequenceNumber == own->getBrickletSeqNumber()) {
                pointing.push_back(bricklet);
            }
        }
        // Replaces the links that the store did not make. If nothing points at the image, the list
        // handed over is empty.
        takeOperations(pointing);
    }
};

// Adds the plane controls of the volume form.
class LoggedVolume : public LoggedImage<Main::VolumeCITSPreviewer> {
public:
    using LoggedImage::LoggedImage;
    // Takes the number shown in the plane box, which counts from 1.
    void setZPlaneIndex(int v) override
    {
        const Call c(this, text("setZPlaneIndex", v));
        VolumeCITSPreviewer::setZPlaneIndex(v);
    }
    void setZPlaneShown(bool v) override
    {
        const Call c(this, text("setZPlaneShown", v));
        VolumeCITSPreviewer::setZPlaneShown(v);
    }
    // Takes the plane counted from 0, so box value 5 arrives here as 4.
    void setZPlane(int v) override
    {
        const Call c(this, text("setZPlane", v));
        VolumeCITSPreviewer::setZPlane(v);
    }
};

// Adds the energy axis, the counts unit and the curve display of the snapshot form.
class LoggedSnapshot : public LoggedImage<Main::ESpSnapshotPreviewer> {
public:
    using LoggedImage::LoggedImage;
    void setEnergyAxis(int v) override
    {
        const Call c(this, text("setEnergyAxis", v));
        ESpSnapshotPreviewer::setEnergyAxis(v);
    }
    void setCountsMode(int v) override
    {
        const Call c(this, text("setCountsMode", v));
        ESpSnapshotPreviewer::setCountsMode(v);
    }
    void setCurveDisplay(bool v) override
    {
        const Call c(this, text("setCurveDisplay", v));
        ESpSnapshotPreviewer::setCurveDisplay(v);
    }
    // The sheet calls this after a change of energy axis or counts unit, so it follows each of
    // those entries.
    void refreshScale() override
    {
        const Call c(this, "refreshScale");
        ESpSnapshotPreviewer::refreshScale();
    }
};

// Adds the choice of image and calculation method of the image map form.
class LoggedRawDem : public LoggedImage<Main::ESpRawDemImagePreviewer> {
public:
    using LoggedImage::LoggedImage;
    void setOperationPositionsShown(bool v) override
    {
        const Call c(this, text("setOperationPositionsShown", v));
        ESpRawDemImagePreviewer::setOperationPositionsShown(v);
    }
    // The sheet calls this and then selectImage() with the same number; the test expects both, in
    // that order.
    void setImageSelection(int v) override
    {
        const Call c(this, text("setImageSelection", v));
        ESpRawDemImagePreviewer::setImageSelection(v);
    }
    void selectImage(int v) override
    {
        const Call c(this, text("selectImage", v));
        ESpRawDemImagePreviewer::selectImage(v);
    }
    void selectPBSet(int v) override
    {
        const Call c(this, text("selectPBSet", v));
        ESpRawDemImagePreviewer::selectPBSet(v);
    }
    // The one entry with two values, set before method: reprocess(0, 1) reads "reprocess 0 1".
    void reprocess(int set, int method) override
    {
        const Call c(this, text("reprocess", set) + " " + std::to_string(method));
        ESpRawDemImagePreviewer::reprocess(set, method);
    }
};

// Adds averaging and scaling of the spectroscopy curves.
class LoggedSps : public Logged<Main::SpsCurvePreviewer> {
public:
    using Logged::Logged;
    // Stores the choice; the sheet follows it with applyAveragedSetting(), which is written as a
    // separate entry.
    void setAveraged(bool v) override
    {
        const Call c(this, text("setAveraged", v));
        SpsCurvePreviewer::setAveraged(v);
    }
    void applyAveragedSetting() override
    {
        const Call c(this, "applyAveragedSetting");
        SpsCurvePreviewer::applyAveragedSetting();
    }
    void updateScales() override
    {
        const Call c(this, "updateScales");
        SpsCurvePreviewer::updateScales();
    }
    void refreshScale() override
    {
        const Call c(this, "refreshScale");
        SpsCurvePreviewer::refreshScale();
    }
};

// Adds energy axis, counts unit and averaging for the spectra.
class LoggedSpectra : public Logged<Main::ESpSpectraPreviewer> {
public:
    using Logged::Logged;
    void setEnergyAxis(int v) override
    {
        const Call c(this, text("setEnergyAxis", v));
        ESpSpectraPreviewer::setEnergyAxis(v);
    }
    void setCountsMode(int v) override
    {
        const Call c(this, text("setCountsMode", v));
        ESpSpectraPreviewer::setCountsMode(v);
    }
    void setAveraged(bool v) override
    {
        const Call c(this, text("setAveraged", v));
        ESpSpectraPreviewer::setAveraged(v);
    }
    void applyAveragedSetting() override
    {
        const Call c(this, "applyAveragedSetting");
        ESpSpectraPreviewer::applyAveragedSetting();
    }
    void refreshScale() override
    {
        const Call c(this, "refreshScale");
        ESpSpectraPreviewer::refreshScale();
    }
};

// Adds the two scale calls, so that the effect of the logarithmic check box can be followed.
class LoggedSimpleCurve : public Logged<Main::SimpleCurvePreviewer> {
public:
    using Logged::Logged;
    void updateScales() override
    {
        const Call c(this, "updateScales");
        SimpleCurvePreviewer::updateScales();
    }
    void refreshScale() override
    {
        const Call c(this, "refreshScale");
        SimpleCurvePreviewer::refreshScale();
    }
};

// Each T gives a plain function whose address can stand as the manager's factory for a bricklet
// type. The caller receives the new previewer as its base class.
template <class T> Main::Previewer* makeLogged(ProcessedBrickletData* data)
{
    return new T(data);
}

// The kinds the previewer classes register, again: the fake previewers of the other tests put
// their own in place.
void registerProgramKinds()
{
    using K = Main::PreviewerKind;
    // The registry is shared by the whole test program, so the fixture repeats these calls before
    // each test, whatever ran earlier.
    Main::registerPreviewerKind<Main::ImagePreviewer>(K::Image);
    Main::registerPreviewerKind<Main::SpmImagePreviewer>(K::SpmImage);
    Main::registerPreviewerKind<Main::VolumeCITSPreviewer>(K::VolumeCITS);
    Main::registerPreviewerKind<Main::ESpImagePreviewer>(K::ESpImage);
    Main::registerPreviewerKind<Main::ESpDemImagePreviewer>(K::ESpDemImage);
    Main::registerPreviewerKind<Main::ESpRawDemImagePreviewer>(K::ESpRawDemImage);
    Main::registerPreviewerKind<Main::ESpDemMultipointPreviewer>(K::ESpDemMultipoint);
    Main::registerPreviewerKind<Main::ESpSnapshotPreviewer>(K::ESpSnapshot);
    Main::registerPreviewerKind<Main::ESpSpectraPreviewer>(K::ESpSpectra);
    Main::registerPreviewerKind<Main::SimpleCurvePreviewer>(K::SimpleCurve);
    Main::registerPreviewerKind<Main::InterferometerCurvePreviewer>(K::InterferometerCurve);
    Main::registerPreviewerKind<Main::SignalOverTimeCurvePreviewer>(K::SignalOverTimeCurve);
    Main::registerPreviewerKind<Main::SpsCurvePreviewer>(K::SpsCurve);
    Main::registerPreviewerKind<Main::ForceCurvePreviewer>(K::ForceCurve);
    Main::registerPreviewerKind<Main::AtMaCurvePreviewer>(K::AtMaCurve);
    Main::registerPreviewerKind<Main::PhaseAmplitudeCurvePreviewer>(K::PhaseAmplitudeCurve);
}

// Carries out pending deleteLater() calls for all objects. They normally wait for a running event
// loop, which these tests do not have, and processEvents() leaves them alone.
void deleteDeferredSheets()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The recording is made once and shared by the tests. Sheets and previewers are not shared: each
// test starts with no sheet held and ends with the sheet, then the previewers, removed.
class SampleDataSheetsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The application object comes first, before the recording and before any widget.
        GuiTest::application();
        recording = new Recording("images,spectra,curves,volume,atom,esp", "4096", {"--esp-parameters", "on"});
    }
    static void TearDownTestSuite()
    {
        // The previewers were made from the recording's bricklets, so they go before the recording
        // does.
        manager().clear();
        delete recording;
        recording = nullptr;
    }

    SampleDataSheetsTest()
    {
        // The kinds must be in place before a test asks the factory for a form.
        registerProgramKinds();
        // The factory is a single shared object and may still hold a sheet from another test.
        factory().deletePropertySheet();
        // The deletion above is deferred, so it is carried out here, before the new test counts or
        // creates sheets.
        deleteDeferredSheets();
        // Forgets the place where an earlier sheet stood, so a test's positions do not depend on
        // the order of the tests.
        factory().resetPlacement();
        slot.move(200, 400);
    }
    ~SampleDataSheetsTest() override
    {
        // The sheet goes before the previewer it shows. The slot is a member and is destroyed only
        // after this body, so the sheet's parent is still there.
        factory().deletePropertySheet();
        deleteDeferredSheets();
        manager().clear();
    }

    static Main::PropertySheetFactory& factory() { return Main::PropertySheetFactory::getInstance(); }

    // The recording's bricklet of the type: the first image of channel Z, which the tool's STS location
    // and profile markers name; else the first one.
    static Store::BrickletDescriptor* findBricklet(int type)
    {
        // Only this type needs a choice. If no Z image with sequence number 1 turns up, the search
        // ends like that for any other type, and the result may be null.
        if (type == Type::SPM2D) {
            for (Store::BrickletDescriptor* image : recording->findAll(Type::SPM2D)) {
                if (image->getChannelDescription()->m_name == L"Z" &&
                    image->getChunkBricklet()->getBrickletSeqNumber() == 1) {
                    return image;
                }
            }
        }
        return recording->find(type);
    }
    // The SPM image previewer of that image with the operations that point at it.
    static LoggedSpm* loggedSpmPreviewer()
    {
        // The manager makes the logging class first; the operations are added afterwards, through
        // a method that the program's own class does not have.
        LoggedSpm* previewer = loggedPreviewOf<LoggedSpm>(Type::SPM2D);
        // Both kinds of operation go into one list. It need not be sorted out here, as
        // takeRecordedOperations() keeps only those that name this image.
        std::vector<Store::BrickletDescriptor*> operations = recording->findAll(Type::SPMSpectroscopy);
        for (Store::BrickletDescriptor* path : recording->findAll(Type::AtomManipulation)) {
            operations.push_back(path);
        }
        previewer->takeRecordedOperations(operations);
        // Drops whatever was written down while the operations were taken in, so a test starts
        // from an empty list.
        previewer->calls.clear();
        return previewer;
    }
    // The manager's previewer of that bricklet; the test fails without one.
    static Main::Previewer* previewOf(int type)
    {
        Store::BrickletDescriptor* bricklet = findBricklet(type);
        // An exception is used because the ASSERT macros only work in functions that return void.
        // The test framework reports it as a failure of the running test.
        if (bricklet == nullptr) {
            throw std::runtime_error("no bricklet of type " + std::to_string(type) + " in the recording");
        }
        return preview<Main::Previewer>(bricklet);
    }
    // The same, made by the manager as the logging subclass T of the type's previewer class.
    template <class T> static T* loggedPreviewOf(int type)
    {
        // Puts the logging factory in place for this type and keeps the one it replaces.
        const Main::PreviewManager::PreviewerFactory previous =
            Main::PreviewManager::setPreviewerFactory(type, makeLogged<T>);
        // Puts the earlier factory back on every way out, including the two exceptions, so later
        // previews of this type are of the program's own class again.
        struct Restore {
            int type;
            Main::PreviewManager::PreviewerFactory previous;
            ~Restore() { Main::PreviewManager::setPreviewerFactory(type, previous); }
        } restore{type, previous};
        // The cast fails if the manager returned a previewer that another factory made. Stopping
        // here is clearer than comparing calls that nobody wrote down.
        auto* made = dynamic_cast<T*>(previewOf(type));
        if (made == nullptr) {
            throw std::runtime_error("not the logging previewer");
        }
        // Calls made while the previewer was being set up are not the sheet's.
        made->calls.clear();
        return made;
    }

    // Owned by the suite: made in SetUpTestSuite(), deleted in TearDownTestSuite().
    static Recording* recording;
    // Parent of the sheets that the factory makes, new for each test.
    Main::RecordingSlot slot;
};

Recording* SampleDataSheetsTest::recording = nullptr;

QString sheetTitleOf(Main::PropertySheet* sheet)
{
    // A missing header, or one that is not a label, gives an empty title, so the comparison fails
    // instead of the test crashing.
    auto* title = dynamic_cast<QLabel*>(sheet->getHeaderWidget());
    return title == nullptr ? QString() : title->text();
}

}  // namespace

// The form of each of the fifteen kinds, for the previewer the manager made of the recording's
// bricklet; the image and curve bases alone have no form.
TEST_F(SampleDataSheetsTest, TheFactoryPicksTheFormOfEveryKind)
{
    // One bricklet type and the form and title expected for it. std::type_index stands in for
    // std::type_info, which cannot be copied into a table.
    struct Row {
        int type;
        std::type_index form;
        QString title;
        // The manager's previewer class for the type instead of its own (no sample-data bricklet is
        // of the type that the class previews).
        Main::PreviewManager::PreviewerFactory madeAs = nullptr;
    };
    // The image map type appears twice: with its own previewer it gets the XPS form, with the
    // other class the SAM form. Interferometer, signal-over-time and plain curves share one form
    // and differ only in the title, which is why the title is checked as well.
    const std::vector<Row> rows = {
        {Type::SPM2D, typeid(Main::SpmImageProperties), "SPM Image Properties"},
        {Type::ESpImageMap, typeid(Main::XPSImageProperties), "XPS Image Properties"},
        {Type::ESpSnapshotSequence, typeid(Main::ESpSnapshotImageProperties), "ESp Snapshot Properties"},
        {Type::ESp2D, typeid(Main::SemImageProperties), "SEM Image Properties"},
        {Type::ESpImageMap, typeid(Main::SamImageProperties), "SAM Image Properties", Main::createESpDemImagePreviewer},
        {Type::ForceCurve, typeid(Main::ForceCurveProperties), "Force Curve Properties"},
        {Type::SPMSpectroscopy, typeid(Main::SpsCurveProperties), "SPS Curve Properties"},
        {Type::AtomManipulation, typeid(Main::AtMaCurveProperties), "Atom Manipulation Curve Properties"},
        {Type::PhaseAmplitudeCurve, typeid(Main::PhaseAmplitudeCurveProperties), "Phase-Amplitude Curve Properties"},
        {Type::InterferometerCurve, typeid(Main::SimpleCurveProperties), "Interferometer Curve Properties"},
        {Type::SignalOverTime, typeid(Main::SimpleCurveProperties), "Signal Over Time Curve Properties"},
        {Type::Curve1D, typeid(Main::SimpleCurveProperties), "Curve Properties"},
        {Type::PathSpectroscopy, typeid(Main::PathSpectroscopyProperties), "Path Spectroscopy Properties"},
        {Type::RawPathSpectroscopy, typeid(Main::PathSpectroscopyProperties), "Path Spectroscopy Properties"},
        {Type::ESpRegion, typeid(Main::ESpCurveProperties), "ESp Curve Properties"},
        {Type::VolumeCITS, typeid(Main::VolumeCITSProperties), "Volume CITS Image Properties"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Store::BrickletDescriptor::brickletTypeToString(
                         static_cast<Store::BrickletDescriptor::enBrickletType>(row.type))
                         .getString(false));
        // Remembered before the swap and put back as soon as the previewer exists, ahead of the
        // first assertion that could leave the test.
        const Main::PreviewManager::PreviewerFactory own = Main::PreviewManager::getPreviewerFactory(row.type);
        if (row.madeAs != nullptr) {
            Main::PreviewManager::setPreviewerFactory(row.type, row.madeAs);
        }
        Main::Previewer* previewer = previewOf(row.type);
        Main::PreviewManager::setPreviewerFactory(row.type, own);
        // From the second row on this also replaces the sheet of the row before, which is then
        // deleted later, not at once.
        Main::PropertySheet* sheet = factory().createPropertySheet(&slot, previewer->getFirstId());
        ASSERT_NE(sheet, nullptr);
        // The sheet is polymorphic, so typeid gives its real class; a sheet of a base or derived
        // form does not pass.
        EXPECT_EQ(std::type_index(typeid(*sheet)), row.form);
        EXPECT_EQ(sheet->getPreviewer(), previewer);
        EXPECT_EQ(sheet->parent(), &slot);
        EXPECT_EQ(sheetTitleOf(sheet), row.title);
        // A refresh from the program's previewer asks for no redraw.
        int updates = 0;
        // The connection is kept so that it can be cut again. The sheet lives on into the next
        // row, while the counter it would write to ends with this one.
        const QMetaObject::Connection counting =
            QObject::connect(sheet, &Main::PropertySheet::sig_update, [&updates] { ++updates; });
        sheet->updateProperties();
        QObject::disconnect(counting);
        EXPECT_EQ(updates, 0);
        deleteDeferredSheets();
        // The old sheet stays a child of the slot until the deferred deletion above has run; a
        // count of 2 would mean that the factory had not let it go.
        EXPECT_EQ(slot.findChildren<Main::PropertySheet*>().size(), 1);
    }

    // A sheet is held; null, an unknown id and the bare image and curve classes give none and let it go.
    const Main::PropertySheet* held = factory().getPropertySheet();
    ASSERT_NE(held, nullptr);
    // These two go through the manager because the factory takes an id, not a previewer.
    auto* image = new Main::ImagePreviewer(new ProcessedBrickletData(nullptr, nullptr, false));
    manager().addPreviewer(image);
    auto* curve = new Main::CurvePreviewer(new ProcessedBrickletData(nullptr, nullptr, false));
    manager().addPreviewer(curve);
    for (int id : {-1, 99999, image->getFirstId(), curve->getFirstId()}) {
        SCOPED_TRACE(id);
        // Each round first opens a sheet that works. Without it, finding no sheet held afterwards
        // would prove nothing.
        factory().createPropertySheet(&slot, previewOf(Type::SPM2D)->getFirstId());
        EXPECT_EQ(factory().createPropertySheet(&slot, id), nullptr);
        EXPECT_EQ(factory().getPropertySheet(), nullptr);
        deleteDeferredSheets();
        // Letting go must also delete the sheet, not just forget it.
        EXPECT_TRUE(slot.findChildren<Main::PropertySheet*>().isEmpty());
    }
}

// The SPM image form on the recording's first image, which the spectroscopy and atom-manipulation
// bricklets depend on: every control calls the previewer's interface and asks for one redraw (two
// where a radio of the group goes off on the way).
TEST_F(SampleDataSheetsTest, TheSpmImageFormWritesThroughToTheProgramsPreviewer)
{
    // One control, what is done to it, the calls expected on the previewer in order, and the
    // number of redraws asked for.
    struct Row {
        std::string control;
        std::function<void(Ui::SpmImageProperties*)> act;
        std::vector<std::string> calls;
        int updates;
    };
    // The contrast row asks for -300 but expects -127, as a slider limits a value to its range.
    // The toggles and setChecked() calls rely on the state of a new sheet: axes and operation
    // positions start shown, the run/scan cycle hidden. A control set to the state it already has
    // would emit nothing. The radio rows count two redraws, one for the button that goes on and
    // one for the button that goes off.
    const std::vector<Row> rows = {
        {"brightness", [](auto* f) { f->brightnessSlider->setValue(250); }, {"setBrightness 250"}, 1},
        {"contrast", [](auto* f) { f->contrastSlider->setValue(-300); }, {"setContrast -127"}, 1},
        {"scheme", [](auto* f) { f->cmbColourScheme->setCurrentIndex(2); }, {"setColourScheme 2"}, 1},
        {"invert", [](auto* f) { f->chkInvert->setChecked(true); }, {"setInverted 1"}, 1},
        {"reset", [](auto* f) { f->pbResetColourSettings->click(); }, {"resetColourSettings"}, 1},
        {"positions off",
         [](auto* f) { f->chkOperationPositions->setChecked(false); },
         {"setOperationPositionsShown 0"},
         1},
        {"atom manipulation", [](auto* f) { f->rbAtMa->setChecked(true); }, {"setOperationCurveType 2"}, 2},
        {"linewise",
         [](auto* f) { f->rbLinewise->setChecked(true); },
         {"setBackgroundSubtractionMode 3", "setBackgroundSubtraction 3"},
         2},
        {"none",
         [](auto* f) { f->rbNone->setChecked(true); },
         {"setBackgroundSubtractionMode 0", "setBackgroundSubtraction 0"},
         2},
        {"run/scan cycle", [](auto* f) { f->chkRunScanCycle->toggle(); }, {"setRunScanCycleShown 1"}, 1},
        {"axes", [](auto* f) { f->chkAxes->toggle(); }, {"setAxesShown 0"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        // A new previewer for each row, so that no setting written by one row changes the starting
        // state of the next.
        LoggedSpm* previewer = loggedSpmPreviewer();
        // The radio buttons for the curve type only make sense if the operations were found; this
        // separates a failure of the data from one of the form.
        ASSERT_TRUE(previewer->isSpsCurvesAvailable() || previewer->isForceCurvesAvailable());
        ASSERT_TRUE(previewer->isAtMaCurvesAvailable());
        // Makes the sheet, binds it to the previewer and counts its redraw requests in
        // made.updates.
        SheetFake::Made<Main::SpmImageProperties> made(previewer);
        // The scheme row selects index 2, which takes at least three entries.
        ASSERT_GE(made->getForm()->cmbColourScheme->count(), 3);
        // Filling the controls from the previewer changes their values; none of those changes may
        // be written back.
        EXPECT_TRUE(previewer->calls.empty()) << "the refresh of a new sheet";
        row.act(made->getForm());
        EXPECT_EQ(previewer->calls, row.calls);
        EXPECT_EQ(made.updates, row.updates);
        // Drops the previewer so that the next row gets a new one. The sheet in made is still
        // alive at this point and has to bear losing its previewer.
        manager().clear();
    }
    // The previewer took what was written: a redraw shows it.
    LoggedSpm* previewer = loggedSpmPreviewer();
    SheetFake::Made<Main::SpmImageProperties> made(previewer);
    // The rows above compare what was written down; here the getters show that the previewer
    // itself took the values.
    made->getForm()->brightnessSlider->setValue(-250);
    made->getForm()->rbLinewise->setChecked(true);
    EXPECT_EQ(previewer->getBrightness(), -250);
    EXPECT_EQ(previewer->getBackgroundSubtractionMode(), 3);
}

// The curve, volume and spectrometer forms on the program's previewers of the recording.
TEST_F(SampleDataSheetsTest, TheOtherFormsWriteThroughToTheProgramsPreviewers)
{
    {
        SCOPED_TRACE("volume plane");
        LoggedVolume* previewer = loggedPreviewOf<LoggedVolume>(Type::VolumeCITS);
        // The box is set to 5 below, and a box with fewer planes would limit the value.
        ASSERT_GT(previewer->getCurvePointCount(), 5);
        SheetFake::Made<Main::VolumeCITSProperties> made(previewer);
        EXPECT_TRUE(previewer->calls.empty());
        // The box counts planes from 1, so its last value is the number of points itself.
        EXPECT_EQ(made->getForm()->zPlaneBox->maximum(), previewer->getCurvePointCount());
        made->getForm()->zPlaneBox->setValue(5);
        // Box value 5 gives plane 4, counted from 0, and then index 5, the value as shown. The two
        // numbers must not be swapped when the order is changed.
        EXPECT_EQ(previewer->calls, (std::vector<std::string>{"setZPlane 4", "setZPlaneIndex 5"}));
        EXPECT_EQ(made.updates, 1);
        EXPECT_EQ(previewer->getZPlaneIndex(), 5);
        previewer->calls.clear();
        // The starting state is left open, so the expected value is read from the box after the
        // toggle.
        made->getForm()->chkZPlane->toggle();
        EXPECT_EQ(previewer->calls,
                  std::vector<std::string>{std::string("setZPlaneShown ") +
                                           (made->getForm()->chkZPlane->isChecked() ? "1" : "0")});
        // The counter was not reset, so this is the plane change and the toggle together.
        EXPECT_EQ(made.updates, 2);
    }
    {
        SCOPED_TRACE("SPS averaged");
        LoggedSps* previewer = loggedPreviewOf<LoggedSps>(Type::SPMSpectroscopy);
        SheetFake::Made<Main::SpsCurveProperties> made(previewer);
        EXPECT_TRUE(previewer->calls.empty());
        made->getForm()->chkAveraged->toggle();
        // front() needs at least one entry, so the test stops here if nothing was written down.
        ASSERT_FALSE(previewer->calls.empty());
        // Only the first two calls are checked: the setting has to be stored before it is applied.
        // What may follow is left open.
        EXPECT_EQ(previewer->calls.front(),
                  std::string("setAveraged ") + (made->getForm()->chkAveraged->isChecked() ? "1" : "0"));
        EXPECT_EQ(previewer->calls[1], "applyAveragedSetting");
        EXPECT_EQ(made.updates, 1);
    }
    {
        SCOPED_TRACE("simple curve logarithmic");
        LoggedSimpleCurve* previewer = loggedPreviewOf<LoggedSimpleCurve>(Type::Curve1D);
        SheetFake::Made<Main::SimpleCurveProperties> made(previewer);
        EXPECT_TRUE(previewer->calls.empty());
        // One click leads to two calls on the previewer but to a single redraw: the flag is set
        // first, then the scales are worked out from it.
        made->getForm()->chkLogarithmicValues->setChecked(true);
        EXPECT_EQ(previewer->calls, (std::vector<std::string>{"setLogarithmicScaled 1", "updateScales"}));
        EXPECT_EQ(made.updates, 1);
    }
    {
        SCOPED_TRACE("ESp region energy and counts");
        LoggedSpectra* previewer = loggedPreviewOf<LoggedSpectra>(Type::ESpRegion);
        SheetFake::Made<Main::ESpCurveProperties> made(previewer);
        EXPECT_TRUE(previewer->calls.empty());
        Ui::ESpCurveProperties* form = made->getForm();
        // Binding energy must be a change; a radio button that is already checked emits nothing.
        ASSERT_TRUE(form->rbKineticEnergy->isChecked());
        // Not every region can be shown over binding energy, so this part is skipped when the
        // button is disabled.
        if (form->rbBindingEnergy->isEnabled()) {
            form->rbBindingEnergy->setChecked(true);
            EXPECT_EQ(previewer->calls, (std::vector<std::string>{"setEnergyAxis 1", "refreshScale"}));
            EXPECT_EQ(previewer->getEnergyAxis(), 1);
            // Cleared so that the comparison further down sees only the calls for the counts unit.
            previewer->calls.clear();
        }
        // The other unit than the one shown ("cps" channels show counts per second).
        const int updates = made.updates;
        // Mode 0 is counts, 1 is counts per second. Picking the one not shown makes sure that the
        // click changes something.
        const int mode = form->rbCountsPerSecond->isChecked() ? 0 : 1;
        (mode == 0 ? form->rbCounts : form->rbCountsPerSecond)->setChecked(true);
        EXPECT_EQ(previewer->calls,
                  (std::vector<std::string>{"setCountsMode " + std::to_string(mode), "refreshScale"}));
        // Counted from the value before, since the binding energy step may or may not have run.
        // One redraw is expected here although another radio button goes off, unlike on the SPM
        // image form.
        EXPECT_EQ(made.updates, updates + 1);
        EXPECT_EQ(previewer->getCountsMode(), mode);
    }
    {
        SCOPED_TRACE("image map calculation method");
        LoggedRawDem* previewer = loggedPreviewOf<LoggedRawDem>(Type::ESpImageMap);
        SheetFake::Made<Main::XPSImageProperties> made(previewer);
        EXPECT_TRUE(previewer->calls.empty());
        Ui::XPSImageProperties* form = made->getXpsForm();
        // The order matters: the position in this list is the number the sheet passes on as the
        // image selection.
        const std::vector<QRadioButton*> methods = {form->rbPeak,
                                                    form->rbBackground1,
                                                    form->rbBackground2,
                                                    form->rbPeakMinusBackground,
                                                    form->rbPeakMinusBackgroundDividedByBackground,
                                                    form->rbPeakMinusBackgroundDividedByPeakPlusBackground};
        // Looks for the first method that is allowed and not yet selected, since only that gives a
        // change. With method 0 checked and 1 enabled, the first pass leaves -1, the second sets
        // 1, and the loop ends.
        int chosen = -1;
        for (int m = 0; m < static_cast<int>(methods.size()) && chosen < 0; ++m) {
            chosen = methods[m]->isEnabled() && !methods[m]->isChecked() ? m : -1;
        }
        ASSERT_GE(chosen, 0) << "a calculation method the set allows";
        // Read before the click below, which changes the answer. If a button was checked, it goes
        // off and adds a second redraw.
        const bool anotherWasChecked =
            std::any_of(methods.begin(), methods.end(), [](QRadioButton* b) { return b->isChecked(); });
        methods[chosen]->setChecked(true);
        const std::string method = std::to_string(chosen);
        EXPECT_EQ(previewer->calls, (std::vector<std::string>{"setImageSelection " + method, "selectImage " + method}));
        EXPECT_EQ(made.updates, anotherWasChecked ? 2 : 1);
        EXPECT_EQ(previewer->getImageSelection(), chosen);
    }
    {
        SCOPED_TRACE("snapshot channels and counts");
        LoggedSnapshot* previewer = loggedPreviewOf<LoggedSnapshot>(Type::ESpSnapshotSequence);
        SheetFake::Made<Main::ESpSnapshotImageProperties> made(previewer);
        EXPECT_TRUE(previewer->calls.empty());
        Ui::ESpSnapshotImageProperties* form = made->getSnapshotForm();
        // The channels button must be usable and not yet chosen, or the click below would change
        // nothing.
        ASSERT_TRUE(form->rbChannels->isEnabled());
        ASSERT_FALSE(form->rbChannels->isChecked());
        form->rbChannels->setChecked(true);
        // As for the region, the unit not shown is chosen, so that the click is a change.
        const int mode = form->rbCountsPerSecond->isChecked() ? 0 : 1;
        (mode == 0 ? form->rbCounts : form->rbCountsPerSecond)->setChecked(true);
        // The list covers both clicks in their order. Each setting is followed by its own scale
        // refresh; a single refresh at the end would fail.
        EXPECT_EQ(previewer->calls,
                  (std::vector<std::string>{"setEnergyAxis 2", "refreshScale", "setCountsMode " + std::to_string(mode),
                                            "refreshScale"}));
        // One redraw for each of the two clicks.
        EXPECT_EQ(made.updates, 2);
        EXPECT_EQ(previewer->getEnergyAxis(), 2);
    }
}

// A refresh of each form from its previewer (as the strip asks when the previewer changed
// elsewhere) calls no setter and asks for no redraw.
TEST_F(SampleDataSheetsTest, RefreshingFromTheProgramsPreviewersWritesNothing)
{
    // Clears the calls and the counter first, so that neither the making of the sheet nor what the
    // test wrote itself counts. The dot reaches the holder's counter, the arrow the sheet it
    // holds.
    const auto check = [](auto* previewer, auto& made) {
        previewer->calls.clear();
        made.updates = 0;
        made->updateProperties();
        EXPECT_TRUE(previewer->calls.empty());
        EXPECT_EQ(made.updates, 0);
    };
    {
        SCOPED_TRACE("SPM image");
        LoggedSpm* previewer = loggedSpmPreviewer();
        SheetFake::Made<Main::SpmImageProperties> made(previewer);
        // Set on the previewer behind the sheet's back. These two calls are written down as well,
        // and check() clears them before the refresh.
        previewer->setBrightness(300);
        previewer->setOperationCurveType(Main::SpmImagePreviewer::AtMaCurves);
        check(previewer, made);
        // Shows that the refresh really moved the controls. Without this, a refresh that did
        // nothing would also count as writing nothing.
        EXPECT_EQ(made->getForm()->brightnessSlider->value(), 300);
        EXPECT_TRUE(made->getForm()->rbAtMa->isChecked());
    }
    {
        SCOPED_TRACE("volume");
        LoggedVolume* previewer = loggedPreviewOf<LoggedVolume>(Type::VolumeCITS);
        SheetFake::Made<Main::VolumeCITSProperties> made(previewer);
        // Here and in the blocks below nothing was changed since the sheet was made, so the
        // refresh meets controls that already agree with the previewer.
        check(previewer, made);
    }
    {
        SCOPED_TRACE("SPS curve");
        LoggedSps* previewer = loggedPreviewOf<LoggedSps>(Type::SPMSpectroscopy);
        SheetFake::Made<Main::SpsCurveProperties> made(previewer);
        check(previewer, made);
    }
    {
        SCOPED_TRACE("simple curve");
        LoggedSimpleCurve* previewer = loggedPreviewOf<LoggedSimpleCurve>(Type::Curve1D);
        SheetFake::Made<Main::SimpleCurveProperties> made(previewer);
        check(previewer, made);
    }
    {
        SCOPED_TRACE("ESp region");
        LoggedSpectra* previewer = loggedPreviewOf<LoggedSpectra>(Type::ESpRegion);
        SheetFake::Made<Main::ESpCurveProperties> made(previewer);
        check(previewer, made);
    }
    {
        SCOPED_TRACE("snapshot");
        LoggedSnapshot* previewer = loggedPreviewOf<LoggedSnapshot>(Type::ESpSnapshotSequence);
        SheetFake::Made<Main::ESpSnapshotImageProperties> made(previewer);
        check(previewer, made);
    }
}

// A preview slot of the program asks the factory that the main window installs: "Properties..."
// opens the sheet, the phase/amplitude sheet's Separate has it made again in the other layout, and
// the close icon deletes it once its own click has returned.
TEST_F(SampleDataSheetsTest, ASlotsRequestsReachTheProgramsFactory)
{
    // Installs the factory when it is created and puts the former one back when the test ends,
    // also when an assertion leaves it early. Being declared before the slot, it outlives the
    // slot.
    struct Installed {
        Main::SlotSheetFactory* previous =
            Main::PreviewSlot::setSheetFactory(&Main::PropertySheetFactory::getInstance());
        ~Installed() { Main::PreviewSlot::setSheetFactory(previous); }
    } installed;
    auto* previewer = dynamic_cast<Main::PhaseAmplitudeCurvePreviewer*>(previewOf(Type::PhaseAmplitudeCurve));
    ASSERT_NE(previewer, nullptr);
    // The Separate box is the trigger of this test, so the curve must allow separation.
    ASSERT_TRUE(previewer->isSeparationAvailable());
    Main::PreviewSlot programSlot;
    programSlot.resize(300, 300);
    ASSERT_TRUE(programSlot.addPreviewer(previewer));
    // Makes this previewer the active one before the properties are asked for.
    programSlot.setActivePreviewerId(previewer->getFirstId());
    programSlot.show();

    programSlot.slot_properties();
    // A QPointer, so that the end of this sheet can be seen after another has taken its place.
    QPointer<Main::PropertySheet> first = factory().getPropertySheet();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), &programSlot);
    auto* phaseAmplitude = dynamic_cast<Main::PhaseAmplitudeCurveProperties*>(first.data());
    ASSERT_NE(phaseAmplitude, nullptr);
    // Kept as a value, because the sheet may be gone by the time the sizes are compared.
    const QSize firstSize = first->size();
    phaseAmplitude->getForm()->chkSeparate->toggle();
    QElapsedTimer timer;
    timer.start();
    // The new sheet may come only after toggle() has returned, so events are run until the factory
    // holds another one. After two seconds the loop gives up, and the checks below report the
    // failure.
    while (factory().getPropertySheet() == first.data() && timer.elapsed() < 2000) {
        QTest::qWait(5);
    }
    QPointer<Main::PropertySheet> remade = factory().getPropertySheet();
    ASSERT_NE(remade, nullptr);
    EXPECT_NE(remade.data(), first.data());
    EXPECT_EQ(remade->parent(), &programSlot);
    EXPECT_NE(remade->size(), firstSize);
    // The layout follows the previewer's state after the toggle: 280 high with the curves
    // separated, 182 without.
    EXPECT_EQ(remade->size(), previewer->isSeparated() ? QSize(350, 280) : QSize(350, 182));
    EXPECT_TRUE(remade->isVisible());
    deleteDeferredSheets();
    // Replacing a sheet must also delete the old one; the count below shows that just the new one
    // is left under the slot.
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(programSlot.findChildren<Main::PropertySheet*>().size(), 1);

    // The close icon: the factory lets go, the sheet goes after its click.
    remade->move(150, 160);
    // The remade sheet needs a paint before its icons have places.
    remade->grab();
    const QRect close = remade->getCloseIconRect();
    ASSERT_FALSE(close.isEmpty());
    // A click is a press and a release on the same widget. The press already asks for the close,
    // so the sheet must still exist when the release arrives.
    QTest::mouseClick(remade.data(), Qt::LeftButton, Qt::NoModifier, close.center());
    // The factory forgets the sheet at once, while the object itself lives until the deferred
    // deletion below.
    EXPECT_EQ(factory().getPropertySheet(), nullptr);
    deleteDeferredSheets();
    EXPECT_EQ(remade, nullptr);
    // The factory keeps the place the sheet had been moved to before it was closed.
    EXPECT_EQ(factory().getPosition(), QPoint(150, 160));
    // Takes the previewer out of the slot before the slot is destroyed; the fixture clears the
    // manager afterwards.
    programSlot.removePreviewer(previewer->getFirstId());
}

namespace {

// Shows the sheet and runs the pending events before grabbing it, so that the layout is settled.
// Returns the path of the file, from which the test reads the picture back.
std::string takeSheetPicture(QWidget* sheet, const std::string& name)
{
    sheet->show();
    QApplication::processEvents();
    const std::string file = GuiTest::writePicture(sheet->grab(), name);
    std::cout << "picture: " << file << std::endl;
    return file;
}

}  // namespace

// Pictures for a reviewer (text clipped by the fonts here, groups out of place) of sheets bound to
// the program's previewers of the recording: the SPM image sheet of the image the operations point
// at, the snapshot sheet in image and in curve display, and a sheet made shrunk.
TEST_F(SampleDataSheetsTest, PicturesOfSheetsBoundToTheRecordingsPreviewers)
{
    // Created before the first sheet and kept to the end, so that all the pictures are taken under
    // the same look.
    GuiTest::ProgramLook look;
    Main::Previewer* spm = loggedSpmPreviewer();
    SheetFake::Made<Main::SpmImageProperties> spmSheet(spm);
    const QImage spmPicture(
        QString::fromStdString(takeSheetPicture(spmSheet.sheet.get(), "Sheet SPM image, sample data")));
    // The picture is loaded from the file again, so a file that was not written fails here with an
    // empty size.
    EXPECT_EQ(spmPicture.size(), spmSheet->size());

    auto* snapshot = dynamic_cast<Main::ESpSnapshotPreviewer*>(previewOf(Type::ESpSnapshotSequence));
    ASSERT_NE(snapshot, nullptr);
    for (bool curve : {false, true}) {
        // Set before the sheet is made: the check box has to take its state from the previewer.
        snapshot->setCurveDisplay(curve);
        SheetFake::Made<Main::ESpSnapshotImageProperties> sheet(snapshot);
        EXPECT_EQ(sheet->getSnapshotForm()->chkCurveDisplay->isChecked(), curve);
        const std::string name =
            curve ? "Sheet ESp snapshot curve, sample data" : "Sheet ESp snapshot image, sample data";
        const QImage picture(QString::fromStdString(takeSheetPicture(sheet.sheet.get(), name)));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), sheet->size());
    }

    // Built by hand, as the order of the steps matters here: the sheet is marked as shrunk before
    // setupForm() runs. It has no parent, so the unique_ptr alone owns it.
    auto shrunk = std::make_unique<Main::SpmImageProperties>(nullptr);
    shrunk->setPreviewer(spm);
    shrunk->setExpanded(false);
    shrunk->setupForm();
    shrunk->updateProperties();
    shrunk->show();
    QElapsedTimer timer;
    timer.start();
    // The sheet need not have its final height right after show(), so events are run until it is
    // down to 23 or three seconds have passed. The check below then tells the two apart.
    while (shrunk->height() > 23 && timer.elapsed() < 3000) {
        QTest::qWait(10);
    }
    EXPECT_EQ(shrunk->height(), 23);
    takeSheetPicture(shrunk.get(), "Sheet shrunk, sample data");
}
