#ifndef STORE_ATTRIBUTENAMERESOLVER_H
#define STORE_ATTRIBUTENAMERESOLVER_H

#include "Base/Core/String.h"
#include "Store/Markup/Instrument/Instrument.h"
#include "Store/Markup/Writing/BasicGuiElement.h"
#include "Store/Markup/Writing/GuiContainer.h"

#include <map>

namespace Store {

// The attribute words of the enumerations written into documents, both ways. A word is compared exactly
// (case and blanks count); a text that is no word gives the enumeration's default, and a value outside an
// enumeration gives the default's word.
class AttributeNameResolver {
public:
    AttributeNameResolver();
    AttributeNameResolver(const AttributeNameResolver& other);
    AttributeNameResolver& operator=(const AttributeNameResolver& other);
    ~AttributeNameResolver();

    Base::String getAttributeName(const GuiContainer::BorderStyle& value) const;
    Base::String getAttributeName(const BasicGuiElement::Alignment& value) const;
    Base::String getAttributeName(const BasicGuiElement::Direction& value) const;
    Base::String getAttributeName(const BasicGuiElement::SizePolicy& value) const;
    Base::String getAttributeName(const Instrument::Value& value) const;
    Base::String getAttributeName(const Instrument::Direction& value) const;

    GuiContainer::BorderStyle getBorderStyle(const Base::String& word) const;
    BasicGuiElement::Alignment getAlignment(const Base::String& word) const;
    BasicGuiElement::Direction getDirection(const Base::String& word) const;
    BasicGuiElement::SizePolicy getSizePolicy(const Base::String& word) const;
    Instrument::Value getInstrumentValue(const Base::String& word) const;
    Instrument::Direction getInstrumentDirection(const Base::String& word) const;

private:
    using Names = std::map<int, Base::String>;

    void initBorderStyleNames();
    void initAlignmentNames();
    void initDirectionNames();
    void initSizePolicyNames();
    void initInstrumentValueNames();
    void initInstrumentDirectionNames();

    static Base::String findName(const Names& names, int value, int defaultValue);
    static int findValue(const Names& names, const Base::String& word, int defaultValue);

    Names m_borderStyleNames;
    Names m_alignmentNames;
    Names m_directionNames;
    Names m_sizePolicyNames;
    Names m_instrumentValueNames;
    Names m_instrumentDirectionNames;
};

}  // namespace Store

#endif
