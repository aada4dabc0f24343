#ifndef MAIN_PREVIEWERKINDS_PREVIEWERKINDS_H
#define MAIN_PREVIEWERKINDS_PREVIEWERKINDS_H

class ProcessedBrickletData;

namespace Main {

class Previewer;

// The previewers of the curve and image kinds, as the preview manager's table makes them.
Previewer* createSignalOverTimeCurvePreviewer(ProcessedBrickletData* data);
Previewer* createInterferometerCurvePreviewer(ProcessedBrickletData* data);
Previewer* createSimpleCurvePreviewer(ProcessedBrickletData* data);
Previewer* createSpmImagePreviewer(ProcessedBrickletData* data);

}  // namespace Main

#endif
