#ifndef STORE_GUICONTAINER_H
#define STORE_GUICONTAINER_H

#include <cstdint>

namespace Store {

// A container of a window description. Only its enumeration is declared here; its attribute words are
// those of AttributeNameResolver.
class GuiContainer {
public:
    enum BorderStyle : int32_t { BorderNoFrame = 0, BorderBox = 1, BorderPanel = 2 };
};

}  // namespace Store

#endif
