// The scan records of ESCA spectra and acquisition regions, and the stitching record of a stepped
// snapshot. A single spectrum stores its settings under plain names ("Start_Energy"), a measurement
// of several regions one set per region under the name, "." and the region key.
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"

#include "Base/Core/PackageName.h"
#include "Base/ESpectroscopy/StitchDataMerger.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Curves/CurveMembers.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwctype>

namespace PlugIn {

namespace {

// Real-valued settings of the scan and stitch records pass through this one conversion, so
// session, region and axis texts are all parsed by the same rule.
double scanNumber(const Base::String& text)
{
    return Base::Double(text).toDouble();
}

// Saturates at the int32 limits instead of wrapping: 70000 scan points times 70000 channels would
// be 4900000000 and is returned as 2147483647.
int32_t clampedProduct(int64_t a, int64_t b)
{
    const int64_t product = a * b;  // both at most INT_MAX: no overflow in 64 bits
    return product > INT32_MAX ? INT32_MAX : product < INT32_MIN ? INT32_MIN : static_cast<int32_t>(product);
}

// The magnification modes 0, 1 and 2; anything else is refused.
int32_t magnificationMode(const Base::String& text)
{
    const int mode = Base::Integer(text).toInt();
    // The throw ends the reading of the whole record, so a mode outside 0 to 2 is never stored in
    // it.
    if (mode < 0 || mode > 2) {
        throw BrickletProcException(L"Invalid magnification mode.");
    }
    return mode;
}

// The channel number after the first dot of a name (of the whole name without one): its leading
// decimal digits, 0 when it starts with none, -1 when they exceed the int range.
int64_t stitchChannelIndex(const std::wstring& name)
{
    // "Enable_Channel.12" is scanned from behind the dot and gives 12. "Enable_Channel" has no
    // dot, so the scan begins at its "E", stops at once and leaves 0.
    const size_t dot = name.find(L'.');
    const size_t start = dot == std::wstring::npos ? 0 : dot + 1;
    int64_t index = 0;
    for (size_t i = start; i < name.size() && name[i] >= L'0' && name[i] <= L'9'; ++i) {
        index = index * 10 + (name[i] - L'0');
        // Testing after each digit keeps the index small enough that the next multiplication by 10
        // cannot overflow 64 bits, however long the digit run is.
        if (index > INT_MAX) {
            return -1;
        }
    }
    return index;
}

// A text shorter than the prefix simply compares unequal, since compare limits the count to the
// characters there are.
bool beginsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

}  // namespace

// The points of the energy axis; refused before anything is sized from them.
static int32_t countEnergyPoints(const Base::ESpESCAScanParameters& record)
{
    // The distance is divided by the step and rounded up, and one is added for the starting point.
    // From 100 to 110 in steps of 0.5 this gives 20 + 1 = 21 points; from 0 to 1 in steps of 0.3
    // it gives 4 + 1 = 5, as a partial last step counts as a full one.
    const double step = record._stepEnergy;
    const double points = std::ceil(std::fabs(record._endEnergy - record._startEnergy) / step) + 1.0;
    // The lower bound is written as a negated comparison so that a NaN count, as from energies
    // that are not finite, is refused too; "points < 1.0" would let it pass.
    if (step == 0.0 || !std::isfinite(step) || !(points >= 1.0) ||
        points > static_cast<double>(Base::StitchDataMerger::MAX_OUTPUT_BUFFER_SIZE)) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid energy step " + Base::Double(step).toString() + L" from " +
                                       Base::Double(record._startEnergy).toString() + L" to " +
                                       Base::Double(record._endEnergy).toString() + L".",
                                   Base::String(L"Invalid energy step."));
    }
    return static_cast<int32_t>(points);
}

// Raises the capacity kept in the processor to that of this bricklet if it is larger. The value
// never shrinks here, so after calls for several bricklets it covers the largest of them.
void ESpDataProcessor::learnDataCapacity(void* bricklet)
{
    // The capacity is the most data items the bricklet can hold, its data count at most that. A session
    // reports 0 only for a bricklet without a data chunk, whose load brings nothing (and the processing
    // fails for want of raw data), or for a session that keeps no store descriptors: then the contents
    // themselves give the bound, released at once.
    int64_t capacity = _session->getBrickletDataItemCapacity(bricklet);
    if (capacity <= 0) {
        // Only the count and the test for null outlive the unloading; the data itself is never
        // read, so the contents can be released before the result is evaluated.
        const int* data = nullptr;
        int count = 0;
        _session->loadBrickletContents(bricklet, &data, &count);
        _session->unloadBrickletContents(bricklet);
        capacity = data == nullptr ? 0 : count;
    }
    m_dataCapacity = std::max(m_dataCapacity, capacity);
}

// Fills the record from the first bricklet: configuration and channel corrections first, then
// positions and axes, and last the energy settings, either by readRegionParameters or by
// readSpectrumParameters. The later steps use what the earlier ones stored, such as the work
// function and the dispersion factors, so the order matters.
void ESpDataProcessor::readScanParameters(const CurveMembers& bricklets, Base::ESpESCAScanParameters& record)
{
    const BrickletInfo* first = bricklets.getBrickletInfo(0);
    if (first == nullptr) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid bricklet information pointer.", L"Invalid object information reference.");
    }
    readConfigParameters(record, *first);
    readChannelEnables();
    readDispersionFactors();
    readNormalisationFactors();
    // The false argument marks a setting as optional; the calls with true are made for settings
    // that are needed or whose presence has just been tested.
    _channelCorrections._counterDeadTime = scanNumber(getParameterValue(false, L"Counter_Dead_Time_Sec"));
    _channelCorrections._eventSizeCorrectionFactor =
        scanNumber(getParameterValue(false, L"Event_Size_Correction_Factor"));

    // The points are appended, so positions left from an earlier reading into the same record must
    // go first.
    record._positions.clear();
    for (const DoublePair& point : first->getSupplementaryData().getPoints()) {
        record._positions.emplace_back(point.first, point.second);
    }
    // Reset first, so that a bricklet without the setting does not keep the length of an earlier
    // one.
    record._lineScanLength = 0.0;
    if (hasParameter(L"Line_Scan_Length")) {
        record._lineScanLength = scanNumber(getParameterValue(true, L"Line_Scan_Length"));
    }

    // The axes form a chain in which each names its trigger axis: the first counts the channels,
    // the one triggering it the scan points, and a third, if present, gives the extra length. The
    // second is indispensable because the scan energies are computed from it; a missing third only
    // gives the length 0.
    const AxisEntry* firstAxis = _axisInfo.getFirstAxis();
    const AxisEntry* secondAxis =
        firstAxis == nullptr ? nullptr : _axisInfo.getEntryAfter(firstAxis->descriptor.triggerAxisName);
    if (secondAxis == nullptr) {
        reportInternalError(L"No valid axis information found. ", L"No valid axis information found. ", __LINE__,
                            __FILE__);
        throw Base::Exception(L"No valid axis information found. ");
    }
    const AxisEntry* thirdAxis = _axisInfo.getEntryAfter(secondAxis->descriptor.triggerAxisName);
    record._numChannels = firstAxis->descriptor.valueCount;
    record._sumScanPts = secondAxis->descriptor.valueCount;
    record._extraAxisLength = thirdAxis == nullptr ? 0 : thirdAxis->descriptor.valueCount;
    record._numValues = clampedProduct(record._sumScanPts, record._numChannels);
    // The work function must already be in the record here. N points span N - 1 increments: with
    // 101 points, an increment of 0.1, a physical start of 500 and a work function of 4.5 the scan
    // runs from 504.5 to 514.5.
    record._scanStartEnergy = secondAxis->descriptor.physicalStart + record._workFunction;
    record._scanEndEnergy = (static_cast<double>(record._sumScanPts) - 1.0) * secondAxis->descriptor.physicalIncrement +
        record._scanStartEnergy;

    // One plain energy name is enough to mark a single spectrum; only when both are absent are the
    // settings looked up under the region key.
    if (!hasParameter(L"Start_Energy") && !hasParameter(L"Centre_Energy")) {
        readRegionParameters(record, first);
    } else {
        readSpectrumParameters(record, first);
        // For a single spectrum the sweeps are the bricklets at hand, while readRegionParameters
        // takes the configured number from "Sweeps.".
        record._sweepCount = bricklets.getBrickletCount();
        const AxisEntry* energyIndex = _axisInfo.getEnergyIndexAxis();
        // A snapshot taken at one single energy has no energy scan, so its range follows from the
        // detector. This needs one dispersion factor for each channel flag; otherwise the energies
        // are taken from the parameters below.
        if (_axisInfo.getChannelNumberAxis() != nullptr && energyIndex != nullptr &&
            _axisInfo.getCurveIndexAxis() != nullptr && energyIndex->descriptor.valueCount == 1 &&
            _channelCorrections._dispersionFactors.size() == _channelCorrections._channelEnabled.size()) {
            const double centre = scanNumber(getParameterValue(true, L"Centre_Energy"));
            // In mode 0 the value is the pass energy itself. Otherwise it is the retard ratio, and
            // a centre of 1000 with a ratio of 4 gives a pass energy of 250.
            const double passEnergy = record._caeCrrMode == 0 ? record._caeCrrValue : centre / record._caeCrrValue;
            const DetectorWindow window = fitDetectorWindow(_channelCorrections._dispersionFactors,
                                                            _channelCorrections._channelEnabled, centre, passEnergy);
            // The window's energies belong to its first and last channel, so the range is extended
            // linearly to the outermost channels. With a first energy of 100 at channel 2 and 0.5
            // per channel, channel 0 lies at 99.
            _escaScanParameters._scanStartEnergy =
                window._firstEnergy - window._firstChannel * window._slope * passEnergy;
            // Channels count from 0: with 128 channels and a last window channel of 125, two more
            // channel widths are added to the last energy.
            _escaScanParameters._scanEndEnergy =
                (static_cast<double>(record._numChannels) - 1.0 - window._lastChannel) * window._slope * passEnergy +
                window._lastEnergy;
        } else {
            // A zero is taken as "not given": the spectroscopy element is then asked under the
            // plain name, and if it lacks the name too the zero stays.
            const auto energy = [this](const wchar_t* name, const wchar_t* alternate) {
                double value = scanNumber(getParameterValue(true, name, alternate));
                if (value == 0.0) {
                    if (const Kestrelle::Session::Parameter* own = _spectroscopyParameters.find(name)) {
                        value = scanNumber(own->value);
                    }
                }
                return value;
            };
            // These replace the energies that readSpectrumParameters stored, because here the
            // names ending in ".0" are accepted as well.
            record._startEnergy = energy(L"Start_Energy", L"Start_Energy.0");
            record._endEnergy = energy(L"End_Energy", L"End_Energy.0");
            record._stepEnergy = energy(L"Step_Energy", L"Step_Energy.0");
        }
    }
    // The line scan is tested first and wins if both hold. For other bricklets the geometry
    // already in the record stays.
    if (first->isLineScan()) {
        record._scanGeometry = 1;
    } else if (first->isMultiPoint()) {
        record._scanGeometry = 2;
    }
}

// Reads the settings of a single spectrum under their plain names. Several fields are written only
// if their name is present, so the caller's record must hold usable values for the rest
// beforehand.
void ESpDataProcessor::readSpectrumParameters(Base::ESpESCAScanParameters& record, const BrickletInfo* info)
{
    if (info == nullptr) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid bricklet information pointer.", L"Invalid object information reference.");
    }
    // An absent name leaves the field untouched. A present but zero value is replaced by that of
    // the spectroscopy element, if it has one.
    const auto energyIfPresent = [this](const wchar_t* name, double& field) {
        if (!hasParameter(name)) {
            return;
        }
        field = scanNumber(getParameterValue(true, name));
        if (field == 0.0) {
            if (const Kestrelle::Session::Parameter* own = _spectroscopyParameters.find(name)) {
                field = scanNumber(own->value);
            }
        }
    };
    energyIfPresent(L"Start_Energy", record._startEnergy);
    energyIfPresent(L"End_Energy", record._endEnergy);
    energyIfPresent(L"Step_Energy", record._stepEnergy);
    if (hasParameter(L"Centre_Energy")) {
        record._centreEnergy = scanNumber(getParameterValue(true, L"Centre_Energy"));
    }
    // Must follow the three energies, from which the count is computed; an unusable step ends the
    // reading here.
    record._numOutputPts = countEnergyPoints(record);
    // Without either name the empty text is not "0": constant retard ratio.
    record._caeCrrMode = getParameterValue(false, L"Transmission_Mode", L"CAE_CRR_Mode") == L"0" ? 0 : 1;
    // Two names exist for the same setting. Either one is enough, and with neither the value in
    // the record is kept.
    if (hasParameter(L"Transmission_Value") || hasParameter(L"CAE_CRR_Value")) {
        record._caeCrrValue = scanNumber(getParameterValue(true, L"Transmission_Value", L"CAE_CRR_Value"));
    }
    if (hasParameter(L"Enable_Divide_By_10_Mode") || hasParameter(L"Enable_Divided_By_10_Mode")) {
        record._divideBy10Mode =
            Base::Boolean(getParameterValue(true, L"Enable_Divide_By_10_Mode", L"Enable_Divided_By_10_Mode"))
                .toBoolean();
    }
    if (hasParameter(L"Dwell_Time") || hasParameter(L"Dwell_Time.0")) {
        record._dwellTime = scanNumber(getParameterValue(true, L"Dwell_Time", L"Dwell_Time.0"));
    }
    record._interSnapshotDelay = scanNumber(getParameterValue(false, L"Inter_Snapshot_Delay"));

    // The region's own source counts only as a complete pair, so that an energy is not combined
    // with the label of another source.
    if (hasParameter(L"Region_Excitation_Energy") && hasParameter(L"Region_Excitation_Label")) {
        record._excitationEnergy = scanNumber(getParameterValue(true, L"Region_Excitation_Energy"));
        record._excitationSourceLabel = getParameterValue(true, L"Region_Excitation_Label");
    }
    // Without a positive energy the general source is used. The label is cleared together with the
    // energy, as it would otherwise still name the source just discarded.
    if (record._excitationEnergy <= 0.0) {
        record._excitationEnergy = 0.0;
        record._excitationSourceLabel.clear();
        if (hasParameter(L"Excitation_Energy")) {
            record._excitationEnergy = scanNumber(getParameterValue(true, L"Excitation_Energy"));
        }
        if (hasParameter(L"Excitation_Source_Label")) {
            record._excitationSourceLabel = getParameterValue(true, L"Excitation_Source_Label");
        }
    }
    // Mode 2 stands in for a missing setting, as it does for regions.
    record._magnificationMode =
        hasParameter(L"Magnification_Mode") ? magnificationMode(getParameterValue(true, L"Magnification_Mode")) : 2;
    // For ISS the species is the ion. Otherwise it comes from the transition label, where "C 1s"
    // and "C1s" both give the species "C" and the transition "1s".
    if (info->isIss()) {
        if (hasParameter(L"Ion")) {
            record._species = getParameterValue(true, L"Ion");
        }
    } else {
        splitNameAndNumber(getParameterValue(false, L"Transition_Label"), record._species, record._transition);
    }
}

// Reads the settings of the active region, whose key is appended to each region name. Unlike in
// readSpectrumParameters, energies, transmission, dwell time and sweeps are all requested as
// required values.
void ESpDataProcessor::readRegionParameters(Base::ESpESCAScanParameters& record, const BrickletInfo* info)
{
    if (info == nullptr) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid bricklet information pointer.", L"Invalid object information reference.");
    }
    const Base::String key = getActiveRegionKey();
    // The base names already end in the dot, so "Start_Energy." with the key "2" becomes
    // "Start_Energy.2".
    const auto name = [&key](const wchar_t* base) { return Base::String(base) + key; };
    const auto required = [&](const wchar_t* base) { return getParameterValue(true, name(base)); };
    record._acquisitionRegion = Base::Integer(key).toInt();
    record._startEnergy = scanNumber(required(L"Start_Energy."));
    record._endEnergy = scanNumber(required(L"End_Energy."));
    record._stepEnergy = scanNumber(required(L"Step_Energy."));
    record._numOutputPts = countEnergyPoints(record);
    // The mode is compared as a number here, not as text: 0 gives 0 and any other number gives 1.
    record._caeCrrMode = Base::Integer(required(L"CAE_CRR_Mode.")).toInt() == 0 ? 0 : 1;
    record._caeCrrValue = scanNumber(required(L"CAE_CRR_Value."));
    record._divideBy10Mode =
        Base::Boolean(getParameterValue(true, name(L"Enable_Divide_By_10_Mode."), name(L"Enable_Divided_By_10_Mode.")))
            .toBoolean();
    record._dwellTime = scanNumber(required(L"Dwell_Time."));

    // Energy and label are taken together from the region, else together from the general names,
    // else both are reset, so the record never keeps the source of a region read before.
    if (hasParameter(name(L"Region_Excitation_Energy.")) && hasParameter(name(L"Region_Excitation_Label."))) {
        record._excitationEnergy = scanNumber(required(L"Region_Excitation_Energy."));
        record._excitationSourceLabel = required(L"Region_Excitation_Label.");
    } else if (hasParameter(L"Excitation_Energy")) {
        record._excitationEnergy = scanNumber(getParameterValue(true, L"Excitation_Energy"));
        record._excitationSourceLabel = getParameterValue(true, L"Excitation_Source_Label");
    } else {
        record._excitationEnergy = 0.0;
        record._excitationSourceLabel.clear();
    }
    record._magnificationMode =
        hasParameter(name(L"Magnification_Mode.")) ? magnificationMode(required(L"Magnification_Mode.")) : 2;
    record._sweepCount = Base::Integer(required(L"Sweeps.")).toInt();
    if (info->isIss()) {
        if (hasParameter(L"Ion")) {
            record._species = getParameterValue(true, L"Ion");
        }
    } else if (hasParameter(L"Transition_Label")) {
        splitNameAndNumber(getParameterValue(true, L"Transition_Label"), record._species, record._transition);
    }
    if (hasParameter(name(L"Notes."))) {
        const std::vector<Base::String> lines = splitLines(required(L"Notes."));
        // The notes become a single line: "first" and "second" on two lines are stored as "first
        // second".
        if (lines.size() > 1) {
            Base::String joined = lines.front();
            for (size_t i = 1; i < lines.size(); ++i) {
                joined += L" ";
                joined += lines[i];
            }
            record._notes = joined;
        } else {
            record._notes = lines.front();
        }
    }
}

// Collects what the stitching needs from the parameters of all axes, then derives the energy
// window from the dispersion factors. The axes and the dispersion factors must have been read
// before.
void ESpDataProcessor::readStitchParameters(StitchParameters& parameters)
{
    const AxisEntry* channels = _axisInfo.getChannelNumberAxis();
    if (channels == nullptr || channels->descriptor.valueCount < 1) {
        PLUGIN_BRICKLET_PROC_ERROR(L"No channel-number axis for stitching the snapshot.",
                                   Base::String(L"Invalid channel count value."));
    }
    const int n = channels->descriptor.valueCount;
    // The channel count comes from the data, so it is checked before the two lists are sized from
    // it.
    requireWithinCapacity(n, L"stitch channel list");
    // A channel that no parameter mentions stays disabled and keeps the factor 0.
    parameters._channelEnabled.assign(static_cast<size_t>(n), false);
    parameters._normalisationFactors.assign(static_cast<size_t>(n), 0.0);
    parameters._dispersionFactors = _channelCorrections._dispersionFactors;

    // All axes are searched, since the settings are not tied to one of them. If two axes carry the
    // same name, the later one overwrites the earlier.
    for (const AxisEntry& entry : _axisInfo.getEntries()) {
        for (const auto& parameter : entry.parameters) {
            const std::wstring& parameterName = parameter.first;
            const bool enable = beginsWith(parameterName, L"Enable_Channel");
            if (enable || beginsWith(parameterName, L"Normalisation_Factor")) {
                const int64_t index = stitchChannelIndex(parameterName);
                // Both lists have exactly n elements, so this test guards the two writes below. It
                // also catches the -1 that stands for a number too large; with 128 channels the
                // last valid index is 127.
                if (index < 0 || index >= n) {
                    BASE_TRACE(::getPackageName(), Base::Warning,
                               L"The stitch parameter >" << parameterName << L"< names no channel of the " << n
                                                         << L" channels; it is skipped.");
                    continue;
                }
                if (enable) {
                    parameters._channelEnabled[static_cast<size_t>(index)] =
                        Base::Boolean(Base::String(parameter.second.value)).toBoolean();
                } else {
                    parameters._normalisationFactors[static_cast<size_t>(index)] = scanNumber(parameter.second.value);
                }
            } else if (parameterName == L"Detector_Energy_Range") {
                parameters._detectorEnergyRange = scanNumber(parameter.second.value);
            } else if (parameterName == L"Start_Energy") {
                parameters._startEnergy = scanNumber(parameter.second.value);
                // The reference energy follows the start energy and has no parameter of its own
                // here.
                parameters._referenceEnergy = parameters._startEnergy;
            } else if (parameterName == L"End_Energy") {
                parameters._endEnergy = scanNumber(parameter.second.value);
            }
        }
    }

    // The kinetic axis takes precedence for the pass energy; the energy-index axis serves only
    // when there is none.
    const AxisEntry* kinetic = _axisInfo.getKineticAxis();
    const AxisEntry* passAxis = kinetic != nullptr ? kinetic : _axisInfo.getEnergyIndexAxis();
    const auto own =
        passAxis == nullptr ? AxisParameters::const_iterator() : passAxis->parameters.find(L"Transmission_Value");
    // Without an axis the iterator is only default-constructed and must not be compared, so the
    // null test has to come first.
    if (passAxis != nullptr && own != passAxis->parameters.end()) {
        parameters._passEnergy = scanNumber(own->second.value);
    } else if (const Kestrelle::Session::Parameter* cae = _spectroscopyParameters.find(L"cae_value")) {
        parameters._passEnergy = scanNumber(cae->value);
    } else {
        PLUGIN_BRICKLET_PROC_ERROR(L"No pass energy for stitching the snapshot: neither 'Transmission_Value' on the "
                                   L"energy axis nor 'CAE_Value' in the spectroscopy element.",
                                   Base::String(L"Invalid pass energy."));
    }
    // On an empty list minmax_element returns the end iterator twice, which must not be
    // dereferenced below.
    if (parameters._dispersionFactors.empty()) {
        PLUGIN_BRICKLET_PROC_ERROR(L"No dispersion factors for stitching the snapshot.",
                                   Base::String(L"Invalid dispersion factors."));
    }
    const auto range = std::minmax_element(parameters._dispersionFactors.begin(), parameters._dispersionFactors.end());
    parameters._minDispersion = *range.first;
    parameters._maxDispersion = *range.second;
    // Half the energy spread over the detector: dispersion factors from -0.05 to 0.05 at a pass
    // energy of 100 give 0.1 * 100 * 0.5 = 5.
    parameters._energyWindow = (parameters._maxDispersion - parameters._minDispersion) * parameters._passEnergy * 0.5;
}

}  // namespace PlugIn
