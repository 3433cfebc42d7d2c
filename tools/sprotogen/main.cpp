// sprotogen: reads the protocol's sproto schema files and writes the C++ record classes.
//   sprotogen --root <source root> --out <output folder> --set <folder> <schema files...>
// Each schema file <root>/<path>.sproto gives <out>/<path>.h (its record classes) and
// <out>/<path>.cpp (their operations); <out>/<set>/SprotoTypeFwd.h declares every class and
// defines the groups and messages; <out>/<set>/SprotoMessages.{h,cpp} is the set's tag table.
//   ... --dispatch <manifest> --dispatch-out <folder>
// writes instead the dispatch of the manifest's incoming messages into <out>/<folder>/
// (DispatchTable.{h,cpp}, <Manager>Handlers.h per manager, Probes.h), the records left to the
// run without it; handler headers of managers the manifest no longer names are removed.
//   ... --dispatch <manifest> --answers-out <folder>
// writes instead the test server's typed answers into <out>/<folder>/ (Answers.{h,cpp}): one per
// message a client sends, that is every message but the manifest's pushes.
// Files are only rewritten when their content changes, so an unchanged schema rebuilds nothing.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Answers.h"
#include "Dispatch.h"
#include "Schema.h"
#include "Writer.h"
#include "base/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw sprotogen::SchemaError("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int Usage() {
    std::cerr << "usage: sprotogen --root <dir> --out <dir> --set <folder> [--dispatch <manifest> --dispatch-out "
                 "<folder> | --answers-out <folder>] <file.sproto>...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root;
    fs::path out;
    std::string set;
    fs::path manifestPath;
    std::string dispatchOut;
    std::string answersOut;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--root" || a == "--out" || a == "--set" || a == "--dispatch" || a == "--dispatch-out" ||
             a == "--answers-out") &&
            i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--root") root = v;
            if (a == "--out") out = v;
            if (a == "--set") set = v;
            if (a == "--dispatch") manifestPath = v;
            if (a == "--dispatch-out") dispatchOut = v;
            if (a == "--answers-out") answersOut = v;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            inputs.emplace_back(a);
        }
    }
    if (root.empty() || out.empty() || set.empty() ||
        manifestPath.empty() != (dispatchOut.empty() && answersOut.empty()) ||
        (!dispatchOut.empty() && !answersOut.empty()))
        return Usage();

    try {
        sprotogen::Schema schema;
        std::vector<sprotogen::SchemaFile> files;
        for (const fs::path& input : inputs) {
            fs::path relative = fs::relative(fs::absolute(input), fs::absolute(root));
            if (relative.empty() || *relative.begin() == "..") {
                throw sprotogen::SchemaError(input.string() + " is not under " + root.string());
            }
            relative.replace_extension();
            std::string rel = relative.generic_string();
            if (rel == set + "/SprotoTypeFwd" || rel == set + "/SprotoMessages") {
                throw sprotogen::SchemaError(input.string() + ": this file name is taken by the generated headers");
            }
            schema.Parse(files.size(), ReadFile(input), relative.generic_string() + ".sproto");
            files.push_back({input.string(), rel});
        }
        schema.Resolve();
        auto write = [&](const std::string& name, const std::string& content) {
            base::Status written =
                base::WriteFileIfChanged((out / name).string(), content, base::MissingFolders::Create);
            if (!written) throw sprotogen::SchemaError(written.Error());
        };
        if (manifestPath.empty()) {
            for (const auto& [name, content] : sprotogen::Generate(schema, files, set)) write(name, content);
            return 0;
        }
        fs::path shown = fs::relative(fs::absolute(manifestPath), fs::absolute(root));
        if (shown.empty() || *shown.begin() == "..") shown = manifestPath;
        const std::string manifestName = shown.generic_string();
        const sprotogen::Manifest manifest = sprotogen::ParseManifest(schema, ReadFile(manifestPath), manifestName);
        if (!answersOut.empty()) {
            for (const auto& [name, content] : sprotogen::GenerateAnswers(schema, files, manifest, answersOut,
                                                                          set + "/SprotoTypeFwd.h", manifestName))
                write(name, content);
            return 0;
        }
        const sprotogen::Outputs outputs =
            sprotogen::GenerateDispatch(files, manifest, dispatchOut, set + "/SprotoTypeFwd.h", manifestName);
        for (const auto& [name, content] : outputs) write(name, content);
        // The folder is the dispatch's alone: a handler header of a manager that left the manifest goes.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out / dispatchOut, ec)) {
            const std::string name = dispatchOut + "/" + e.path().filename().string();
            if (e.path().extension() == ".h" && !outputs.contains(name)) fs::remove(e.path(), ec);
        }
    } catch (const std::exception& e) {
        std::cerr << "sprotogen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
