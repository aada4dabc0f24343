#include "Base/Exception.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::wstring printed(const Base::Exception& e) {
    std::wostringstream out;
    out << e;
    return out.str();
}

}  // namespace

TEST(ExceptionTest, MessagesAndPrinting) {
    EXPECT_EQ(printed(Base::Exception()), L"Unspecified error");
    EXPECT_EQ(printed(Base::IOException()), L"Unspecified error");
    EXPECT_EQ(printed(Base::FileAccessException()), L"Error accessing file >< reason code UNKNOWN problem: I/O error -- cause unknown");
    EXPECT_EQ(printed(Base::FileAccessException(Base::FileAccessException::FileAccessNotFound, L"a.txt", L"gone")),
              L"Error accessing file >a.txt< reason code FILE NOT FOUND problem: gone");
    EXPECT_EQ(printed(Base::FileAccessException(Base::FileAccessException::FileAccessError, L"b", L"x")),
              L"Error accessing file >b< reason code FILE ACCESS ERROR problem: x");

    const Base::NotImplementedException n(L"Constant ValueVisitor", L"Visiting Integer");
    EXPECT_EQ(n.getMessage(), L"Constant ValueVisitor: Visiting Integer");
    EXPECT_EQ(n.getDataType(), L"Constant ValueVisitor");
    EXPECT_EQ(Base::NotImplementedException(L"plain").getDataType(), L"");
}

TEST(ExceptionTest, CaughtThroughTheRoot) {
    try {
        throw Base::MathException(L"Integer divide by zero");
    } catch (const Base::Exception& e) {
        EXPECT_EQ(e.getMessage(), L"Integer divide by zero");
        EXPECT_NE(dynamic_cast<const Base::MathException*>(&e), nullptr);
    }
}

TEST(ExceptionDeathTest, ManagerEndsTheProcessWithOne) {
    EXPECT_EXIT(
        {
            Base::Exception e(L"fatal");
            Base::ExceptionManager::getInstance().handleException(e);
        },
        ::testing::ExitedWithCode(1), "");
}
