#include "Main/Preview/CurvePreviewer.h"

namespace Main {

CurvePreviewer::CurvePreviewer(QObject* parent) : Previewer(parent) { }

CurvePreviewer::~CurvePreviewer() = default;

void CurvePreviewer::updateScales() { }

}  // namespace Main
