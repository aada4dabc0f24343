#ifndef STORE_STOREEXCEPTION_H
#define STORE_STOREEXCEPTION_H

#include "Base/Core/Exception.h"

namespace Store {

// Every failure of the document library and of the result-file library, with a complete message.
class StoreException : public Base::Exception {
public:
    explicit StoreException(const Base::String& message);
    StoreException(const StoreException& other);
    StoreException& operator=(const StoreException& other);
    ~StoreException() override;
};

// A document that does not parse or validate: the message names file, line and column. A sibling of
// StoreException, so a handler of one never catches the other.
class XmlReadException : public Base::Exception {
public:
    explicit XmlReadException(const Base::String& message);
    XmlReadException(const XmlReadException& other);
    XmlReadException& operator=(const XmlReadException& other);
    ~XmlReadException() override;
};

}  // namespace Store

#endif
