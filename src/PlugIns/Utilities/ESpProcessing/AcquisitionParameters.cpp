// The configuration part of the electron-spectroscopy scan records: source, sample, spectrometer,
// intensity coefficients and the bricklet's comments. Numbers are taken in the units they are stored
// in; a text that does not convert throws Base::ValueException from the value class.
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"

#include <climits>

namespace PlugIn {

namespace {

// Callers hand over text straight from a look-up, so a missing optional parameter arrives here as
// empty text and its outcome is whatever Base::Double makes of that.
double readNumber(const Base::String& text)
{
    return Base::Double(text).toDouble();
}

}  // namespace

void ESpDataProcessor::readConfigParameters(Base::ESpConfigParameters& record, const BrickletInfo& info)
{
    // With two names the winner depends on where they are stored: among axis parameters a hit for
    // the alternate replaces one for the name, while among the element parameters the name comes
    // first. So X_Ray_Voltage and Voltage on an axis yield Voltage.
    const auto optional = [this](const wchar_t* name, const wchar_t* alternate = L"") {
        return getParameterValue(false, name, alternate);
    };
    const auto optionalNumber = [&](const wchar_t* name, const wchar_t* alternate = L"") {
        return readNumber(optional(name, alternate));
    };

    // The kinetic axis's own work function is looked up directly because getParameterValue would
    // let a later axis override it. The default-made iterator stands in when there is no such
    // axis; the null test in front of the comparison keeps it from being used. If the kinetic axis
    // has none, the value must exist elsewhere or BrickletProcException is thrown.
    const AxisEntry* kinetic = _axisInfo.getKineticAxis();
    const auto ownWorkFunction =
        kinetic == nullptr ? AxisParameters::const_iterator() : kinetic->parameters.find(L"Work_Function");
    record._workFunction = readNumber(kinetic != nullptr && ownWorkFunction != kinetic->parameters.end()
                                          ? Base::String(ownWorkFunction->second.value)
                                          : getParameterValue(true, L"Work_Function"));
    record._sourceComment = optional(L"Source_Comment");
    record._sourcePhi = optionalNumber(L"Source_Phi");
    record._sourceTheta = optionalNumber(L"Source_Theta");
    record._sampleComment = optional(L"Sample_Comment");
    record._samplePositionX = optionalNumber(L"Sample_Position_X");
    record._samplePositionY = optionalNumber(L"Sample_Position_Y");
    record._samplePositionZ = optionalNumber(L"Sample_Position_Z");
    record._sampleSurfaceNormalPhi = optionalNumber(L"Sample_Surface_Normal_Phi");
    record._sampleSurfaceNormalTheta = optionalNumber(L"Sample_Surface_Normal_Theta");
    // The stored aperture index counts from 0, the record's from 1 with 0 for none.
    int aperture = -1;
    if (hasParameter(L"Aperture")) {
        aperture = Base::Integer(getParameterValue(true, L"Aperture")).toInt();
    }
    // An absent aperture becomes -1 + 1 = 0 and a stored 2 becomes 3. INT_MAX is kept as it is,
    // because adding 1 would overflow a signed int.
    record._aperture = aperture == INT_MAX ? INT_MAX : aperture + 1;
    record._entranceSlit = optional(L"Entrance_Slit");
    record._exitSlit = optional(L"Exit_Slit");
    record._counterDeadTime = optionalNumber(L"Counter_Dead_Time_Sec");
    record._eventSizeCorrectionFactor = optionalNumber(L"Event_Size_Correction_Factor");
    record._spectrometerComment = optional(L"Spectrometer_Comment");
    record._xRayVoltage = optionalNumber(L"X_Ray_Voltage", L"Voltage");
    record._xRayPower = optionalNumber(L"X_Ray_Power", L"Power");

    if (info.isCorvaneTechnique()) {
        // Unlike optionalNumber, this leaves the field untouched when neither name exists, so the
        // record's earlier value survives. The fallback is consulted after the name has failed,
        // whichever place holds the two.
        const auto requiredIfPresent = [this](const wchar_t* name, const wchar_t* fallback, double& field) {
            if (hasParameter(name)) {
                field = readNumber(getParameterValue(true, name));
            } else if (hasParameter(fallback)) {
                field = readNumber(getParameterValue(true, fallback));
            }
        };
        requiredIfPresent(L"Beam_Energy", L"Electron_Source_Energy", record._electronSourceEnergy);
        requiredIfPresent(L"Beam_Current", L"Electron_Source_Current", record._electronSourceCurrent);
    } else if (info.isIss()) {
        record._ionSourceEnergy = optionalNumber(L"Ion_Source_Energy", L"Primary_Energy");
        record._ionSourceCurrent = optionalNumber(L"Ion_Source_Current", L"Current");
    } else {
        record._electronSourceEnergy = optionalNumber(L"Electron_Source_Energy");
        record._electronSourceCurrent = optionalNumber(L"Electron_Source_Current", L"Current");
    }

    record._ion = optional(L"Ion");
    record._scatteringAngle = optionalNumber(L"Ion_Scattering_Angle", L"Scattering_Angle");
    if (hasParameter(L"Source_Analyser_Angle")) {
        record._sourceAnalyserAngle = optionalNumber(L"Source_Analyser_Angle", L"Angle");
    }
    // Both coefficients are demanded even where the flag below turns their use off; a bricklet
    // without them fails here with BrickletProcException.
    record._intensityCoefficientA = readNumber(getParameterValue(true, L"Intensity_Calculation_Coefficient_A"));
    record._intensityCoefficientB = readNumber(getParameterValue(true, L"Intensity_Calculation_Coefficient_B"));
    record._useIntensityCoefficients = false;
    if (hasParameter(L"Use_Intensity_Calculation_Coefficients")) {
        record._useIntensityCoefficients =
            Base::Boolean(getParameterValue(true, L"Use_Intensity_Calculation_Coefficients")).toBoolean();
    }

    void* const bricklet = getBricklet();
    // Creation comment lines go into one flat list, whereas each data comment keeps its own list
    // of lines. An empty text still adds one empty line, since splitLines returns at least one
    // entry.
    for (Base::String& line : splitLines(_session->getCreationComment(bricklet))) {
        record._creationComment.push_back(std::move(line));
    }
    for (const std::wstring& comment : _session->getDataComments(bricklet)) {
        record._dataComments.push_back(splitLines(comment));
    }
}

}  // namespace PlugIn
