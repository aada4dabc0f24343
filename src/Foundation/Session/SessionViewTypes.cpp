// The kinds of views a bricklet was shown in while it was measured, as the session's own codes, so
// that plug-ins need not know the store's eight-letter codes.
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <algorithm>
#include <cstdint>

namespace Kestrelle {

namespace {

// The eight letters of a view type code, the first one in the highest byte.
constexpr uint64_t viewCode(const char (&letters)[9])
{
    uint64_t code = 0;
    for (int i = 0; i < 8; ++i) {
        code = (code << 8) | static_cast<unsigned char>(letters[i]);
    }
    return code;
}

struct ViewCodeEntry {
    uint64_t code;
    Session::ViewTypeCode value;
};

// Compared in this order; a code not here is generic.
constexpr ViewCodeEntry viewCodes[] = {
    {viewCode("1DOF3DSC"), Session::VTC_Spectroscopy},      {viewCode("1DPROFIL"), Session::VTC_AtomManipulation},
    {viewCode("1DSIMPLE"), Session::VTC_Simple1D},          {viewCode("2DOF3DSP"), Session::VTC_2DOf3D},
    {viewCode("2DSELDIR"), Session::VTC_ForwardBackward2D}, {viewCode("2DSIMPLE"), Session::VTC_Simple2D},
    {viewCode("2DUPDOWN"), Session::VTC_Generic},           {viewCode("CONTICRV"), Session::VTC_ContinuousCurve},
    {viewCode("CONCRVST"), Session::VTC_ESpCurveSet},       {viewCode("DSCREM2D"), Session::VTC_ESpSemSam},
    {viewCode("DSCREMAP"), Session::VTC_ESpLineScan},       {viewCode("FRCCURVE"), Session::VTC_ForceCurve},
    {viewCode("INTERFER"), Session::VTC_Interferometer},    {viewCode("LINKSYNC"), Session::VTC_PhaseAmplitude},
    {viewCode("NONDESCR"), Session::VTC_Generic},           {viewCode("PARCRVST"), Session::VTC_ESpSnapshot},
    {viewCode("PHASEAMP"), Session::VTC_PhaseAmplitude},    {viewCode("2DDOWNWD"), Session::VTC_ESpGenericSem},
};

Session::ViewTypeCode toViewTypeCode(uint64_t code)
{
    for (const ViewCodeEntry& entry : viewCodes) {
        if (entry.code == code) {
            return entry.value;
        }
    }
    return Session::VTC_Generic;
}

}  // namespace

std::vector<Session::ViewTypeCode> Session::getViewTypes(void* bricklet)
{
    std::vector<ViewTypeCode> values;
    if (bricklet == nullptr) {
        return values;
    }
    for (const uint64_t code : static_cast<const Store::BrickletDescriptor*>(bricklet)->getViewTypes()) {
        const ViewTypeCode value = toViewTypeCode(code);
        // Each value once, in the order of its first view.
        if (std::find(values.begin(), values.end(), value) == values.end()) {
            values.push_back(value);
        }
    }
    return values;
}

}  // namespace Kestrelle
