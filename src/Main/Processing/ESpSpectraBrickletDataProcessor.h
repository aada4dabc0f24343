#ifndef MAIN_PROCESSING_ESPSPECTRABRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_ESPSPECTRABRICKLETDATAPROCESSOR_H

#include "Main/Processing/CurveBrickletDataProcessor.h"
#include "Main/Processing/ESpSpectraDataProcessor.h"

namespace Main {

// The processor of electron-spectroscopy region bricklets: the dispersion-corrected sum of the
// detector channels as point list 0, and the scan values the spectra previewer reads.
class ESpSpectraBrickletDataProcessor : public CurveBrickletDataProcessor {
public:
    explicit ESpSpectraBrickletDataProcessor(ProcessedBrickletData* data) : CurveBrickletDataProcessor(data) { }

    void processData(const int32_t* values, int count) override;
    // A data processor that has read this bricklet's parameters; the scan values are copied here.
    ESpSpectraDataProcessor prepareDataProcessor();

    double getMinimumCount() const { return spectrumMinimum; }
    double getMaximumCount() const { return spectrumMaximum; }
    double getCountRange() const { return spectrumMaximum - spectrumMinimum; }
    double getStartEnergy() const { return startEnergy; }
    double getEndEnergy() const { return endEnergy; }
    double getDwellTime() const { return dwellTime; }
    double getExcitationEnergy() const { return excitationEnergy; }
    // The scanned range as a whole number of steps; 0 for a step energy of 0.
    double getRangeRoundedToStep() const;

protected:
    double spectrumMinimum = 0.0;
    double spectrumMaximum = 0.0;
    double startEnergy = 0.0;
    double endEnergy = 0.0;
    double stepEnergy = 0.0;
    double excitationEnergy = 0.0;
    double dwellTime = 0.0;
};

}  // namespace Main

#endif
