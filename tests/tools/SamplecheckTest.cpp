// samplecheck as a program, run on the staged sample set as target sample_data runs it: a checked
// set is published with its data list, and a refused set (or one whose files cannot all be read)
// writes nothing, so the published folder stays as it was.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the samplecheck program as a child process on the staged sample files and judges it by exit
// code, error text and the bytes it leaves in its output folder. SampleArgs gathers the input
// paths, a test may point some of them at damaged copies in a temporary folder, and To() turns the
// result into an argument list. Tests about an already published folder first need a run that
// succeeds, then compare a Snapshot() taken before the refused run with one taken after it. The
// sample folders and program paths come from macros that the build has to define.
std::string ReadChecked(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // A file that does not open fails the test but still yields an empty string, and the caller
    // goes on.
    EXPECT_TRUE(in) << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file under a folder (relative name -> bytes); an absent folder is empty.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    // The directory iterator throws on a path that does not exist, so this check has to come
    // before it.
    if (!fs::exists(folder)) return files;
    // Folders are entered too, with "/" in place of bytes, so that an empty folder left behind
    // also makes two snapshots differ.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        files[e.path().lexically_relative(folder).string()] =
            e.is_regular_file() ? ReadChecked(e.path().string()) : "/";
    return files;
}

// Looks at the folder itself and not at its sub-folders. The extension includes its dot, and an
// empty one takes every regular file. The paths are sorted because directory iteration has no set
// order.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension) {
    std::vector<std::string> paths;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && (extension.empty() || e.path().extension() == extension))
            paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Every file with the extension below a folder, its sub-folders included (target sample_data's
// bundle sources), in name order.
std::vector<std::string> FilesBelow(const std::string& folder, const std::string& extension) {
    std::vector<std::string> paths;
    // An empty extension is no wildcard here, unlike in FilesIn: it would match just the files
    // that have no extension.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == extension) paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The command line of target sample_data over the given sources, configuration and output.
struct SampleArgs {
    std::vector<std::string> tables = FilesIn(std::string(SAMPLE_SOURCE_DIR) + "/tables", ".json");
    std::string config = std::string(SAMPLE_STAGE_DIR) + "/Config.bin";
    std::vector<std::string> maps;
    // With the empty extension this takes every file directly in the stage folder, Config.bin
    // among them, but nothing from its "plain" sub-folder. A test that replaces the configuration
    // therefore has to change both config and this list.
    std::vector<std::string> publish = FilesIn(SAMPLE_STAGE_DIR, "");
    // Has to stay declared above bundles: members are initialised in the order of their
    // declaration, and the initialiser of bundles reads this one.
    std::string bundleRoot = std::string(SAMPLE_SOURCE_DIR) + "/bundles";
    std::vector<std::string> bundles = FilesBelow(bundleRoot, ".json");
    std::vector<std::string> setups = FilesIn(std::string(SAMPLE_SOURCE_DIR) + "/battles", ".json");
    std::vector<std::string> players = FilesIn(std::string(SAMPLE_SOURCE_DIR) + "/player", ".json");

    // The maps come from two folders, so they are joined here: the source maps first, then the
    // staged plain ones, each group sorted by itself.
    SampleArgs() {
        maps = FilesIn(std::string(SAMPLE_SOURCE_DIR) + "/maps", ".Text");
        for (const std::string& m : FilesIn(std::string(SAMPLE_STAGE_DIR) + "/plain", ".Text")) maps.push_back(m);
    }
    // Each option is followed by its values up to the next option, and a list that is empty leaves
    // its option with none. Nothing in the object changes, so one SampleArgs can be run against
    // several output folders.
    std::vector<std::string> To(const std::string& out) const {
        std::vector<std::string> a = {"--tables"};
        a.insert(a.end(), tables.begin(), tables.end());
        a.insert(a.end(), {"--config", config, "--maps"});
        a.insert(a.end(), maps.begin(), maps.end());
        a.push_back("--publish");
        a.insert(a.end(), publish.begin(), publish.end());
        a.insert(a.end(),
                 {"--unlisted", "server_conf.json", "Resources.json", "--bundle-root", bundleRoot, "--bundles"});
        a.insert(a.end(), bundles.begin(), bundles.end());
        a.push_back("--setups");
        a.insert(a.end(), setups.begin(), setups.end());
        a.push_back("--players");
        a.insert(a.end(), players.begin(), players.end());
        a.insert(a.end(), {"--out", out});
        return a;
    }
};

}  // namespace

// Publishes the good set, then damages one number in a copy of the tables, packs a configuration
// from that copy and runs again, first into the published folder and then into one that does not
// exist.
TEST(Samplecheck, ARefusedSetWritesNothingAndLeavesThePublishedFolderAsItWas) {
    testsupport::TempFolder dir;
    const std::string out = dir.File("published");
    const SampleArgs good;
    // Without this an empty stage folder would let the loop over the staged files pass with
    // nothing compared.
    ASSERT_FALSE(good.publish.empty());

    // The checked set: every staged file, then the version and the data list.
    auto run = testsupport::RunProgram(SAMPLECHECK_BIN, good.To(out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The baseline for the comparison after the refused run, so it must be taken before anything
    // else writes to the folder.
    const std::map<std::string, std::string> published = Snapshot(out);
    // The bundles go below "Res/" (the folder, and each sub-folder of a bundle's name, is one entry
    // of its own).
    ASSERT_GE(good.bundles.size(), 2u);
    // A set, since several bundles can share a folder that appears just once in the snapshot. For
    // hero/ranger.json below the bundle root the parent is "hero", which adds "Res/hero";
    // common.json has an empty parent and adds nothing.
    std::set<std::string> folders = {"Res"};
    for (const std::string& path : good.bundles) {
        const fs::path folder = fs::path(path).lexically_relative(good.bundleRoot).parent_path();
        if (!folder.empty()) folders.insert("Res/" + folder.generic_string());
    }
    // The last 2 are data_version.lua and data_list.dat. With 10 staged files and 2 bundles
    // directly in the root the sum is 10 + 1 + 2 + 2 = 15, so a stray extra file fails here even
    // though no later check names it.
    EXPECT_EQ(published.size(), good.publish.size() + folders.size() + good.bundles.size() + 2);
    for (const std::string& path : good.publish)
        EXPECT_EQ(published.at(fs::path(path).filename().string()), ReadChecked(path)) << path;
    // A bundle is published without its .json extension but with the same bytes.
    EXPECT_EQ(published.at("Res/Res"), ReadChecked(good.bundleRoot + "/Res.json"));
    EXPECT_EQ(published.at("Res/common"), ReadChecked(good.bundleRoot + "/common.json"));
    // These two stop the test when an entry is missing, because at() below would throw instead of
    // giving a readable failure.
    ASSERT_TRUE(published.count("data_version.lua"));
    ASSERT_TRUE(published.count("data_list.dat"));
    EXPECT_NE(published.at("data_list.dat").find("\"Config.bin\""), std::string::npos);
    // The data list writes the folder separator as "~", so the file Res/Res is listed as Res~Res.
    EXPECT_NE(published.at("data_list.dat").find("\"Res~Res\""), std::string::npos);
    EXPECT_NE(published.at("data_list.dat").find("\"Res~common\""), std::string::npos);
    EXPECT_EQ(published.at("data_list.dat").find("server_conf.json"), std::string::npos);  // unlisted

    // A broken copy of the sources, packed as the build packs it: an arrow of speed 0.
    const std::string broken = dir.File("tables");
    fs::create_directories(broken);
    SampleArgs bad;
    // The loop goes by reference: every table is copied to the new folder and its entry in
    // bad.tables is redirected to the copy, while only skills.json has its text changed.
    for (std::string& path : bad.tables) {
        std::string text = ReadChecked(path);
        if (fs::path(path).filename() == "skills.json") {
            const std::string from = R"("BulletParam": {"Angle": 980, "Speed": 900})";
            // The search text must match the sample byte for byte, spaces included. If the sample
            // is reworded the test stops here, rather than running an undamaged set and failing
            // later with a misleading message.
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, from.size(), R"("BulletParam": {"Angle": 980, "Speed": 0})");
        }
        // Redirected only after the original has been read and its name compared. The refusal
        // expected below names this new path.
        path = broken + "/" + fs::path(path).filename().string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // Packed from the damaged tables, so that the tables and the binary carry the same change. It
    // keeps the name Config.bin because it also takes the place of the staged file in the publish
    // list.
    bad.config = dir.File("Config.bin");
    std::vector<std::string> pack = {"-o", bad.config};
    pack.insert(pack.end(), bad.tables.begin(), bad.tables.end());
    run = testsupport::RunProgram(CONFIGPACK_BIN, pack);
    // The packer itself accepts a speed of 0, which leaves the refusal to samplecheck.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The staged files are published from the folder the broken configuration sits beside.
    for (std::string& path : bad.publish)
        if (fs::path(path).filename() == "Config.bin") path = bad.config;

    run = testsupport::RunProgram(SAMPLECHECK_BIN, bad.To(out));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(broken + "/skills.json: Bullet 9003: bullet-speed: "), std::string::npos) << run.err;
    // The count shows that the one changed number causes one refusal and no others, and the match
    // at the end shows that nothing is printed after the summary.
    EXPECT_TRUE(run.err.ends_with("samplecheck: 1 refusal(s); nothing written\n")) << run.err;
    EXPECT_EQ(run.out, "");
    // Compares names, folders and bytes together, so a file added, removed or rewritten with other
    // content shows up here.
    EXPECT_EQ(Snapshot(out), published);
    // Nor is a folder made that was not there.
    run = testsupport::RunProgram(SAMPLECHECK_BIN, bad.To(dir.File("new")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir.File("new")));
}

TEST(Samplecheck, AFileThatCannotBeReadLeavesThePublishedFolderAsItWas) {
    testsupport::TempFolder dir;
    const std::string out = dir.File("published");
    SampleArgs args;
    auto run = testsupport::RunProgram(SAMPLECHECK_BIN, args.To(out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // An older set stands published (other bytes in every file).
    for (const auto& [name, bytes] : Snapshot(out))
        if (bytes != "/") std::ofstream(out + "/" + name, std::ios::trunc) << "older " << name;
    // Taken after the files were overwritten with "older" text. Had the first run's bytes been
    // left in place, copying the same set again would change nothing and a partial copy would go
    // unseen.
    const std::map<std::string, std::string> published = Snapshot(out);
    // A checked set whose last published file is missing: the files before it are not copied.
    args.publish.push_back(dir.File("missing.Text"));
    run = testsupport::RunProgram(SAMPLECHECK_BIN, args.To(out));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("missing.Text"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(out), published);
}

// Runs three times into one folder: the sample as it is, then with an unlisted bundle, then with
// that bundle added to the manifest.
TEST(Samplecheck, ABundleTheManifestDoesNotListIsRefusedAndNothingIsWritten) {
    testsupport::TempFolder dir;
    const std::string out = dir.File("published");
    SampleArgs args;
    auto run = testsupport::RunProgram(SAMPLECHECK_BIN, args.To(out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::map<std::string, std::string> published = Snapshot(out);
    // The sample's bundles and one more of a folder part, which the manifest does not name.
    const std::string bundles = dir.File("bundles");
    fs::create_directories(bundles + "/hero");
    for (std::string& path : args.bundles) {
        // The path below the bundle root is kept, because the bundle's name comes from it:
        // common.json stays common.json, and a file in a sub-folder stays in that sub-folder.
        const std::string copy = bundles + "/" + fs::path(path).lexically_relative(args.bundleRoot).generic_string();
        // copy_file does not create missing parent folders.
        fs::create_directories(fs::path(copy).parent_path());
        fs::copy_file(path, copy);
        path = copy;
    }
    // Changed only after the loop, which still needs the old root to work out each relative path.
    args.bundleRoot = bundles;
    // Added before the file exists, so that back() gives the path to write to, and later the path
    // to compare with.
    args.bundles.push_back(bundles + "/hero/ranger.json");
    std::ofstream(args.bundles.back())
        << R"({"assets": [{"path": "Assets/Res/hero/ranger/icon.png", "type": "Sprite"}]})";
    run = testsupport::RunProgram(SAMPLECHECK_BIN, args.To(out));
    EXPECT_EQ(run.exitCode, 1);
    // The name hero/ranger in the message is the file's path below the root without its extension.
    EXPECT_NE(run.err.find(bundles + "/hero/ranger.json: bundle hero/ranger: bundle-manifest: "), std::string::npos)
        << run.err;
    EXPECT_TRUE(run.err.ends_with("samplecheck: 1 refusal(s); nothing written\n")) << run.err;
    EXPECT_EQ(Snapshot(out), published);

    // Listed in the manifest (after the sample's own), it is published in its sub-folder under its
    // "~" name.
    std::string manifest = ReadChecked(bundles + "/Res.json");
    // The last bracket is taken as the end of the bundle list. Inserting a comma and an entry
    // before it turns [A, B] into [A, B, C], which relies on the list already having an entry.
    const size_t end = manifest.rfind(']');
    ASSERT_NE(end, std::string::npos);
    manifest.insert(end, R"(, {"name": "hero/ranger", "dependencies": ["common"]})");
    std::ofstream(bundles + "/Res.json", std::ios::trunc) << manifest;
    run = testsupport::RunProgram(SAMPLECHECK_BIN, args.To(out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::map<std::string, std::string> now = Snapshot(out);
    EXPECT_EQ(now.at("Res/hero/ranger"), ReadChecked(args.bundles.back()));
    EXPECT_NE(now.at("data_list.dat").find("\"Res~hero~ranger\""), std::string::npos) << now.at("data_list.dat");
}

TEST(Samplecheck, ANodeGraphTutorialItsReaderRefusesIsRefusedWithTheReadersLine) {
    testsupport::TempFolder dir;
    SampleArgs args;
    // The iterator is used again below to put the damaged copy in this place, so nothing may be
    // added to args.publish in between.
    const auto staged = std::find_if(args.publish.begin(), args.publish.end(),
                                     [](const std::string& p) { return fs::path(p).filename() == "guide.ue"; });
    ASSERT_NE(staged, args.publish.end()) << "the sample set publishes guide.ue";
    std::string text = ReadChecked(*staged);
    const std::string from = R"("Source": 7, "SourcePort": "Out", "Target": 2)";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    // The connection now leads to node 12 instead of node 2, and the same 12 has to come back in
    // the reader's message.
    text.replace(at, from.size(), R"("Source": 7, "SourcePort": "Out", "Target": 12)");
    const std::string broken = dir.File("guide.ue");
    std::ofstream(broken, std::ios::binary) << text;
    *staged = broken;
    auto run = testsupport::RunProgram(SAMPLECHECK_BIN, args.To(dir.File("published")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(broken + ": graph: guide-graph: Connections[6]: cant find node by id:12"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir.File("published")));
}

TEST(Samplecheck, TheGuideContentFileIsPublishedAndListedOrRefusedWithTheReadersLine) {
    testsupport::TempFolder dir;
    SampleArgs args;
    const auto staged = std::find_if(args.publish.begin(), args.publish.end(),
                                     [](const std::string& p) { return fs::path(p).filename() == "guide.dat"; });
    ASSERT_NE(staged, args.publish.end()) << "the sample set publishes guide.dat";
    auto run = testsupport::RunProgram(SAMPLECHECK_BIN, args.To(dir.File("published")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadChecked(dir.File("published/guide.dat")), ReadChecked(*staged));
    EXPECT_NE(ReadChecked(dir.File("published/data_list.dat")).find("\"guide.dat\""), std::string::npos);

    const std::string broken = dir.File("guide.dat");
    // The id is a string where the reader wants an integer; the expected message points at it as
    // guides[0].id.
    std::ofstream(broken, std::ios::binary) << R"({"guides": [{"id": "one"}]})";
    *staged = broken;
    // Uses another output folder than the run that succeeded, so that the folder's absence can be
    // checked.
    run = testsupport::RunProgram(SAMPLECHECK_BIN, args.To(dir.File("refused")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(broken + ": content: guide-content: guides[0].id: not an integer"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir.File("refused")));
}

// A battle set-up or player template naming a row the tables lack is refused, one line for the row,
// and nothing is published.
TEST(Samplecheck, ASetUpOrTemplateNamingARowTheTablesLackIsRefused) {
    struct Case {
        const char* file;  // below the sample's source folder
        const char* at;    // a JSON pointer into it
        nlohmann::json value;
        const char* line;  // the refusal after the damaged copy's path
    };
    // Each case changes one value in one file. A pointer can also name a member to be added, as
    // with colour, and one ending in "-" appends to the array. Pointers count from zero, while the
    // card set messages do not: /card_sets/1 goes with "card_sets 2". Lines that end in ": " match
    // just the start of a message.
    const Case cases[] = {
        {"battles/dungeon-2011.json", "/sides/0/map", "map9999.Text", ": sides[0]: unknown-row: no map map9999.Text"},
        {"battles/dungeon-2011.json", "/sides/0/hero/id", 9001, ": sides[0]: unknown-row: no hero row 9001"},
        {"battles/dungeon-2011.json", "/sides/0/hero/skin", 99011, ": sides[0]: unknown-row: no hero skin row 99011"},
        {"battles/dungeon-2011.json", "/sides/0/godTowers/0/id", 9002,
         ": sides[0]: unknown-row: no god tower row 9002"},
        {"battles/dungeon-2011.json", "/sides/0/towers/1", 20199, ": sides[0]: unknown-row: no tower row 20199"},
        {"battles/dungeon-2011.json", "/sides/0/techs/2/id", 299, ": sides[0]: unknown-row: no tech row of type 299"},
        {"battles/dungeon-2011.json", "/sides/0/items", nlohmann::json::parse(R"([{"id": 9999999, "level": 1}])"),
         ": sides[0]: unknown-row: no battle item row 9999999"},
        {"battles/dungeon-2011.json", "/sides/0/runes/0/id", 1609999, ": sides[0]: unknown-row: no rune row 1609999"},
        {"battles/pvp-robot-pair.json", "/sides/1/hero/id", 9001, ": sides[1]: unknown-row: no hero row 9001"},
        {"battles/dungeon-2011.json", "/sides/0/colour", 1, ": set-up: run-file: "},
        {"player/sample.json", "/player/basic/items/0/id", 999999, ": items: unknown-row: no item row 999999"},
        {"player/sample.json", "/player/basic/heroes/0/hero_id", 9001, ": heroes: unknown-row: no hero row 9001"},
        {"player/sample.json", "/player/basic/heroes/0/skin", 99012,
         ": heroes: unknown-row: no hero skin row of item 99012"},
        {"player/sample.json", "/player/basic/card_sets/1/main_hero", 9002,
         ": card_sets 2: unknown-row: no hero row 9002"},
        {"player/sample.json", "/player/basic/card_sets/0/towers/0", 109,
         ": card_sets 1: unknown-row: no tower row of type 109"},
        {"player/sample.json", "/player/basic/techs/0/tech_type", 109, ": techs: unknown-row: no tech row of type 109"},
        {"player/sample.json", "/player/basic/runes/0/id", 1609999, ": runes: unknown-row: no rune row 1609999"},
        {"player/sample.json", "/player/basic/check_points/1/id", 9012,
         ": check_points: unknown-row: no check point row 9012"},
        {"player/sample.json", "/player/basic/check_points/1/level", 999,
         ": check_points: unknown-row: no check point of level 999"},
        {"player/sample.json", "/mails/0/attachment/2/id", 999503, ": mails: unknown-row: no item row 999503"},
        {"player/new.json", "/player/colour", 1, ": template: run-file: "},
        // Hero 1001 (level 10) has the talent that puts tower type 203 in place of 201.
        {"player/sample.json", "/player/basic/techs/-", nlohmann::json::parse(R"({"tech_type": 203, "tech_level": 3})"),
         ": techs: replaced-tower-cap: hero 1001's talent 100105 replaces type 201 by 203, and both have a level "
         "tech"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.at);
        // The folder, the document and the arguments are made anew for each case, so that damage
        // from one case cannot reach the next.
        testsupport::TempFolder dir;
        const std::string source = std::string(SAMPLE_SOURCE_DIR) + "/" + c.file;
        nlohmann::json doc = nlohmann::json::parse(ReadChecked(source));
        doc[nlohmann::json::json_pointer(c.at)] = c.value;
        const std::string damaged = dir.File(fs::path(c.file).filename().string());
        std::ofstream(damaged, std::ios::binary) << doc.dump(2);
        SampleArgs args;
        // One loop serves both lists, as a case may damage a battle or a player file. Just the
        // entry that is the same file on disk as the source is replaced; the rest stay as they
        // are.
        for (std::vector<std::string>* files : {&args.setups, &args.players})
            for (std::string& path : *files)
                if (fs::equivalent(path, source)) path = damaged;
        auto run = testsupport::RunProgram(SAMPLECHECK_BIN, args.To(dir.File("published")));
        EXPECT_EQ(run.exitCode, 1);
        // The copy's path and the message are searched as one string, so the refusal has to be
        // reported against the damaged file.
        EXPECT_NE(run.err.find(damaged + c.line), std::string::npos) << run.err;
        EXPECT_TRUE(run.err.ends_with("samplecheck: 1 refusal(s); nothing written\n")) << run.err;
        EXPECT_FALSE(fs::exists(dir.File("published")));
    }
}
