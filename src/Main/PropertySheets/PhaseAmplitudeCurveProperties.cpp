#include "Main/PropertySheets/PhaseAmplitudeCurveProperties.h"

namespace Main {

PhaseAmplitudeCurveProperties::PhaseAmplitudeCurveProperties(QWidget* parent) : PropertySheet(parent) { }

PhaseAmplitudeCurveProperties::~PhaseAmplitudeCurveProperties() = default;

void PhaseAmplitudeCurveProperties::updateProperties() { }

}  // namespace Main
