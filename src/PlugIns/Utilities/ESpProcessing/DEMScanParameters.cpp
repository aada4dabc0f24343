// The scan records of electron-spectroscopy images and peak/background multipoint data. A measurement
// counts at a peak energy and up to two background energies per peak/background set; DEM and SEM
// measurements store the same settings under "DEM_" and "SEM_" names, with the set index after a dot.
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"

#include <limits>

namespace PlugIn {

namespace {

double demNumber(const Base::String& text)
{
    return Base::Double(text).toDouble();
}

Base::String demIndexed(const wchar_t* name, int index)
{
    return Base::String(name) + Base::Integer(index).toString();
}

}  // namespace

void ESpDataProcessor::readPeakBackgroundSets(Base::ESpDEMParameters& record)
{
    // A second read into the same record starts afresh, the mode, value and dwell-time lists included:
    // otherwise their entries would no longer belong to the sets of the same position.
    record._setIds.clear();
    record._setEnabled.clear();
    record._background1Enabled.clear();
    record._background2Enabled.clear();
    record._peakEnergies.clear();
    record._background1Energies.clear();
    record._background2Energies.clear();
    record._peakLabels.clear();
    record._peakLabelSuffixes.clear();
    record._caeCrrModes.clear();
    record._caeCrrValues.clear();
    record._dwellTimes.clear();

    // A flag of the two names when either is present; otherwise the given default.
    const auto flag = [this](const Base::String& name, const Base::String& alternate, bool absent) {
        if (!hasParameter(name) && !hasParameter(alternate)) {
            return absent;
        }
        return Base::Boolean(getParameterValue(true, name, alternate)).toBoolean();
    };
    const bool modeNamed =
        hasParameter(L"SEM_CAE_CRR_Mode") || hasParameter(L"DEM_CAE_CRR_Mode") || hasParameter(L"CAE_CRR_Mode");

    for (int index = 0; index < std::numeric_limits<int>::max(); ++index) {
        const Base::String idText =
            getParameterValue(false, demIndexed(L"Peak_Background_Set_ID.", index), demIndexed(L"Sem_Id.", index));
        const Base::String enableName = demIndexed(L"Enable_Peak_Background_Set.", index);
        int id = index;
        if (idText.empty()) {
            if (!hasParameter(enableName)) {
                break;
            }
        } else {
            id = Base::Integer(idText).toInt();
        }
        if (id < 0) {
            continue;  // a set that was not configured; the scan goes on with the next index
        }

        record._setIds.push_back(id);
        // A set given an id and energies counts as enabled unless a flag says otherwise; a background
        // counts only when its flag says so.
        record._setEnabled.push_back(flag(enableName, demIndexed(L"Enable_SEM_PB_Set.", index), true));
        record._background1Enabled.push_back(flag(demIndexed(L"Enable_DEM_Background_Energy_1.", index),
                                                  demIndexed(L"Enable_SEM_Background_Energy_1.", index), false));
        record._background2Enabled.push_back(flag(demIndexed(L"Enable_DEM_Background_Energy_2.", index),
                                                  demIndexed(L"Enable_SEM_Background_Energy_2.", index), false));

        record._peakEnergies.push_back(demNumber(
            getParameterValue(true, demIndexed(L"DEM_Peak_Energy.", index), demIndexed(L"SEM_Peak_Energy.", index))));
        record._background1Energies.push_back(demNumber(getParameterValue(
            true, demIndexed(L"DEM_Background_Energy_1.", index), demIndexed(L"SEM_Background_Energy_1.", index))));
        record._background2Energies.push_back(demNumber(getParameterValue(
            true, demIndexed(L"DEM_Background_Energy_2.", index), demIndexed(L"SEM_Background_Energy_2.", index))));

        // Only the text "0" means constant analyser energy; without any mode the retard ratio is taken.
        const Base::String modeName = demIndexed(L"Transmission_Mode.", index);
        Base::String modeText;
        if (hasParameter(modeName)) {
            modeText = getParameterValue(true, modeName);
        } else if (modeNamed) {
            modeText = getParameterValue(true, L"CAE_CRR_Mode", L"DEM_CAE_CRR_Mode", L"SEM_CAE_CRR_Mode");
        }
        record._caeCrrModes.push_back(modeText == L"0" ? 0 : 1);

        const Base::String valueName = demIndexed(L"Transmission_Value.", index);
        if (hasParameter(valueName)) {
            record._caeCrrValues.push_back(demNumber(getParameterValue(true, valueName)));
        } else {
            record._caeCrrValues.push_back(
                demNumber(getParameterValue(true, record._caeCrrModes.back() == 1 ? L"DEM_CRR_Value" : L"DEM_CAE_Value",
                                            L"CAE_CRR_Value", L"DEM_CAE_CRR_Value", L"SEM_CAE_CRR_Value")));
        }

        const Base::String labelName = demIndexed(L"Transition_Label.", index);
        record._peakLabels.push_back(hasParameter(labelName) ? getParameterValue(true, labelName)
                                                             : getParameterValue(false, L"DEM_Peak_Transition_Label",
                                                                                 L"SEM_Peak_Transition_Label"));
        record._peakLabelSuffixes.emplace_back();

        const Base::String dwellName = demIndexed(L"Dwell_Time.", index);
        record._dwellTimes.push_back(demNumber(hasParameter(dwellName)
                                                   ? getParameterValue(true, dwellName)
                                                   : getParameterValue(true, L"DEM_Dwell_Time", L"SEM_Dwell_Time")));
    }

    // Stored as read: the image modes are not checked like the spectra's.
    record._magnificationMode =
        Base::Integer(getParameterValue(false, L"DEM_Magnification_Mode", L"SEM_Magnification_Mode")).toInt();
    if (hasParameter(L"Excitation_Energy")) {
        record._excitationEnergy = demNumber(getParameterValue(true, L"Excitation_Energy"));
        record._excitationSource = getParameterValue(false, L"Excitation_Source");
    } else {
        record._excitationEnergy = 0.0;
        record._excitationSource.clear();
    }
}

void ESpDataProcessor::readImageScanParameters(const BrickletInfo* info, Base::ESpDEMScanParameters& record)
{
    if (info == nullptr) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid bricklet information pointer.", L"Invalid object information reference.");
    }
    readConfigParameters(record, *info);
    readPeakBackgroundSets(record);
    readDispersionFactors();
    readNormalisationFactors();
    readChannelEnables();
    _channelCorrections._counterDeadTime = demNumber(getParameterValue(false, L"Counter_Dead_Time_Sec"));
    _channelCorrections._eventSizeCorrectionFactor =
        demNumber(getParameterValue(false, L"Event_Size_Correction_Factor"));
}

void ESpDataProcessor::readMultiPointScanParameters(const BrickletInfo* info, Base::ESpDEMScanParameters& record)
{
    readImageScanParameters(info, record);

    // One entry per point: its position (x, y).
    record._pointEntries.clear();
    for (const DoublePair& point : info->getSupplementaryData().getPoints()) {
        Base::ESpDEMPointEntry entry;
        entry._values = {point.first, point.second};
        record._pointEntries.push_back(std::move(entry));
    }
    // The line length lives in _minimumValue, whose constructor value is not a length.
    record._minimumValue = 0.0;
    if (hasParameter(L"Line_Scan_Length")) {
        record._minimumValue = demNumber(getParameterValue(true, L"Line_Scan_Length"));
    }
    if (info->isCorvaneTechnique()) {
        record._rawCount = 1;
    } else {
        void* const bricklet = info->getBricklet();
        record._rawCount = _session->getAxisDescriptor(bricklet, _session->getTriggerAxisName(bricklet)).valueCount;
    }
    switch (info->getMultiplexTechnique()) {
    case BrickletInfo::EnergyAxisFirst: record._dataLayout = 1; break;
    case BrickletInfo::EnergyAxisSecond: record._dataLayout = 2; break;
    case BrickletInfo::EnergyAxisThird: record._dataLayout = 3; break;
    default: break;
    }
    if (info->isLineScan()) {
        record._scanGeometry = 1;
    } else if (info->isMultiPoint()) {
        record._scanGeometry = 2;
    }
}

}  // namespace PlugIn
