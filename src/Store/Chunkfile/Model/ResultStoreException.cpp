#include "Store/Chunkfile/Model/ResultStoreException.h"

namespace Store {

ResultStoreException::ResultStoreException() : Base::Exception(L"Unspecified exception in Store/Result occurred")
{
}
ResultStoreException::ResultStoreException(const Base::String& message) : Base::Exception(message)
{
}
ResultStoreException::ResultStoreException(const ResultStoreException& other) = default;
ResultStoreException& ResultStoreException::operator=(const ResultStoreException& other) = default;
ResultStoreException::~ResultStoreException() = default;

}  // namespace Store
