/*
 * Writes a fixed set of made-up acquisition settings into a parameter store and builds matching
 * texts for two axes. Both functions work from the constants of the header, so the region's
 * energies, the dispersion factors and the snapshot window agree with each other. addParameters
 * takes the number of readouts from its caller and derives the region's ends from it;
 * getAxisInformation needs no input and touches no store. They share no state and can be called in
 * either order.
 */
#include "SampleSpectrometer.h"

#include "SampleExperiment.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace SampleData {

namespace Spectrometer {

namespace {

// Twelve significant digits drop the binary rounding of the sums: -0.07 + 2 * 0.02 is not exactly
// -0.03 as a double, but is written as -0.03.
std::wstring number(double value)
{
    std::wostringstream text;
    text.precision(12);
    text << value;
    return text.str();
}

}  // namespace

// Nearly everything goes to instance; only Line_Scan_Length goes to scanner. The lambdas below fix
// the value type of a parameter, and those without a unit argument write an empty unit.
void addParameters(ParameterStore& parameters, const std::wstring& instance, const std::wstring& scanner,
                   int regionReadouts)
{
    auto real = [&](const wchar_t* name, const wchar_t* unit, double value) {
        parameters.addParameter(instance, name, unit, std::make_unique<Base::Double>(value));
    };
    auto whole = [&](const wchar_t* name, int value) {
        parameters.addParameter(instance, name, L"", std::make_unique<Base::Integer>(value));
    };
    // The name is a std::wstring here because the set loop below passes names put together with an
    // index.
    auto flag = [&](const std::wstring& name, bool value) {
        parameters.addParameter(instance, name, L"", std::make_unique<Base::Boolean>(value));
    };
    auto text = [&](const std::wstring& name, const wchar_t* value) {
        parameters.addParameter(instance, name, L"", std::make_unique<Base::VString>(value));
    };

    // Source, sample and analyser.
    real(L"Work_Function", L"eV", workFunction);
    real(L"Excitation_Energy", L"eV", excitationEnergy);
    text(L"Excitation_Source_Label", L"Al Ka");
    text(L"Excitation_Source", L"Al Ka");
    real(L"X_Ray_Voltage", L"kV", 15.0);
    real(L"X_Ray_Power", L"W", 300.0);
    real(L"Beam_Energy", L"eV", 10000.0);
    real(L"Beam_Current", L"A", 1e-9);
    text(L"Source_Comment", L"Monochromated");
    real(L"Source_Theta", L"deg", 54.7);
    real(L"Source_Phi", L"deg", 0.0);
    real(L"Source_Analyser_Angle", L"deg", 54.7);
    text(L"Sample_Comment", L"Au(111), sputtered and annealed");
    real(L"Sample_Position_X", L"m", 0.0);
    real(L"Sample_Position_Y", L"m", 0.0);
    real(L"Sample_Position_Z", L"m", 0.0);
    real(L"Sample_Surface_Normal_Theta", L"deg", 0.0);
    real(L"Sample_Surface_Normal_Phi", L"deg", 0.0);
    whole(L"Aperture", 0);
    whole(L"Entrance_Slit", 1);
    whole(L"Exit_Slit", 2);
    whole(L"Magnification_Mode", 1);
    flag(L"Enable_Divided_By_10_Mode", false);
    text(L"Spectrometer_Comment", L"Hemispherical analyser, 8 channeltrons");
    real(L"Counter_Dead_Time_Sec", L"s", 1e-8);
    real(L"Event_Size_Correction_Factor", L"", 1.0);
    real(L"Intensity_Calculation_Coefficient_A", L"", 20.0);
    real(L"Intensity_Calculation_Coefficient_B", L"", 0.5);
    flag(L"Use_Intensity_Calculation_Coefficients", false);

    // The region sweep: readout r at regionStart + r * regionStep, the points of the region on the
    // readouts within the overscan.
    const int readouts = std::max(regionReadouts, 1);
    // Overscan is taken off only if at least two points remain: 8 readouts keep points 3 and 4,
    // while 7 would keep a single point and so count as a region without overscan. A count of zero
    // or less has already become one readout.
    const int overscan = readouts > 2 * overscanReadouts + 1 ? overscanReadouts : 0;
    whole(L"Transmission_Mode", 0);
    real(L"Transmission_Value", L"eV", passEnergy);
    // With 20 readouts the overscan is 3, so the region starts at 1398 + 3 * 0.25 = 1398.75 eV and
    // ends at 1398 + 16 * 0.25 = 1402 eV. With a single readout both ends are 1398 eV.
    real(L"Start_Energy", L"eV", regionStart + overscan * regionStep);
    real(L"End_Energy", L"eV", regionStart + (readouts - 1 - overscan) * regionStep);
    real(L"Step_Energy", L"eV", regionStep);
    real(L"Dwell_Time", L"s", dwellTime);
    real(L"Inter_Snapshot_Delay", L"s", 0.05);
    text(L"Transition_Label", L"Au 4f");
    // The path of the path spectroscopy, which the scanner walks.
    parameters.addParameter(scanner, L"Line_Scan_Length", L"m", std::make_unique<Base::Double>(1e-6));

    // The peak/background sets of the Auger map and the path spectroscopy.
    struct Set {
        const wchar_t* transition;
        double peak;
        // Switches both backgrounds of the set together.
        bool backgrounds;
    };
    const Set sets[] = {{L"C KLL", 272.0, true}, {L"O KLL", 503.0, false}};
    // Element s of an array is named after it: base name, ".", s.
    for (const wchar_t* array : {L"Peak_Background_Set_ID", L"Enable_Peak_Background_Set",
                                 L"Enable_DEM_Background_Energy_1", L"Enable_DEM_Background_Energy_2",
                                 L"DEM_Peak_Energy", L"DEM_Background_Energy_1", L"DEM_Background_Energy_2"}) {
        // The size given here, the bound of the loop below and the number of entries in sets have
        // to stay equal.
        parameters.addArray(instance, array, 2);
    }
    for (int s = 0; s < 2; ++s) {
        const std::wstring n = L"." + std::to_wstring(s);
        parameters.addParameter(instance, L"Peak_Background_Set_ID" + n, L"", std::make_unique<Base::Integer>(s));
        flag(L"Enable_Peak_Background_Set" + n, true);
        flag(L"Enable_DEM_Background_Energy_1" + n, sets[s].backgrounds);
        flag(L"Enable_DEM_Background_Energy_2" + n, sets[s].backgrounds);
        parameters.addParameter(instance, L"DEM_Peak_Energy" + n, L"eV", std::make_unique<Base::Double>(sets[s].peak));
        // The backgrounds lie 10 eV to either side of the peak, 262 and 282 eV for the peak at 272
        // eV. They are written for a set whose backgrounds are switched off too; only the enable
        // flags tell the two cases apart.
        parameters.addParameter(instance, L"DEM_Background_Energy_1" + n, L"eV",
                                std::make_unique<Base::Double>(sets[s].peak - 10.0));
        parameters.addParameter(instance, L"DEM_Background_Energy_2" + n, L"eV",
                                std::make_unique<Base::Double>(sets[s].peak + 10.0));
    }
    // One analyser: the map is taken at the sweeps' pass energy (the processing of an energy axis takes
    // these as its transmission settings).
    whole(L"DEM_CAE_CRR_Mode", 0);
    real(L"DEM_CAE_CRR_Value", L"eV", passEnergy);
    real(L"DEM_Dwell_Time", L"s", 0.01);
    whole(L"DEM_Magnification_Mode", 1);
}

// Each text is a title followed by entries set off by semicolons, each entry holding name, value,
// unit and type between commas. The channel axis comes first in the result, the snapshot second.
std::vector<std::wstring> getAxisInformation()
{
    std::wstring channels = L"Channel number";
    for (int k = 0; k < channelCount; ++k) {
        // Channel 0 gets the last position: its factor is -0.07 + 7 * 0.02 = 0.07, and channel 7
        // gets -0.07. The factors have no unit, which leaves the empty place between the two
        // commas.
        const int position = channelCount - 1 - k;
        channels += L";Dispersion_Factor." + std::to_wstring(k) + L"," +
            number(firstDispersion + position * dispersionStep) + L",,Double";
    }
    // A snapshot sees the detector's width around its centre.
    const double halfWidth = -firstDispersion * passEnergy;
    const std::wstring snapshot = L"Energy_Index;Centre_Energy," + number(snapshotCentre) +
        L",eV,Double;Start_Energy," + number(snapshotCentre - halfWidth) + L",eV,Double;End_Energy," +
        number(snapshotCentre + halfWidth) + L",eV,Double;Step_Energy," + number(regionStep) +
        L",eV,Double;Transmission_Value," + number(passEnergy) + L",eV,Double";
    return {channels, snapshot};
}

}  // namespace Spectrometer

}  // namespace SampleData
