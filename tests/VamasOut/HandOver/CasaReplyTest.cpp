// The reply line of CasaXPS: line ends with and without carriage returns, "OK" anywhere, and the cap.
#include "PlugIns/VamasOut/HandOver/CasaReply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PlugIn::CasaReply;

struct ReplyCase {
    std::string bytes;
    CasaReply::State state;
    // Carriage returns are left out of the line but count as taken: "O\rK\n" gives "OK" with 4
    // bytes taken.
    std::string line;
    // Needs a complete line as well as the capital letters: "OK" without its line feed is still
    // Reading and not confirmed.
    bool confirmed;
    size_t taken;
};

TEST(CasaReply, Cases)
{
    // The line feed does not count towards the cap, so this many letters and a line end still
    // complete. With "OK" behind them the 'O' is one too many: it is taken, hence size() + 1, but
    // not kept.
    const std::string many(CasaReply::maxLength, 'A');
    const std::vector<ReplyCase> cases = {
        {"OK\r\n", CasaReply::Complete, "OK", true, 4},
        {"OK\n", CasaReply::Complete, "OK", true, 3},
        {"ERROR\n", CasaReply::Complete, "ERROR", false, 6},
        {"File OK, opened\r\n", CasaReply::Complete, "File OK, opened", true, 17},
        {"O\rK\n", CasaReply::Complete, "OK", true, 4},
        {"\r", CasaReply::Reading, "", false, 1},
        {"OK", CasaReply::Reading, "OK", false, 2},
        {"\n", CasaReply::Complete, "", false, 1},
        {"ok\n", CasaReply::Complete, "ok", false, 3},
        {"OK\nDISCONNECT\r\n", CasaReply::Complete, "OK", true, 3},
        {many + "\n", CasaReply::Complete, many, false, many.size() + 1},
        {many + "OK\n", CasaReply::TooLong, many, false, many.size() + 1},
        {std::string(3, '\r') + "OK\r\r\n", CasaReply::Complete, "OK", true, 8},
    };
    for (const ReplyCase& c : cases) {
        CasaReply reply;
        EXPECT_EQ(reply.add(c.bytes.data(), c.bytes.size()), c.taken) << c.bytes.substr(0, 20);
        EXPECT_EQ(reply.getState(), c.state) << c.bytes.substr(0, 20);
        EXPECT_EQ(reply.getLine(), c.line) << c.bytes.substr(0, 20);
        EXPECT_EQ(reply.isConfirmed(), c.confirmed) << c.bytes.substr(0, 20);
    }
}

TEST(CasaReply, BytesMayComeOneAtATime)
{
    CasaReply reply;
    for (const char byte : std::string("xOK\r")) {
        EXPECT_EQ(reply.add(&byte, 1), 1u);
    }
    EXPECT_EQ(reply.getState(), CasaReply::Reading);
    // Only the line feed is taken; "more" lies behind the end of the line. From then on the reply
    // is complete and takes nothing.
    EXPECT_EQ(reply.add("\nmore", 5), 1u);
    EXPECT_TRUE(reply.isConfirmed());
    EXPECT_EQ(reply.add("more\n", 5), 0u);
}

TEST(CasaReply, AMebibyteWithoutLineEndKeepsNoMoreThanTheCap)
{
    const std::string flood(1 << 20, 'B');
    CasaReply reply;
    // Reading stops at the first byte over the cap, so the rest of the flood is not taken.
    EXPECT_EQ(reply.add(flood.data(), flood.size()), CasaReply::maxLength + 1);
    EXPECT_EQ(reply.getState(), CasaReply::TooLong);
    EXPECT_EQ(reply.getLine().size(), CasaReply::maxLength);
}

}  // namespace
