#ifndef MULTIPAKOUT_SCANFIELDS_H
#define MULTIPAKOUT_SCANFIELDS_H

// What the spectra and region multipoint exporters share when they fill a file from an ESCA scan
// record: the header fields of a scan, the "SpectralRegDef" line and the snapshot point count.

#include "Base/Core/String.h"
#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "PlugIns/MultiPakOut/Format/MultiPakFile.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"

#include <cstdint>
#include <string>

namespace PlugIn {

class ExporterBase;
struct ChannelCorrections;

// The fields every scan file fills alike, from "Platform" to "XrayScanIncXY": platform, technique, the
// file type, "FileDesc" emptied, software version, dates, acquisition file, operator, stage position,
// sample description, beam and source fields, analyser fields, "NoSpectralReg" 1; the fields of the
// file type ("Comment", "SpectralRegDef", cycles, line points, spatial areas) are the caller's.
void fillScanHeaderFields(ExporterBase& exporter, MultiPakHeader& header, const Base::ESpESCAScanParameters& scan,
                          const wchar_t* fileType);

// The energy axis of a region line: first and last energy and the step between points.
struct RegionEnergyAxis {
    double first = 0.0;
    double second = 0.0;
    double step = 0.0;
};

// Element label followed by transition label, trimmed; the fallback when that is empty.
Base::String makeRegionName(const Base::ESpESCAScanParameters& scan, const wchar_t* fallback);

// "region region name 111 points step first second first second dwell caeCrr none" in fixed notation
// (step with the precision its range needs, energies with one decimal, dwell time three, CAE/CRR
// value two). An axis or time that is not a finite number, or a point count beyond 32 bits, refuses
// the unit (MultiPakOut_Exception).
Base::String makeSpectralRegDef(int regionNumber, const Base::String& name, const RegionEnergyAxis& axis,
                                double dwellTime, double caeCrrValue, const char* unitName);

// Fixed notation with the given decimals, as the classic stream writes a number with std::fixed
// ("12.0", "-0.250", "nan"), appended without a stream of its own.
void appendFixed(std::wstring& text, double value, int decimals);
// The decimal digits of the number, appended.
void appendInteger(std::wstring& text, int64_t value);

// The pass energy of a snapshot: the CAE/CRR value at constant analyser energy, otherwise the centre
// energy divided by the retard ratio.
double getSnapshotPassEnergy(const Base::ESpESCAScanParameters& scan);

// Whether the layout's energy-index axis has more than one point while a channel-number axis exists.
bool isStitchedLayout(const AxisInfo& layout);

// The length of one stitched snapshot of a stitched layout, -1 for another. A stitched layout without
// "Start_Energy", "End_Energy" or "Transmission_Value" on its energy-index axis, or one that gives no
// point, is refused with a message (MultiPakOut_Exception).
int getStitchedPointCount(const AxisInfo& layout, const ChannelCorrections& setup, const char* unitName);

// The channel-number axis's "Start_Energy" and "End_Energy" when it carries both.
bool getChannelAxisEnergies(const AxisInfo& layout, double& start, double& end);

// Whether the technique tag holds "xps" or "ups" anywhere.
bool isBindingEnergyTag(const Base::String& technique);

}  // namespace PlugIn

#endif
