/*
 * Checks the exception classes and the manager that ends the process. Messages are compared
 * through stream output or getMessage(), and the class tree is probed with dynamic_cast on
 * references to the root class. The manager's calls do not return, so they run in death tests,
 * where a child process ends in place of the test program.
 */
#include "Base/Core/Exception.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// Takes the root class by reference, so a derived exception is not cut down to its base and prints
// in its own form.
std::wstring printed(const Base::Exception& e)
{
    std::wostringstream out;
    out << e;
    return out.str();
}

}  // namespace

TEST(ExceptionTest, MessagesAndPrinting)
{
    EXPECT_EQ(printed(Base::Exception()), L"Unspecified error");
    EXPECT_EQ(printed(Base::IOException()), L"Unspecified error");
    // The default has no file name, which leaves nothing between the angle brackets, and falls
    // back to the unknown reason and a general message.
    EXPECT_EQ(printed(Base::FileAccessException()),
              L"Error accessing file >< reason code UNKNOWN problem: I/O error -- cause unknown");
    EXPECT_EQ(printed(Base::FileAccessException(Base::FileAccessException::FileAccessNotFound, L"a.txt", L"gone")),
              L"Error accessing file >a.txt< reason code FILE NOT FOUND problem: gone");
    EXPECT_EQ(printed(Base::FileAccessException(Base::FileAccessException::FileAccessError, L"b", L"x")),
              L"Error accessing file >b< reason code FILE ACCESS ERROR problem: x");

    // With two arguments the first is kept as the data type and also put in front of the message,
    // joined by a colon. With one argument there is a message but no data type.
    const Base::NotImplementedException n(L"Constant ValueVisitor", L"Visiting Integer");
    EXPECT_EQ(n.getMessage(), L"Constant ValueVisitor: Visiting Integer");
    EXPECT_EQ(n.getDataType(), L"Constant ValueVisitor");
    EXPECT_EQ(Base::NotImplementedException(L"plain").getDataType(), L"");
}

TEST(ExceptionTest, CaughtThroughTheRoot)
{
    try {
        // Caught by reference, the object keeps its real type, so the cast to MathException below
        // succeeds.
        throw Base::MathException(L"Integer divide by zero");
    } catch (const Base::Exception& e) {
        EXPECT_EQ(e.getMessage(), L"Integer divide by zero");
        EXPECT_NE(dynamic_cast<const Base::MathException*>(&e), nullptr);
    }
}

TEST(ExceptionDeathTest, ManagerEndsTheProcessWithOne)
{
    // The statement runs in a child process, and its exit code must be 1. No handler has been
    // registered here, so the manager ends the process without one.
    EXPECT_EXIT(
        {
            Base::Exception e(L"fatal");
            Base::ExceptionManager::getInstance().handleException(e);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(ExceptionTest, TreeKindsAndCopiesKeepTheirMembers)
{
    // Each kind is caught through its base; the file-access kind through the I/O kind as well.
    const auto kindOf = [](const Base::Exception& e) {
        // Collects a label for each class the object belongs to, in a fixed order. A
        // FileAccessException gives "IO FileAccess " because it derives from IOException, while
        // the other kinds must give their own label alone.
        std::wstring kinds;
        if (dynamic_cast<const Base::IOException*>(&e))
            kinds += L"IO ";
        if (dynamic_cast<const Base::FileAccessException*>(&e))
            kinds += L"FileAccess ";
        if (dynamic_cast<const Base::TimeOutException*>(&e))
            kinds += L"TimeOut ";
        if (dynamic_cast<const Base::MathException*>(&e))
            kinds += L"Math ";
        if (dynamic_cast<const Base::PanicException*>(&e))
            kinds += L"Panic ";
        if (dynamic_cast<const Base::NotImplementedException*>(&e))
            kinds += L"NotImplemented ";
        return kinds;
    };
    EXPECT_EQ(kindOf(Base::Exception(L"x")), L"");
    EXPECT_EQ(kindOf(Base::IOException(L"x")), L"IO ");
    EXPECT_EQ(kindOf(Base::FileAccessException()), L"IO FileAccess ");
    EXPECT_EQ(kindOf(Base::TimeOutException(L"x")), L"TimeOut ");
    EXPECT_EQ(kindOf(Base::MathException(L"x")), L"Math ");
    EXPECT_EQ(kindOf(Base::PanicException(L"x")), L"Panic ");
    EXPECT_EQ(kindOf(Base::NotImplementedException(L"x")), L"NotImplemented ");

    EXPECT_EQ(Base::FileAccessException().getMessage(), L"I/O error -- cause unknown");
    EXPECT_EQ(Base::FileAccessException().getReason(), Base::FileAccessException::FileAccessUnknown);

    const Base::FileAccessException original(Base::FileAccessException::FileAccessError, L"c.dat", L"locked");
    // Copying must carry over the members of the derived class, reason and file name, as well as
    // the message.
    Base::FileAccessException copy(original);
    EXPECT_EQ(copy.getReason(), Base::FileAccessException::FileAccessError);
    EXPECT_EQ(copy.getFileName(), L"c.dat");
    EXPECT_EQ(printed(copy), printed(original));
    Base::FileAccessException assigned;
    // Assignment replaces the default reason, name and message, so the printed line is the same as
    // for the original.
    assigned = original;
    EXPECT_EQ(printed(assigned), L"Error accessing file >c.dat< reason code FILE ACCESS ERROR problem: locked");

    // Printing through the root reference uses the derived class's own printing.
    const Base::Exception& asRoot = original;
    EXPECT_EQ(printed(asRoot), printed(original));

    Base::Exception changed(L"before");
    changed.setMessage(L"after");
    EXPECT_EQ(changed.getMessage(), L"after");
}

namespace {

// Writes to the error stream because that is the output a death test matches against its pattern.
class PrintingHandler : public Base::ExceptionHandler {
public:
    void handleException(Base::Exception& e) override
    {
        std::fprintf(stderr, "handler saw: %ls\n", e.getMessage().c_str());
    }
    void handleUnknownException() override { std::fprintf(stderr, "handler saw an unknown exception\n"); }
};

}  // namespace

TEST(ExceptionDeathTest, ManagerCallsTheRegisteredHandlerBeforeEnding)
{
    // The handler is static so that it lasts until the process ends, as the manager is given the
    // object itself to call. Its line must appear before the exit with 1. Each of these statements
    // runs in a child process of its own, so a handler registered in one is unknown to the next.
    EXPECT_EXIT(
        {
            static PrintingHandler handler;
            Base::ExceptionManager::getInstance().registerHandler(handler);
            Base::Exception e(L"fatal");
            Base::ExceptionManager::getInstance().handleException(e);
        },
        ::testing::ExitedWithCode(1), "handler saw: fatal");
    // The path for unknown exceptions has no exception object to pass on, so it calls the
    // handler's other method, and the process ends with 1 just the same.
    EXPECT_EXIT(
        {
            static PrintingHandler handler;
            Base::ExceptionManager::getInstance().registerHandler(handler);
            Base::ExceptionManager::getInstance().handleUnknownException();
        },
        ::testing::ExitedWithCode(1), "handler saw an unknown exception");
    // After unregistering, the handler is no longer called, and the process still ends with 1.
    EXPECT_EXIT(
        {
            static PrintingHandler handler;
            Base::ExceptionManager::getInstance().registerHandler(handler);
            Base::ExceptionManager::getInstance().unregisterHandler();
            std::fprintf(stderr, "unregistered\n");
            Base::ExceptionManager::getInstance().handleUnknownException();
        },
        ::testing::ExitedWithCode(1), "^unregistered\n$");
}
