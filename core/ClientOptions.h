#pragma once
// The command line of the client program.
#include <cstdint>
#include <string>
#include <vector>

struct ClientOptions {
    int32_t frames = 300;  // frames of the frame loop to run
    std::string dataFolder;
    bool help = false;
};

struct ClientOptionsResult {
    ClientOptions options;
    std::string error;  // empty when the command line was good
    bool ok() const { return error.empty(); }
};

// Reads "--frames N", "--data DIR" and "--help" (also in the form "--frames=N"). The data folder
// must be an existing directory.
ClientOptionsResult ParseClientOptions(const std::vector<std::string>& args);

std::string ClientUsage();
