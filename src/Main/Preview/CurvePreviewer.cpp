/*
 * Passes its construction arguments to Previewer and leaves updateScales() empty, so calling it
 * changes nothing.
 */
#include "Main/Preview/CurvePreviewer.h"

namespace Main {

CurvePreviewer::CurvePreviewer(const Store::BrickletDescriptor* brickletDescriptor, int places)
    : Previewer(brickletDescriptor, places)
{
}

CurvePreviewer::~CurvePreviewer() = default;

void CurvePreviewer::updateScales() { }

}  // namespace Main
