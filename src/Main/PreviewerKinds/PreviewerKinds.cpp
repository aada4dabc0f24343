/*
 * Makes the previewer object for each bricklet kind, one plain function per class, so that a
 * caller can choose a kind without knowing the classes. Each function allocates with new and hands
 * the object over as a bare Previewer pointer. The kinds' full headers are needed here, both to
 * construct the objects and to convert them to the base.
 */
#include "Main/PreviewerKinds/PreviewerKinds.h"

#include "Main/PreviewerKinds/ESpImagePreviewers.h"
#include "Main/PreviewerKinds/ESpMultipointPreviewers.h"
#include "Main/PreviewerKinds/ESpSnapshotPreviewer.h"
#include "Main/PreviewerKinds/ESpSpectraPreviewers.h"
#include "Main/PreviewerKinds/PhaseAmplitudeCurvePreviewer.h"
#include "Main/PreviewerKinds/SimpleCurvePreviewers.h"
#include "Main/PreviewerKinds/SpmImagePreviewer.h"
#include "Main/PreviewerKinds/SpsCurvePreviewers.h"
#include "Main/PreviewerKinds/VolumeCITSPreviewer.h"

namespace Main {

// Construction does not join the series yet; that happens in the previewer's prepareDisplay.
Previewer* createSignalOverTimeCurvePreviewer(ProcessedBrickletData* data)
{
    return new SignalOverTimeCurvePreviewer(data);
}

Previewer* createInterferometerCurvePreviewer(ProcessedBrickletData* data)
{
    return new InterferometerCurvePreviewer(data);
}

// Other curve classes derive from this one, and the property sheets tell kinds apart by class, so
// each function has to create exactly its own class.
Previewer* createSimpleCurvePreviewer(ProcessedBrickletData* data)
{
    return new SimpleCurvePreviewer(data);
}

Previewer* createSpmImagePreviewer(ProcessedBrickletData* data)
{
    return new SpmImagePreviewer(data);
}

Previewer* createSpsCurvePreviewer(ProcessedBrickletData* data)
{
    return new SpsCurvePreviewer(data);
}

Previewer* createForceCurvePreviewer(ProcessedBrickletData* data)
{
    return new ForceCurvePreviewer(data);
}

Previewer* createAtMaCurvePreviewer(ProcessedBrickletData* data)
{
    return new AtMaCurvePreviewer(data);
}

// The constructor only looks up a referenced bricklet; the partner's curve is read later, in
// prepareDisplay.
Previewer* createPhaseAmplitudeCurvePreviewer(ProcessedBrickletData* data)
{
    return new PhaseAmplitudeCurvePreviewer(data);
}

Previewer* createVolumeCITSPreviewer(ProcessedBrickletData* data)
{
    return new VolumeCITSPreviewer(data);
}

Previewer* createESpImagePreviewer(ProcessedBrickletData* data)
{
    return new ESpImagePreviewer(data);
}

Previewer* createESpDemImagePreviewer(ProcessedBrickletData* data)
{
    return new ESpDemImagePreviewer(data);
}

Previewer* createESpRawDemImagePreviewer(ProcessedBrickletData* data)
{
    return new ESpRawDemImagePreviewer(data);
}

Previewer* createESpSpectraPreviewer(ProcessedBrickletData* data)
{
    return new ESpSpectraPreviewer(data);
}

Previewer* createESpDemMultipointPreviewer(ProcessedBrickletData* data)
{
    return new ESpDemMultipointPreviewer(data);
}

Previewer* createESpRawDemMultipointPreviewer(ProcessedBrickletData* data)
{
    return new ESpRawDemMultipointPreviewer(data);
}

Previewer* createESpSnapshotPreviewer(ProcessedBrickletData* data)
{
    return new ESpSnapshotPreviewer(data);
}

}  // namespace Main
