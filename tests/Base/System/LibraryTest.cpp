/*
 * Runs Base::Library against a small test module and against the running program itself. The first
 * test follows the module through load, lookup and unload, asking the dynamic loader through
 * isModuleLoaded whether it is really in the process. The other two read embedded resources,
 * either converted into a string or as a raw buffer that the library object holds until it is
 * released.
 */
#include "Base/System/Library.h"
#include "Base/Core/Exception.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

bool isModuleLoaded()
{
    // RTLD_NOLOAD never loads the module; it returns a handle only if the module is already there.
    // That handle counts as a further reference, so it must be closed again or the check itself
    // would keep the module loaded.
    void* handle = ::dlopen(SYSTEM_TEST_MODULE, RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        ::dlclose(handle);
    }
    return handle != nullptr;
}

TEST(LibraryTest, LoadsOnceResolvesAndUnloads)
{
    ASSERT_FALSE(isModuleLoaded());
    {
        Base::Library library(Base::String(SYSTEM_TEST_MODULE, false));
        EXPECT_EQ(library.getFileSpec(), Base::String(SYSTEM_TEST_MODULE, false));
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { library.getProcedureAddress(L"createInstance"); }),
                  L"Cannot obtain procedure address for >createInstance<, no library loaded");
        library.unload();  // nothing held: nothing happens

        ASSERT_TRUE(library.load());
        ASSERT_TRUE(library.load());
        auto create = reinterpret_cast<int (*)()>(library.getProcedureAddress(L"createInstance"));
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(create(), 42);
        // With a library loaded an unknown name gives null; without one the lookup throws.
        EXPECT_EQ(library.getProcedureAddress(L"noSuchFunction"), nullptr);

        // Loaded once: one unload releases it.
        library.unload();
        EXPECT_FALSE(isModuleLoaded());
        EXPECT_THROW(library.getProcedureAddress(L"createInstance"), Base::Exception);
        ASSERT_TRUE(library.load());
        EXPECT_TRUE(isModuleLoaded());
    }
    // The destructor unloads what is held.
    EXPECT_FALSE(isModuleLoaded());

    Base::Library missing(L"NoSuchLibrary_k7.so");
    EXPECT_FALSE(missing.load());
}

TEST(LibraryTest, ResourcesAreReadAsAnsiTextOrHeldUntilReleased)
{
    Base::Library library(Base::String(SYSTEM_TEST_MODULE, false));
    ASSERT_TRUE(library.load());

    // Starts non-empty to show that a read replaces the text, and that the empty resource 6 clears
    // it.
    Base::String text = L"previous";
    library.getResource(5, L"TEXT", text);
    EXPECT_EQ(text, L"Caf\u00e9 \u20ac 5");
    library.getResource(6, L"TEXT", text);
    EXPECT_EQ(text, L"");

    char* held = library.allocResource(5, L"TEXT");
    ASSERT_NE(held, nullptr);
    // The held buffer keeps the raw single-byte text: 0xE9 and 0x80 here are the é and € of the
    // converted string above.
    EXPECT_STREQ(held, "Caf\xe9 \x80 5");
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { library.allocResource(5, L"TEXT"); }),
              L"Resource buffer already allocated, must be released first");
    library.releaseResource();
    library.releaseResource();
    // An empty resource gives null and leaves nothing held, so the next allocation works without a
    // release.
    EXPECT_EQ(library.allocResource(6, L"TEXT"), nullptr);
    EXPECT_NE(library.allocResource(5, L"text"), nullptr);  // held until the destructor
}

TEST(LibraryTest, WrappedProgramModuleReadsTheProgramsResources)
{
    // A null handle stands for the program itself, so its resources are readable without a call to
    // load.
    Base::Library program(nullptr);
    EXPECT_EQ(program.getFileSpec(), L"");
    Base::String text;
    program.getResource(9, L"Text", text);
    EXPECT_EQ(text, L"own resource");
}

}  // namespace
