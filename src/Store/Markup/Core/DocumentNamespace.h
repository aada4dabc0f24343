#ifndef STORE_DOCUMENTNAMESPACE_H
#define STORE_DOCUMENTNAMESPACE_H

namespace Store {

// The namespace of every document and schema of the library: the target namespace of the schemas, the
// default namespace that the writers declare and the first half of the readers' external schema location.
inline constexpr const wchar_t* documentNamespaceUri = L"urn:kestrelle:experiment-documents";

// The schema-instance namespace of the W3C XML Schema standard, declared under "xsi" by the writers.
inline constexpr const wchar_t* schemaInstanceNamespaceUri = L"http://www.w3.org/2001/XMLSchema-instance";

}  // namespace Store

#endif
