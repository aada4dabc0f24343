#ifndef MAIN_PROPERTYSHEETS_PREVIEWERKIND_H
#define MAIN_PROPERTYSHEETS_PREVIEWERKIND_H

namespace Main {

class Previewer;

// The previewer classes that the property sheets tell apart. A previewer is of a kind when it is of
// that class or a subclass; each class registers its test here when its kind is built, so that the
// sheets need not see every previewer class. Plain curve previewers are known without registering.
enum class PreviewerKind {
    Image,
    SpmImage,
    VolumeCITS,
    ESpImage,
    ESpDemImage,
    ESpRawDemImage,
    ESpDemMultipoint,
    ESpSnapshot,
    ESpSpectra,
    Curve,
    SimpleCurve,
    InterferometerCurve,
    SignalOverTimeCurve,
    SpsCurve,
    ForceCurve,
    AtMaCurve,
    PhaseAmplitudeCurve,
};

using PreviewerKindTest = bool (*)(const Previewer* previewer);

// Answers the test it replaces; null removes the kind's test.
PreviewerKindTest setPreviewerKindTest(PreviewerKind kind, PreviewerKindTest test);
// False for null and for a kind without a test.
bool isPreviewerKind(const Previewer* previewer, PreviewerKind kind);

// The test of class T: T or a subclass of it.
template <class T> PreviewerKindTest registerPreviewerKind(PreviewerKind kind)
{
    return setPreviewerKindTest(kind, [](const Previewer* previewer) {
        return dynamic_cast<const T*>(previewer) != nullptr;
    });
}

}  // namespace Main

#endif
