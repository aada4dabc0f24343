// Dispatch cost of the thread pool against the obvious alternatives, and the processor time an
// idle pool uses. Compare items_per_second of the Dispatch* rows; the ratios printed at the end
// set lane 0 and a lane of four threads against the honest floor.
//
// A pool hand-over returns only once the pool thread has begun the runnable, so each one waits
// for a parked pool thread to wake up (the requester spins briefly rather than sleeping as well).
// The honest floor is a minimal mutex + condition-variable queue with four workers and the same
// start handshake: its caller, too, returns only once a worker has taken the runnable. Goal: the
// lanes within 1.5 times its time per runnable. The plain minimal queue's producer never waits
// and its busy workers take queued tasks without sleeping, so it pays for no wake-ups at all: it
// shows what the handshake itself costs.

#include "Base/Threads/ThreadPool.h"
#include "Base/Threads/Thread.h"
#include "Support/BenchFolders.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runnables dispatched per iteration; a quick run (CI) dispatches a tenth of them.
int runnableCount()
{
    static const int count = Bench::isQuick() ? 10000 : 100000;
    return count;
}

class CountingRunnable : public Base::Runnable {
public:
    void run() override
    {
        if (m_done.fetch_add(1, std::memory_order_acq_rel) + 1 == m_target) {
            // The flag is set and the waiter notified under the lock: the waiter cannot return
            // (and the runnable go out of scope) while this call still uses the condition.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_allDone = true;
            m_condition.notify_all();
        }
    }

    void reset(int target)
    {
        m_done = 0;
        m_target = target;
        m_allDone = false;
    }

    void waitAll()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_allDone; });
    }

private:
    std::atomic<int> m_done{0};
    int m_target = 0;
    bool m_allDone = false;  // guarded by m_mutex
    std::mutex m_mutex;
    std::condition_variable m_condition;
};

// The practical limit: four workers taking tasks from one locked queue.
class MinimalQueue {
public:
    explicit MinimalQueue(int workers)
    {
        for (int i = 0; i < workers; ++i) {
            m_workers.emplace_back([this] { work(); });
        }
    }

    ~MinimalQueue()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_condition.notify_all();
        for (auto& worker : m_workers) {
            worker.join();
        }
    }

    void post(Base::Runnable* runnable)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(runnable);
        }
        m_condition.notify_one();
    }

private:
    void work()
    {
        for (;;) {
            Base::Runnable* task = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_condition.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
                if (m_tasks.empty()) {
                    return;
                }
                task = m_tasks.front();
                m_tasks.pop_front();
            }
            task->run();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::deque<Base::Runnable*> m_tasks;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

// The honest floor: the same workers and queue, but post() returns only once a worker has taken
// the runnable off the queue (and so is about to run it), as a pool hand-over does.
class HandshakeQueue {
public:
    explicit HandshakeQueue(int workers)
    {
        for (int i = 0; i < workers; ++i) {
            m_workers.emplace_back([this] { work(); });
        }
    }

    ~HandshakeQueue()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (auto& worker : m_workers) {
            worker.join();
        }
    }

    void post(Base::Runnable* runnable)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_tasks.push_back(runnable);
        const uint64_t ticket = ++m_posted;
        m_work.notify_one();
        m_begun.wait(lock, [this, ticket] { return m_taken >= ticket; });
    }

private:
    void work()
    {
        for (;;) {
            Base::Runnable* task = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_work.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
                if (m_tasks.empty()) {
                    return;
                }
                task = m_tasks.front();
                m_tasks.pop_front();
                ++m_taken;
            }
            m_begun.notify_all();
            task->run();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_begun;
    std::deque<Base::Runnable*> m_tasks;
    uint64_t m_posted = 0;
    uint64_t m_taken = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

void DispatchHandshakeQueue(benchmark::State& state)
{
    HandshakeQueue queue(4);
    CountingRunnable runnable;
    for (auto _ : state) {
        runnable.reset(runnableCount());
        for (int i = 0; i < runnableCount(); ++i) {
            queue.post(&runnable);
        }
        runnable.waitAll();
    }
    state.SetItemsProcessed(state.iterations() * runnableCount());
}

void DispatchMinimalQueue(benchmark::State& state)
{
    MinimalQueue queue(4);
    CountingRunnable runnable;
    for (auto _ : state) {
        runnable.reset(runnableCount());
        for (int i = 0; i < runnableCount(); ++i) {
            queue.post(&runnable);
        }
        runnable.waitAll();
    }
    state.SetItemsProcessed(state.iterations() * runnableCount());
}

void dispatchThroughLane(benchmark::State& state, int lane)
{
    CountingRunnable runnable;
    Base::ThreadPool& pool = Base::ThreadPool::getInstance();
    for (auto _ : state) {
        runnable.reset(runnableCount());
        for (int i = 0; i < runnableCount(); ++i) {
            std::unique_ptr<Base::ThreadPoolThreadWrapper> wrapper(pool.getThread(lane, &runnable, true));
        }
        runnable.waitAll();
    }
    state.SetItemsProcessed(state.iterations() * runnableCount());
}

void DispatchLaneZero(benchmark::State& state)
{
    dispatchThroughLane(state, 0);
}

void DispatchLaneOfFour(benchmark::State& state)
{
    Base::ThreadLanePolicies policies;
    policies.addPolicy(Base::ThreadLaneDimensionPolicy(Base::ThreadLaneDimension(4)));
    policies.addPolicy(Base::ThreadLaneExtensibilityPolicy(Base::ThreadLaneExtensibility(0)));
    const int lane = Base::ThreadPool::getInstance().createThreadLane(policies);
    dispatchThroughLane(state, lane);
    Base::ThreadPool::getInstance().shutdownThreadLane(lane);
}

void DispatchThreadPerRunnable(benchmark::State& state)
{
    CountingRunnable runnable;
    const int count = runnableCount() / 10;  // thread creation is slow; the rate is what counts
    for (auto _ : state) {
        runnable.reset(count);
        for (int i = 0; i < count; ++i) {
            std::thread([&] { runnable.run(); }).join();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Goal: under 1% of one core for ten parked threads.
void IdlePoolProcessorShare(benchmark::State& state)
{
    Base::ThreadLanePolicies policies;
    policies.addPolicy(Base::ThreadLaneActivationPolicy(Base::ThreadLaneActivation(0)));
    const int lane = Base::ThreadPool::getInstance().createThreadLane(policies);
    // A quick run only sees that the benchmark still runs.
    const double idleSeconds = Bench::isQuick() ? 0.5 : 5.0;
    double share = 0.0;
    for (auto _ : state) {
        const double before = processorSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
        share = (processorSeconds() - before) / idleSeconds * 100.0;
    }
    state.counters["core_percent"] = share;
    Base::ThreadPool::getInstance().shutdownThreadLane(lane);
}

}  // namespace

// Prints, after the table, each dispatch's time per runnable against the honest floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        // With repetitions the median stands for the benchmark; a single run stands for itself.
        for (const Run& run : reports) {
            const auto rate = run.counters.find("items_per_second");
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (rate == run.counters.end() || rate->second.value <= 0.0 ||
                !(median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))) {
                continue;
            }
            m_rates[run.run_name.function_name] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto floor = m_rates.find("DispatchHandshakeQueue");
        if (floor == m_rates.end()) {
            return;
        }
        std::printf("\nTime per runnable against the handshake floor (goal for the lanes: 1.5 or less)\n");
        for (const char* name : {"DispatchLaneZero", "DispatchLaneOfFour", "DispatchMinimalQueue"}) {
            const auto rate = m_rates.find(name);
            if (rate != m_rates.end()) {
                std::printf("  %-22s %.2f\n", name, floor->second / rate->second);
            }
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> m_rates;
};

BENCHMARK(DispatchHandshakeQueue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DispatchMinimalQueue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DispatchLaneZero)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DispatchLaneOfFour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DispatchThreadPerRunnable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IdlePoolProcessorShare)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
