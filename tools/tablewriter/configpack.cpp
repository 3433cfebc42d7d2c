// configpack: writes "Config.bin" from readable table sources.
//
//   configpack -o Config.bin tables/*.json     JSON sources -> LZF-compressed table file
//   configpack --raw -o Config.dat tables/*.json  the same, not compressed (for tests and fuzz seeds)
//   configpack --dump Config.bin               the rows of a table file as JSON on stdout, as the
//                                              client holds them after its loader's presets
//
// Hand-made data is checked before it is written: a repeated key or an empty text key in any
// key column is refused, and the written file is read back through the client's loader (a raw
// file through the reader alone).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "config/Config.h"
#include "tools/tablewriter/ConfigFile.h"
#include "tools/tablewriter/gen/TableWrite.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Usage() {
    std::cerr << "usage: configpack [--raw] -o OUT.bin SOURCE.json...\n       configpack --dump CONFIG.bin\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "--dump") {
            auto config = table::ConfigFromBin(ReadFile(args[1]));
            if (!config) {
                std::cerr << "configpack: " << args[1] << ": " << config.Error() << "\n";
                return 1;
            }
            std::cout << table::TablesToJson(**config).dump(2) << "\n";
            return 0;
        }
        bool raw = !args.empty() && args[0] == "--raw";
        if (raw) args.erase(args.begin());
        if (args.size() < 3 || args[0] != "-o") return Usage();
        table::ConfigTables tables;
        for (size_t i = 2; i < args.size(); ++i) table::ReadJsonSource(args[i], tables);
        auto problems = table::CheckSampleKeys(tables);
        if (!problems.empty()) {
            for (auto& p : problems) std::cerr << "configpack: " << p << "\n";
            return 1;
        }
        std::vector<uint8_t> bin = raw ? table::WriteTableData(tables) : table::WriteConfigBin(tables);
        if (auto back = raw ? table::LoadConfigData(bin) : table::ConfigFromBin(bin); !back) {
            std::cerr << "configpack: the written file does not read back: " << back.Error() << "\n";
            return 1;
        }
        if (base::Status written = base::WriteFileAtomically(args[1], bin); !written) {
            std::cerr << "configpack: " << written.Error() << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "configpack: " << e.what() << "\n";
        return 1;
    }
}
