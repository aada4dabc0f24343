/*
 * Keeps named values, each owned by the map, and converts the whole map to and from a tagged text.
 * Values are cloned on the way in and when a map is copied, so maps share no value objects.
 * toString writes one tag per entry; fromString cuts the text at each "<", reads name, type and
 * value in that order, and has Value::factory build the object. Strings travel as Base64, other
 * kinds as escaped text. toStream gives a separate form for reading, which fromString does not
 * parse.
 */
#include "Base/Values/NamedValueMap.h"

#include "Base/Cipher/Base64.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <algorithm>

namespace Base {

namespace {

// Decides between Base64 and escaping in both toString and fromString, so the two sides must keep
// using the same name.
const wchar_t* const stringTypeName = L"String";

// The located trace texts name fixed lines, stable across edits of this file.
const int getTraceLine = 132;
const int fromStringTraceLine = 253;

// Only the characters that would end an attribute value or a tag, and the escape itself.
String escape(const String& text)
{
    if (text.find_first_of(L"&<\"") == String::npos) {
        return text;
    }
    String escaped;
    escaped.reserve(text.size() + 16);
    for (wchar_t c : text) {
        switch (c) {
        case L'&': escaped += L"&amp;"; break;
        case L'<': escaped += L"&lt;"; break;
        // A bare quote would end the attribute early in readAttribute, just as a bare "<" would
        // split the tag in fromString. A ">" may stay, since nothing searches for it.
        case L'"': escaped += L"&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Works in a single pass and never rescans what it has produced, so "&amp;lt;" becomes "&lt;" and
// not "<". An ampersand that starts none of the three references is kept as it stands.
String unescape(const String& text)
{
    if (text.find(L'&') == String::npos) {
        return text;
    }
    static const struct {
        const wchar_t* reference;
        wchar_t character;
    } references[] = {{L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&quot;", L'"'}};
    String plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == L'&') {
            for (const auto& entry : references) {
                const size_t length = std::char_traits<wchar_t>::length(entry.reference);
                if (text.compare(i, length, entry.reference) == 0) {
                    plain += entry.character;
                    i += length;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            plain += text[i++];
        }
    }
    return plain;
}

// Finds word="…" at or after `from`, the place where the previous attribute's text began (reported
// when the word is missing), but never inside that text: a name ending in "type=" would otherwise
// give "type=" and its closing quote as the next attribute. Returns the attribute's text and moves
// `from` to where that text begins and `after` past its closing quote.
String readAttribute(const String& piece, const wchar_t* word, size_t& from, size_t& after)
{
    const String key = String(word) + L"=\"";
    // In name="a" type="Integer" the name leaves `from` at 6 and `after` at 8, so the search for
    // the type starts at 8, finds it at 9 and its text begins at 15.
    const size_t found = piece.find(key, std::max(from, after));
    if (found == String::npos) {
        BASE_TRACE(getPackageName(), Error,
                   locatedMessage(L"Unable to find the substring >" + String(word) + L"< in >" + piece +
                                      L"< from offset >" + String(std::to_wstring(from)) + L"<.",
                                  fromStringTraceLine, L"NamedValueMap"));
        BASE_ERRLOG(getPackageName(), Error, L"Internal Error.");
        throw Exception(L"Internal Error.");
    }
    const size_t begin = found + key.size();
    const size_t end = piece.find(L'"', begin);
    from = begin;
    if (end == String::npos) {
        // With no closing quote the text runs to the end of the piece, and a search for a further
        // attribute then finds nothing and throws.
        after = piece.size();
        return String(piece.substr(begin));
    }
    after = end + 1;
    return String(piece.substr(begin, end - begin));
}

}  // namespace

// The entries own their values, so each one is cloned. The base is default-constructed, not copied
// from the other map.
NamedValueMap::NamedValueMap(const NamedValueMap& other) : InstanceTracer()
{
    for (const auto& entry : other.m_entries) {
        m_entries.emplace(entry.first, entry.second->clone());
    }
}

NamedValueMap& NamedValueMap::operator=(const NamedValueMap& other)
{
    if (this != &other) {
        // All cloning happens in the temporary, so an exception there leaves this map untouched.
        // After the swap the temporary destroys the old values.
        NamedValueMap copy(other);
        m_entries.swap(copy.m_entries);
    }
    return *this;
}

std::unique_ptr<NamedValueMap> NamedValueMap::clone() const
{
    return std::make_unique<NamedValueMap>(*this);
}

bool NamedValueMap::operator==(const NamedValueMap& other) const
{
    for (const auto& entry : m_entries) {
        const Value* theirs = other.find(entry.first);
        if (theirs == nullptr || !entry.second->isEqual(*theirs)) {
            return false;
        }
    }
    return true;
}

void NamedValueMap::set(const String& name, const Value& value)
{
    // Stores a clone, so the caller keeps its own object. An existing value under this name is
    // destroyed, which leaves pointers and references to it from find or get dangling.
    m_entries[name] = value.clone();
}

// For names that must be present: a missing one is logged and throws, whereas find returns null.
// The reference is to the map's own object.
const Value& NamedValueMap::get(const String& name) const
{
    const Value* value = find(name);
    if (value == nullptr) {
        BASE_TRACE(getPackageName(), Error,
                   locatedMessage(L"Trying to access a non existing element >" + name + L"<.", getTraceLine,
                                  L"NamedValueMap"));
        BASE_ERRLOG(getPackageName(), Error, L"Invalid access to name value pair.");
        throw Exception(L"Invalid access to name value pair.");
    }
    return *value;
}

Value* NamedValueMap::find(const String& name)
{
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : found->second.get();
}

const Value* NamedValueMap::find(const String& name) const
{
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : found->second.get();
}

std::wostream& NamedValueMap::toStream(std::wostream& stream) const
{
    if (m_entries.empty()) {
        return stream << L"<empty NamedValueMap>";
    }
    stream << L"{";
    bool first = true;
    for (const auto& entry : m_entries) {
        if (!first) {
            stream << L", ";
        }
        first = false;
        stream << entry.first << L": " << entry.second->toString();
    }
    return stream << L"}";
}

String NamedValueMap::toString() const
{
    String text;
    for (const auto& entry : m_entries) {
        const String type = entry.second->getType();
        const String value =
            type == stringTypeName ? base64EncodeStr(entry.second->toString()) : escape(entry.second->toString());
        text += L"<name=\"" + escape(entry.first) + L"\" type=\"" + type + L"\" value=\"" + value + L"\">";
    }
    return text;
}

// Merges into the present entries: a name already there gets the new value and the others stay.
// Entries are stored one by one, so those read before an exception remain in the map.
void NamedValueMap::fromString(const String& text)
{
    if (text.empty()) {
        return;
    }
    for (String piece : text.tokenize(L'<', false)) {
        // Drops the ">" that closes the tag; the "<" was already consumed by the split. The piece
        // is a copy, so it can be shortened here.
        piece.pop_back();
        size_t position = 0;
        size_t after = 0;
        const String name = unescape(readAttribute(piece, L"name", position, after));
        // Read after the name and before the value because each search continues where the last
        // one ended. It is not unescaped, since toString writes the type name as it is.
        const String type = readAttribute(piece, L"type", position, after);
        const String valueText = readAttribute(piece, L"value", position, after);
        const String plain = type == stringTypeName ? base64DecodeStr(valueText) : unescape(valueText);
        std::unique_ptr<Value> value = Value::factory(type, plain);
        // A null result means that the factory does not know the type name; throwing here keeps
        // null pointers out of the map, whose other methods dereference entries unchecked.
        if (!value) {
            throw ValueException(L"Unable to read a value of the unknown type >" + type + L"< for >" + name + L"<");
        }
        m_entries[name] = std::move(value);
    }
}

std::wostream& operator<<(std::wostream& stream, const NamedValueMap& map)
{
    return map.toStream(stream);
}

}  // namespace Base
