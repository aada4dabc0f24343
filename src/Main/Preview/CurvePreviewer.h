#ifndef MAIN_PREVIEW_CURVEPREVIEWER_H
#define MAIN_PREVIEW_CURVEPREVIEWER_H

// The curve previewer base lives with the previewers of the bricklet kinds.
#include "Main/PreviewerKinds/CurvePreviewer.h"

#endif
