// battlerun's play and replay modes on the sample data: the faults of outside files (one line
// naming the file, exit code 2, nothing written), where a changed saved run diverges, and that
// the view recorder and the two saved forms leave every hash as it was.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using testsupport::RunProgram;

// The path is relative, so ReadText finds the file only when the tests run from the folder that
// holds data/.
const std::string kMeadow = "data/sample/battles/campaign-1011.json";

// A file that cannot be opened gives an empty string here, not an error; json::parse then throws
// on it, so a missing sample still stops the test that reads it. Binary mode keeps each byte as it
// is on disk.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is out before a
// program started on the next line reads it. An old file is cut to nothing first, and zero bytes
// inside `text` are written too.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The lines of `out` that start with `prefix`.
std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
    // The prefix has to stand at the start of a line, which tells "replay matches" of a replay
    // from "verify: replay matches" of a play. Two outputs without a fitting line give equal,
    // empty lists, so a test that compares two results also needs a check that a line is there.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) lines.push_back(line);
    return lines;
}

// The meadow's set-up with one side member replaced.
std::string MeadowWith(const std::string& key, const json& value) {
    json setup = json::parse(ReadText(kMeadow));
    // On a json that is not const, [] replaces a member or adds one that is not there. That is how
    // "colour" gets in as an unknown member while the rest of the set-up stays as the sample has
    // it.
    setup["sides"][0][key] = value;
    return setup.dump();
}

// A traced run of the meadow saved to `folder`.
void SaveMeadow(const std::string& folder) {
    // The ASSERT below returns only from this function, hence the void result; the calling test
    // itself goes on. Later code reads or replaces inputs.json, battlelog-0.bin, result.txt and
    // hashes.txt in this folder.
    const auto run = RunProgram(BATTLERUN_BIN, {"play", kMeadow, "--save", folder, "--trace"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace

// The first table gives play a broken set-up; the second gives replay a good saved run in which
// one file was replaced.
TEST(BattlerunRuns, BadInputIsOneLineNamingTheFileAndWritesNothing) {
    testsupport::TempFolder tmp;
    const std::string setup = tmp.File("setup.json");
    struct Case {
        // Also part of the save folder's name, so it has to be unique in the table and free of
        // slashes.
        std::string name;
        std::string setupText;  // written to `setup` unless empty
        std::string says;       // the fault after "battlerun: <setup>: "
    } cases[] = {
        {"missing file", "", "cannot open the file"},
        {"malformed", "{\"sides\": [", "not JSON"},
        {"number beyond any number type", "{\"sides\": 1e99999}", "not JSON"},
        {"unknown member", MeadowWith("colour", "red"), "setup.sides[0]: unknown member \"colour\""},
        {"wrong type", MeadowWith("seed", "many"), "setup.sides[0].seed: not a whole number"},
        {"map outside the folder", MeadowWith("map", "../sample/map1011.Text"),
         "map \"../sample/map1011.Text\" is not a plain file name of the data folder"},
        {"map missing", MeadowWith("map", "map9999.Text"), "cannot open the file"},
        {"hero row missing", MeadowWith("hero", {{"id", 4242}}), "side 0: no hero row 4242"},
        {"tower row missing", MeadowWith("towers", {10101, 999}), "side 0: no tower row 999"},
        {"skin row missing", MeadowWith("hero", {{"id", 1001}, {"skin", 77}}), "side 0: no hero skin row 77"},
        {"god tower row missing", MeadowWith("godTowers", {{{"id", 4242}}}), "side 0: no god tower row 4242"},
        {"rune row missing", MeadowWith("runes", {{{"id", 4}}}), "side 0: no rune row 4"},
        {"battle item row missing", MeadowWith("items", {{{"id", 5}}}), "side 0: no battle item row 5"},
        {"tech row missing", MeadowWith("techs", {{{"id", 9999}}}), "side 0: no tech row of type 9999"},
        {"mode without a battle type", MeadowWith("mode", 5), "side 0: mode 5 names no battle type"},
        {"inputs not in the frame form", MeadowWith("inputs", {{"frames", json::array()}}),
         "setup.sides[0].inputs: not a list"},
        {"an input of no type",
         MeadowWith("inputs", json::parse(R"([{"frame":40,"inputs":[{"type":"Fly","args":[]}]}])")),
         "setup.sides[0].inputs[0].inputs[0].type: unknown input type \"Fly\""},
        {"an input frame twice",
         MeadowWith("inputs", json::parse(R"([{"frame":40,"inputs":[]},{"frame":40,"inputs":[]}])")),
         "setup.sides[0].inputs[1].frame: frame 40 comes twice"},
    };
    for (const Case& c : cases) {
        // Without this the "missing file" case would hold only as the first row: anywhere else the
        // text of the row before would still lie at this path.
        std::filesystem::remove(setup);
        if (!c.setupText.empty()) WriteText(setup, c.setupText);
        // A folder of its own for each case, so that its existence after the run can only be the
        // work of that run.
        const std::string saveTo = tmp.File("run-" + c.name);
        const auto run = RunProgram(BATTLERUN_BIN, {"play", setup, "--save", saveTo});
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
        // One line break in all: the line is ended and nothing follows it, not even the usage text
        // that a bad option brings.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(saveTo)) << c.name;
        // The file named is the one at fault (the set-up, or the map it names).
        EXPECT_TRUE(run.err.starts_with("battlerun: " + setup + ": ") ||
                    run.err.find("map9999.Text: ") != std::string::npos)
            << c.name << ": " << run.err;
    }

    // The saved run's files.
    const std::string saved = tmp.File("saved");
    // This run stays untouched. Each case below changes a copy, so a fault can come from the
    // replaced file alone.
    SaveMeadow(saved);
    struct RunCase {
        std::string name;
        // Used twice: as the file to replace in the copy and as the path the error line has to
        // begin with.
        std::string file;
        // A std::string and not a plain literal because the sproto case holds a zero byte: with
        // the length 3 given, all of 05 00 01 is kept, while the literal alone would end after the
        // first byte.
        std::string text;
        // Extra arguments after the folder. The fault in battlelog-0.bin is looked for with
        // "--from sproto", the ones in inputs.json without any option.
        std::vector<std::string> options;
        std::string says;
    } runCases[] = {
        {"unknown input type",
         "inputs.json",
         R"({"sides":[{"frames":[{"frame":3,"inputs":[{"type":"Fly","args":[]}]}]}]})",
         {},
         "log.sides[0].frames[0].inputs[0].type: unknown input type \"Fly\""},
        {"unknown log member",
         "inputs.json",
         R"({"sides":[{"frames":[]}],"more":1})",
         {},
         "log: unknown member \"more\""},
        {"log argument too large",
         "inputs.json",
         R"({"sides":[{"frames":[{"frame":3,"inputs":[{"type":"SpawnWave","args":[4294967296]}]}]}]})",
         {},
         "log.sides[0].frames[0].inputs[0].args[0]: 4294967296 is out of range"},
        {"sproto log that does not decode",
         "battlelog-0.bin",
         std::string("\x05\x00\x01", 3),
         {"--from", "sproto"},
         "the bytes do not decode"},
        {"malformed result", "result.txt", "frames many hash x\n", {}, "a malformed frames line"},
    };
    for (const RunCase& c : runCases) {
        const std::string folder = tmp.File("changed-" + c.file);
        // Three cases change inputs.json and so share the folder "changed-inputs.json". The old
        // copy has to go first, since std::filesystem::copy throws on a file that is already
        // there.
        std::filesystem::remove_all(folder);
        std::filesystem::copy(saved, folder);
        WriteText(folder + "/" + c.file, c.text);
        std::vector<std::string> args = {"replay", folder};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto run = RunProgram(BATTLERUN_BIN, args);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        // The path has to be that of the changed copy and stand at the very start, so a message
        // about another file of the run fails here.
        EXPECT_TRUE(run.err.starts_with("battlerun: " + folder + "/" + c.file + ": ")) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
    }
}

TEST(BattlerunRuns, AChangedInputDivergesAtTheFrameItFirstApplied) {
    testsupport::TempFolder tmp;
    const std::string saved = tmp.File("saved");
    SaveMeadow(saved);
    // The unchanged run has to match first; otherwise a divergence below could not be put down to
    // the change.
    const auto same = RunProgram(BATTLERUN_BIN, {"replay", saved});
    EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
    EXPECT_EQ(Lines(same.out, "replay matches at every one of ").size(), 1u) << same.out;

    const json log = json::parse(ReadText(saved + "/inputs.json"));
    // The first tower the automatic player built.
    size_t built = 0;
    // The search looks at the first input of each entry only, and the changes below are made to
    // that same inputs[0]. An entry with a tower further back in its list is passed over.
    const json& frames = log["sides"][0]["frames"];
    while (built < frames.size() && frames[built]["inputs"][0]["type"] != "BuildingTower") ++built;
    // `built` equals the size when no entry fits, and reading frames[built] would then be out of
    // bounds, so this check has to come before the next line.
    ASSERT_LT(built, frames.size());
    const int frame = frames[built]["frame"];
    // The first case moves the entry one frame later, where it must not meet the entry that
    // follows. With the tower on frame 40, a next entry on 41 stops the test and one on 42 passes.
    // If the tower's entry is the last, it is compared with itself, and 40 is never 41.
    ASSERT_FALSE(frames[built + 1 < frames.size() ? built + 1 : built]["frame"] == frame + 1);

    struct Case {
        std::string name;
        // Gets both the input and the entry around it, because one case changes the entry's frame
        // and the other an argument. A plain function pointer is enough as the lambdas capture
        // nothing.
        void (*change)(json& input, json& entry);
    } cases[] = {
        {"moved a frame later", [](json&, json& entry) { entry["frame"] = entry["frame"].get<int>() + 1; }},
        {"another cell", [](json& input, json&) { input["args"][1] = input["args"][1].get<int>() + 1; }},
    };
    for (const Case& c : cases) {
        const std::string folder = tmp.File(c.name);
        std::filesystem::copy(saved, folder);
        // A fresh copy for each case, so the changes do not add up. `entry` refers into it, so the
        // dump below holds the change.
        json changed = log;
        json& entry = changed["sides"][0]["frames"][built];
        c.change(entry["inputs"][0], entry);
        WriteText(folder + "/inputs.json", changed.dump());
        const auto run = RunProgram(BATTLERUN_BIN, {"replay", folder});
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.err;
        // Both cases diverge at the original frame: there the moved tower is still missing, and
        // the other one stands on a different cell. Comparing the whole list asks for exactly one
        // such line with nothing after the number.
        EXPECT_EQ(Lines(run.out, "replay diverges at frame "),
                  std::vector<std::string>{"replay diverges at frame " + std::to_string(frame)})
            << c.name << ": " << run.out;
    }
}

TEST(BattlerunRuns, HostileInputsInASavedRunAreSkippedAndTheReplayStillMatches) {
    // Inputs a peer or a stored log could carry, naming cells and units outside the battle: the
    // route at the 32-bit ends crashed the replay. Each is skipped, so every frame keeps its hash.
    testsupport::TempFolder tmp;
    const std::string saved = tmp.File("saved");
    SaveMeadow(saved);
    json log = json::parse(ReadText(saved + "/inputs.json"));
    // A reference into `log`: what is inserted here is part of the dump further down. The recorded
    // inputs of this frame stay, behind the new ones.
    json& first = log["sides"][0]["frames"][0]["inputs"];
    const json hostile = json::parse(R"([
        {"type": "MoveHero", "args": [2147483647, 2147483647, -2147483648, -2147483648]},
        {"type": "MoveHero", "args": [-2147483648, 0]},
        {"type": "BuildingTower", "args": [10101, 2147483647, 2147483647]},
        {"type": "BuildingTower", "args": [10101, -2147483648, -2147483648]},
        {"type": "PlaceDoor", "args": [2147483647, -2147483648]},
        {"type": "SellTower", "args": [-2147483648]},
        {"type": "UpgradeTower", "args": [2147483647]},
        {"type": "SellGodTower", "args": [-1]}
    ])");
    first.insert(first.begin(), hostile.begin(), hostile.end());
    WriteText(saved + "/inputs.json", log.dump());
    const auto run = RunProgram(BATTLERUN_BIN, {"replay", saved});
    // A skipped input is reported on the error stream but does not count as a failure, so the exit
    // code stays 0.
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(Lines(run.out, "replay matches at every one of ").size(), 1u) << run.out;
    // The number after "input" is the kind, not the place in the list: both MoveHero inputs say 4,
    // though they come first and second. The first of them lists two cells, and the message names
    // the one at 2147483647,2147483647, with which its route begins.
    for (const char* says : {"input 4 skipped: a route cell 2147483647,2147483647 off the map",
                             "input 4 skipped: a route cell -2147483648,0 off the map",
                             "input 0 skipped: the footprint's cell 2147483647,2147483647 is off the map",
                             "input 12 skipped: no cell 2147483647,-2147483648"})
        EXPECT_NE(run.err.find(says), std::string::npos) << says << "\n" << run.err;
}

TEST(BattlerunRuns, HostileReplaysOfEverySampleSetUpRunToTheirEndWithoutAFault) {
    // Seeded mutations of each sample battle's log: inputs of every kind whose arguments name
    // rows, units, cells and slots at the ends of the range. Before the input checks, 40 such
    // replays crashed four of the ten set-ups; under the sanitizers any undefined step fails it.
    for (const auto& entry : std::filesystem::directory_iterator("data/sample/battles")) {
        // Files in the folder that are not set-ups are passed over; a new .json file there joins
        // the test by itself.
        if (entry.path().extension() != ".json") continue;
        const std::string setup = entry.path().string();
        const auto run = RunProgram(BATTLERUN_BIN, {"mutate", setup, "--runs", "8"});
        EXPECT_EQ(run.exitCode, 0) << setup << ": " << run.err;
        // The line repeats the number of runs, so this prefix has to change together with the
        // --runs value above.
        const auto summary = Lines(run.out, "mutate: 8 hostile replays of ");
        ASSERT_EQ(summary.size(), 1u) << setup << ": " << run.out;
        // The summary counts inputs as kind:count, and a count of 0 fails. The space in front
        // keeps kinds apart: " 1:0" is not found in " 11:0". The upper bound is the last kind, so
        // a further kind needs it raised.
        for (int kind = 0; kind <= 18; ++kind)
            EXPECT_EQ(summary[0].find(" " + std::to_string(kind) + ":0"), std::string::npos)
                << setup << ": no input of kind " << kind << " in " << summary[0];
    }
}

TEST(BattlerunRuns, TheRecorderAndTheSavedFormsLeaveEveryHash) {
    const auto quiet = RunProgram(BATTLERUN_BIN, {"play", kMeadow});
    const auto fx = RunProgram(BATTLERUN_BIN, {"play", kMeadow, "--fx"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    ASSERT_EQ(fx.exitCode, 0) << fx.err;
    // These two checks show that the recorder was on in one run and off in the other; without them
    // the equal battle lines below would prove nothing about it.
    EXPECT_FALSE(Lines(fx.out, "fx ").empty());
    EXPECT_TRUE(Lines(quiet.out, "fx ").empty());
    // Needed before the comparison, since two outputs with no battle line would be equal as well.
    ASSERT_EQ(Lines(quiet.out, "battle ").size(), 1u) << quiet.out;
    EXPECT_EQ(Lines(fx.out, "battle "), Lines(quiet.out, "battle "));

    // The traced run replays with the same hash at every frame from the JSON files and from the
    // battle log bytes, and so does a verified play of another seed.
    testsupport::TempFolder tmp;
    const std::string saved = tmp.File("saved");
    SaveMeadow(saved);
    for (const char* form : {"json", "sproto"}) {
        const auto run = RunProgram(BATTLERUN_BIN, {"replay", saved, "--from", form});
        EXPECT_EQ(run.exitCode, 0) << form << ": " << run.out << run.err;
        // The saved run was played separately with --save and --trace, so this also shows that
        // saving and tracing leave the outcome of the quiet play unchanged.
        EXPECT_EQ(Lines(run.out, "battle "), Lines(quiet.out, "battle ")) << form;
        EXPECT_EQ(Lines(run.out, "replay matches at every one of ").size(), 1u) << form << ": " << run.out;
    }
    // With --verify the play does its own replay and reports it behind "verify: ", so no saved
    // folder is needed.
    const auto verified = RunProgram(BATTLERUN_BIN, {"play", kMeadow, "--seed", "7", "--verify"});
    EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
    EXPECT_EQ(Lines(verified.out, "verify: replay matches at every one of ").size(), 1u) << verified.out;
}

TEST(BattlerunRuns, ABattleStillOpenEndsWithItsOwnCode) {
    // Ten frames are too few for this battle to end. Code 3 keeps that apart from 0 for a finished
    // run, 1 for a replay that diverges and 2 for bad input.
    const auto run = RunProgram(BATTLERUN_BIN, {"play", kMeadow, "--max-frames", "10"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(Lines(run.out, "battle still open at 10 frames").size(), 1u) << run.out;
}

TEST(BattlerunRuns, TheDeveloperSwitchesReachTheAutomaticPlayer) {
    // On seed 3 each switch changes the meadow's battle, which still replays frame by frame.
    const auto plain = RunProgram(BATTLERUN_BIN, {"play", kMeadow, "--seed", "3"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // Each list is a switch with its value, if it takes one; the first element names the case in
    // the messages.
    for (const std::vector<std::string>& switches :
         {std::vector<std::string>{"--ai-random-build"}, std::vector<std::string>{"--appoint-tower", "30101"}}) {
        // The seed has to be that of the plain run, or the seed and not the switch could explain a
        // different battle.
        std::vector<std::string> args = {"play", kMeadow, "--seed", "3", "--verify"};
        args.insert(args.end(), switches.begin(), switches.end());
        const auto run = RunProgram(BATTLERUN_BIN, args);
        EXPECT_EQ(run.exitCode, 0) << switches[0] << ": " << run.out << run.err;
        // An output without a battle line would also differ from the plain one, so the line has to
        // be there before the two are compared.
        ASSERT_EQ(Lines(run.out, "battle ").size(), 1u) << run.out;
        EXPECT_NE(Lines(run.out, "battle "), Lines(plain.out, "battle ")) << switches[0];
        EXPECT_EQ(Lines(run.out, "verify: replay matches at every one of ").size(), 1u) << run.out;
    }
    // The option is well formed but its row is not in the data, so the run is refused before it
    // prints anything, in one line and without the usage text.
    const auto unknown = RunProgram(BATTLERUN_BIN, {"play", kMeadow, "--appoint-tower", "999"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("option --appoint-tower 999: the data folder has no tower row 999"), std::string::npos)
        << unknown.err;
    EXPECT_EQ(std::count(unknown.err.begin(), unknown.err.end(), '\n'), 1) << unknown.err;
}

TEST(BattlerunRuns, TheCardDungeonSamplePlaysEveryCardTypeDeletesAndChoosesFromItsInputs) {
    const std::string setupFile = "data/sample/battles/dungeon-2011.json";
    const json setup = json::parse(ReadText(setupFile));
    const json modes = json::parse(ReadText("data/sample/tables/modes.json"));
    std::map<int, std::string> typeOfRow;
    for (const json& card : modes["DungeonsCard"]) typeOfRow[card["id"].get<int>()] = card["CardType"];
    // Card ids the inputs play, delete and choose, by frame.
    std::map<int, int> played, deleted;
    int chosen = 0;
    for (const json& frame : setup["sides"][0]["inputs"])
        for (const json& input : frame["inputs"]) {
            const std::string type = input["type"];
            // The first argument is the id of a card in the hand, not of its table row; the deck
            // trace gives the row later. One card is kept for each frame, so a second input of
            // this type on the same frame would replace the first.
            if (type == "DungenCard") played[frame["frame"].get<int>()] = input["args"][0].get<int>();
            if (type == "DeleteDungenCard") deleted[frame["frame"].get<int>()] = input["args"][0].get<int>();
            if (type == "ChooseDungenTech") ++chosen;
        }
    // Without these two checks a sample that lost its choices or deletions would still pass, with
    // 0 compared to 0.
    ASSERT_GT(chosen, 0);
    ASSERT_FALSE(deleted.empty());

    const auto run = RunProgram(BATTLERUN_BIN, {"play", setupFile, "--seed", "1", "--fx", "--verify"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.out, "verify: replay matches at every one of ").size(), 1u) << run.out;
    // Follow the hand through the deck's trace: a card an input names that leaves the hand on that
    // input's frame was played (or deleted) there.
    std::map<int, int> rowOfCard;
    std::set<std::string> typesPlayed;
    int deletes = 0, choices = 0;
    for (const std::string& line : Lines(run.out, "deck ")) {
        std::istringstream in(line);
        std::string deck, what;
        int frame = 0;
        in >> deck >> frame >> what;
        // The cards of this line alone; on a "hand" line that is the hand as it stands after the
        // change.
        std::set<int> now;
        for (std::string item; in >> item;) {
            // An item is a card id, with ":row" behind it on a draw line: "12:2005" gives card 12
            // and row 2005. Without a colon, find returns npos and the whole item is read as the
            // id.
            const int card = std::stoi(item.substr(0, item.find(':')));
            // Only draw lines link a card to its row, so a card has to be drawn before the hand
            // line on which it leaves, or its type cannot be looked up.
            if (what == "draw") rowOfCard[card] = std::stoi(item.substr(item.find(':') + 1));
            now.insert(card);
        }
        if (what == "chose") ++choices;
        // The other lines name only the cards they concern, so a card missing from them says
        // nothing about the hand.
        if (what != "hand") continue;
        // A card still in the hand means that its input had no effect, and its type is then not
        // counted.
        if (played.count(frame) && !now.count(played[frame])) typesPlayed.insert(typeOfRow[rowOfCard[played[frame]]]);
        if (deleted.count(frame) && !now.count(deleted[frame])) ++deletes;
    }
    // The sets have to be equal, so a type that is missing and a type that is new in the sample
    // both fail.
    EXPECT_EQ(typesPlayed, (std::set<std::string>{"Tower", "TowerLevel", "HeroLevel", "GodTowerLevel", "MovePoint",
                                                  "Skill", "GodTower"}));
    // The map holds one entry for each frame with a deletion, and `deletes` goes up for each hand
    // line that lacks the card; the two agree when each deletion shows on one hand line of its
    // frame.
    EXPECT_EQ(deletes, static_cast<int>(deleted.size()));
    EXPECT_EQ(choices, chosen);
}

TEST(BattlerunRuns, TheSavedHashesAreReadInEveryFormTheReadingTakes) {
    // The replay reads the lines as the save writes them in place and any other line as before:
    // more spaces or a carriage return still read, a changed digit diverges at its frame, and a
    // line that is no hash names its number.
    testsupport::TempFolder tmp;
    const std::string saved = tmp.File("saved");
    SaveMeadow(saved);
    std::vector<std::string> lines;
    {
        // getline drops the line break, and the loop over the cases puts it back, so the "as
        // saved" case writes the same lines again.
        std::istringstream in(ReadText(saved + "/hashes.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    ASSERT_GT(lines.size(), 40u);
    // Shows that the index equals the frame number, with frame 0 on the first line. The case that
    // changes lines[30] relies on it to expect frame 30.
    ASSERT_EQ(lines[30].substr(0, 3), "30 ");
    struct Case {
        std::string name;
        // Called for every line with its index from 0 and its text without the line break; returns
        // what is written instead.
        std::string (*line)(size_t i, const std::string& line);
        int exitCode;
        // The start of the line expected on standard output. It is not used with exit code 2,
        // where the error text is checked.
        std::string expect;
    } cases[] = {
        {"as saved", [](size_t, const std::string& l) { return l; }, 0, "replay matches at every one of "},
        {"two spaces and a carriage return",
         [](size_t, const std::string& l) {
             // Only the first space is doubled: "30 ab" becomes "30  ab\r", and the line break
             // added later makes it end in CR LF.
             return l.substr(0, l.find(' ')) + "  " + l.substr(l.find(' ') + 1) + "\r";
         },
         0, "replay matches at every one of "},
        {"frame 30's last digit changed",
         [](size_t i, const std::string& l) {
             if (i != 30) return l;
             std::string c = l;
             // The new digit always differs from the old one: 0 becomes 1 and anything else
             // becomes 0.
             c.back() = c.back() == '0' ? '1' : '0';
             return c;
         },
         1, "replay diverges at frame 30"},
        {"upper-case digits on line 4",
         [](size_t i, const std::string& l) {
             std::string c = l;
             // Index 3 is the fourth line, as the message counts from 1. The cast to unsigned char
             // is needed because toupper is undefined for negative values.
             if (i == 3)
                 for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
             // The X makes the line malformed even if its hash has no letters for the upper-casing
             // to change.
             return i == 3 ? c + "X" : c;
         },
         2, ""},
    };
    for (const Case& c : cases) {
        const std::string folder = tmp.File(c.name);
        std::filesystem::copy(saved, folder);
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) text += c.line(i, lines[i]) + "\n";
        WriteText(folder + "/hashes.txt", text);
        const auto run = RunProgram(BATTLERUN_BIN, {"replay", folder});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.out << run.err;
        if (c.exitCode == 2)
            EXPECT_NE(run.err.find("hashes.txt: line 4 is malformed"), std::string::npos) << c.name << ": " << run.err;
        else
            EXPECT_EQ(Lines(run.out, c.expect).size(), 1u) << c.name << ": " << run.out;
    }
}
