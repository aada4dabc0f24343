#ifndef MAIN_PREVIEWERKINDS_PREVIEWERKINDS_H
#define MAIN_PREVIEWERKINDS_PREVIEWERKINDS_H

class ProcessedBrickletData;

namespace Main {

class Previewer;

// The previewers of the curve, image, volume and ESp image kinds, as the preview manager's table makes them.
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

}  // namespace Main

#endif
