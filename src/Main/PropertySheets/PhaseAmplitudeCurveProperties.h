#ifndef MAIN_PROPERTYSHEETS_PHASEAMPLITUDECURVEPROPERTIES_H
#define MAIN_PROPERTYSHEETS_PHASEAMPLITUDECURVEPROPERTIES_H

#include "Main/PropertySheets/PropertySheet.h"

namespace Main {

// The form of phase/amplitude curves. Switching between the separated and the combined display
// changes its layout, so it asks its preview slot to make the sheet anew.
class PhaseAmplitudeCurveProperties : public PropertySheet {
    Q_OBJECT

public:
    explicit PhaseAmplitudeCurveProperties(QWidget* parent);
    ~PhaseAmplitudeCurveProperties() override;

    void updateProperties() override;

signals:
    void sig_remakePropertySheet();
};

}  // namespace Main

#endif
