/*
 * Hands setPreviewerKindTest one isOfKind test for each kind tag that the fakes in SheetFakes.h
 * carry.
 */
#include "SheetFakes.h"

namespace SheetFake {

// The tag appears twice on a line, as the key and as the template argument, and both must name the
// same kind, or a fake would pass the test of another one. A fake with a new Kind tag needs its
// own line here.
void registerKinds()
{
    using Main::setPreviewerKindTest;
    setPreviewerKindTest(K::Image, isOfKind<K::Image>);
    setPreviewerKindTest(K::SpmImage, isOfKind<K::SpmImage>);
    setPreviewerKindTest(K::VolumeCITS, isOfKind<K::VolumeCITS>);
    setPreviewerKindTest(K::ESpImage, isOfKind<K::ESpImage>);
    setPreviewerKindTest(K::ESpDemImage, isOfKind<K::ESpDemImage>);
    setPreviewerKindTest(K::ESpRawDemImage, isOfKind<K::ESpRawDemImage>);
    setPreviewerKindTest(K::ESpDemMultipoint, isOfKind<K::ESpDemMultipoint>);
    setPreviewerKindTest(K::ESpSnapshot, isOfKind<K::ESpSnapshot>);
    setPreviewerKindTest(K::ESpSpectra, isOfKind<K::ESpSpectra>);
    setPreviewerKindTest(K::SimpleCurve, isOfKind<K::SimpleCurve>);
    setPreviewerKindTest(K::InterferometerCurve, isOfKind<K::InterferometerCurve>);
    setPreviewerKindTest(K::SignalOverTimeCurve, isOfKind<K::SignalOverTimeCurve>);
    setPreviewerKindTest(K::SpsCurve, isOfKind<K::SpsCurve>);
    setPreviewerKindTest(K::ForceCurve, isOfKind<K::ForceCurve>);
    setPreviewerKindTest(K::AtMaCurve, isOfKind<K::AtMaCurve>);
    setPreviewerKindTest(K::PhaseAmplitudeCurve, isOfKind<K::PhaseAmplitudeCurve>);
}

}  // namespace SheetFake
