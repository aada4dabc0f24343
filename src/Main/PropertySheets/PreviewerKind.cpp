/*
 * Keeps one test function per previewer kind in a table indexed by the enumerator, which
 * registration overwrites and isPreviewerKind() consults.
 */
#include "Main/PropertySheets/PreviewerKind.h"

#include "Main/Preview/CurvePreviewer.h"

#include <array>

namespace Main {

namespace {

// The last enumerator is 16, which gives 17 entries. A kind added after PhaseAmplitudeCurve would
// lie beyond the table, and at() would throw std::out_of_range.
constexpr std::size_t kindCount = static_cast<std::size_t>(PreviewerKind::PhaseAmplitudeCurve) + 1;

std::array<PreviewerKindTest, kindCount>& kindTests()
{
    // Built on first use, so a registration during static initialisation finds the table ready
    // whatever the order of the source files.
    static std::array<PreviewerKindTest, kindCount> tests = [] {
        std::array<PreviewerKindTest, kindCount> initial{};
        initial[static_cast<std::size_t>(PreviewerKind::Curve)] = [](const Previewer* previewer) {
            return dynamic_cast<const CurvePreviewer*>(previewer) != nullptr;
        };
        return initial;
    }();
    return tests;
}

}  // namespace

PreviewerKindTest setPreviewerKindTest(PreviewerKind kind, PreviewerKindTest test)
{
    PreviewerKindTest& entry = kindTests().at(static_cast<std::size_t>(kind));
    PreviewerKindTest replaced = entry;
    entry = test;
    return replaced;
}

bool isPreviewerKind(const Previewer* previewer, PreviewerKind kind)
{
    PreviewerKindTest test = kindTests().at(static_cast<std::size_t>(kind));
    return previewer != nullptr && test != nullptr && test(previewer);
}

}  // namespace Main
