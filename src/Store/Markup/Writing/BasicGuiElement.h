#ifndef STORE_BASICGUIELEMENT_H
#define STORE_BASICGUIELEMENT_H

#include "Base/Core/String.h"

#include <cstdint>

namespace Store {

// An element of a window description (panel, stretch, container, window), implemented by the library's
// users. The attribute words of its enumerations are those of AttributeNameResolver. An element whose
// layout values were never set reports "preferred", "auto", the grid position -1, -1, 1, 1 and the box
// position -1; a writer gives it no layout info.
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

    BasicGuiElement();
    BasicGuiElement(const BasicGuiElement& other);
    BasicGuiElement& operator=(const BasicGuiElement& other);
    virtual ~BasicGuiElement();

    virtual void setSizePolicy(SizePolicy horizontal, SizePolicy vertical) = 0;
    virtual void setAlignment(Alignment horizontal, Alignment vertical) = 0;
    virtual void setGridPosition(int col, int row, int colspan, int rowspan) = 0;
    virtual void setBoxPosition(int index) = 0;
    virtual void getSizePolicy(SizePolicy& horizontal, SizePolicy& vertical) = 0;
    virtual void getAlignment(Alignment& horizontal, Alignment& vertical) = 0;
    virtual void getGridPosition(int& col, int& row, int& colspan, int& rowspan) = 0;
    virtual int getBoxPosition() = 0;
    virtual Base::String getName() = 0;
};

}  // namespace Store

#endif
