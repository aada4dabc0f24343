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

}  // namespace Store

#endif
