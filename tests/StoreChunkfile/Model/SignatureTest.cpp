/*
 * Checks two small parts of the result library: signatures, with their shared placeholder text and
 * kind names, and the library's own exception, with its default message, its handlers and its
 * assignment. The cases are independent, need no file or fixture and may run in any order.
 */
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Markup/Core/StoreException.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SignatureTest, PlaceholdersShareOneEmptyText)
{
    const Store::TemporarySignature first;
    const Store::TemporarySignature second;
    const Store::Signature& signature = first;
    EXPECT_TRUE(signature.getText().empty());
    // Addresses are compared, not contents: getText() has to return a reference to one text that
    // all placeholders share, so returning a copy per object would fail here.
    EXPECT_EQ(&first.getText(), &second.getText());
    EXPECT_EQ(signature.getKind(), 1);
    // Handed out as owning pointers of the abstract class.
    std::unique_ptr<Store::Signature> owned = std::make_unique<Store::TemporarySignature>();
    EXPECT_EQ(owned->getKind(), 1);
}

TEST(SignatureTest, KindNames)
{
    EXPECT_EQ(Store::Signature::getKindName(1), Base::String(L"Temporary"));
    EXPECT_EQ(Store::Signature::getKindName(2), Base::String(L"Real"));
    // 0 and 3 are the neighbours of the valid kinds 1 and 2, so both ends of the range are
    // covered.
    EXPECT_EQ(Store::Signature::getKindName(0), Base::String(L"illegal"));
    EXPECT_EQ(Store::Signature::getKindName(3), Base::String(L"illegal"));
}

TEST(ResultStoreExceptionTest, MessageAndHandlers)
{
    EXPECT_EQ(Store::ResultStoreException().getMessage(),
              Base::String(L"Unspecified exception in Store/Result occurred"));
    bool caughtAsStore = false;
    try {
        // The inner handler has to be passed over for the throw to reach the outer one.
        try {
            throw Store::ResultStoreException(L"Unsupported value type >8<");
        } catch (const Store::StoreException&) {
            caughtAsStore = true;
        }
    } catch (const Base::Exception& e) {
        EXPECT_EQ(e.getMessage(), Base::String(L"Unsupported value type >8<"));
    }
    // The result-file library's exception is no document-library exception.
    EXPECT_FALSE(caughtAsStore);
    Store::ResultStoreException copy(L"first");
    copy = Store::ResultStoreException(L"second");
    EXPECT_EQ(copy.getMessage(), Base::String(L"second"));
}

}  // namespace
