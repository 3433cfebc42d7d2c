/*
 * Runs a program as a child process, collects its standard output and error, and reports how it
 * ended: by exit code, by signal or by hanging. Both public functions lead to one internal routine
 * that makes the pipes, forks, feeds any input, reads until both outputs close or time runs out,
 * and then reaps the child. Input is written in full before any output is read, which is why its
 * size is bounded.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testsupport {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature and GCC through its own macro, so both are
// asked. The nesting keeps compilers without __has_feature from parsing its call.
#define CLIENT_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CLIENT_TEST_ASAN 1
#endif

// Monotonic, so a change of the system time cannot move the deadline.
double Now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

ProgramRun Run(const std::string& program, const std::vector<std::string>& args, const ProgramLimits& limits,
               const std::string* input);

}  // namespace

// AddressSanitizer reserves a huge range of addresses, so a limited child would fail for that
// reason alone.
bool AddressSpaceLimitsWork() {
#ifdef CLIENT_TEST_ASAN
    return false;
#else
    return true;
#endif
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const ProgramLimits& limits) {
    return Run(program, args, limits, nullptr);
}

ProgramRun RunProgramWithInput(const std::string& program, const std::vector<std::string>& args,
                               const std::string& input, const ProgramLimits& limits) {
    if (input.size() > 65536) throw std::invalid_argument("RunProgramWithInput: more input than a pipe holds");
    return Run(program, args, limits, &input);
}

namespace {

ProgramRun Run(const std::string& program, const std::vector<std::string>& args, const ProgramLimits& limits,
               const std::string* input) {
    // argv points into these strings, so the list must be complete before the pointers are taken.
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    // O_CLOEXEC closes the original ends at exec; the copies made by dup2 stay open.
    int out[2], err[2], in[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (input && ::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int stdinFd = input ? in[0] : ::open("/dev/null", O_RDONLY);
        // 126 means the set-up failed, 127 that the program could not be started.
        if (stdinFd < 0 || ::dup2(stdinFd, 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0) ::_exit(126);
        if (limits.addressSpace != 0) {
            const rlimit r{limits.addressSpace, limits.addressSpace};
            if (::setrlimit(RLIMIT_AS, &r) != 0) ::_exit(126);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (input) {
        ::close(in[0]);
        // Within the pipe's buffer: the write does not wait for the child. A child already gone
        // is an error of the write, not a signal that ends the test.
        struct sigaction ignore = {};
        struct sigaction before = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &before);
        for (size_t at = 0; at < input->size();) {
            const ssize_t n = ::write(in[1], input->data() + at, input->size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        ::close(in[1]);
        ::sigaction(SIGPIPE, &before, nullptr);
    }

    ProgramRun run;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    // Counts the outputs not yet at their end. It can reach 0 only because the parent closed its
    // own copies of the write ends.
    int open = 2;
    const double deadline = Now() + limits.hangSeconds;
    while (open > 0) {
        const int left = static_cast<int>((deadline - Now()) * 1000);
        if (left <= 0) {
            run.hung = true;
            ::kill(pid, SIGKILL);
            break;
        }
        const int ready = ::poll(fds, 2, left);
        if (ready < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so a finished output is not read again.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    // A child killed at the deadline normally shows SIGKILL here, along with hung.
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

}  // namespace

}  // namespace testsupport
