#include "Base/Faults/FaultTranslator.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Core/Sanitizers.h"
#include "Base/Logging/LogManager.h"

#include <cfenv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(KESTRELLE_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Fault codes: the system's exception codes, which also select the texts.
constexpr unsigned accessViolation = 0xC0000005;
constexpr unsigned inPageError = 0xC0000006;
constexpr unsigned illegalInstruction = 0xC000001D;
constexpr unsigned datatypeMisalignment = 0x80000002;
constexpr unsigned floatDenormalOperand = 0xC000008D;
constexpr unsigned floatDivideByZero = 0xC000008E;
constexpr unsigned floatInexactResult = 0xC000008F;
constexpr unsigned floatInvalidOperation = 0xC0000090;
constexpr unsigned floatOverflow = 0xC0000091;
constexpr unsigned floatStackCheck = 0xC0000092;
constexpr unsigned floatUnderflow = 0xC0000093;
constexpr unsigned integerDivideByZero = 0xC0000094;
constexpr unsigned integerOverflow = 0xC0000095;
constexpr unsigned stackOverflow = 0xC00000FD;

struct FaultText {
    unsigned code;
    const char* text;
    bool math;
};

const FaultText faultTexts[] = {
    {accessViolation, "Access violation", false},
    {floatDivideByZero, "Floating divide by zero", true},
    {floatInexactResult, "Floating point inexact result", true},
    {floatInvalidOperation, "Invalid floating point operation", false},
    {floatOverflow, "Floating point overflow", true},
    {floatStackCheck, "Floating point stack check", false},
    {floatUnderflow, "Floating point underflow", true},
    {integerDivideByZero, "Integer divide by zero", true},
    {stackOverflow, "Stack overflow", false},
};

const FaultText* findFaultText(unsigned code)
{
    for (const FaultText& entry : faultTexts) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

// Small fixed-buffer text building; the signal handler must not allocate before it knows
// that the fault happened in code that can take an exception.
class FixedText {
public:
    FixedText& operator<<(const char* text)
    {
        while (*text != '\0' && m_length + 1 < sizeof(m_buffer)) {
            m_buffer[m_length++] = *text++;
        }
        m_buffer[m_length] = '\0';
        return *this;
    }
    FixedText& hex(uintptr_t value, int digits)
    {
        char text[2 + 2 * sizeof(uintptr_t) + 1];
        text[0] = '0';
        text[1] = 'x';
        for (int i = 0; i < digits; ++i) {
            text[2 + i] = "0123456789abcdef"[(value >> (4 * (digits - 1 - i))) & 0xf];
        }
        text[2 + digits] = '\0';
        return *this << text;
    }
    const char* get() const { return m_buffer; }
    std::size_t size() const { return m_length; }

private:
    char m_buffer[512] = {};
    std::size_t m_length = 0;
};

void describeFault(FixedText& text, unsigned code)
{
    if (const FaultText* entry = findFaultText(code)) {
        text << entry->text;
    } else {
        text << "Unhandled system exception ";
        text.hex(code, 8);
    }
}

// Clears the status flags and resets the floating-point unit, keeping every control bit, so a
// thread that runs with exceptions unmasked keeps that after a fault.
void resetFloatingPoint()
{
#if defined(__x86_64__) || defined(__i386__)
    uint16_t control = 0;
    uint32_t sse = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    __asm__ volatile("stmxcsr %0" : "=m"(sse));
    __asm__ volatile("fninit");
    __asm__ volatile("fldcw %0" : : "m"(control));
    sse &= ~0x3fu;
    __asm__ volatile("ldmxcsr %0" : : "m"(sse));
#else
    std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

// The kernel gives a signal handler a fresh floating-point state; put back the control
// settings of the interrupted code before the exception leaves the handler.
void restoreInterruptedFloatingPoint(const ucontext_t* context)
{
#if defined(__x86_64__)
    if (context->uc_mcontext.fpregs == nullptr) {
        return;
    }
    const uint16_t control = context->uc_mcontext.fpregs->cwd;
    const uint32_t sse = context->uc_mcontext.fpregs->mxcsr & ~0x3fu;
    __asm__ volatile("fninit");
    __asm__ volatile("fldcw %0" : : "m"(control));
    __asm__ volatile("ldmxcsr %0" : : "m"(sse));
#else
    (void)context;
#endif
}

struct ThreadState {
    bool installed;
    bool translating;
    uintptr_t stackLow;
    uintptr_t stackHigh;
};

// Read from the signal handler: static TLS, so the access never allocates.
thread_local ThreadState threadState __attribute__((tls_model("initial-exec"))) = {};

constexpr std::size_t alternateStackSize = 256 * 1024;

// The per-thread stack on which the handler runs, so a stack overflow can be reported too.
class AlternateStack {
public:
    AlternateStack()
    {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* memory = ::mmap(nullptr, alternateStackSize + page, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED) {
            return;
        }
        // The lowest page stays inaccessible: a handler overrunning its stack faults there.
        ::mprotect(memory, page, PROT_NONE);
        stack_t stack = {};
        stack.ss_sp = static_cast<char*>(memory) + page;
        stack.ss_size = alternateStackSize;
        if (::sigaltstack(&stack, nullptr) != 0) {
            ::munmap(memory, alternateStackSize + page);
            return;
        }
        m_memory = memory;
        m_size = alternateStackSize + page;
    }

    ~AlternateStack()
    {
        if (m_memory == nullptr) {
            return;
        }
        stack_t current = {};
        if (::sigaltstack(nullptr, &current) == 0 &&
            current.ss_sp == static_cast<char*>(m_memory) + (m_size - alternateStackSize)) {
            stack_t off = {};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
        ::munmap(m_memory, m_size);
    }

    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

private:
    void* m_memory = nullptr;
    std::size_t m_size = 0;
};

void ensureAlternateStack()
{
    stack_t current = {};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0 &&
        current.ss_size >= alternateStackSize) {
        return;
    }
    thread_local AlternateStack stack;
}

void recordStackBounds(ThreadState& state)
{
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) {
        return;
    }
    void* address = nullptr;
    std::size_t size = 0;
    if (::pthread_attr_getstack(&attributes, &address, &size) == 0) {
        state.stackLow = reinterpret_cast<uintptr_t>(address);
        state.stackHigh = state.stackLow + size;
    }
    ::pthread_attr_destroy(&attributes);
}

const int translatedSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousActions[4];

int signalIndex(int signal)
{
    for (int i = 0; i < 4; ++i) {
        if (translatedSignals[i] == signal) {
            return i;
        }
    }
    return -1;
}

bool isStackOverflow(const ThreadState& state, uintptr_t address)
{
    if (state.stackLow == 0) {
        return false;
    }
    // Accesses into the guard area just below the stack come from a stack that grew too far.
    constexpr uintptr_t guardZone = 1024 * 1024;
    const uintptr_t page = 4096;
    return address < state.stackLow + page && address + guardZone >= state.stackLow;
}

unsigned floatingPointCode(int siCode, const ucontext_t* context)
{
    switch (siCode) {
    case FPE_INTDIV: return integerDivideByZero;
    case FPE_INTOVF: return integerOverflow;
    case FPE_FLTDIV: return floatDivideByZero;
    case FPE_FLTOVF: return floatOverflow;
    case FPE_FLTRES: return floatInexactResult;
    case FPE_FLTUND:
#if defined(__x86_64__)
        // The kernel reports a denormal operand as an underflow; the saved status tells them apart.
        if (context->uc_mcontext.fpregs != nullptr) {
            const auto* fp = context->uc_mcontext.fpregs;
            const unsigned raised =
                (fp->mxcsr & 0x3f & ~((fp->mxcsr >> 7) & 0x3f)) | (fp->swd & 0x3f & ~(fp->cwd & 0x3f));
            if ((raised & 0x10) == 0 && (raised & 0x02) != 0) {
                return floatDenormalOperand;
            }
        }
#endif
        return floatUnderflow;
    default: return floatInvalidOperation;
    }
}

unsigned faultCode(int signal, const siginfo_t* info, const ucontext_t* context, const ThreadState& state)
{
    switch (signal) {
    case SIGSEGV:
        return isStackOverflow(state, reinterpret_cast<uintptr_t>(info->si_addr)) ? stackOverflow : accessViolation;
    case SIGBUS: return info->si_code == BUS_ADRALN ? datatypeMisalignment : inPageError;
    case SIGFPE: return floatingPointCode(info->si_code, context);
    default: return illegalInstruction;
    }
}

uintptr_t instructionAddress(const ucontext_t* context)
{
#if defined(__x86_64__)
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(context->uc_mcontext.pc);
#else
    return 0;
#endif
}

bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Only code built for it can unwind from a faulting instruction: the program and the system's
// libraries. Code of the operating system's library folders (and code in no module at all)
// is foreign; its module name is returned for the report.
bool isForeignCode(uintptr_t address, const char** module)
{
    Dl_info info = {};
    if (address == 0 || ::dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr) {
        *module = "no module";
        return true;
    }
    *module = info.dli_fname;
    static const char* const systemFolders[] = {"/lib/",           "/lib32/",     "/lib64/",     "/libx32/",
                                                "/usr/lib/",       "/usr/lib32/", "/usr/lib64/", "/usr/libx32/",
                                                "/usr/local/lib/", "linux-vdso",  "linux-gate"};
    for (const char* folder : systemFolders) {
        if (startsWith(info.dli_fname, folder)) {
            return true;
        }
    }
    return false;
}

// Gives the signal back to its earlier disposition (normally the default: end the process).
// Returning from the handler repeats the faulting instruction; a signal sent by a process is
// raised again instead.
void passOn(int signal, const siginfo_t* info)
{
    const int index = signalIndex(signal);
    if (index >= 0) {
        ::sigaction(signal, &previousActions[index], nullptr);
    } else {
        ::signal(signal, SIG_DFL);
    }
    if (info->si_code <= 0) {
        ::raise(signal);
    }
}

void reportBugcheck(unsigned code, uintptr_t pc, const char* where, const char* module)
{
    FixedText text;
    text << "Bugcheck: ";
    describeFault(text, code);
    text << " " << where << " at ";
    text.hex(pc, 2 * sizeof(uintptr_t));
    if (module != nullptr) {
        text << " (" << module << ")";
    }
    text << "; the program ends";
    FixedText line;
    line << text.get() << "\n";
    ssize_t written = ::write(STDERR_FILENO, line.get(), line.size());
    (void)written;

    if (Base::LogManager::_success) {
        // Logging may need locks that the faulting code holds; never let that keep the
        // process alive.
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(5);
        BASE_ERRLOG(Base::getPackageName(), Base::Failure, text.get());
        ::alarm(0);
    }
}

void faultSignalHandler(int signal, siginfo_t* info, void* rawContext)
{
    ThreadState& state = threadState;
    auto* context = static_cast<ucontext_t*>(rawContext);

    // Sent by a process, not raised by an instruction: there is no faulting code to unwind.
    if (info->si_code <= 0) {
        passOn(signal, info);
        return;
    }
    // A fault while a fault is being translated is not handled again.
    if (state.translating) {
        passOn(signal, info);
        return;
    }
    state.translating = true;

    const unsigned code = faultCode(signal, info, context, state);
    const uintptr_t pc = instructionAddress(context);
    const char* module = nullptr;
    if (!state.installed) {
        isForeignCode(pc, &module);
        reportBugcheck(code, pc, "on a thread without fault translation", module);
        passOn(signal, info);
        return;
    }
    if (isForeignCode(pc, &module)) {
        reportBugcheck(code, pc, "in foreign code", module);
        passOn(signal, info);
        return;
    }

#if defined(KESTRELLE_ADDRESS_SANITIZER) && defined(__x86_64__)
    // The frames between the fault and the catch are left without running their epilogues,
    // and the sanitizer cannot see that from the alternate stack; clear their poisoned zones.
    const auto sp = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
    if (sp >= state.stackLow && sp < state.stackHigh) {
        __asan_unpoison_memory_region(reinterpret_cast<void*>(sp), state.stackHigh - sp);
    }
#endif
    restoreInterruptedFloatingPoint(context);
    // Leaving by an exception skips the return through the kernel that would restore the mask.
    ::pthread_sigmask(SIG_SETMASK, &context->uc_sigmask, nullptr);
    state.translating = false;
    base__cexcptTranslator(code, info);
}

void installSignalHandlers()
{
    struct sigaction action = {};
    action.sa_sigaction = faultSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 4; ++i) {
        ::sigaction(translatedSignals[i], &action, &previousActions[i]);
    }
}

}  // namespace

namespace Base {

void installFaultTranslator()
{
    ThreadState& state = threadState;
    if (state.installed) {
        return;
    }
    static std::once_flag handlersInstalled;
    std::call_once(handlersInstalled, installSignalHandlers);
    ensureAlternateStack();
    recordStackBounds(state);
    state.installed = true;
}

}  // namespace Base

extern "C" void base__cexcptTranslator(unsigned int code, void*)
{
    resetFloatingPoint();
    FixedText text;
    describeFault(text, code);
    const Base::String message(text.get(), false);
    if (const FaultText* entry = findFaultText(code); entry != nullptr && entry->math) {
        throw Base::MathException(message);
    }
    throw Base::Exception(message);
}

namespace {

// The library's entry point: the loading thread gets the translator.
__attribute__((constructor)) void installForLoadingThread()
{
    Base::installFaultTranslator();
}

}  // namespace
