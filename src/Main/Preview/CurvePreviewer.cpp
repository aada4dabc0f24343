#include "Main/Preview/CurvePreviewer.h"

namespace Main {

CurvePreviewer::CurvePreviewer(const Store::BrickletDescriptor* descriptor, int placeCount)
    : Previewer(descriptor, placeCount)
{
}

CurvePreviewer::~CurvePreviewer() = default;

void CurvePreviewer::updateScales() { }

}  // namespace Main
