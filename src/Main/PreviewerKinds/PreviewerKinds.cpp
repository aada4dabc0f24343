#include "Main/PreviewerKinds/PreviewerKinds.h"

#include "Main/PreviewerKinds/SimpleCurvePreviewers.h"
#include "Main/PreviewerKinds/SpmImagePreviewer.h"

namespace Main {

Previewer* createSignalOverTimeCurvePreviewer(ProcessedBrickletData* data)
{
    return new SignalOverTimeCurvePreviewer(data);
}

Previewer* createInterferometerCurvePreviewer(ProcessedBrickletData* data)
{
    return new InterferometerCurvePreviewer(data);
}

Previewer* createSimpleCurvePreviewer(ProcessedBrickletData* data)
{
    return new SimpleCurvePreviewer(data);
}

Previewer* createSpmImagePreviewer(ProcessedBrickletData* data)
{
    return new SpmImagePreviewer(data);
}

}  // namespace Main
