#ifndef STORE_XMLESCAPE_H
#define STORE_XMLESCAPE_H

#include "Base/Core/String.h"

#include <string>

namespace Store {

// Texts for the document writers, in UTF-8, so that every document reads back to the text that was
// written. In attribute values ampersand, less-than sign and double quote become the predefined entity
// references, and tab, line feed and carriage return character references (a parser would turn them into
// blanks). In element text ampersand and less-than sign become entity references, a carriage return a
// character reference (a parser would make it a line feed), and the ">" of "]]>" becomes "&gt;".
// A character that XML 1.0 cannot hold at all throws StoreException.
std::string escapeXmlAttribute(const Base::String& text);
std::string escapeXmlText(const Base::String& text);
// The same, appended to `out`; a text that throws leaves `out` as it was.
void appendXmlAttribute(std::string& out, const Base::String& text);
void appendXmlText(std::string& out, const Base::String& text);

// The most bytes one character of a text becomes ("&quot;").
inline constexpr size_t xmlEscapedCharacterRoom = 6;
// The same texts written from `at`, which has room for xmlEscapedCharacterRoom bytes for each character;
// the end of what was written is returned. Element text may also have its double quotes written as
// "&quot;" (which reads back the same). A character that throws leaves behind what the room then holds.
char* writeXmlAttribute(char* at, const Base::String& text);
char* writeXmlText(char* at, const Base::String& text, bool quoteAsEntity = false);

// The end of every line a document writer writes (the writers' text mode on the original platform).
inline constexpr const char* xmlLineEnd = "\r\n";

}  // namespace Store

#endif
