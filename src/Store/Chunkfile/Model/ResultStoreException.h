#ifndef STORE_RESULTSTOREEXCEPTION_H
#define STORE_RESULTSTOREEXCEPTION_H

#include "Base/Core/Exception.h"

namespace Store {

// The exception of the result-file library and the result store: a chunk body that cannot hold
// what it claims, a result file that cannot be created.
class ResultStoreException : public Base::Exception {
public:
    // Message "Unspecified exception in Store/Result occurred".
    ResultStoreException();
    explicit ResultStoreException(const Base::String& message);
    ResultStoreException(const ResultStoreException& other);
    ResultStoreException& operator=(const ResultStoreException& other);
    ~ResultStoreException() override;
};

}  // namespace Store

#endif
