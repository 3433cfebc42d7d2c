// samplecheck: checks the staged sample data set and, when nothing is refused, publishes it.
//
//   samplecheck --tables tables/*.json --config STAGE/Config.bin --maps plain/*.Text
//               --publish STAGE/Config.bin STAGE/map1011.Text ... --unlisted server_conf.json
//               [--bundle-root bundles --bundles bundles/*.json]
//               [--setups battles/*.json] [--players player/*.json]
//               --out build/release/sample [--client-version V] [--data-version V]
//               [--list-version V] [--replay-version V] [--client-min V] [--root-url URL]
//
// The asset bundles are JSON sources below the bundle folder: "common.json" is the bundle
// "common", "hero/ranger.json" the bundle "hero/ranger". They are opened with the engine's reader,
// checked with their manifest (the "Res" bundle) and published as "Res/<name>", listed in the data
// list as "Res~<name>" with "~" for each "/".
//
// A published "guide.ue" (the node-graph tutorial) must be a graph its reader takes, and a
// published "guide.dat" (the guide content) a content file its reader takes. With bundles, every
// template a battle load asks for must be in them or, for the package's templates, in the
// published "Resources.json".
//
// The battle set-ups and player templates are checked, not published: every row they name must be
// in the tables.
//
// Every refusal is one line "file: row: rule: what" on stderr and the exit code is 1; nothing is
// written then. Otherwise the published files are all read (one that cannot be read ends the run
// before anything is written) and copied into the output folder, and
// "data_version.lua" and "data_list.dat" (the digests of every published file but the unlisted
// ones) are written last.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/AtomicFile.h"
#include "base/FileRead.h"
#include "config/Config.h"
#include "tools/samplecheck/SampleCheck.h"
#include "tutorial/model/GuideFile.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
    base::Result<std::vector<uint8_t>> bytes = base::ReadFileBytes(path);
    if (!bytes) throw std::runtime_error(bytes.Error());
    return std::move(bytes).Value();
}

int Usage() {
    std::cerr << "usage: samplecheck --tables JSON... --config CONFIG.bin --maps TEXT... --publish FILE... "
                 "[--unlisted NAME...] [--bundle-root DIR --bundles JSON...] [--setups JSON...] [--players JSON...] "
                 "--out DIR [--client-version V] "
                 "[--data-version V] [--list-version V] "
                 "[--replay-version V] [--client-min V] [--root-url URL]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::vector<std::string>> lists;
    std::map<std::string, std::string> values;
    const std::set<std::string> listFlags = {"--tables",  "--maps",   "--publish", "--unlisted",
                                             "--bundles", "--setups", "--players"};
    const std::set<std::string> valueFlags = {"--config",         "--out",          "--bundle-root",
                                              "--client-version", "--data-version", "--list-version",
                                              "--replay-version", "--client-min",   "--root-url"};
    std::string current;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (listFlags.count(a)) {
            current = a;
            lists[a];
        } else if (valueFlags.count(a)) {
            if (i + 1 >= argc) return Usage();
            values[a] = argv[++i];
            current.clear();
        } else if (!current.empty()) {
            lists[current].push_back(a);
        } else {
            return Usage();
        }
    }
    if (!values.count("--config") || !values.count("--out") || lists["--tables"].empty()) return Usage();
    if (!lists["--bundles"].empty() && !values.count("--bundle-root")) return Usage();
    try {
        samplecheck::Sources sources = samplecheck::ReadSources(lists["--tables"]);
        samplecheck::SampleInput input;
        input.tableFiles = sources.tableFiles;
        samplecheck::LoadedConfig loaded = samplecheck::LoadConfigForCheck(ReadFile(values["--config"]));
        if (!loaded.config) {
            std::cerr << "samplecheck: " << values["--config"] << ": " << loaded.failure << "\n";
            return 1;
        }
        input.loadErrors = loaded.errors;
        input.config = loaded.config.get();
        for (const std::string& path : lists["--maps"]) {
            const std::vector<uint8_t> bytes = ReadFile(path);
            input.maps.push_back(
                {std::filesystem::path(path).filename().string(), path, std::string(bytes.begin(), bytes.end())});
        }
        std::vector<samplecheck::Refusal> refusals = samplecheck::CheckSample(input);
        for (samplecheck::Refusal& r : samplecheck::CheckSetups(input, lists["--setups"]))
            refusals.push_back(std::move(r));
        for (samplecheck::Refusal& r : samplecheck::CheckPlayerTemplates(input, lists["--players"]))
            refusals.push_back(std::move(r));
        std::vector<samplecheck::BundleSource> bundles;
        for (const std::string& path : lists["--bundles"]) {
            const std::string name = samplecheck::BundleNameOf(values["--bundle-root"], path);
            if (name.empty()) {
                std::cerr << "samplecheck: " << path << ": not a bundle source (.json) below "
                          << values["--bundle-root"] << "\n";
                return 1;
            }
            bundles.push_back({name, path});
        }
        for (samplecheck::Refusal& r : samplecheck::CheckBundles(bundles)) refusals.push_back(std::move(r));
        std::string resourceIndex;
        for (const std::string& path : lists["--publish"])
            if (std::filesystem::path(path).filename() == "Resources.json") resourceIndex = path;
        for (samplecheck::Refusal& r : samplecheck::CheckAssetNames(input, bundles, resourceIndex))
            refusals.push_back(std::move(r));
        for (samplecheck::Refusal& r : samplecheck::CheckMuseumMaps(input, bundles, resourceIndex))
            refusals.push_back(std::move(r));
        // The node-graph tutorial's file is published as it is, so its reader checks it here.
        for (const std::string& path : lists["--publish"]) {
            if (std::filesystem::path(path).filename() != "guide.ue") continue;
            const std::vector<uint8_t> bytes = ReadFile(path);
            for (samplecheck::Refusal& r : samplecheck::CheckGuideGraph(path, std::string(bytes.begin(), bytes.end())))
                refusals.push_back(std::move(r));
        }
        // So is the guide content's file: a refused one would leave a client with the built-in guides.
        for (const std::string& path : lists["--publish"]) {
            if (std::filesystem::path(path).filename() != "guide.dat") continue;
            const std::vector<uint8_t> bytes = ReadFile(path);
            base::Result<GuideConfig> read = tutorial::ReadGuideFile(std::string(bytes.begin(), bytes.end()));
            if (!read) refusals.push_back({path, "content", "guide-content", read.Error()});
        }
        for (const auto& r : refusals) std::cerr << r.Text() << "\n";
        if (!refusals.empty()) {
            std::cerr << "samplecheck: " << refusals.size() << " refusal(s); nothing written\n";
            return 1;
        }

        samplecheck::Versions v;
        if (values.count("--client-version")) v.client = values["--client-version"];
        if (values.count("--data-version")) v.data = values["--data-version"];
        if (values.count("--list-version")) v.list = values["--list-version"];
        if (values.count("--replay-version")) v.replay = values["--replay-version"];
        if (values.count("--client-min")) v.clientMin = values["--client-min"];
        if (values.count("--root-url")) v.rootUrl = values["--root-url"];
        const std::set<std::string> unlisted(lists["--unlisted"].begin(), lists["--unlisted"].end());
        const std::string out = values["--out"];
        std::map<std::string, std::vector<uint8_t>> listed;
        auto write = [&](const std::string& name, std::span<const uint8_t> bytes) {
            if (base::Status s = base::WriteFileAtomically(out + "/" + name, bytes, base::MissingFolders::Create); !s)
                throw std::runtime_error(s.Error());
        };
        // Every published file is read before anything is written, so that one that cannot be
        // read leaves the output folder as it was instead of half replaced.
        std::vector<std::pair<std::string, std::vector<uint8_t>>> published;
        for (const std::string& path : lists["--publish"])
            published.emplace_back(std::filesystem::path(path).filename().string(), ReadFile(path));
        const size_t plainFiles = published.size();
        for (const samplecheck::BundleSource& b : bundles)
            published.emplace_back(samplecheck::BundlePublishedPath(b.name), ReadFile(b.path));
        for (size_t i = 0; i < published.size(); ++i) {
            auto& [name, bytes] = published[i];
            write(name, bytes);
            const std::string listName =
                i < plainFiles ? name : samplecheck::BundleListName(bundles[i - plainFiles].name);
            if (!unlisted.count(name)) listed.emplace(listName, std::move(bytes));
        }
        const std::string version = samplecheck::DataVersionText(v);
        write("data_version.lua", std::span(reinterpret_cast<const uint8_t*>(version.data()), version.size()));
        const std::string list = samplecheck::DataListText(v, listed);
        write("data_list.dat", std::span(reinterpret_cast<const uint8_t*>(list.data()), list.size()));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "samplecheck: " << e.what() << "\n";
        return 1;
    }
}
