#ifndef BASE_COMPONENT_H
#define BASE_COMPONENT_H

#include "Base/Components/ComponentTypes.h"
#include "Base/Core/String.h"
#include "Base/Parameters/ParameterKeeper.h"
#include "Base/Parameters/ParameterSet.h"
#include "Base/Parameters/Tree.h"

namespace Base {

class ComponentToMasterChannel;

// A typed node of a component tree that carries its parameters. A component owns its child
// nodes and its parameters; destroying it destroys its parameters first, then its children.
// Only concrete components are made.
class Component : public Tree, public ParameterKeeper, public ParameterSet {
public:
    ~Component() override;

    // "NIL" for a value that names no kind.
    static String typeToString(ComponentTypes type);
    // Exact, case-sensitive match; any other text gives ComponentNone.
    static ComponentTypes stringToType(const String& text);

protected:
    // The keeper and the channel are not kept: a concrete component decides what it needs.
    Component(ParameterKeeper* keeper, ComponentToMasterChannel* channel);

private:
    // A copy starts with an empty tree node and an empty parameter set of the source's set
    // name; assignment leaves the target as it is.
    Component(const Component& other);
    Component& operator=(const Component& other);
};

}  // namespace Base

#endif
