#ifndef PLUGINUTILITIES_CHANNELCORRECTIONS_H
#define PLUGINUTILITIES_CHANNELCORRECTIONS_H

// The per-channel data of a multi-channel electron detector, and the energy window its enabled
// channels span.

#include <vector>

namespace PlugIn {

struct ChannelCorrections {
    std::vector<double> _dispersionFactors;  // one per detector channel, in received order
    std::vector<double> _normalisationFactors;
    std::vector<bool> _channelEnabled;
    double _counterDeadTime = 0.0;  // seconds
    double _eventSizeCorrectionFactor = 1.0;
    double _dispersionSlope = 0.0;
    double _dispersionLineConstant = 0.0;
};

struct DetectorWindow {
    double _firstEnergy = 0.0;
    double _lastEnergy = 0.0;
    double _lineConstant = 0.0;
    double _slope = 0.0;
    int _firstChannel = -1;
    int _lastChannel = -1;
};

// The line through the dispersion factors in position order against the 0-based position, and the
// energies of the first and last enabled position on it (line value * scale + offset). A 128-channel
// detector's 20 positions at each end are left out of the fit. The flags are paired with the factors
// in received order for the fit (as the previewers pair them, so that previews and exports give one
// energy axis), and in position order for the window. Throws Base::Exception
// "Vector sizes do not match. " when the two lists differ in length.
DetectorWindow fitDetectorWindow(std::vector<double> dispersionFactors, std::vector<bool> channelEnabled,
                                 double energyOffset, double energyScale);

// Values in blocks of channelCount channels put into position order, block by block; an incomplete
// last block stays as it is. Throws BrickletProcException "Invalid channel count value." for a
// count below 1.
void sortResultByChannel(std::vector<double>& values, int channelCount);

// The background at energy x on the straight line through (x1, y1) and (x2, y2): (y1 + y2) / 2 when
// x1 equals x2, y1 when x equals x1.
double interpolateBackground(double x, double x1, double x2, double y1, double y2);

}  // namespace PlugIn

#endif
