#ifndef TESTS_SUPPORT_RUNPROGRAM_H
#define TESTS_SUPPORT_RUNPROGRAM_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// What a program run by runProgram wrote to its standard output, as it stands and line by line,
// and how it ended (exitCode -1: not started, or not ended by exit).
struct ProgramRun {
    bool started = false;
    int exitCode = -1;
    std::string output;
    std::vector<std::string> lines;
};

// How runProgram runs a program besides its arguments.
struct ProgramOptions {
    // Set in its environment, over the test's.
    std::map<std::string, std::string> variables;
    // Taken out of its environment, unless set by variables.
    std::vector<std::string> unset;
    // Whether its standard error goes to the test's; else it is dropped.
    bool keepErrors = true;
    // When not 0, the most descriptors it may hold open at once.
    rlim_t openFiles = 0;
    // When not 0, the largest file it may write: a write beyond fails (the signal for it ignored).
    rlim_t fileSize = 0;
};

// The test's environment changed as the options say, one "NAME=value" an entry.
inline std::vector<std::string> programEnvironment(const ProgramOptions& options)
{
    const auto& variables = options.variables;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (variables.count(name) == 0 &&
            std::find(options.unset.begin(), options.unset.end(), name) == options.unset.end()) {
            environment.push_back(text);
        }
    }
    for (const auto& variable : variables) {
        environment.push_back(variable.first + "=" + variable.second);
    }
    return environment;
}

// The null-terminated list of the texts' characters that exec and spawn take; valid while the texts are.
inline std::vector<char*> execList(std::vector<std::string>& texts)
{
    std::vector<char*> list;
    for (std::string& text : texts) {
        list.push_back(text.data());
    }
    list.push_back(nullptr);
    return list;
}

// The program followed by its arguments.
inline std::vector<std::string> commandLine(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

// Runs a program (a path, or a name looked up along PATH) with the arguments, in the test's environment
// changed as the options say, and waits for it.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const ProgramOptions& options)
{
    std::vector<std::string> environment = programEnvironment(options);
    std::vector<char*> envp = execList(environment);
    std::vector<std::string> all = commandLine(program, arguments);
    std::vector<char*> argv = execList(all);

    ProgramRun run;
    int channel[2];
    if (::pipe(channel) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    // Only its standard output stays of the pipe: a program run under openFiles has every other
    // descriptor for itself.
    posix_spawn_file_actions_addclose(&actions, channel[1]);
    if (!options.keepErrors) {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // The child inherits the limit; this process has it only while spawning.
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    if (options.openFiles != 0) {
        rlimit lowered = saved;
        lowered.rlim_cur = std::min(options.openFiles, saved.rlim_cur);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    rlimit savedSize{};
    ::getrlimit(RLIMIT_FSIZE, &savedSize);
    void (*savedSizeSignal)(int) = SIG_DFL;
    if (options.fileSize != 0) {
        // An ignored signal stays ignored in the child.
        savedSizeSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = savedSize;
        lowered.rlim_cur = std::min(options.fileSize, savedSize.rlim_cur);
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    if (options.openFiles != 0) {
        ::setrlimit(RLIMIT_NOFILE, &saved);
    }
    if (options.fileSize != 0) {
        ::setrlimit(RLIMIT_FSIZE, &savedSize);
        std::signal(SIGXFSZ, savedSizeSignal);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t count; spawned == 0 && (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<size_t>(count));
    }
    ::close(channel[0]);
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.started = true;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        run.lines.push_back(line);
    }
    run.output = std::move(output);
    return run;
}

// The same with the given variables set and standard error kept or dropped.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& variables = {}, bool keepErrors = true)
{
    ProgramOptions options;
    options.variables = variables;
    options.keepErrors = keepErrors;
    return runProgram(program, arguments, options);
}

// The path of a program built beside the running test program.
inline std::string siblingProgram(const std::string& name)
{
    std::error_code error;
    return (std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / name).string();
}

#endif
