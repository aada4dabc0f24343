#include "Base/System/Launcher.h"

#include "Base/Core/Exception.h"
#include "Platform/System/Process.h"

#include <exception>
#include <utility>

namespace Base {

Launcher::Launcher(String program, String arguments) : m_program(std::move(program)), m_arguments(std::move(arguments))
{
}

Launcher::Launcher(String program, std::vector<String> arguments)
    : m_program(std::move(program)), m_argumentVector(std::move(arguments)), m_hasArgumentVector(true)
{
}

Launcher::~Launcher()
{
    if (m_task != nullptr) {
        freeTask(m_task);
    }
}

namespace {

// The platform joins program and arguments into one command line and splits it again at
// blanks: a program path with a blank must be quoted, or its first part would be started.
String quoteProgram(const String& program)
{
    const bool hasBlank = program.find_first_of(L" \t") != String::npos;
    const bool quoted = !program.empty() && program.front() == L'"';
    return hasBlank && !quoted ? String(L"\"" + program + L"\"") : program;
}

}  // namespace

void Launcher::launch(bool wait)
{
    void* task = nullptr;
    try {
        if (m_hasArgumentVector) {
            std::vector<std::wstring> arguments(m_argumentVector.begin(), m_argumentVector.end());
            task = launchExternalTaskWithArguments(m_program, std::move(arguments), m_visible, wait);
        } else {
            task = launchExternalTask(quoteProgram(m_program), m_arguments, m_visible, wait);
        }
    } catch (const std::exception& error) {
        throw Exception(String(error.what(), true));
    }
    if (m_task != nullptr && m_task != task) {
        freeTask(m_task);
    }
    m_task = task;
}

}  // namespace Base
