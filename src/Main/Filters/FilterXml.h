#ifndef MAIN_FILTERS_FILTERXML_H
#define MAIN_FILTERS_FILTERXML_H

// The stored filter documents: one small writer/reader class per element kind. Every reader runs
// the same loop over one QXmlStreamReader: it consumes its element up to its end tag, reads the
// children it knows and ends the reading (the XML reader's error state) at any other start tag.
// Readers add to what their target holds; they never empty it first.

#include "Base/Core/String.h"

#include <QString>

#include <utility>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace Store {
class FilterDescriptor;
class FilterItemBoolean;
class FilterItemInt32;
class FilterItemRating;
class FilterItemFillLevel;
class FilterItemEnum;
class FilterItemInt64;
class FilterItemDateTime;
class FilterItemDouble;
class FilterItemString;
class FilterItemParameter;
class FilterItemsString;
class FilterItemsDateTime;
class FilterItemsInt32;
class FilterItemsRating;
class FilterItemsFillLevel;
class FilterItemsEnum;
class FilterItemsParameter;
}  // namespace Store

namespace Main {

class FilterSet;
class FilterSetList;

// The stored texts of operators, specifiers and match modes (never translated). Values outside the
// tables write "(unset)"; texts outside them, "(unset)" included, read as -1.
QString comparisonOperatorToText(int op);
int comparisonOperatorFromText(const QString& text);
QString booleanSpecifierToText(int specifier);
int booleanSpecifierFromText(const QString& text);
QString matchModeToText(int mode);
int matchModeFromText(const QString& text);

// Text as written: characters XML 1.0 forbids (C0 controls but tab, line feed and carriage return,
// U+FFFE, U+FFFF, lone surrogates) become U+FFFD, so every document written reads back.
QString toXmlText(const QString& text);

class XmlFilterItemBoolean {
public:
    virtual ~XmlFilterItemBoolean() = default;
    static QString elementName() { return QStringLiteral("FilterItemBoolean"); }
    virtual void read(QXmlStreamReader& xml, Store::FilterItemBoolean& item);
    virtual void write(QXmlStreamWriter& xml, const Store::FilterItemBoolean& item);
};

// The only reader that writes no log line for an unexpected child.
class XmlFilterItemInt32 {
public:
    virtual ~XmlFilterItemInt32() = default;
    static QString elementName() { return QStringLiteral("FilterItemInt32"); }
    virtual void read(QXmlStreamReader& xml, Store::FilterItemInt32& item);
    virtual void write(QXmlStreamWriter& xml, const Store::FilterItemInt32& item);
};

class XmlFilterItemRating : public XmlFilterItemInt32 {
public:
    static QString elementName() { return QStringLiteral("FilterItemRating"); }
    using XmlFilterItemInt32::read;
    using XmlFilterItemInt32::write;
    virtual void read(QXmlStreamReader& xml, Store::FilterItemRating& item);
    virtual void write(QXmlStreamWriter& xml, const Store::FilterItemRating& item);
};

class XmlFilterItemFillLevel : public XmlFilterItemInt32 {
public:
    static QString elementName() { return QStringLiteral("FilterItemFillLevel"); }
    using XmlFilterItemInt32::read;
    using XmlFilterItemInt32::write;
    virtual void read(QXmlStreamReader& xml, Store::FilterItemFillLevel& item);
    virtual void write(QXmlStreamWriter& xml, const Store::FilterItemFillLevel& item);
};

class XmlFilterItemEnum : public XmlFilterItemInt32 {
public:
    static QString elementName() { return QStringLiteral("FilterItemEnum"); }
    using XmlFilterItemInt32::read;
    using XmlFilterItemInt32::write;
    virtual void read(QXmlStreamReader& xml, Store::FilterItemEnum& item);
    virtual void write(QXmlStreamWriter& xml, const Store::FilterItemEnum& item);
};

class XmlFilterItemInt64 {
public:
    virtual ~XmlFilterItemInt64() = default;
    static QString elementName() { return QStringLiteral("FilterItemInt64"); }
    virtual void read(QXmlStreamReader& xml, Store::FilterItemInt64& item);
    virtual void write(QXmlStreamWriter& xml, const Store::FilterItemInt64& item);
};

// Reads through the date-time condition's own setters ("is" turns the left value into its day).
class XmlFilterItemDateTime {
public:
    virtual ~XmlFilterItemDateTime() = default;
    static QString elementName() { return QStringLiteral("FilterItemDateTime"); }
    virtual void read(QXmlStreamReader& xml, Store::FilterItemDateTime& item);
    virtual void write(QXmlStreamWriter& xml, const Store::FilterItemInt64& item);
};

// Six significant digits are stored.
class XmlFilterItemDouble {
public:
    virtual ~XmlFilterItemDouble() = default;
    static QString elementName() { return QStringLiteral("FilterItemDouble"); }
    virtual void read(QXmlStreamReader& xml, Store::FilterItemDouble& item);
    virtual void write(QXmlStreamWriter& xml, const Store::FilterItemDouble& item);
};

class XmlFilterItemString {
public:
    virtual ~XmlFilterItemString() = default;
    static QString elementName() { return QStringLiteral("FilterItemString"); }
    virtual void read(QXmlStreamReader& xml, Store::FilterItemString& item);
    virtual void write(QXmlStreamWriter& xml, const Store::FilterItemString& item);
};

class XmlFilterItemParameter {
public:
    using Key = std::pair<Base::String, Base::String>;

    virtual ~XmlFilterItemParameter() = default;
    static QString elementName() { return QStringLiteral("FilterItemParameter"); }
    virtual void readKeys(QXmlStreamReader& xml, std::vector<Key>& keys);
    virtual void readKey(QXmlStreamReader& xml, Key& key);
    virtual void read(QXmlStreamReader& xml, Store::FilterItemParameter& item);
    virtual void writeKeys(QXmlStreamWriter& xml, const std::vector<Key>& keys);
    // A value that fits no type row is left out, with an error-log line.
    virtual void write(QXmlStreamWriter& xml, const Store::FilterItemParameter& item);
};

// The list classes: written when active or not empty (the fill-level list: only when active).
#define MAIN_FILTERS_XML_LIST_CLASS(ClassName, Element, ListType)                                                      \
    class ClassName {                                                                                                  \
    public:                                                                                                            \
        virtual ~ClassName() = default;                                                                                \
        static QString elementName() { return QStringLiteral(Element); }                                               \
        static QString groupAttributeName() { return QStringLiteral("Group"); }                                        \
        virtual void read(QXmlStreamReader& xml, ListType& list);                                                      \
        virtual void write(QXmlStreamWriter& xml, QString group, const ListType& list);                                \
    };

MAIN_FILTERS_XML_LIST_CLASS(XmlFilterItemsString, "FilterItemsString", Store::FilterItemsString)
MAIN_FILTERS_XML_LIST_CLASS(XmlFilterItemsDateTime, "FilterItemsDateTime", Store::FilterItemsDateTime)
MAIN_FILTERS_XML_LIST_CLASS(XmlFilterItemsInt32, "FilterItemsInt32", Store::FilterItemsInt32)
MAIN_FILTERS_XML_LIST_CLASS(XmlFilterItemsRating, "FilterItemsRating", Store::FilterItemsRating)
MAIN_FILTERS_XML_LIST_CLASS(XmlFilterItemsFillLevel, "FilterItemsFillLevel", Store::FilterItemsFillLevel)
MAIN_FILTERS_XML_LIST_CLASS(XmlFilterItemsEnum, "FilterItemsEnum", Store::FilterItemsEnum)
MAIN_FILTERS_XML_LIST_CLASS(XmlFilterItemsParameter, "FilterItemsParameter", Store::FilterItemsParameter)

#undef MAIN_FILTERS_XML_LIST_CLASS

// One "Filter" element, or the whole (older) filter document.
class XmlFilter {
public:
    static QString elementName() { return QStringLiteral("Filter"); }
    void read(QXmlStreamReader& xml, Store::FilterDescriptor& filter);
    void write(QXmlStreamWriter& xml, const Store::FilterDescriptor& filter);
};

class XmlFilterSet {
public:
    static QString elementName() { return QStringLiteral("FilterSet"); }
    void read(QXmlStreamReader& xml, FilterSet& set);
    void write(QXmlStreamWriter& xml, const FilterSet& set);
};

// The filter-set document: nothing at all for an empty list. Reading offers every set read to the
// list, which drops names already listed.
class XmlFilterSets {
public:
    static QString elementName() { return QStringLiteral("FilterSets"); }
    void read(QXmlStreamReader& xml, FilterSetList& sets);
    void write(QXmlStreamWriter& xml, const FilterSetList& sets);
};

}  // namespace Main

#endif
