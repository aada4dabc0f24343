#ifndef MAIN_PREVIEW_CURVEPREVIEWER_H
#define MAIN_PREVIEW_CURVEPREVIEWER_H

#include "Main/Previewers/Previewer.h"

namespace Main {

// The base of the curve previewers.
class CurvePreviewer : public Previewer {
    Q_OBJECT

public:
    explicit CurvePreviewer(const Store::BrickletDescriptor* brickletDescriptor = nullptr, int places = 1);
    ~CurvePreviewer() override;

    // Rebuilds the axis scales after a change between linear and logarithmic values.
    virtual void updateScales();
};

}  // namespace Main

#endif
