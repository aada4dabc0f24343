/*
 * Checks the library's package name and module handle, and how its two exception types behave when
 * caught and copied. The package name is compared by address as well as by text, so a getter that
 * built a new string for each call would fail. The exception tests throw through nested handlers
 * and compare the message in each one that catches.
 */
#include "Store/Markup/Core/PackageName.h"
#include "Store/Markup/Core/StoreException.h"

#include "Platform/Module/Module.h"

#include <gtest/gtest.h>

TEST(StorePackageTest, OneObjectNamedStore)
{
    const Base::String* first = &Store::getPackageName();
    EXPECT_EQ(first, &Store::getPackageName());
    EXPECT_EQ(Store::getPackageName(), Base::String(L"Store"));
}

TEST(StorePackageTest, ModuleHandleNamesTheDocumentLibrary)
{
    // The mangled name below spells Store::getHModule() in the Itanium C++ ABI, so the lookup must
    // give the address of the very function called here.
    ASSERT_NE(Store::getHModule(), nullptr);
    // The handle resolves the library's own exports, not the program's.
    EXPECT_EQ(getRoutineAddress(Store::getHModule(), L"_ZN5Store10getHModuleEv"),
              reinterpret_cast<void*>(&Store::getHModule));
}

// Which handler catches which of the two exceptions: siblings under Base::Exception.
TEST(StoreExceptionTest, HandlersCatchOnlyTheirOwnKind)
{
    struct Row {
        bool throwStore;
        bool caughtAsStore, caughtAsXml;
    };
    for (const Row& row : {Row{true, true, false}, Row{false, false, true}}) {
        const Base::String message(L"message >x< kept");
        bool asStore = false, asXml = false, asBase = false;
        auto raise = [&] {
            if (row.throwStore) {
                throw Store::StoreException(message);
            }
            throw Store::XmlReadException(message);
        };
        // The handlers nest from the specific types out to Base::Exception, and the bare throw
        // keeps the exception's own type. A StoreException passes the innermost handler, sets
        // asStore and then asBase.
        try {
            try {
                try {
                    raise();
                } catch (const Store::XmlReadException& e) {
                    asXml = true;
                    EXPECT_EQ(e.getMessage(), message);
                    throw;
                }
            } catch (const Store::StoreException& e) {
                asStore = true;
                EXPECT_EQ(e.getMessage(), message);
                throw;
            }
        } catch (const Base::Exception& e) {
            asBase = true;
            EXPECT_EQ(e.getMessage(), message);
        }
        EXPECT_EQ(asStore, row.caughtAsStore);
        EXPECT_EQ(asXml, row.caughtAsXml);
        EXPECT_TRUE(asBase);
    }
}

TEST(StoreExceptionTest, CopiesKeepTheMessage)
{
    Store::StoreException original(L"first");
    Store::StoreException copy(original);
    Store::StoreException assigned(L"other");
    assigned = original;
    EXPECT_EQ(copy.getMessage(), Base::String(L"first"));
    EXPECT_EQ(assigned.getMessage(), Base::String(L"first"));
}
