#include "app/ClientOptions.h"

#include "base/IntParse.h"

#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

std::string ClientUsage() {
    return "usage: client [--frames N] [--data DIR] [--help]\n"
           "  --frames N   run the frame loop for N frames (default 300)\n"
           "  --data DIR   the folder of the game's data files\n"
           "  --help       show this text\n";
}

base::Result<ClientOptions> ParseClientOptions(const std::vector<std::string>& args) {
    ClientOptions options;
    const auto fail = [](std::string why) { return base::Result<ClientOptions>::Fail(std::move(why)); };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (name == "--help" || name == "-h") {
            if (inlineValue) return fail("option --help takes no value");
            options.help = true;
            continue;
        }
        if (name != "--frames" && name != "--data") return fail("unknown option '" + args[i] + "'");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
            value = args[++i];
        }
        if (name == "--frames") {
            if (!base::ParseCount(value, std::numeric_limits<int32_t>::max(), options.frames))
                return fail("option --frames needs a whole number from 0 to 2147483647, not '" + value + "'");
        } else {
            std::error_code ec;
            if (value.empty() || !std::filesystem::is_directory(value, ec))
                return fail("data folder '" + value + "' is not a directory");
            options.dataFolder = value;
        }
    }
    return options;
}
