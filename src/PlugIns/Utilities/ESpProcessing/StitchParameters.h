#ifndef PLUGINUTILITIES_STITCHPARAMETERS_H
#define PLUGINUTILITIES_STITCHPARAMETERS_H

#include <vector>

namespace PlugIn {

// What the stitching of one stepped snapshot needs, read from the axis parameters: the lists are
// sized to the channel axis (channel numbers start at 0), the dispersion factors copied as read.
struct StitchParameters {
    std::vector<bool> _channelEnabled;
    std::vector<double> _normalisationFactors;
    std::vector<double> _dispersionFactors;
    double _detectorEnergyRange = 0.0;
    double _startEnergy = 0.0;
    double _referenceEnergy = 0.0;
    double _endEnergy = 0.0;
    double _energyWindow = 0.0;
    double _passEnergy = 0.0;
    double _minDispersion = 0.0;
    double _maxDispersion = 0.0;
};

}  // namespace PlugIn

#endif
