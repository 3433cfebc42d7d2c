#pragma once
// The command line of the client program.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"

struct ClientOptions {
    int32_t frames = 300;  // frames of the frame loop to run
    std::string dataFolder;
    bool help = false;
};

// Reads "--frames N", "--data DIR" and "--help" (also in the form "--frames=N"). The data folder
// must be an existing directory. The error says which option is wrong and why.
base::Result<ClientOptions> ParseClientOptions(const std::vector<std::string>& args);

std::string ClientUsage();
