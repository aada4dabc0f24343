#ifndef STORE_BASICGUIELEMENT_H
#define STORE_BASICGUIELEMENT_H

#include <cstdint>

namespace Store {

// An element of a window description (panel, stretch, container, window). Only its enumerations are
// declared here; their attribute words are those of AttributeNameResolver.
class BasicGuiElement {
public:
    enum Alignment : int32_t {
        AlignmentAuto = 0,
        AlignmentLeft = 1,
        AlignmentCenter = 2,
        AlignmentRight = 3,
        AlignmentTop = 4,
        AlignmentMiddle = 5,
        AlignmentBottom = 6
    };
    enum Direction : int32_t { DirectionHorizontal = 0, DirectionVertical = 1 };
    enum SizePolicy : int32_t {
        SizePolicyFixed = 0,
        SizePolicyMinimum = 1,
        SizePolicyMaximum = 2,
        SizePolicyPreferred = 3,
        SizePolicyMinimumExpanding = 4,
        SizePolicyExpanding = 5
    };
};

}  // namespace Store

#endif
