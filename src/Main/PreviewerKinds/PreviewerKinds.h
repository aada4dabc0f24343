/*
 * Declares one creating function per previewer kind, all with the same signature, so that they can
 * be kept in one table of function pointers. Each returns a new object that is not held here, so
 * whoever calls it has to see to its removal.
 */
#ifndef MAIN_PREVIEWERKINDS_PREVIEWERKINDS_H
#define MAIN_PREVIEWERKINDS_PREVIEWERKINDS_H

// Declared outside Main on purpose: inside the namespace it would name a different class. Pointers
// need no full definition, which keeps the previewer headers out of the including code.
class ProcessedBrickletData;

namespace Main {

class Previewer;

// The previewers of the curve, image, volume, ESp image, spectra, path and snapshot kinds, as the preview manager's table makes them.
Previewer* createSignalOverTimeCurvePreviewer(ProcessedBrickletData* data);
Previewer* createInterferometerCurvePreviewer(ProcessedBrickletData* data);
Previewer* createSimpleCurvePreviewer(ProcessedBrickletData* data);
Previewer* createSpmImagePreviewer(ProcessedBrickletData* data);
Previewer* createSpsCurvePreviewer(ProcessedBrickletData* data);
Previewer* createForceCurvePreviewer(ProcessedBrickletData* data);
Previewer* createAtMaCurvePreviewer(ProcessedBrickletData* data);
Previewer* createPhaseAmplitudeCurvePreviewer(ProcessedBrickletData* data);
Previewer* createVolumeCITSPreviewer(ProcessedBrickletData* data);
Previewer* createESpImagePreviewer(ProcessedBrickletData* data);
Previewer* createESpDemImagePreviewer(ProcessedBrickletData* data);
Previewer* createESpRawDemImagePreviewer(ProcessedBrickletData* data);
Previewer* createESpSpectraPreviewer(ProcessedBrickletData* data);
Previewer* createESpDemMultipointPreviewer(ProcessedBrickletData* data);
Previewer* createESpRawDemMultipointPreviewer(ProcessedBrickletData* data);
Previewer* createESpSnapshotPreviewer(ProcessedBrickletData* data);

}  // namespace Main

#endif
