#ifndef STORE_XERCESBASE64_H
#define STORE_XERCESBASE64_H

#include "Base/Core/String.h"

#include <string>

namespace Store {

// Base64 as the documents carry it, through the XML library's coder (RFC 2045).

// The bytes encoded in the lines the coder makes, each ended by the documents' line end; empty
// bytes give an empty text.
std::string encodeBase64Lines(const std::string& bytes);

// Decodes one piece of document text into `bytes` (replacing them); false when it does not
// decode.
bool decodeBase64(const std::string& text, std::string& bytes);

// Whether the text holds nothing but XML white space: such text between tags carries no data.
bool isBlankText(const std::string& text);

// Text from bytes that are UTF-8; a byte that does not belong to a valid UTF-8 sequence is taken
// as a character of the ANSI code page, as older files wrote it.
Base::String textFromUtf8OrAnsi(const std::string& bytes);

}  // namespace Store

#endif
