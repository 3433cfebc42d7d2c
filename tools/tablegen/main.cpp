// tablegen: turns the table schema files into C++.
//
//   tablegen [OPTIONS] reader OUTDIR SCHEMA...   enums, record classes, fillers, key indexes,
//                                                lookups and the field walks
//   tablegen [OPTIONS] writer OUTDIR SCHEMA...   writers, JSON conversion, key checks and the
//                                                schema listing
//
// Options, for schema sets besides the game's own (test fixtures):
//   --namespace NS      the namespace of the generated code, inside table:: (default: table)
//   --reader-dir DIR    the include path of the reader part's folder (default: config/gen)
//   --writer-dir DIR    the include path of the writer part's folder (default: tools/tablewriter/gen)
//
// Besides the shared ConfigTables.cpp and TableWrite.cpp, each schema file NAME.schema gets its own
// ConfigTables_NAME.cpp and TableWrite_NAME.cpp with the code of the records and tables it
// declares, so that the build compiles them in parallel.
//
// Files are rewritten only when their text changes, so an unchanged schema rebuilds nothing.
#include <filesystem>
#include <iostream>

#include "Schema.h"
#include "Writer.h"
#include "base/AtomicFile.h"

using namespace tablegen;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Target target;
    while (args.size() >= 2 && args[0].rfind("--", 0) == 0) {
        if (args[0] == "--namespace")
            target.ns = args[1];
        else if (args[0] == "--reader-dir")
            target.readerDir = args[1];
        else if (args[0] == "--writer-dir")
            target.writerDir = args[1];
        else
            break;
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool nsOk = target.ns == "table" || target.ns.rfind("table::", 0) == 0;
    if (args.size() < 3 || !nsOk) {
        std::cerr << "usage: tablegen [--namespace table::NS] [--reader-dir DIR] [--writer-dir DIR]\n"
                     "                reader|writer OUTDIR SCHEMA...\n";
        return 2;
    }
    const std::string part = args[0];
    if (part != "reader" && part != "writer") {
        std::cerr << "tablegen: unknown part " << part << "\n";
        return 2;
    }
    const std::filesystem::path out = args[1];
    const std::vector<std::string> files(args.begin() + 2, args.end());
    try {
        const Schema s = ParseSchemas(files);
        const Outputs outputs = Generate(s, files, part == "reader" ? Part::Reader : Part::Writer, target);
        for (const auto& [name, text] : outputs) {
            const base::Status written =
                base::WriteFileIfChanged((out / name).string(), text, base::MissingFolders::Create);
            if (!written) throw SchemaError(written.Error());
        }
    } catch (const std::exception& e) {
        std::cerr << "tablegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
