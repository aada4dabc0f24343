#include "Base/Faults/FaultTranslator.h"
#include "Base/Core/Exception.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// Every real fault runs in a child process: a test that goes wrong there cannot take the test
// program down, and the floating-point traps that some tests unmask stay in the child.

namespace {

// The faults themselves. The sanitizer's own checks would report these operations before the
// processor faults, so they are left uninstrumented. Their accesses and results are volatile: an
// optimiser may drop an unused load or a call of a pure function.
#define FAULTING __attribute__((noinline, no_sanitize("undefined")))

FAULTING int readThroughNull()
{
    volatile int* volatile pointer = nullptr;
    return *pointer;
}

FAULTING int divideByZero()
{
    volatile int numerator = 7;
    volatile int denominator = 0;
    return numerator / denominator;
}

FAULTING double overflow()
{
    volatile double big = 1e308;
    volatile double result = big * 10.0;
    return result;
}

FAULTING double floatDivideByZero()
{
    volatile double numerator = 1.0;
    volatile double denominator = 0.0;
    volatile double result = numerator / denominator;
    return result;
}

FAULTING double underflow()
{
    volatile double tiny = 1e-300;
    volatile double result = tiny * tiny;
    return result;
}

FAULTING double useDenormal()
{
    volatile double denormal = 1e-310;
    volatile double result = denormal * 2.0;
    return result;
}

FAULTING void illegalInstruction()
{
#if defined(__x86_64__) || defined(__i386__)
    __asm__ volatile("ud2");
#else
    __builtin_trap();
#endif
}

FAULTING int recurseForever(int depth)
{
    volatile char frame[512];
    frame[depth % 512] = static_cast<char>(depth);
    if (depth == -1) {
        return 0;
    }
    return recurseForever(depth + 1) + frame[depth % 512];
}

// Reads a mapped page whose file has been cut away beneath it.
FAULTING int readBeyondTruncatedMapping()
{
    const int file = memfd_create("truncated", 0);
    if (file < 0 || ftruncate(file, 4096) != 0) {
        return -1;
    }
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, file, 0);
    if (page == MAP_FAILED || ftruncate(file, 0) != 0) {
        return -1;
    }
    const volatile char* bytes = static_cast<const volatile char*>(page);
    return bytes[0];
}

FAULTING std::size_t lengthInTheCLibrary()
{
    const char* volatile text = nullptr;
    volatile std::size_t length = std::strlen(text);
    return length;
}

[[noreturn]] void leaveChild(const char* line)
{
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::_Exit(0);
}

// Runs the fault and reports on stderr which class arrived with which message.
template <typename Fault> std::string caughtBy(Fault fault)
{
    // Called through a pointer that the optimiser cannot follow: clang takes a function that calls
    // nothing (a trapping instruction, a recursion) for one that cannot throw, and would drop the
    // handlers below.
    void (*volatile run)(Fault&) = [](Fault& call) { call(); };
    try {
        run(fault);
    } catch (const Base::MathException& e) {
        return "MathException: " + e.getMessage().getString(false);
    } catch (const Base::Exception& e) {
        return "Exception: " + e.getMessage().getString(false);
    } catch (...) {
        return "something else";
    }
    return "nothing";
}

template <typename Fault> [[noreturn]] void reportFault(Fault fault)
{
    leaveChild(caughtBy(fault).c_str());
}

// The fault ends the child: by the signal's default action, or by a sanitizer's fault report
// that the signal is passed on to when the sanitizer handles faults itself.
std::function<bool(int)> endedByFault(int signal)
{
    return [signal](int status) {
        return (WIFSIGNALED(status) && WTERMSIG(status) == signal) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
    };
}

}  // namespace

TEST(FaultTranslatorTest, CodeTableGivesClassAndMessage)
{
    const struct {
        unsigned code;
        bool math;
        const wchar_t* message;
    } table[] = {
        {0xC0000005, false, L"Access violation"},
        {0xC000008E, true, L"Floating divide by zero"},
        {0xC000008F, true, L"Floating point inexact result"},
        {0xC0000090, false, L"Invalid floating point operation"},
        {0xC0000091, true, L"Floating point overflow"},
        {0xC0000092, false, L"Floating point stack check"},
        {0xC0000093, true, L"Floating point underflow"},
        {0xC0000094, true, L"Integer divide by zero"},
        {0xC00000FD, false, L"Stack overflow"},
        {0xC000008D, false, L"Unhandled system exception 0xc000008d"},
        {0xC000001D, false, L"Unhandled system exception 0xc000001d"},
        {0x00000001, false, L"Unhandled system exception 0x00000001"},
        {0xABCDEF12, false, L"Unhandled system exception 0xabcdef12"},
    };
    for (const auto& entry : table) {
        EXPECT_TRUE(throwsWith<Base::Exception>(
            [&] { base__cexcptTranslator(entry.code, nullptr); },
            [&](const Base::Exception& e) {
                EXPECT_EQ(e.getMessage(), entry.message);
                EXPECT_EQ(dynamic_cast<const Base::MathException*>(&e) != nullptr, entry.math) << e.getMessage();
            }))
            << std::hex << entry.code;
    }
}

// The main thread loaded the library, so it has the translator without asking for it.
TEST(FaultTranslatorDeathTest, NullReadOnTheLoadingThreadIsAnAccessViolation)
{
    EXPECT_EXIT(reportFault(readThroughNull), testing::ExitedWithCode(0), "^Exception: Access violation\n");
}

TEST(FaultTranslatorDeathTest, IntegerDivisionByZeroIsAMathException)
{
    EXPECT_EXIT(reportFault(divideByZero), testing::ExitedWithCode(0), "^MathException: Integer divide by zero\n");
}

TEST(FaultTranslatorDeathTest, IllegalInstructionIsUnhandledSystemException)
{
    EXPECT_EXIT(reportFault(illegalInstruction), testing::ExitedWithCode(0),
                "^Exception: Unhandled system exception 0xc000001d\n");
}

TEST(FaultTranslatorDeathTest, ReadBeyondAMappedFileIsAnInPageError)
{
    EXPECT_EXIT(reportFault(readBeyondTruncatedMapping), testing::ExitedWithCode(0),
                "^Exception: Unhandled system exception 0xc0000006\n");
}

TEST(FaultTranslatorDeathTest, StackOverflowIsReported)
{
    EXPECT_EXIT(reportFault([] { recurseForever(0); }), testing::ExitedWithCode(0), "^Exception: Stack overflow\n");
}

TEST(FaultTranslatorDeathTest, RepeatedFaultsOnOneThreadAreEachTranslated)
{
    EXPECT_EXIT(
        {
            std::string seen;
            for (int i = 0; i < 3; ++i) {
                seen += caughtBy(readThroughNull) + "|";
                seen += caughtBy(divideByZero) + "|";
            }
            leaveChild(seen.c_str());
        },
        testing::ExitedWithCode(0), "^(Exception: Access violation\\|MathException: Integer divide by zero\\|){3}\n");
}

TEST(FaultTranslatorDeathTest, UnmaskedOverflowRaisesAgainAfterATranslatedOne)
{
    EXPECT_EXIT(
        {
            feenableexcept(FE_OVERFLOW | FE_DIVBYZERO);
            std::string seen = caughtBy(overflow) + "|" + caughtBy(overflow) + "|" + caughtBy(floatDivideByZero);
            // The traps are still unmasked and no status flag was left behind.
            if ((fegetexcept() & (FE_OVERFLOW | FE_DIVBYZERO)) != (FE_OVERFLOW | FE_DIVBYZERO)) {
                seen += "|traps lost";
            }
            if (std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT) != 0) {
                seen += "|flags left";
            }
            leaveChild(seen.c_str());
        },
        testing::ExitedWithCode(0),
        "^MathException: Floating point overflow\\|MathException: Floating point overflow\\|"
        "MathException: Floating divide by zero\n");
}

TEST(FaultTranslatorDeathTest, UnmaskedUnderflowIsAMathException)
{
    EXPECT_EXIT(
        {
            feenableexcept(FE_UNDERFLOW);
            reportFault(underflow);
        },
        testing::ExitedWithCode(0), "^MathException: Floating point underflow\n");
}

#if defined(__x86_64__)
TEST(FaultTranslatorDeathTest, DenormalOperandIsUnhandledSystemException)
{
    EXPECT_EXIT(
        {
            // The SSE denormal-operand trap has no <fenv.h> name; clear its mask bit directly.
            unsigned control = 0;
            __asm__ volatile("stmxcsr %0" : "=m"(control));
            control &= ~0x100u;
            __asm__ volatile("ldmxcsr %0" : : "m"(control));
            reportFault(useDenormal);
        },
        testing::ExitedWithCode(0), "^Exception: Unhandled system exception 0xc000008d\n");
}
#endif

TEST(FaultTranslatorDeathTest, MaskedFloatingPointNeverFaults)
{
    EXPECT_EXIT(reportFault(overflow), testing::ExitedWithCode(0), "^nothing\n");
}

TEST(FaultTranslatorDeathTest, EachThreadInstallsItsOwn)
{
    EXPECT_EXIT(
        {
            std::string seen;
            std::thread worker([&seen] {
                Base::installFaultTranslator();
                Base::installFaultTranslator();
                seen = caughtBy(readThroughNull) + "|" + caughtBy(divideByZero);
            });
            worker.join();
            leaveChild(seen.c_str());
        },
        testing::ExitedWithCode(0), "^Exception: Access violation\\|MathException: Integer divide by zero\n");
}

TEST(FaultTranslatorDeathTest, ThreadWithoutTranslatorEndsTheProgramWithABugcheck)
{
    EXPECT_EXIT(
        {
            std::thread worker([] { caughtBy(readThroughNull); });
            worker.join();
            leaveChild("survived");
        },
        endedByFault(SIGSEGV), "Bugcheck: Access violation on a thread without fault translation");
}

TEST(FaultTranslatorDeathTest, FaultInForeignCodeEndsTheProgramWithABugcheck)
{
    EXPECT_EXIT(reportFault(lengthInTheCLibrary), endedByFault(SIGSEGV), "Bugcheck: Access violation in foreign code");
}

TEST(FaultTranslatorDeathTest, SignalSentByAProcessIsNotTranslated)
{
    EXPECT_EXIT(reportFault([] { std::raise(SIGFPE); }), endedByFault(SIGFPE), "");
}
