#pragma once
// Runs a built program as a child process, for the tests of the client program and the tools:
// its exit code and everything it wrote, with an optional address-space limit (a coarse bound on
// its memory) and a watchdog that ends a child that hangs.
//
//   testsupport::ProgramRun run = testsupport::RunProgram(CLIENT_BIN, {"--data", dir});
//   EXPECT_EQ(run.exitCode, 1);
#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1;  // -1 when the child did not exit normally
    int signal = 0;     // the signal that ended it, if one did
    bool hung = false;  // the watchdog ended it
    std::string out;
    std::string err;
};

struct ProgramLimits {
    // RLIMIT_AS of the child in bytes; 0 for none. Meaningless under AddressSanitizer, which
    // reserves terabytes of address space: see AddressSpaceLimitsWork().
    size_t addressSpace = 0;
    // A child still running after this long is killed and reported as hung. Not a measure of
    // speed: only a way for a test to fail instead of waiting for ever.
    int hangSeconds = 120;
};

// Runs `program` with `args`, standard input from /dev/null.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ProgramLimits& limits = {});
// The same with `input` on a pipe to its standard input, closed after it (at most a pipe's buffer,
// 64 KiB: it is written before the child's output is read).
ProgramRun RunProgramWithInput(const std::string& program, const std::vector<std::string>& args,
                               const std::string& input, const ProgramLimits& limits = {});

// False in sanitizer builds, where an address-space limit cannot be set.
bool AddressSpaceLimitsWork();

}  // namespace testsupport
