// configpack: writes "Config.bin" from readable table sources.
//
//   configpack -o Config.bin tables/*.json     JSON sources -> LZF-compressed table file
//   configpack --raw -o Config.dat tables/*.json  the same, not compressed (for tests and fuzz seeds)
//   configpack --dump Config.bin               the rows of a table file as JSON on stdout, as the
//                                              client holds them after its loader's presets
//
// Hand-made data is checked before it is written: a member given twice in one JSON object, a value
// that its column cannot hold as written (an integer out of range, hundredths beyond the
// fixed-point range, a float beyond the float range), a repeated key or an empty text key in any
// key column is refused with the source file, table, row and column named, and the written file
// is read back through the client's loader (a raw file through the reader alone). Nothing is
// left behind when the output cannot be written.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/FileRead.h"
#include "base/TextEscape.h"
#include "config/Config.h"
#include "tools/tablewriter/ConfigFile.h"
#include "tools/tablewriter/gen/TableWrite.h"

namespace {

// One line on standard error; the text's outside bytes (names and values from the sources)
// are escaped.
int Fail(const std::string& message) {
    std::cerr << "configpack: " << base::EscapeText(message) << "\n";
    return 1;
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
            base::Result<std::vector<uint8_t>> bytes = base::ReadFileBytes(args[1]);
            if (!bytes) return Fail(bytes.Error());
            auto config = table::ConfigFromBin(*bytes);
            if (!config) return Fail(args[1] + ": " + config.Error());
            std::cout << table::TablesToJson(**config).dump(2) << "\n";
            return 0;
        }
        bool raw = !args.empty() && args[0] == "--raw";
        if (raw) args.erase(args.begin());
        if (args.size() < 3 || args[0] != "-o") return Usage();
        table::ConfigTables tables;
        table::RowSources sources;
        for (size_t i = 2; i < args.size(); ++i) sources.Read(args[i], tables);
        auto problems = table::CheckSampleKeys(tables, sources.Namer());
        if (!problems.empty()) {
            for (auto& p : problems) Fail(p);
            return 1;
        }
        std::vector<uint8_t> bin = raw ? table::WriteTableData(tables) : table::WriteConfigBin(tables);
        if (auto back = raw ? table::LoadConfigData(bin) : table::ConfigFromBin(bin); !back)
            return Fail("the written file does not read back: " + back.Error());
        // On failure the writer leaves neither a temporary file nor a changed output behind.
        if (base::Status written = base::WriteFileAtomically(args[1], bin); !written) return Fail(written.Error());
        return 0;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
