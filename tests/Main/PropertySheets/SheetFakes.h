/*
 * Puts fake previewers together from small parts, so that property sheets can be tested against
 * known answers. Fake inherits a previewer base, the Kind tags that isOfKind looks for and one
 * struct per property interface; these structs share the single State inside the fake. A setter
 * called by the sheet is written to State::calls and often stored as well, so that a later getter
 * gives the new value. Made binds a sheet to such a previewer, fills it and then counts the
 * signals it emits.
 */
#ifndef TESTS_MAIN_PROPERTYSHEETS_SHEETFAKES_H
#define TESTS_MAIN_PROPERTYSHEETS_SHEETFAKES_H

#include "Main/Preview/CurvePreviewer.h"
#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/PreviewInterfaces.h"
#include "Main/PropertySheets/PreviewerKind.h"
#include "Main/PropertySheets/PropertySheet.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace SheetFake {

// What a fake previewer answers, and every setter or action the sheet asked of it, in order.
struct State {
    // Entries hold the name, a space and the value, so setContrast(5) leaves "setContrast 5";
    // calls without an argument leave the bare name. Getters leave no entry. The list grows from
    // the moment the sheet is bound, so a test interested in later calls alone has to clear it
    // first.
    std::vector<std::string> calls;
    void add(const std::string& call) { calls.push_back(call); }
    // Bools arrive here too by integral conversion: setInverted(true) is recorded as "setInverted
    // 1", false as "setInverted 0".
    void add(const std::string& name, long long value) { calls.push_back(name + " " + std::to_string(value)); }
    void add(const std::string& name, const QString& value) { calls.push_back(name + " " + value.toStdString()); }

    bool runScanCycle = false, channelName = true, axes = true, logarithmicAvailable = true, logarithmic = false;
    int contrast = 12, brightness = -40, scheme = 1;
    bool inverted = false;
    QStringList schemes{QStringLiteral("Gray"), QStringLiteral("Hot"), QStringLiteral("Cold")};
    bool positionsAvailable = true, positionsShown = false;
    bool spsAvailable = true, forceAvailable = false, atMaAvailable = true;
    int curveType = 2, backgroundMode = 1;
    int zIndex = 1, pointCount = 16;
    bool zShown = true;
    int selection = 0, comboIndex = 0, pbSetIndex = 0;
    QString pbSetName = QStringLiteral("1");
    QStringList pbSetNames{QStringLiteral("1: peak, bg1"), QStringLiteral("2: peak, bg1, bg2"), QStringLiteral("3: peak")};
    // Keys count from 0 while the labels in pbSetNames count from 1: key 1 belongs to "2: peak,
    // bg1, bg2" and lists 0, 1 and 2, one number for each part named. A set added to one of them
    // needs its counterpart in the other.
    QMap<int, QList<int>> pbSets{{0, {0, 1}}, {1, {0, 1, 2}}, {2, {0}}};
    int energyAxis = 0, countsMode = 0;
    bool correspondingImage = true, averaged = false, averagingAvailable = true;
    bool bindingUnavailable = false, channelsUnavailable = false, curveDisplay = false;
    bool indexAbscissa = false, indexOnly = false;
    bool separated = false, separationAvailable = true;
    int curveFlags = 0;
    double qFactor = 123.456789;
    QPixmap linkedPixmap;
    // Not owned: the test that sets it keeps the previewer alive for as long as a sheet may ask
    // for it.
    Main::Previewer* linkedPreviewer = nullptr;
};

// The kind a fake previewer stands for, as the previewer classes register theirs.
template <Main::PreviewerKind K> struct Kind {
    // Takes the state and ignores it, so that Fake can build tags and property structs with the
    // same pack expansion.
    explicit Kind(State* /*state*/) { }
    virtual ~Kind() = default;
};
// The cast goes sideways from the Previewer base to a Kind base of the whole object, so the answer
// depends on the fake's template arguments alone. Null gives false. Several tags pass several
// tests: ForcePreviewer is both SpsCurve and ForceCurve.
template <Main::PreviewerKind K> bool isOfKind(const Main::Previewer* previewer)
{
    return dynamic_cast<const Kind<K>*>(previewer) != nullptr;
}
void registerKinds();

// One property interface each, recording into the previewer's state.
struct Mixin {
    explicit Mixin(State* given) : s(given) { }
    // Each property struct inherits its own Mixin, so a Fake with several of them has several
    // copies of this pointer. They all lead to the same State, which is how a value set through
    // one interface is seen through another.
    State* s;
};

struct Image : Mixin, Main::PreviewImageProperties {
    using Mixin::Mixin;
    void setContrast(int v) override { s->add("setContrast", v); s->contrast = v; }
    void setBrightness(int v) override { s->add("setBrightness", v); s->brightness = v; }
    void setColourScheme(int v) override { s->add("setColourScheme", v); s->scheme = v; }
    int getContrast() const override { return s->contrast; }
    int getBrightness() const override { return s->brightness; }
    int getColourScheme() const override { return s->scheme; }
    void setInverted(bool v) override { s->add("setInverted", v); s->inverted = v; }
    bool isInverted() const override { return s->inverted; }
    QStringList getColourSchemes(QList<QPixmap>& icons) const override
    {
        // One icon is appended per scheme, in the order of the returned names; entries already in
        // icons stay in front. Hues step by 40 degrees, so the three default schemes get 0, 40 and
        // 80. The remainder keeps the hue below 360, and from the tenth scheme on colours repeat.
        for (int i = 0; i < s->schemes.size(); ++i) {
            QPixmap icon(16, 16);
            icon.fill(QColor::fromHsv(i * 40 % 360, 200, 200));
            icons.append(icon);
        }
        return s->schemes;
    }
    void resetColourSettings() override
    {
        // A reset is one entry in calls and not three setter entries, because the fields are
        // written directly. inverted keeps its value.
        s->add("resetColourSettings");
        s->brightness = 0;
        s->contrast = 0;
        s->scheme = 0;
    }
};

struct Spm : Mixin, Main::PreviewSpmImageProperties {
    using Mixin::Mixin;
    bool isOperationPositionsAvailable() const override { return s->positionsAvailable; }
    bool isSpsCurvesAvailable() const override { return s->spsAvailable; }
    bool isForceCurvesAvailable() const override { return s->forceAvailable; }
    bool isAtMaCurvesAvailable() const override { return s->atMaAvailable; }
    void setOperationPositionsShown(bool v) override { s->add("setOperationPositionsShown", v); s->positionsShown = v; }
    bool isOperationPositionsShown() const override { return s->positionsShown; }
    void setOperationCurveType(int v) override { s->add("setOperationCurveType", v); s->curveType = v; }
    int getOperationCurveType() const override { return s->curveType; }
    void setBackgroundSubtractionMode(int v) override { s->add("setBackgroundSubtractionMode", v); s->backgroundMode = v; }
    int getBackgroundSubtractionMode() const override { return s->backgroundMode; }
};

struct Subtraction : Mixin, Main::ImageBackgroundSubtraction {
    using Mixin::Mixin;
    // Recorded only, whereas Spm::setBackgroundSubtractionMode also stores the mode. SpmPreviewer
    // has both structs, and the name in the entry tells which one the sheet used.
    void setBackgroundSubtraction(int v) override { s->add("setBackgroundSubtraction", v); }
};

struct Volume : Mixin, Main::PreviewVolumeCITSProperties, Main::VolumePlaneSelection {
    using Mixin::Mixin;
    void setZPlaneIndex(int v) override { s->add("setZPlaneIndex", v); s->zIndex = v; }
    int getZPlaneIndex() const override { return s->zIndex; }
    void setZPlaneShown(bool v) override { s->add("setZPlaneShown", v); s->zShown = v; }
    bool isZPlaneShown() const override { return s->zShown; }
    int getCurvePointCount() const override { return s->pointCount; }
    // Leaves zIndex alone, so getZPlaneIndex does not follow this call as it follows
    // setZPlaneIndex.
    void setZPlane(int v) override { s->add("setZPlane", v); }
};

struct ESpImage : Mixin, Main::PreviewESpImageProperties {
    using Mixin::Mixin;
    bool isOperationPositionsAvailable() const override { return s->positionsAvailable; }
    // The argument is recorded but not taken over, so isOperationPositionsAvailable goes on
    // answering what the test put into positionsAvailable.
    void setOperationPositionsAvailable(bool v) override { s->add("setOperationPositionsAvailable", v); }
    bool isOperationPositionsShown() const override { return s->positionsShown; }
    void setOperationPositionsShown(bool v) override { s->add("setOperationPositionsShown", v); s->positionsShown = v; }
    void setImageSelection(int v) override { s->add("setImageSelection", v); s->selection = v; }
    int getImageSelection() const override { return s->selection; }
    void setPBSetComboIndex(int v) override { s->add("setPBSetComboIndex", v); s->comboIndex = v; }
    void setPBSetName(const QString& v) override { s->add("setPBSetName", v); s->pbSetName = v; }
    int getPBSetComboIndex() const override { return s->comboIndex; }
    QString getPBSetName() const override { return s->pbSetName; }
    void setPBSetIndex(int v) override { s->add("setPBSetIndex", v); s->pbSetIndex = v; }
};

// Repeats the accessors of ESpImage on the same fields and adds the sets and three actions. The
// actions are recorded only: after selectImage(2) getImageSelection still returns the earlier
// selection.
struct Holder : Mixin, Main::PreviewESpImagePropertiesHolder {
    using Mixin::Mixin;
    bool isOperationPositionsAvailable() const override { return s->positionsAvailable; }
    void setOperationPositionsAvailable(bool v) override { s->add("setOperationPositionsAvailable", v); }
    bool isOperationPositionsShown() const override { return s->positionsShown; }
    void setOperationPositionsShown(bool v) override { s->add("setOperationPositionsShown", v); s->positionsShown = v; }
    void setImageSelection(int v) override { s->add("setImageSelection", v); s->selection = v; }
    int getImageSelection() const override { return s->selection; }
    void setPBSetComboIndex(int v) override { s->add("setPBSetComboIndex", v); s->comboIndex = v; }
    void setPBSetName(const QString& v) override { s->add("setPBSetName", v); s->pbSetName = v; }
    int getPBSetComboIndex() const override { return s->comboIndex; }
    QString getPBSetName() const override { return s->pbSetName; }
    void setPBSetIndex(int v) override { s->add("setPBSetIndex", v); s->pbSetIndex = v; }
    QMap<int, QList<int>> getPBSets() const override { return s->pbSets; }
    QStringList getPBSetNames() const override { return s->pbSetNames; }
    int getPBSetIndex() const override { return s->pbSetIndex; }
    void selectImage(int v) override { s->add("selectImage", v); }
    // The entry includes the selection at the time of the call and so reveals the order of work:
    // setImageSelection(1) before selectPBSet(2) gives "selectPBSet 2 method 1", while the reverse
    // order gives "method 0" with the default selection.
    void selectPBSet(int v) override { s->add("selectPBSet " + std::to_string(v) + " method " + std::to_string(s->selection)); }
    void reprocess(int set, int method) override { s->add("reprocess " + std::to_string(set) + " " + std::to_string(method)); }
};

struct Sam : Mixin, Main::PreviewSamImagePropertiesInterface {
    using Mixin::Mixin;
    void setProcessorImageSelection(int v) override { s->add("setProcessorImageSelection", v); }
};

struct Spectra : Mixin, Main::PreviewESpCurveProperties {
    using Mixin::Mixin;
    void setEnergyAxis(int v) override { s->add("setEnergyAxis", v); s->energyAxis = v; }
    int getEnergyAxis() const override { return s->energyAxis; }
    void setCountsMode(int v) override { s->add("setCountsMode", v); s->countsMode = v; }
    int getCountsMode() const override { return s->countsMode; }
    // MultipointPreviewer has both Holder and Spectra, each with a setPBSetIndex. The word axes
    // tells this call from Holder's, and pbSetIndex stays untouched, so Holder::getPBSetIndex is
    // not affected.
    void setPBSetIndex(int v) override { s->add("axes setPBSetIndex", v); }
    bool hasCorrespondingImage() const override { return s->correspondingImage; }
    void setAveraged(bool v) override { s->add("setAveraged", v); s->averaged = v; }
    bool isAveraged() const override { return s->averaged; }
    bool isAveragingAvailable() const override { return s->averagingAvailable; }
    bool isBindingEnergyUnavailable() const override { return s->bindingUnavailable; }
};

struct Snapshot : Mixin, Main::PreviewESpSnapshotImageProperties {
    using Mixin::Mixin;
    void setEnergyAxis(int v) override { s->add("setEnergyAxis", v); s->energyAxis = v; }
    int getEnergyAxis() const override { return s->energyAxis; }
    void setCountsMode(int v) override { s->add("setCountsMode", v); s->countsMode = v; }
    int getCountsMode() const override { return s->countsMode; }
    void setPBSetIndex(int v) override { s->add("axes setPBSetIndex", v); }
    bool hasCorrespondingImage() const override { return s->correspondingImage; }
    void setCurveDisplay(bool v) override { s->add("setCurveDisplay", v); s->curveDisplay = v; }
    bool isCurveDisplay() const override { return s->curveDisplay; }
    bool isChannelsUnavailable() const override { return s->channelsUnavailable; }
    bool isBindingEnergyUnavailable() const override { return s->bindingUnavailable; }
};

struct Path : Mixin, Main::PreviewPathSpectroscopyProperties {
    using Mixin::Mixin;
    void setIndexAbscissa(bool v) override { s->add("setIndexAbscissa", v); s->indexAbscissa = v; }
    bool isIndexAbscissa() const override { return s->indexAbscissa; }
    // Does not touch indexAbscissa: the fake applies no rule between the two flags, so a coupling
    // seen in a test comes from the sheet.
    void setIndexOnly(bool v) override { s->add("setIndexOnly", v); s->indexOnly = v; }
    bool isIndexOnly() const override { return s->indexOnly; }
};

struct Sps : Mixin, Main::PreviewSpsCurveProperties {
    using Mixin::Mixin;
    void setAveraged(bool v) override { s->add("setAveraged", v); s->averaged = v; }
    bool isAveraged() const override { return s->averaged; }
    bool isAveragingAvailable() const override { return s->averagingAvailable; }
};

struct Averaging : Mixin, Main::AveragedSettingApplication {
    using Mixin::Mixin;
    // Has its own entry apart from setAveraged, so a test can check from calls which of the two
    // came first.
    void applyAveragedSetting() override { s->add("applyAveragedSetting"); }
};

struct PhaseAmplitude : Mixin, Main::PreviewPhaseAmplitudeCurveProperties {
    using Mixin::Mixin;
    bool isSeparated() const override { return s->separated; }
    void setSeparated(bool v) override { s->add("setSeparated", v); s->separated = v; }
    bool isSeparationAvailable() const override { return s->separationAvailable; }
    int getCurveFlags() const override { return s->curveFlags; }
    double getQFactor() const override { return s->qFactor; }
};

struct Linked : Mixin, Main::PreviewLinkedProperties {
    using Mixin::Mixin;
    QPixmap createMiniDisplayPixmap(const QSize& size) override
    {
        // Calling scaled on a null pixmap would only print a warning and return null again.
        // Otherwise the image is stretched to exactly the size asked for, without keeping its
        // ratio: 120 by 90 can become 60 by 60.
        return s->linkedPixmap.isNull() ? QPixmap() : s->linkedPixmap.scaled(size);
    }
    Main::Previewer* getLinkedPreviewer() override { return s->linkedPreviewer; }
};

// Serves fakes on the plain Previewer base, such as SnapshotPreviewer. FakeCurve overrides the
// function of its own base and writes the same entry, so tests expect "refreshScale" in both
// cases.
struct Scale : Mixin, Main::ScaleRefresh {
    using Mixin::Mixin;
    void refreshScale() override { s->add("refreshScale"); }
};

// A previewer of the base class (Previewer or CurvePreviewer) with the interfaces and kinds given.
template <class Base, class... Mixins> class Fake : public Base, public Mixins... {
public:
    // Bases are constructed before members, so the property structs receive the address of a State
    // that is not constructed yet. Their constructors may keep it but must not read or write
    // through it.
    Fake() : Base(), Mixins(&state)... { }

    // Public, so that a test can preset answers and read calls. Values meant for the first filling
    // must be set before Made is constructed, since its constructor already calls
    // updateProperties; SheetPictures sets curveDisplay and linkedPixmap this way.
    State state;

    QString getRunScanCycle() override { return QStringLiteral("12-3"); }
    QString getChannelGroupName() override { return QStringLiteral("Z"); }
    void setLogarithmicScaled(bool v) override
    {
        state.add("setLogarithmicScaled", v);
        state.logarithmic = v;
    }
    // Unlike setLogarithmicScaled, this setter and the next two do not store the value:
    // isAxesShown stays true after setAxesShown(false) unless the test changes axes in state.
    void setRunScanCycleShown(bool v) override { state.add("setRunScanCycleShown", v); }
    void setChannelNameShown(bool v) override { state.add("setChannelNameShown", v); }
    void setAxesShown(bool v) override { state.add("setAxesShown", v); }
    bool isRunScanCycleShown() const override { return state.runScanCycle; }
    bool isChannelNameShown() const override { return state.channelName; }
    bool isAxesShown() const override { return state.axes; }
    bool isLogarithmicScalingAvailable() const override { return state.logarithmicAvailable; }
    bool isLogarithmicScaled() const override { return state.logarithmic; }
};

// Curve previewers refresh their scales through the base's ScaleRefresh.
template <class Base, class... Mixins> class FakeCurve : public Fake<Base, Mixins...> {
public:
    // The explicit this-> is needed because state belongs to a base class that depends on the
    // template parameters.
    void updateScales() override { this->state.add("updateScales"); }
    void refreshScale() override { this->state.add("refreshScale"); }
};

using K = Main::PreviewerKind;
using SpmPreviewer = Fake<Main::Previewer, Kind<K::Image>, Kind<K::SpmImage>, Image, Spm, Subtraction>;
using VolumePreviewer = Fake<Main::Previewer, Kind<K::Image>, Kind<K::VolumeCITS>, Image, Volume>;
using PlainImagePreviewer = Fake<Main::Previewer, Kind<K::Image>, Image>;
using SemPreviewer = Fake<Main::Previewer, Kind<K::Image>, Kind<K::ESpImage>, Image, ESpImage>;
using SamPreviewer = Fake<Main::Previewer, Kind<K::Image>, Kind<K::ESpDemImage>, Image, Holder, Sam>;
using XpsPreviewer =
    Fake<Main::Previewer, Kind<K::Image>, Kind<K::ESpDemImage>, Kind<K::ESpRawDemImage>, Image, Holder, Sam>;
using MultipointPreviewer = FakeCurve<Main::CurvePreviewer, Kind<K::ESpSpectra>, Kind<K::ESpDemMultipoint>, Holder,
                                      Sam, Spectra, Path, Linked>;
using SnapshotPreviewer = Fake<Main::Previewer, Kind<K::Image>, Kind<K::ESpSnapshot>, Image, Snapshot, Linked, Scale>;
using SpectraPreviewer = FakeCurve<Main::CurvePreviewer, Kind<K::ESpSpectra>, Spectra, Averaging, Linked>;
using SimpleCurvePreviewer = FakeCurve<Main::CurvePreviewer, Kind<K::SimpleCurve>>;
using InterferometerPreviewer = FakeCurve<Main::CurvePreviewer, Kind<K::SimpleCurve>, Kind<K::InterferometerCurve>>;
using SignalOverTimePreviewer = FakeCurve<Main::CurvePreviewer, Kind<K::SimpleCurve>, Kind<K::SignalOverTimeCurve>>;
using SpsPreviewer = FakeCurve<Main::CurvePreviewer, Kind<K::SpsCurve>, Sps, Averaging, Linked>;
using ForcePreviewer = FakeCurve<Main::CurvePreviewer, Kind<K::SpsCurve>, Kind<K::ForceCurve>, Sps, Averaging, Linked>;
using AtMaPreviewer = FakeCurve<Main::CurvePreviewer, Kind<K::AtMaCurve>, Linked>;
using PhaseAmplitudePreviewer = FakeCurve<Main::CurvePreviewer, Kind<K::PhaseAmplitudeCurve>, PhaseAmplitude, Linked>;
using PlainCurvePreviewer = FakeCurve<Main::CurvePreviewer>;
using PlainPreviewer = Fake<Main::Previewer>;

// A sheet as the factory makes it: bound, set up, filled; it counts its update requests.
template <class T> struct Made {
    // Made without a parent, so this pointer is the sheet's only owner. The previewer stays with
    // the caller; SheetPictures declares it first, so it outlives the sheet bound to it.
    std::unique_ptr<T> sheet;
    int updates = 0;
    std::vector<Main::Previewer*> inserted;

    explicit Made(Main::Previewer* previewer) : sheet(std::make_unique<T>(nullptr))
    {
        // A sheet that has to start shrunk is built by hand, as in SheetPictures, because
        // setExpanded goes between setPreviewer and setupForm and there is no way in here.
        sheet->setPreviewer(previewer);
        sheet->setupForm();
        sheet->updateProperties();
        // Connected after the filling, so signals sent during setup are not counted and a test
        // starts from 0. Both lambdas capture this, so a Made must stay where it was constructed;
        // a moved one would leave them with the old address.
        QObject::connect(sheet.get(), &Main::PropertySheet::sig_update, [this] { ++updates; });
        QObject::connect(sheet.get(), &Main::PropertySheet::sig_insertSlot,
                         [this](Main::Previewer* other) { inserted.push_back(other); });
    }
    T* operator->() const { return sheet.get(); }
};

}  // namespace SheetFake

#endif
