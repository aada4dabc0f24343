/*
 * Translates between enumeration values and the words used for them in XML attributes, in both
 * directions. The constructor fills one table per enumeration, and the public functions pass the
 * right table and default to findName or findValue. Neither direction reports an unknown input: it
 * yields the default, so a caller that must tell the difference has to check beforehand, as the
 * window writer does with its range test. Reading and writing use the same tables and therefore
 * agree on the words.
 */
#include "Store/Markup/Writing/AttributeNameResolver.h"

namespace Store {

// Fills all six tables, because findName needs at least the default's entry in the table it is
// given.
AttributeNameResolver::AttributeNameResolver()
{
    initBorderStyleNames();
    initAlignmentNames();
    initDirectionNames();
    initSizePolicyNames();
    initInstrumentValueNames();
    initInstrumentDirectionNames();
}

AttributeNameResolver::AttributeNameResolver(const AttributeNameResolver& other) = default;

AttributeNameResolver& AttributeNameResolver::operator=(const AttributeNameResolver& other) = default;

AttributeNameResolver::~AttributeNameResolver() = default;

void AttributeNameResolver::initBorderStyleNames()
{
    // The keys must equal the numeric values of the enumerators, since values are looked up and
    // cast back as plain integers. The same holds for the tables below.
    m_borderStyleNames = {{0, L"noFrame"}, {1, L"box"}, {2, L"panel"}};
}

void AttributeNameResolver::initAlignmentNames()
{
    // One table serves the horizontal and the vertical words; nothing here ties a word to a
    // direction.
    m_alignmentNames = {{0, L"auto"}, {1, L"left"},   {2, L"center"}, {3, L"right"},
                        {4, L"top"},  {5, L"middle"}, {6, L"bottom"}};
}

void AttributeNameResolver::initDirectionNames()
{
    m_directionNames = {{0, L"horizontal"}, {1, L"vertical"}};
}

void AttributeNameResolver::initSizePolicyNames()
{
    m_sizePolicyNames = {{0, L"fixed"},     {1, L"minimum"},          {2, L"maximum"},
                         {3, L"preferred"}, {4, L"minimumExpanding"}, {5, L"expanding"}};
}

void AttributeNameResolver::initInstrumentValueNames()
{
    m_instrumentValueNames = {{0, L"boolean"},    {1, L"double"},      {2, L"integer2"},   {3, L"uinteger2"},
                              {4, L"integer3"},   {5, L"uinteger3"},   {6, L"integer4"},   {7, L"uinteger4"},
                              {8, L"integer8"},   {9, L"uinteger8"},   {10, L"integer16"}, {11, L"uinteger16"},
                              {12, L"integer20"}, {13, L"uinteger20"}, {14, L"integer32"}, {15, L"uinteger32"},
                              {16, L"integer64"}, {17, L"uinteger64"}, {18, L"string"},    {19, L"ref"}};
}

void AttributeNameResolver::initInstrumentDirectionNames()
{
    m_instrumentDirectionNames = {{0, L"input"}, {1, L"output"}, {2, L"output_no_read"}, {3, L"none"}};
}

// The default must itself be a key of the table, because at throws when it is missing.
Base::String AttributeNameResolver::findName(const Names& names, int value, int defaultValue)
{
    const auto found = names.find(value);
    return found != names.end() ? found->second : names.at(defaultValue);
}

// Searches the table by word, entry by entry. In the alignment table "right" gives 3, while "none"
// matches nothing and gives the caller's default.
int AttributeNameResolver::findValue(const Names& names, const Base::String& word, int defaultValue)
{
    for (const auto& entry : names) {
        if (entry.second == word) {
            return entry.first;
        }
    }
    return defaultValue;
}

// The enumeration value converts to int implicitly in the call, as in the overloads below. A value
// without an entry is named "noFrame".
Base::String AttributeNameResolver::getAttributeName(const GuiContainer::BorderStyle& value) const
{
    return findName(m_borderStyleNames, value, GuiContainer::BorderNoFrame);
}

Base::String AttributeNameResolver::getAttributeName(const BasicGuiElement::Alignment& value) const
{
    return findName(m_alignmentNames, value, BasicGuiElement::AlignmentAuto);
}

Base::String AttributeNameResolver::getAttributeName(const BasicGuiElement::Direction& value) const
{
    return findName(m_directionNames, value, BasicGuiElement::DirectionVertical);
}

// The default is minimumExpanding, the same policy that the reading commands assume for a missing
// attribute.
Base::String AttributeNameResolver::getAttributeName(const BasicGuiElement::SizePolicy& value) const
{
    return findName(m_sizePolicyNames, value, BasicGuiElement::SizePolicyMinimumExpanding);
}

// An unknown value type is named "integer32".
Base::String AttributeNameResolver::getAttributeName(const Instrument::Value& value) const
{
    return findName(m_instrumentValueNames, value, Instrument::ValueInteger32);
}

Base::String AttributeNameResolver::getAttributeName(const Instrument::Direction& value) const
{
    return findName(m_instrumentDirectionNames, value, Instrument::DirectionNone);
}

// The cast gets either a key of the table or the default, so an unknown word cannot produce a
// number outside the two.
GuiContainer::BorderStyle AttributeNameResolver::getBorderStyle(const Base::String& word) const
{
    return static_cast<GuiContainer::BorderStyle>(findValue(m_borderStyleNames, word, GuiContainer::BorderNoFrame));
}

// An unknown word gives auto; BoxSpecificationCommand depends on this for its fallback word.
BasicGuiElement::Alignment AttributeNameResolver::getAlignment(const Base::String& word) const
{
    return static_cast<BasicGuiElement::Alignment>(findValue(m_alignmentNames, word, BasicGuiElement::AlignmentAuto));
}

BasicGuiElement::Direction AttributeNameResolver::getDirection(const Base::String& word) const
{
    return static_cast<BasicGuiElement::Direction>(
        findValue(m_directionNames, word, BasicGuiElement::DirectionVertical));
}

BasicGuiElement::SizePolicy AttributeNameResolver::getSizePolicy(const Base::String& word) const
{
    return static_cast<BasicGuiElement::SizePolicy>(
        findValue(m_sizePolicyNames, word, BasicGuiElement::SizePolicyMinimumExpanding));
}

Instrument::Value AttributeNameResolver::getInstrumentValue(const Base::String& word) const
{
    return static_cast<Instrument::Value>(findValue(m_instrumentValueNames, word, Instrument::ValueInteger32));
}

// An unknown word gives the same result as the word "none", so the caller cannot tell them apart.
Instrument::Direction AttributeNameResolver::getInstrumentDirection(const Base::String& word) const
{
    return static_cast<Instrument::Direction>(findValue(m_instrumentDirectionNames, word, Instrument::DirectionNone));
}

}  // namespace Store
