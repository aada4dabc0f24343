#ifndef TESTS_SUPPORT_SCOPEDVARIABLE_H
#define TESTS_SUPPORT_SCOPEDVARIABLE_H

#include <cstdlib>
#include <ctime>
#include <string>

// Sets an environment variable (or removes it, for a null value) for the lifetime of the
// object and puts the earlier state back afterwards. The time zone is re-read both times, so
// that "TZ" takes effect at once.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_hadValue = old != nullptr;
        if (m_hadValue) {
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
        ::tzset();
    }
    ~ScopedVariable()
    {
        if (m_hadValue) {
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
        ::tzset();
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_hadValue = false;
};

#endif
