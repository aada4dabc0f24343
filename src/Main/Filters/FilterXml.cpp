/*
 * Turns filter sets into XML and back with one small class per element, nested as in the document:
 * sets, set, filter, condition list, condition. Reading goes forward through a single stream
 * reader; each level passes it on at a child's start tag and gets it back at that child's end tag.
 * Failure is reported through the stream's error state, which ends the loops of all levels, so
 * callers check hasError afterwards. Element text is written through one helper that replaces what
 * XML cannot hold, and operators, specifiers and match modes are stored as words from fixed
 * tables.
 */
#include "Main/Filters/FilterXml.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"
#include "Main/Filters/FilterSet.h"
#include "Main/Strings/StringConversions.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <memory>

namespace Main {

namespace {

// A text's position is the number of its operator, since both conversions work by index: 2 is
// written as "is", and "between" reads as 6. Moving or inserting entries would change the meaning
// of documents already stored.
const std::array<const char*, 7> comparisonOperatorTexts = {"less than",        "less or equal", "is",     "is not",
                                                            "greater or equal", "greater than",  "between"};
// Indexed in the same way, 0 for false and 1 for true; the match modes below run from 0 to 2.
const std::array<const char*, 2> booleanSpecifierTexts = {"false", "true"};
const std::array<const char*, 3> matchModeTexts = {"all", "some", "none"};

// A number outside the table, such as -1 or 7 for an operator, becomes "(unset)". No table
// contains that text, so it reads back as -1.
template <size_t n> QString filterXmlToText(const std::array<const char*, n>& texts, int value)
{
    return value >= 0 && value < static_cast<int>(n) ? QString::fromLatin1(texts[static_cast<size_t>(value)])
                                                     : QStringLiteral("(unset)");
}

// The comparison is exact, including case: "Between" is not found and gives -1.
template <size_t n> int filterXmlFromText(const std::array<const char*, n>& texts, const QString& text)
{
    for (size_t i = 0; i < n; ++i) {
        if (text == QLatin1String(texts[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void logUnexpectedElement(const QString& reader, const QString& tag)
{
    BASE_ERRLOG(getPackageName(), Base::Error,
                L"FilterSets: Filter item >" << toBaseString(reader) << L"< - Unexpected element >" << toBaseString(tag)
                                             << L"<");
}

// The loop every reader runs: up to the end tag of its element, passing over its own start tag
// (`own`, none when empty) and everything but start tags. `handle` reads a known child whole and
// says whether it knew it; any other child ends the reading, logged under `logAs` unless empty.
// A reader whose caller has just read the start tag is inside its element already; one started at
// document level passes over its own start tag once. A second start tag of its own name is
// unexpected: passed over, its end tag would end the reading short of the element's own, and
// whatever followed, other filter sets included, would be dropped without a word.
template <class Handle>
void readFilterXmlChildren(QXmlStreamReader& xml, const QString& own, const QString& logAs, Handle handle)
{
    // This must be taken before the first readNext, because it looks at the token on which the
    // caller left the reader.
    bool inside = xml.tokenType() == QXmlStreamReader::StartElement;
    while (!xml.atEnd() && !xml.hasError()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // `handle` consumes a known child together with its end tag, so the first end tag seen
        // here is that of the element being read.
        if (token == QXmlStreamReader::EndElement) {
            return;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const QString tag = xml.name().toString();
        if (!own.isEmpty() && tag == own && !inside) {
            inside = true;
            continue;
        }
        if (!handle(tag)) {
            if (!logAs.isEmpty()) {
                logUnexpectedElement(logAs, tag);
            }
            // All levels share the stream, so this error also ends the loops of the enclosing
            // readers. What was read up to here stays in the objects.
            xml.raiseError(QStringLiteral("Unexpected element ") + tag);
        }
    }
}

// readElementText stops on the element's end tag, which is what readFilterXmlChildren expects of
// `handle`. A child element inside the text raises a stream error.
QString readFilterXmlText(QXmlStreamReader& xml)
{
    return xml.readElementText();
}

// Text that is no decimal number or does not fit becomes 0 without a stream error: "12a" and
// "3000000000" both give 0, and reading goes on.
int32_t readFilterXmlInt32(QXmlStreamReader& xml)
{
    bool ok = false;
    const int value = readFilterXmlText(xml).toInt(&ok, 10);
    return ok ? value : 0;
}

// As for 32 bits, but with the wider range: "3000000000" is kept here.
int64_t readFilterXmlInt64(QXmlStreamReader& xml)
{
    bool ok = false;
    const qlonglong value = readFilterXmlText(xml).toLongLong(&ok, 10);
    return ok ? value : 0;
}

double readFilterXmlDouble(QXmlStreamReader& xml)
{
    bool ok = false;
    const double value = readFilterXmlText(xml).toDouble(&ok);
    return ok ? value : 0.0;
}

// Only the exact word counts: "True", "1" and an empty element all give false.
bool readFilterXmlFlag(QXmlStreamReader& xml)
{
    return readFilterXmlText(xml) == QLatin1String("true");
}

// An unknown word reaches the item as -1, which comparisonOperatorToText writes as "(unset)"
// again; the specifier reader below behaves in the same way.
Store::enComparisonOperator readFilterXmlOperator(QXmlStreamReader& xml)
{
    return static_cast<Store::enComparisonOperator>(comparisonOperatorFromText(readFilterXmlText(xml)));
}

Store::enBooleanSpecifier readFilterXmlSpecifier(QXmlStreamReader& xml)
{
    return static_cast<Store::enBooleanSpecifier>(booleanSpecifierFromText(readFilterXmlText(xml)));
}

// A carriage return goes as a character reference: written plainly, a reader would turn it into a
// line feed.
void writeFilterXmlText(QXmlStreamWriter& xml, const QString& element, const QString& text)
{
    const QString clean = toXmlText(text);
    if (!clean.contains(QLatin1Char('\r'))) {
        xml.writeTextElement(element, clean);
        return;
    }
    xml.writeStartElement(element);
    const QStringList pieces = clean.split(QLatin1Char('\r'));
    for (int i = 0; i < pieces.size(); ++i) {
        // A reference stands between two pieces and never before the first. Text of a, carriage
        // return, b gives two pieces with one reference between them; a leading carriage return
        // gives an empty first piece and then the reference.
        if (i > 0) {
            xml.writeEntityReference(QStringLiteral("#13"));
        }
        xml.writeCharacters(pieces[i]);
    }
    xml.writeEndElement();
}

// Converting first gives Base strings the same character replacement and carriage return handling
// as the overload above.
void writeFilterXmlText(QXmlStreamWriter& xml, const QString& element, const Base::String& text)
{
    writeFilterXmlText(xml, element, toQString(text));
}

QString filterXmlFlagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// Keeps at most six significant digits: 0.123456789 is stored as 0.123457 and 1234567 as
// 1.23457e+06. A value with more digits comes back rounded.
QString filterXmlDoubleText(double value)
{
    return QString::number(value, 'g', 6);
}

// These three names are shared by all condition classes except the parameter one, for reading and
// writing alike. Changing one changes the format of them all, and documents stored before would
// end in an unexpected element.
const QString opTag = QStringLiteral("Op");
const QString leftTag = QStringLiteral("LeftValue");
const QString rightTag = QStringLiteral("RightValue");

}  // namespace

QString comparisonOperatorToText(int op)
{
    return filterXmlToText(comparisonOperatorTexts, op);
}

int comparisonOperatorFromText(const QString& text)
{
    return filterXmlFromText(comparisonOperatorTexts, text);
}

QString booleanSpecifierToText(int specifier)
{
    return filterXmlToText(booleanSpecifierTexts, specifier);
}

int booleanSpecifierFromText(const QString& text)
{
    return filterXmlFromText(booleanSpecifierTexts, text);
}

QString matchModeToText(int mode)
{
    return filterXmlToText(matchModeTexts, mode);
}

int matchModeFromText(const QString& text)
{
    return filterXmlFromText(matchModeTexts, text);
}

// Replaces each UTF-16 unit that XML 1.0 does not allow by one U+FFFD, so the length stays the
// same. This concerns control characters other than tab, line feed and carriage return, unpaired
// surrogates, U+FFFE and U+FFFF. Different inputs can become equal: an a followed by 0x01 and an a
// followed by 0x02 give the same result, which is why FilterSetsModel::setData applies this before
// it compares names.
QString toXmlText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const QChar replacement(0xFFFD);
    for (int i = 0; i < text.size(); ++i) {
        const ushort unit = text.at(i).unicode();
        // A high surrogate is kept only together with the low one after it; the pair is copied
        // whole, and ++i steps over its second half. The bounds test comes before the look at the
        // next unit, so a high surrogate at the very end is replaced.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += text.at(i);
            result += text.at(++i);
        } else if (unit == 0x9 || unit == 0xA || unit == 0xD || (unit >= 0x20 && unit < 0xD800) ||
                   (unit >= 0xE000 && unit < 0xFFFE)) {
            result += text.at(i);
        } else {
            result += replacement;
        }
    }
    return result;
}

// ---- Conditions -----------------------------------------------------------------------------------

void XmlFilterItemBoolean::read(QXmlStreamReader& xml, Store::FilterItemBoolean& item)
{
    // LeftValue holds a word here, not a number. As in the other condition readers, a child that
    // is absent leaves the item's value as it was before the call.
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == leftTag) {
            item.setValue(readFilterXmlSpecifier(xml));
            return true;
        }
        return false;
    });
}

void XmlFilterItemBoolean::write(QXmlStreamWriter& xml, const Store::FilterItemBoolean& item)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, leftTag, booleanSpecifierToText(item.value()));
    xml.writeEndElement();
}

void XmlFilterItemInt32::read(QXmlStreamReader& xml, Store::FilterItemInt32& item)
{
    // The empty log name keeps an unknown child of this element out of the log; the stream error
    // is raised all the same.
    readFilterXmlChildren(xml, elementName(), QString(), [&](const QString& tag) {
        if (tag == opTag) {
            item.setOp(readFilterXmlOperator(xml));
        } else if (tag == leftTag) {
            item.setLeftValue(readFilterXmlInt32(xml));
        } else if (tag == rightTag) {
            item.setRightValue(readFilterXmlInt32(xml));
        } else {
            return false;
        }
        return true;
    });
}

void XmlFilterItemInt32::write(QXmlStreamWriter& xml, const Store::FilterItemInt32& item)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, opTag, comparisonOperatorToText(item.op()));
    writeFilterXmlText(xml, leftTag, QString::number(item.leftValue()));
    // The right value is written for every operator, not just for "between", so it is kept when
    // the operator does not need it.
    writeFilterXmlText(xml, rightTag, QString::number(item.rightValue()));
    xml.writeEndElement();
}

void XmlFilterItemRating::read(QXmlStreamReader& xml, Store::FilterItemRating& item)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == opTag) {
            item.setOp(readFilterXmlOperator(xml));
        } else if (tag == leftTag) {
            item.setLeftValue(readFilterXmlInt32(xml));
        } else if (tag == rightTag) {
            item.setRightValue(readFilterXmlInt32(xml));
        } else if (tag == QLatin1String("Related")) {
            // A document without this child leaves the flag as the new item had it.
            item.setIncludeRelated(readFilterXmlFlag(xml));
        } else {
            return false;
        }
        return true;
    });
}

void XmlFilterItemRating::write(QXmlStreamWriter& xml, const Store::FilterItemRating& item)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, opTag, comparisonOperatorToText(item.op()));
    writeFilterXmlText(xml, leftTag, QString::number(item.leftValue()));
    writeFilterXmlText(xml, rightTag, QString::number(item.rightValue()));
    writeFilterXmlText(xml, QStringLiteral("Related"), filterXmlFlagText(item.includeRelated()));
    xml.writeEndElement();
}

void XmlFilterItemFillLevel::read(QXmlStreamReader& xml, Store::FilterItemFillLevel& item)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == opTag) {
            // Op carries a boolean word in this condition, not a comparison, so it goes through
            // the specifier table; "less than" would give -1.
            item.setOp(readFilterXmlSpecifier(xml));
            return true;
        }
        return false;
    });
}

void XmlFilterItemFillLevel::write(QXmlStreamWriter& xml, const Store::FilterItemFillLevel& item)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, opTag, booleanSpecifierToText(item.op()));
    xml.writeEndElement();
}

void XmlFilterItemEnum::read(QXmlStreamReader& xml, Store::FilterItemEnum& item)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == leftTag) {
            // The enumeration value is stored as its bare number, so renumbering the enum would
            // change what saved filters select.
            item.setLeftValue(readFilterXmlInt32(xml));
            return true;
        }
        return false;
    });
}

void XmlFilterItemEnum::write(QXmlStreamWriter& xml, const Store::FilterItemEnum& item)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, leftTag, QString::number(item.leftValue()));
    xml.writeEndElement();
}

void XmlFilterItemInt64::read(QXmlStreamReader& xml, Store::FilterItemInt64& item)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == opTag) {
            item.setOp(readFilterXmlOperator(xml));
        } else if (tag == leftTag) {
            item.setLeftValue(readFilterXmlInt64(xml));
        } else if (tag == rightTag) {
            item.setRightValue(readFilterXmlInt64(xml));
        } else {
            return false;
        }
        return true;
    });
}

void XmlFilterItemInt64::write(QXmlStreamWriter& xml, const Store::FilterItemInt64& item)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, opTag, comparisonOperatorToText(item.op()));
    writeFilterXmlText(xml, leftTag, QString::number(item.leftValue()));
    writeFilterXmlText(xml, rightTag, QString::number(item.rightValue()));
    xml.writeEndElement();
}

// Times are stored as plain 64-bit numbers, not as date text, so the children look just like those
// of the Int64 condition; only the enclosing element tells the two apart.
void XmlFilterItemDateTime::read(QXmlStreamReader& xml, Store::FilterItemDateTime& item)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == opTag) {
            item.setOp(readFilterXmlOperator(xml));
        } else if (tag == leftTag) {
            item.setLeftValue(readFilterXmlInt64(xml));
        } else if (tag == rightTag) {
            item.setRightValue(readFilterXmlInt64(xml));
        } else {
            return false;
        }
        return true;
    });
}

// Takes the Int64 item type although read fills a FilterItemDateTime; the list writer passes its
// date-time items to this parameter.
void XmlFilterItemDateTime::write(QXmlStreamWriter& xml, const Store::FilterItemInt64& item)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, opTag, comparisonOperatorToText(item.op()));
    writeFilterXmlText(xml, leftTag, QString::number(item.leftValue()));
    writeFilterXmlText(xml, rightTag, QString::number(item.rightValue()));
    xml.writeEndElement();
}

void XmlFilterItemDouble::read(QXmlStreamReader& xml, Store::FilterItemDouble& item)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == opTag) {
            item.setOp(readFilterXmlOperator(xml));
        } else if (tag == leftTag) {
            item.setLeftValue(readFilterXmlDouble(xml));
        } else if (tag == rightTag) {
            item.setRightValue(readFilterXmlDouble(xml));
        } else {
            return false;
        }
        return true;
    });
}

void XmlFilterItemDouble::write(QXmlStreamWriter& xml, const Store::FilterItemDouble& item)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, opTag, comparisonOperatorToText(item.op()));
    writeFilterXmlText(xml, leftTag, filterXmlDoubleText(item.leftValue()));
    writeFilterXmlText(xml, rightTag, filterXmlDoubleText(item.rightValue()));
    xml.writeEndElement();
}

void XmlFilterItemString::read(QXmlStreamReader& xml, Store::FilterItemString& item)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == leftTag) {
            item.setValue(toBaseString(readFilterXmlText(xml)));
            return true;
        }
        return false;
    });
}

void XmlFilterItemString::write(QXmlStreamWriter& xml, const Store::FilterItemString& item)
{
    xml.writeStartElement(elementName());
    // The Base::String overload is used here, so a carriage return in the text survives the round
    // trip.
    writeFilterXmlText(xml, leftTag, item.value());
    xml.writeEndElement();
}

// ---- Parameter conditions -----------------------------------------------------------------------------

void XmlFilterItemParameter::readKeys(QXmlStreamReader& xml, std::vector<Key>& keys)
{
    // No own name is passed, so the reader must already stand on the start tag that encloses the
    // keys, as it does when read calls this. Both key tags are accepted, while writeKeys produces
    // only ExpParameterKey.
    readFilterXmlChildren(xml, QString(), elementName(), [&](const QString& tag) {
        if (tag == QLatin1String("ExpParameterKey") || tag == QLatin1String("ExpElParameterKey")) {
            Key key;
            readKey(xml, key);
            keys.push_back(key);
            return true;
        }
        return false;
    });
}

void XmlFilterItemParameter::readKey(QXmlStreamReader& xml, Key& key)
{
    // The type goes to `first` and the parameter name to `second`, as writeKeys expects. The
    // children may come in either order.
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == QLatin1String("ExpElType")) {
            key.first = toBaseString(readFilterXmlText(xml));
        } else if (tag == QLatin1String("ExpElParamName")) {
            key.second = toBaseString(readFilterXmlText(xml));
        } else {
            return false;
        }
        return true;
    });
}

void XmlFilterItemParameter::read(QXmlStreamReader& xml, Store::FilterItemParameter& item)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == QLatin1String("ExpParameterLabel")) {
            item.setParameterLabel(toBaseString(readFilterXmlText(xml)));
        } else if (tag == QLatin1String("ExpParameterType")) {
            item.setParameterType(toBaseString(readFilterXmlText(xml)));
        } else if (tag == QLatin1String("ExpParameterKeys")) {
            // The keys are collected aside and handed to the item in one call, after the whole
            // element has been read.
            std::vector<Key> keys;
            readKeys(xml, keys);
            item.setParameterKeys(keys);
        } else if (tag == XmlFilterItemBoolean::elementName()) {
            // The tag alone picks the kind of value; ExpParameterType is not consulted and may
            // even come later. The unique_ptr owns the value while it is being filled, and release
            // then passes it to the item. The branches below work in the same way.
            auto value = std::make_unique<Store::FilterItemBoolean>();
            XmlFilterItemBoolean().read(xml, *value);
            item.setItemValue(value.release());
        } else if (tag == XmlFilterItemInt32::elementName()) {
            auto value = std::make_unique<Store::FilterItemInt32>();
            XmlFilterItemInt32().read(xml, *value);
            item.setItemValue(value.release());
        } else if (tag == XmlFilterItemEnum::elementName()) {
            auto value = std::make_unique<Store::FilterItemEnum>();
            XmlFilterItemEnum().read(xml, *value);
            // The cast makes setItemValue receive a FilterItemBase pointer, so the overload is
            // chosen by the base type and not by FilterItemEnum. Keep it when changing this chain.
            item.setItemValue(static_cast<Store::FilterItemBase*>(value.release()));
        } else if (tag == XmlFilterItemInt64::elementName()) {
            auto value = std::make_unique<Store::FilterItemInt64>();
            XmlFilterItemInt64().read(xml, *value);
            item.setItemValue(value.release());
        } else if (tag == XmlFilterItemDouble::elementName()) {
            auto value = std::make_unique<Store::FilterItemDouble>();
            XmlFilterItemDouble().read(xml, *value);
            item.setItemValue(value.release());
        } else if (tag == XmlFilterItemString::elementName()) {
            auto value = std::make_unique<Store::FilterItemString>();
            XmlFilterItemString().read(xml, *value);
            item.setItemValue(value.release());
        } else {
            return false;
        }
        return true;
    });
}

void XmlFilterItemParameter::writeKeys(QXmlStreamWriter& xml, const std::vector<Key>& keys)
{
    // The enclosing element is written even when there are no keys; readKeys then meets its end
    // tag at once and returns an empty vector.
    xml.writeStartElement(QStringLiteral("ExpParameterKeys"));
    for (const Key& key : keys) {
        xml.writeStartElement(QStringLiteral("ExpParameterKey"));
        writeFilterXmlText(xml, QStringLiteral("ExpElType"), key.first);
        writeFilterXmlText(xml, QStringLiteral("ExpElParamName"), key.second);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void XmlFilterItemParameter::write(QXmlStreamWriter& xml, const Store::FilterItemParameter& item)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, QStringLiteral("ExpParameterLabel"), item.parameterLabel());
    writeFilterXmlText(xml, QStringLiteral("ExpParameterType"), item.parameterType());
    writeKeys(xml, item.parameterKeys());
    // A parameter without a value is written without a value element and without a log entry.
    // Otherwise the type text chooses the form, unlike in read, where the tag does. "Int32" and
    // "Integer" share one form. A type text that matches no branch, or whose accessor gives null,
    // is logged, and the label, type and keys are still written.
    if (item.itemValue() != nullptr) {
        const Base::String& type = item.parameterType();
        if (type == L"Boolean" && item.itemValueBoolean() != nullptr) {
            XmlFilterItemBoolean().write(xml, *item.itemValueBoolean());
        } else if ((type == L"Int32" || type == L"Integer") && item.itemValueInt32() != nullptr) {
            XmlFilterItemInt32().write(xml, *item.itemValueInt32());
        } else if (type == L"Enumeration" && item.itemValueEnum() != nullptr) {
            XmlFilterItemEnum().write(xml, *item.itemValueEnum());
        } else if (type == L"Int64" && item.itemValueInt64() != nullptr) {
            XmlFilterItemInt64().write(xml, *item.itemValueInt64());
        } else if (type == L"Double" && item.itemValueDouble() != nullptr) {
            XmlFilterItemDouble().write(xml, *item.itemValueDouble());
        } else if (type == L"String" && item.itemValueString() != nullptr) {
            XmlFilterItemString().write(xml, *item.itemValueString());
        } else {
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"FilterSets: Parameter >" << item.parameterLabel() << L"< - Unexpected parameter type >"
                                                   << type << L"<");
        }
    }
    xml.writeEndElement();
}

// ---- Lists ----------------------------------------------------------------------------------------------

namespace {

// Shared by the list classes: `Reader` reads one condition of `Item` kind.
template <class List, class Item, class Reader>
void readFilterXmlList(QXmlStreamReader& xml, const QString& own, const QString& itemTag, List& list)
{
    // Enabled and the conditions may come in any order, and the conditions keep their document
    // order. Without Enabled the list keeps the state it had before.
    readFilterXmlChildren(xml, own, own, [&](const QString& tag) {
        if (tag == QLatin1String("Enabled")) {
            list.setActive(readFilterXmlFlag(xml));
        } else if (tag == itemTag) {
            // A new item for each condition keeps values of the previous one from showing through
            // where a child is absent.
            Item item;
            Reader().read(xml, item);
            list.addItem(item);
        } else {
            return false;
        }
        return true;
    });
}

template <class Item, class Writer>
void writeFilterXmlList(QXmlStreamWriter& xml, const QString& own, const QString& group, bool active,
                        const std::vector<Item>& items)
{
    xml.writeStartElement(own);
    // Several lists share an element name, and XmlFilter::read finds the target list by this
    // attribute alone. It has to come before the first child, because the stream writer takes
    // attributes only directly after a start tag.
    xml.writeAttribute(QStringLiteral("Group"), group);
    writeFilterXmlText(xml, QStringLiteral("Enabled"), filterXmlFlagText(active));
    Writer writer;
    for (const Item& item : items) {
        writer.write(xml, item);
    }
    xml.writeEndElement();
}

}  // namespace

// A list that is switched off and empty is left out of the document. One that is switched off but
// holds conditions is written with Enabled false, so the conditions are still there when it is
// switched on again. Add no double-slash comment inside the macro: its lines are joined first, and
// the comment would swallow the rest.
#define MAIN_FILTERS_XML_LIST_METHODS(ClassName, ListType, ItemType, ItemClass)                                        \
    void ClassName::read(QXmlStreamReader& xml, ListType& list)                                                        \
    {                                                                                                                  \
        readFilterXmlList<ListType, ItemType, ItemClass>(xml, elementName(), ItemClass::elementName(), list);          \
    }                                                                                                                  \
    void ClassName::write(QXmlStreamWriter& xml, QString group, const ListType& list)                                  \
    {                                                                                                                  \
        if (list.isActive() || !list.getItemList().empty()) {                                                          \
            writeFilterXmlList<ItemType, ItemClass>(xml, elementName(), group, list.isActive(), list.getItemList());   \
        }                                                                                                              \
    }

// The arguments are the class being defined, the Store list, its condition type, and the class
// that reads and writes one condition. The group is not fixed here but passed to write, because
// the string and Int32 lists each serve several groups.
MAIN_FILTERS_XML_LIST_METHODS(XmlFilterItemsString, Store::FilterItemsString, Store::FilterItemString,
                              XmlFilterItemString)
MAIN_FILTERS_XML_LIST_METHODS(XmlFilterItemsDateTime, Store::FilterItemsDateTime, Store::FilterItemDateTime,
                              XmlFilterItemDateTime)
MAIN_FILTERS_XML_LIST_METHODS(XmlFilterItemsInt32, Store::FilterItemsInt32, Store::FilterItemInt32, XmlFilterItemInt32)
MAIN_FILTERS_XML_LIST_METHODS(XmlFilterItemsRating, Store::FilterItemsRating, Store::FilterItemRating,
                              XmlFilterItemRating)
MAIN_FILTERS_XML_LIST_METHODS(XmlFilterItemsEnum, Store::FilterItemsEnum, Store::FilterItemEnum, XmlFilterItemEnum)
MAIN_FILTERS_XML_LIST_METHODS(XmlFilterItemsParameter, Store::FilterItemsParameter, Store::FilterItemParameter,
                              XmlFilterItemParameter)

#undef MAIN_FILTERS_XML_LIST_METHODS

void XmlFilterItemsFillLevel::read(QXmlStreamReader& xml, Store::FilterItemsFillLevel& list)
{
    readFilterXmlList<Store::FilterItemsFillLevel, Store::FilterItemFillLevel, XmlFilterItemFillLevel>(
        xml, elementName(), XmlFilterItemFillLevel::elementName(), list);
}

void XmlFilterItemsFillLevel::write(QXmlStreamWriter& xml, QString group, const Store::FilterItemsFillLevel& list)
{
    // Unlike the lists above, this one is written only while it is active, so Enabled is true
    // whenever the element appears. The braces build the vector that the shared writer expects.
    if (list.isActive()) {
        writeFilterXmlList<Store::FilterItemFillLevel, XmlFilterItemFillLevel>(xml, elementName(), group, true,
                                                                               {list.getItemList()});
    }
}

// ---- Upper levels ---------------------------------------------------------------------------------------

void XmlFilter::read(QXmlStreamReader& xml, Store::FilterDescriptor& filter)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == QLatin1String("MatchMode")) {
            // An unknown word sets the mode to -1, which matchModeToText writes as "(unset)".
            filter.setMatchMode(
                static_cast<Store::FilterDescriptor::enMatchMode>(matchModeFromText(readFilterXmlText(xml))));
            return true;
        }
        // Attributes belong to the start tag the reader stands on, so the group must be fetched
        // before a list reader moves on. A missing attribute gives an empty text, which matches no
        // group.
        const QString group = xml.attributes().value(QStringLiteral("Group")).toString();
        bool known = true;
        bool accepted = true;
        if (tag == XmlFilterItemsString::elementName()) {
            // Six criteria use this element, and the group decides which of the filter's own lists
            // is filled in place. The comparison is exact, so "channels" gives null just like a
            // name that does not exist.
            Store::FilterItemsString* list = group == QLatin1String("Channels") ? &filter.getChannelFilterItems()
                : group == QLatin1String("Experiments")                         ? &filter.getExperimentFilterItems()
                : group == QLatin1String("Comments")                            ? &filter.getCommentFilterItems()
                : group == QLatin1String("DataSets")                            ? &filter.getDataSetFilterItems()
                : group == QLatin1String("Samples")                             ? &filter.getSampleFilterItems()
                : group == QLatin1String("Users")                               ? &filter.getUserFilterItems()
                                                                                : nullptr;
            accepted = list != nullptr;
            if (accepted) {
                XmlFilterItemsString().read(xml, *list);
            }
        } else if (tag == XmlFilterItemsDateTime::elementName()) {
            accepted = group == QLatin1String("Saved");
            if (accepted) {
                XmlFilterItemsDateTime().read(xml, filter.getSavedDateTimeFilterItems());
            }
        } else if (tag == XmlFilterItemsInt32::elementName()) {
            // Same scheme for the two cycle lists; the branches that follow serve one group each
            // and only check its name.
            Store::FilterItemsInt32* list = group == QLatin1String("RunCycles") ? &filter.getRunCycleFilterItems()
                : group == QLatin1String("ScanCycles")                          ? &filter.getScanCycleFilterItems()
                                                                                : nullptr;
            accepted = list != nullptr;
            if (accepted) {
                XmlFilterItemsInt32().read(xml, *list);
            }
        } else if (tag == XmlFilterItemsEnum::elementName()) {
            accepted = group == QLatin1String("BrickletTypes");
            if (accepted) {
                XmlFilterItemsEnum().read(xml, filter.getBrickletTypeFilterItems());
            }
        } else if (tag == XmlFilterItemsRating::elementName()) {
            accepted = group == QLatin1String("Ratings");
            if (accepted) {
                XmlFilterItemsRating().read(xml, filter.getRatingFilterItems());
            }
        } else if (tag == XmlFilterItemsFillLevel::elementName()) {
            accepted = group == QLatin1String("Completeness");
            if (accepted) {
                XmlFilterItemsFillLevel().read(xml, filter.getFillLevelFilterItems());
            }
        } else if (tag == XmlFilterItemsParameter::elementName()) {
            accepted = group == QLatin1String("Parameter");
            if (accepted) {
                XmlFilterItemsParameter().read(xml, filter.getParameterFilterItems());
            }
        } else {
            known = false;
        }
        // Only a known element with an unknown group is logged here. An unknown element is logged
        // by readFilterXmlChildren, which gets false for it and then raises the stream error.
        if (known && !accepted) {
            // The element's children are then read as if they stood in the filter.
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"FilterSets: Unexpected filter group >" << toBaseString(tag) << L" - " << toBaseString(group)
                                                                 << L"<");
        }
        return known;
    });
}

// The group names must match those in read letter for letter, since nothing else ties a list to
// its criterion. The order of the lists has no meaning for the reader. Lists that have nothing to
// store write no element, so a filter without conditions can consist of MatchMode alone.
void XmlFilter::write(QXmlStreamWriter& xml, const Store::FilterDescriptor& filter)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, QStringLiteral("MatchMode"), matchModeToText(filter.getMatchMode()));
    XmlFilterItemsString strings;
    XmlFilterItemsInt32 cycles;
    strings.write(xml, QStringLiteral("Channels"), filter.getChannelFilterItems());
    strings.write(xml, QStringLiteral("Experiments"), filter.getExperimentFilterItems());
    XmlFilterItemsDateTime().write(xml, QStringLiteral("Saved"), filter.getSavedDateTimeFilterItems());
    cycles.write(xml, QStringLiteral("RunCycles"), filter.getRunCycleFilterItems());
    cycles.write(xml, QStringLiteral("ScanCycles"), filter.getScanCycleFilterItems());
    XmlFilterItemsRating().write(xml, QStringLiteral("Ratings"), filter.getRatingFilterItems());
    XmlFilterItemsFillLevel().write(xml, QStringLiteral("Completeness"), filter.getFillLevelFilterItems());
    strings.write(xml, QStringLiteral("Comments"), filter.getCommentFilterItems());
    strings.write(xml, QStringLiteral("DataSets"), filter.getDataSetFilterItems());
    strings.write(xml, QStringLiteral("Samples"), filter.getSampleFilterItems());
    strings.write(xml, QStringLiteral("Users"), filter.getUserFilterItems());
    XmlFilterItemsParameter().write(xml, QStringLiteral("Parameter"), filter.getParameterFilterItems());
    XmlFilterItemsEnum().write(xml, QStringLiteral("BrickletTypes"), filter.getBrickletTypeFilterItems());
    xml.writeEndElement();
}

void XmlFilterSet::read(QXmlStreamReader& xml, FilterSet& set)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag == QLatin1String("Name")) {
            set.setName(toBaseString(readFilterXmlText(xml)));
        } else if (tag == QLatin1String("Description")) {
            set.setDescription(toBaseString(readFilterXmlText(xml)));
        } else if (tag == XmlFilter::elementName()) {
            // Reads into the filter the set already owns, so whatever the document leaves out
            // keeps the state that filter had before.
            XmlFilter().read(xml, *set.getFilter());
        } else {
            return false;
        }
        return true;
    });
}

// The identifier is not stored; when the document is read, FilterSetList::add numbers each set
// anew. The filter is dereferenced without a test, so the set must have one.
void XmlFilterSet::write(QXmlStreamWriter& xml, const FilterSet& set)
{
    xml.writeStartElement(elementName());
    writeFilterXmlText(xml, QStringLiteral("Name"), set.getName());
    writeFilterXmlText(xml, QStringLiteral("Description"), set.getDescription());
    XmlFilter().write(xml, *set.getFilter());
    xml.writeEndElement();
}

void XmlFilterSets::read(QXmlStreamReader& xml, FilterSetList& sets)
{
    readFilterXmlChildren(xml, elementName(), elementName(), [&](const QString& tag) {
        if (tag != XmlFilterSet::elementName()) {
            return false;
        }
        // The name given here stays when the element has no Name child. A document with two such
        // sets yields only one, because add refuses the second as already listed.
        FilterSet set(L"unnamed");
        XmlFilterSet().read(xml, set);
        // The list stores a copy, so the local set may go out of scope. If the stream failed
        // inside this set, it is added with what had been read of it by then.
        sets.add(set);
        return true;
    });
}

void XmlFilterSets::write(QXmlStreamWriter& xml, const FilterSetList& sets)
{
    // Without sets not even the outer element is written. saveState then returns empty bytes, for
    // which restoreState answers false.
    if (sets.size() == 0) {
        return;
    }
    xml.writeStartElement(elementName());
    XmlFilterSet writer;
    for (int i = 0; i < sets.size(); ++i) {
        writer.write(xml, *sets.at(i));
    }
    xml.writeEndElement();
}

}  // namespace Main
