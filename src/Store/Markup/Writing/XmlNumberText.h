#ifndef STORE_XMLNUMBERTEXT_H
#define STORE_XMLNUMBERTEXT_H

#include <string>

namespace Store {

// A double as the document writers write it: the shortest decimal text that reads back to the same
// bits, in the C locale, in the lexical form of the XML Schema double ("INF", "-INF", "NaN"; an exponent
// without "+"). The readers' readXmlDouble reads every such text back exactly.
std::string formatXmlDouble(double value);
// The same text appended to out, without a text of its own.
void appendXmlDouble(std::string& out, double value);
// The most bytes that text takes.
inline constexpr size_t xmlDoubleRoom = 32;
// The same text written from `at`, which has room for xmlDoubleRoom bytes; returns its end.
char* writeXmlDouble(char* at, double value);

}  // namespace Store

#endif
