#include "Base/Components/Component.h"

namespace Base {

namespace {

struct TypeText {
    ComponentTypes type;
    const wchar_t* text;
};

const TypeText typeTexts[] = {
    {ComponentSweep, L"Sweep"},         {ComponentSnapshot, L"Snapshot"},   {ComponentStitch, L"Stitch"},
    {ComponentPBSet, L"PBSet"},         {ComponentThreshold, L"Threshold"}, {ComponentSimpleLoop, L"SimpleLoop"},
    {ComponentWhileLoop, L"WhileLoop"}, {ComponentForLoop, L"ForLoop"},     {ComponentCondition, L"Condition"},
    {ComponentGroup, L"Group"},
};

}  // namespace

Component::Component(ParameterKeeper*, ComponentToMasterChannel*) : ParameterSet(L"Component")
{
}

Component::Component(const Component& other) : Tree(), ParameterKeeper(), ParameterSet(other.getName())
{
}

Component& Component::operator=(const Component&)
{
    return *this;
}

Component::~Component() = default;

String Component::typeToString(ComponentTypes type)
{
    for (const TypeText& entry : typeTexts) {
        if (entry.type == type) {
            return entry.text;
        }
    }
    return L"NIL";
}

ComponentTypes Component::stringToType(const String& text)
{
    for (const TypeText& entry : typeTexts) {
        if (text == entry.text) {
            return entry.type;
        }
    }
    return ComponentNone;
}

}  // namespace Base
