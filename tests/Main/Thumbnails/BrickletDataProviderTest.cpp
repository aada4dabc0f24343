/*
 * Runs small written bricklets through a BrickletDataProvider and checks order, threads, failures,
 * withdrawal, stopping and restarting. A Receiver enqueues the requests, takes the results by
 * signal, tallies them per descriptor and deletes them. Captured trace lines show what the
 * provider's interface does not, such as when a request was launched or finished on another
 * thread. Results reach the receiver while the GUI thread handles events, so the tests use
 * waitForDeliveries where a result is wanted and waitForTrace, which handles no events, where a
 * result has to stay posted.
 */
#include "Main/Thumbnails/BrickletDataProvider.h"

#include "Support/GuiTestApplication.h"
#include "Support/LogCapture.h"
#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using WrittenBricklets::WrittenBricklet;
using namespace std::chrono_literals;

std::unique_ptr<WrittenBricklet> smallImage(const std::string& name, bool dataFile = false)
{
    // 8 x 8 points need exactly 64 values; all are 1, as these tests look at delivery and not at
    // the picture.
    WrittenBricklets::Spec spec = WrittenBricklets::image(8, 8, std::vector<int32_t>(64, 1));
    // Widens char by char, which is correct for ASCII names such as those used here but not for
    // multi-byte text.
    spec.experimentName = std::wstring(name.begin(), name.end());
    spec.dataFile = dataFile;
    return std::make_unique<WrittenBricklet>(spec);
}

std::string fileOf(const WrittenBricklet& written)
{
    return written.descriptor()->getFileName().getString(false);
}

// Stands in for the icon provider: records what reaches it on which thread and deletes it, keeps a
// pending list and withdraws the pending bricklets as the icon provider does when result sets go.
class Receiver {
public:
    // The provider is also the context object of the connection: the lambda runs in the thread the
    // provider belongs to, here the GUI thread, and the connection ends with the provider.
    explicit Receiver(Main::BrickletDataProvider& provider) : m_provider(provider)
    {
        QObject::connect(&provider, &Main::BrickletDataProvider::sig_brickletDataProcessed, &provider,
                         [this](ProcessedBrickletData* data) { receive(data); });
    }

    void request(Store::BrickletDescriptor* descriptor)
    {
        // A set, so a descriptor requested twice is one pending entry although two requests are
        // enqueued. The first delivery already removes it.
        m_pending.insert(descriptor);
        m_provider.enqueueRequest(new ProcessedBrickletData(descriptor, nullptr, false));
    }

    // What the icon provider does when a bricklet or all result sets go.
    void withdrawAll()
    {
        // The loop walks m_pending, from which receive erases. No delivery may therefore run
        // inside it, and no events are processed here until the set has been cleared.
        for (const Store::BrickletDescriptor* descriptor : m_pending) {
            m_provider.stopReading();
            m_provider.dequeueRequest(descriptor);
            m_withdrawn.insert(descriptor);
        }
        m_pending.clear();
    }

    // Handles events until the total number of deliveries since construction reaches count, or
    // returns false at the bound. A test that wants one more delivery has to add the earlier ones
    // to count.
    bool waitForDeliveries(size_t count, std::chrono::milliseconds bound = 120s)
    {
        return GuiTest::processEventsUntil([&] { return m_order.size() >= count; }, bound);
    }

    void receive(ProcessedBrickletData* data)
    {
        // The two flags are sticky: one bad delivery keeps them true, whatever arrives later.
        m_offGuiThread = m_offGuiThread || QThread::currentThread() != GuiTest::application().thread();
        const Store::BrickletDescriptor* descriptor = data->getBrickletDescriptor();
        m_order.push_back(descriptor);
        ++m_deliveries[descriptor];
        m_hasData[descriptor] = data->hasData();
        // Entries of m_withdrawn are not removed by a new request, so a descriptor requested again
        // after withdrawAll would count as late.
        m_lateForWithdrawn = m_lateForWithdrawn || m_withdrawn.count(descriptor) != 0;
        m_pending.erase(descriptor);
        // The receiver owns what the signal hands over. Deleting comes last, after descriptor and
        // result state have been read; the descriptor itself belongs to the written bricklet.
        delete data;
    }

    Main::BrickletDataProvider& m_provider;
    std::set<const Store::BrickletDescriptor*> m_pending;
    std::set<const Store::BrickletDescriptor*> m_withdrawn;
    // One entry per delivery, repeats included, in order of arrival.
    std::vector<const Store::BrickletDescriptor*> m_order;
    // Reading with operator[] adds a missing descriptor with 0, so a bricklet that was not
    // delivered reads as zero deliveries.
    std::map<const Store::BrickletDescriptor*, int> m_deliveries;
    std::map<const Store::BrickletDescriptor*, bool> m_hasData;
    bool m_offGuiThread = false;
    bool m_lateForWithdrawn = false;
};

// The file names of the trace lines that begin with the text, in order.
std::vector<std::string> tracedFiles(const LogCapture& capture, const std::string& start)
{
    std::vector<std::string> files;
    for (const std::string& line : capture.getTraceMessages()) {
        if (line.compare(0, start.size(), start) == 0) {
            // The callers' texts end with the opening '>', so the search starts at the last
            // character of the text and finds that one. With the text "Bricklet data >" and the
            // line "Bricklet data >a.dat< ...", open is 14, close is 20 and the name is the 5
            // characters from 15.
            const size_t open = line.find('>', start.size() - 1);
            const size_t close = line.find('<', open);
            files.push_back(line.substr(open + 1, close - open - 1));
        }
    }
    return files;
}

size_t countLines(const LogCapture& capture, const std::string& start)
{
    // One local vector, so that begin and end belong to the same snapshot while other threads may
    // add lines.
    const std::vector<std::string> lines = capture.getTraceMessages();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.compare(0, start.size(), start) == 0;
    }));
}

// Waits, with a bound, for a trace line that begins with the text.
bool waitForTrace(const LogCapture& capture, const std::string& start, std::chrono::milliseconds bound = 60s)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // Sleeps instead of handling events: results posted to this thread stay undelivered during the
    // wait, which the withdrawal test relies on.
    while (countLines(capture, start) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class BrickletDataProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before a provider is made and events are processed.
        GuiTest::application();
        capture = std::make_unique<LogCapture>();
        capture->setLevel(Base::Trace, L"Main", Base::Info);
    }
    // Held by pointer so that each test starts with a new capture and can drop it early.
    std::unique_ptr<LogCapture> capture;
};

TEST_F(BrickletDataProviderTest, RequestsRunInOrderOnTheLaneAndReachTheGuiThread)
{
    std::vector<std::unique_ptr<WrittenBricklet>> bricklets;
    for (int i = 0; i < 7; ++i) {
        bricklets.push_back(smallImage("Order" + std::to_string(i)));
    }
    // The peak is shared by all processor threads of the program, so a value left by an earlier
    // test would falsify the bounds below.
    Main::BrickletDataProcessorThread::resetPeakRunCount();
    Main::BrickletDataProvider provider;
    // The thread is not started by the constructor; the first request starts it.
    EXPECT_FALSE(provider.isRunning());
    Receiver receiver(provider);
    std::vector<std::string> enqueued;
    for (const auto& bricklet : bricklets) {
        receiver.request(bricklet->descriptor());
        enqueued.push_back(fileOf(*bricklet));
    }
    // The same bricklet twice runs twice.
    receiver.request(bricklets[0]->descriptor());
    // Seven bricklets and one repeat give the eight entries expected in the traces below.
    enqueued.push_back(fileOf(*bricklets[0]));
    EXPECT_TRUE(provider.isRunning());
    ASSERT_TRUE(receiver.waitForDeliveries(8));

    EXPECT_EQ(Main::BrickletDataProvider::getLaneDimension(), 2);
    // Two is the lane's limit. Reaching it depends on timing, so the lower bound asks for one run.
    EXPECT_LE(Main::BrickletDataProcessorThread::getPeakRunCount(), 2);
    EXPECT_GE(Main::BrickletDataProcessorThread::getPeakRunCount(), 1);
    EXPECT_FALSE(receiver.m_offGuiThread);
    EXPECT_EQ(receiver.m_deliveries[bricklets[0]->descriptor()], 2);
    // Starts at 1 because bricklet 0 was requested twice and is checked above.
    for (size_t i = 1; i < bricklets.size(); ++i) {
        EXPECT_EQ(receiver.m_deliveries[bricklets[i]->descriptor()], 1) << i;
        EXPECT_TRUE(receiver.m_hasData[bricklets[i]->descriptor()]) << i;
    }
    // Enqueueing and launching must follow the request order, repeat included. With two runs at a
    // time the results may end in another order, so for them the number is compared, not the
    // sequence.
    EXPECT_EQ(tracedFiles(*capture, "BrickletDataProvider: Enqueued process request for >"), enqueued);
    EXPECT_EQ(tracedFiles(*capture, "BrickletDataProvider: Launch DataProcessor thread for >"), enqueued);
    EXPECT_EQ(tracedFiles(*capture, "BrickletDataProvider: Bricklet data >").size(), 8u);
    const std::vector<std::string> traces = capture->getTraceMessages();
    // The first request meets an empty queue, so its line has to report 1.
    EXPECT_NE(
        std::find(traces.begin(), traces.end(),
                  "BrickletDataProvider: Enqueued process request for >" + enqueued[0] + "< (1 bricklets in queue)"),
        traces.end());
    EXPECT_TRUE(waitForTrace(*capture, "BrickletDataProvider: Waiting for bricklets to process"));
    provider.stop();
    EXPECT_FALSE(provider.isRunning());
    // All eight requests were launched, so the stop finds nothing queued; each line appearing once
    // shows that one thread was ended one time.
    EXPECT_EQ(countLines(*capture, "BrickletDataProvider: Reading stopped (0 bricklets left in queue)"), 1u);
    EXPECT_EQ(countLines(*capture, "BrickletDataProvider: Thread finished"), 1u);
}

TEST_F(BrickletDataProviderTest, UnreadableAndUnprocessableBrickletsArriveEmpty)
{
    auto unreadable = smallImage("Unreadable", true);
    // Removed after the descriptor was made, so the request is accepted and the failure comes with
    // the read.
    std::filesystem::remove(unreadable->brickletFile());
    auto noProcessor = smallImage("NoProcessor");
    // Every type of the table has a processor: a type outside it has none.
    noProcessor->descriptor()->setBrickletType(Store::BrickletDescriptor::Unset);
    Main::BrickletDataProvider provider;
    Receiver receiver(provider);
    receiver.request(unreadable->descriptor());
    receiver.request(noProcessor->descriptor());
    ASSERT_TRUE(receiver.waitForDeliveries(2));
    // A failed request is still delivered, without data. A receiver can thus count on an answer
    // for each request it has not withdrawn.
    EXPECT_FALSE(receiver.m_hasData[unreadable->descriptor()]);
    EXPECT_FALSE(receiver.m_hasData[noProcessor->descriptor()]);
    // The failed read ends the wait at once: no second wait of 10 s.
    EXPECT_EQ(countLines(*capture,
                         "BrickletDataProcessorThread for bricklet data >" + fileOf(*unreadable) + "<: waitCnt = 2"),
              0u);
    const std::vector<std::string> errors = capture->getErrlogMessages();
    // std::find compares whole messages, so the file name and the type text both have to match.
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "Factory: Cannot create a DataProcessor for >" + fileOf(*noProcessor) + "< of type >Unset<"),
              errors.end());
}

TEST_F(BrickletDataProviderTest, WithdrawnRequestsNeverReachTheReceiver)
{
    std::vector<std::unique_ptr<WrittenBricklet>> bricklets;
    for (int i = 0; i < 24; ++i) {
        bricklets.push_back(smallImage("Withdrawn" + std::to_string(i)));
    }
    auto unknown = smallImage("Unknown");
    Main::BrickletDataProvider provider;
    Receiver receiver(provider);

    // A result already on its way to the GUI thread is dropped there.
    receiver.request(bricklets[0]->descriptor());
    // The processor has finished, but no event has been handled since the request, so its result
    // cannot have reached the receiver yet. The withdrawal that follows has to catch it between
    // the two threads.
    ASSERT_TRUE(waitForTrace(*capture,
                             "BrickletDataProcessorThread for bricklet data >" + fileOf(*bricklets[0]) + "< finished"));
    provider.dequeueRequest(bricklets[0]->descriptor());
    EXPECT_EQ(countLines(*capture, "BrickletDataProvider: Check processing state for >" + fileOf(*bricklets[0])), 1u);

    // Queued ones: the lane runs two at a time, so that the provider's thread, stopped at once, leaves
    // the last requests in the queue, as the icon provider finds them.
    for (size_t i = 1; i < bricklets.size(); ++i) {
        receiver.request(bricklets[i]->descriptor());
    }
    provider.stopReading();
    // Read after stopReading, when the thread no longer takes requests from the queue; the number
    // then stays fixed and can be compared below.
    const int queued = provider.getQueueLength();
    // Requests leave the queue in order, so if one is left at all, the last bricklet is among
    // them.
    ASSERT_GE(queued, 1);
    {
        // A second capture sees just this call: withdrawing a bricklet that was not requested has
        // to leave no trace.
        LogCapture quiet;
        quiet.setLevel(Base::Trace, L"Main", Base::Info);
        provider.dequeueRequest(unknown->descriptor());
        // The text after << is evaluated on failure alone, so front() is not called on an empty
        // list.
        EXPECT_TRUE(quiet.getTraceMessages().empty()) << quiet.getTraceMessages().front();
    }
    const Store::BrickletDescriptor* last = bricklets.back()->descriptor();
    provider.dequeueRequest(last);
    // Exactly one request goes: with 21 queued, 20 remain.
    EXPECT_EQ(provider.getQueueLength(), queued - 1);
    EXPECT_EQ(countLines(*capture,
                         "BrickletDataProvider: Dequeued process request for >" + fileOf(*bricklets.back()) + "< (" +
                             std::to_string(queued - 1) + " bricklets left in queue)"),
              1u);
    // Ends before the last bricklet, which is already withdrawn. The range covers queued requests
    // as well as those launched before the stop, whose results may be posted by now.
    for (size_t i = 1; i + 1 < bricklets.size(); ++i) {
        provider.dequeueRequest(bricklets[i]->descriptor());
    }
    EXPECT_EQ(provider.getQueueLength(), 0);

    // A running one: dequeueRequest returns after its end.
    receiver.request(bricklets[2]->descriptor());
    ASSERT_TRUE(waitForTrace(*capture,
                             "BrickletDataProcessorThread for bricklet data >" + fileOf(*bricklets[2]) + "< started"));
    provider.dequeueRequest(bricklets[2]->descriptor());
    EXPECT_GE(
        countLines(*capture, "BrickletDataProcessorThread for bricklet data >" + fileOf(*bricklets[2]) + "< finished"),
        1u);

    // The next request still arrives, and none of the withdrawn ones.
    receiver.request(unknown->descriptor());
    ASSERT_TRUE(receiver.waitForDeliveries(1));
    // The condition is never true, so events are handled for the full 200 ms and a withdrawn
    // result that still comes would be recorded.
    GuiTest::processEventsUntil([] { return false; }, 200ms);
    // m_order holds the whole history of the receiver, so this also rules out deliveries from the
    // earlier steps.
    EXPECT_EQ(receiver.m_order, std::vector<const Store::BrickletDescriptor*>{unknown->descriptor()});
}

TEST_F(BrickletDataProviderTest, StoppingAndRestarting)
{
    {
        // stopReading is allowed before any request has started the thread, and then writes this
        // single line.
        Main::BrickletDataProvider idle;
        LogCapture quiet;
        quiet.setLevel(Base::Trace, L"Main", Base::Info);
        idle.stopReading();
        EXPECT_EQ(quiet.getTraceMessages(),
                  std::vector<std::string>{"BrickletDataProvider: Reading stopped (0 bricklets left in queue)"});
    }
    std::vector<std::unique_ptr<WrittenBricklet>> bricklets;
    for (int i = 0; i < 6; ++i) {
        bricklets.push_back(smallImage("Stop" + std::to_string(i)));
    }
    Main::BrickletDataProvider provider;
    Receiver receiver(provider);
    for (const auto& bricklet : bricklets) {
        receiver.request(bricklet->descriptor());
    }
    // Unlike stopReading, which leaves the queue as it is, stop also empties it; the requests not
    // yet launched are dropped.
    provider.stop();
    EXPECT_EQ(provider.getQueueLength(), 0);
    EXPECT_FALSE(provider.isRunning());
    // Results of requests made before the stop may still be posted to this thread: they arrive first.
    QCoreApplication::sendPostedEvents();
    // Between 0 and 6, depending on how far the lane got before the stop, so it is measured and
    // not assumed.
    const size_t before = receiver.m_order.size();
    receiver.request(bricklets[0]->descriptor());
    EXPECT_TRUE(provider.isRunning());
    ASSERT_TRUE(receiver.waitForDeliveries(before + 1));
    EXPECT_EQ(receiver.m_order.back(), bricklets[0]->descriptor());
}

TEST_F(BrickletDataProviderTest, ClearingDuringALoadDeliversEachRequestAtMostOnce)
{
    std::vector<std::unique_ptr<WrittenBricklet>> bricklets;
    for (int i = 0; i < 200; ++i) {
        bricklets.push_back(smallImage("Clear" + std::to_string(i)));
    }
    // No trace line is read in this test, so the capture goes before the load.
    capture.reset();
    for (int round = 0; round < 2; ++round) {
        Main::BrickletDataProvider provider;
        Receiver receiver(provider);
        for (const auto& bricklet : bricklets) {
            receiver.request(bricklet->descriptor());
        }
        // Some deliveries first, then all result sets go.
        receiver.waitForDeliveries(round == 0 ? 1 : 20, 60s);
        receiver.withdrawAll();
        GuiTest::processEventsUntil([] { return false; }, 300ms);
        EXPECT_FALSE(receiver.m_lateForWithdrawn) << round;
        for (const auto& bricklet : bricklets) {
            const Store::BrickletDescriptor* descriptor = bricklet->descriptor();
            const int deliveries = receiver.m_deliveries[descriptor];
            EXPECT_LE(deliveries, 1) << round;
            // Each bricklet is either delivered (1 + 0) or withdrawn (0 + 1). A sum of 0 means a
            // lost request, 2 a result that was both delivered and withdrawn.
            EXPECT_EQ(deliveries + static_cast<int>(receiver.m_withdrawn.count(descriptor)), 1) << round;
        }
        EXPECT_EQ(provider.getQueueLength(), 0);
    }
}

}  // namespace
