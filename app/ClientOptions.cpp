/*
 * Turns the program's arguments into a checked ClientOptions, and loads the log upload's storage
 * accounts from a JSON file. Parsing makes one pass that checks each value by itself, then a
 * second set of checks on how the options combine, and it stops at the first failure with a
 * message for the caller. Loading the accounts is a separate step: the parser only makes sure that
 * their file exists. Neither step prints anything.
 */
#include "app/ClientOptions.h"

#include <nlohmann/json.hpp>

#include "base/IntParse.h"
#include "config/Utf8.h"
#include "core/LanguageType.h"
#include "engine/Files.h"
#include "net/StartupReaders.h"
#include "services/log/AliyunOssController.h"

#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

// One string built from adjacent literals, so each line needs its own \n. The names, ranges and
// defaults in it are plain text that nothing ties to the parser: a changed option or limit has to
// be changed here too.
std::string ClientUsage() {
    return "usage: client [--frames N] [--data DIR] [--save DIR] [--channel N] [--server HOST:PORT]\n"
           "              [--language CODE] [--store-accounts FILE] [--address-service URL] [--startup]\n"
           "              [--guide-paths] [--enter]\n"
           "              [--boot [--battle | --pvp [--pvp-quit-at F] [--pvp-state FILE]\n"
           "                      | --gm LINE... [--auto] | --play [--script FILE] [--trace-requests]]\n"
           "                     [--timeout S]]\n"
           "              [--save-battle DIR] [--fixed-clock] [--scene NAME] [--help]\n"
           "  --frames N    run the frame loop for N frames (default 300)\n"
           "  --data DIR    the folder of the game's data files (its summary is printed)\n"
           "  --save DIR    the folder of the saves (default: a temporary one, removed at exit)\n"
           "  --channel N   the distribution channel: 1, 3 to 11 (default 10)\n"
           "  --server HOST:PORT  the game server to connect to instead of the server choice\n"
           "  --language CODE     the language of a first start (en, cn, ja, ...)\n"
           "  --store-accounts FILE  the log upload's cloud storage accounts (a JSON file)\n"
           "  --address-service URL  the service that answers the caller's public address as plain text,\n"
           "                asked once a run by the main screen (http:// or https://; default: none, no report)\n"
           "  --scene NAME  start with the developer scene NAME instead of main;\n"
           "                the developer program only\n"
           "  --startup     print the managers in creation order and the start-up stage reached\n"
           "  --guide-paths after the run, resolve every object path the guide content names against the\n"
           "                panels and the guide layer and list the missing ones by panel; exit code 1\n"
           "                when one under a built panel or the guide layer is missing\n"
           "  --enter       press enter-game as soon as the start-up shows it\n"
           "  --boot        run the start-up to its end, printing each stage and the loaded player;\n"
           "                exit code 1 when it has not ended after --timeout seconds (default 60)\n"
           "  --battle      after --boot, play the first campaign check point with the automatic player,\n"
           "                printing the panels as they open and the side's end line; exit code 1 when\n"
           "                it has no result after --timeout more seconds\n"
           "  --pvp         after --boot, ask for a PvP match, ready the Default line-up, play the own side\n"
           "                with the automatic player on the server's relayed frames and print the result\n"
           "                text and both sides' state hashes; exit code 1 when it has no result after\n"
           "                --timeout more seconds\n"
           "  --pvp-quit-at F  with --pvp, record a Quit at logic frame F\n"
           "  --pvp-state FILE with --pvp, write both sides' full state lines to FILE at the match's end\n"
           "  --save-battle DIR  with --battle or --pvp, write the battle at its end as a run folder that\n"
           "                `battlerun replay DIR` (or with --from sproto) replays to the live final hash\n"
           "  --fixed-clock frames exactly one frame apart on the engine's clock, however long they took,\n"
           "                and the battle of --battle started at the game time of the log-in: against a\n"
           "                server whose clock stands still, two runs give the same end line\n"
           "  --gm LINE     after --boot, run LINE through the developer console (repeatable, in order),\n"
           "                printing \"gm> LINE\", what it printed and its log lines; exit code 2 at a line\n"
           "                that fails or names no command, else 0 after the last line (and --frames N\n"
           "                more frames when given)\n"
           "  --play        after --boot, play with a finger on the screen: the commands (show, press PATH,\n"
           "                tap X Y, tap-object NAME, drag FROM TO [FRAMES], type PATH TEXT, back, wait N,\n"
           "                wait-for PATH [FRAMES], frames N, guide N [FRAMES], auto on|off, quit) one a\n"
           "                line from the standard input,\n"
           "                the frames running between them; exit code 0 at its end\n"
           "  --script FILE with --play, the commands from FILE instead; the first that fails prints the\n"
           "                screen and the reason and ends the run with exit code 1 (2: no command)\n"
           "  --trace-requests with --play, a line for each request sent and each answer or push that\n"
           "                comes (\"play: sent 152 PveBattleEnd\"), by tag and message name\n"
           "  --auto        with --gm, the battle the lines start (Pve N, Test, Pvp ...) is played by the\n"
           "                automatic player to its result; exit code 2 when they start none\n"
           "  --help        show this text\n";
}

// Takes the arguments in any order. An option given twice keeps its last value, except --gm, which
// collects its lines. --help is a flag like the others and does not cut the reading short, so an
// error elsewhere on the line still fails the call.
base::Result<ClientOptions> ParseClientOptions(const std::vector<std::string>& args) {
    ClientOptions options;
    const auto fail = [](std::string why) { return base::Result<ClientOptions>::Fail(std::move(why)); };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--gm=a=b" gives the name "--gm" and the value "a=b".
        // An argument without the two dashes is left whole: "-h=1" matches no name and is refused
        // as unknown.
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (name == "--help" || name == "-h" || name == "--startup" || name == "--enter" || name == "--boot" ||
            name == "--guide-paths" || name == "--battle" || name == "--pvp" || name == "--fixed-clock" ||
            name == "--play" || name == "--auto" || name == "--trace-requests") {
            // The chain below picks the field to set by reference, and its last arm stands for
            // both --help and -h. A flag added to the condition above but not to the chain would
            // therefore switch the help on.
            if (inlineValue) return fail("option " + name + " takes no value");
            (name == "--startup"          ? options.startup
             : name == "--guide-paths"    ? options.guidePaths
             : name == "--enter"          ? options.enter
             : name == "--boot"           ? options.boot
             : name == "--battle"         ? options.battle
             : name == "--pvp"            ? options.pvp
             : name == "--fixed-clock"    ? options.fixedClock
             : name == "--play"           ? options.play
             : name == "--auto"           ? options.autoPlay
             : name == "--trace-requests" ? options.traceRequests
                                          : options.help) = true;
            continue;
        }
        // Refused before a value is taken, so that args[i] is still the argument as it was typed.
        // Each name in this list needs its own branch below: one without would land in the last
        // branch and be stored as the save folder.
        if (name != "--frames" && name != "--data" && name != "--save" && name != "--channel" && name != "--server" &&
            name != "--language" && name != "--timeout" && name != "--gm" && name != "--store-accounts" &&
            name != "--address-service" && name != "--scene" && name != "--pvp-quit-at" && name != "--save-battle" &&
            name != "--script" && name != "--pvp-state")
            return fail("unknown option '" + args[i] + "'");
        // An inline value counts even when empty: "--data=" does not reach for the next argument
        // but fails the folder check. Without '=', the next argument is taken as it stands,
        // leading dashes included, and the ++i keeps the loop from reading it again as an option.
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
            value = args[++i];
        }
        if (name == "--frames") {
            if (!base::ParseCount(value, std::numeric_limits<int32_t>::max(), options.frames))
                return fail("option --frames needs a whole number from 0 to 2147483647, not '" + value + "'");
            // Tells a typed "--frames 300" from the default of the same size, which the number
            // alone could not.
            options.framesGiven = true;
        } else if (name == "--gm") {
            // A line is typed text: bytes that are not UTF-8 never reach the console.
            if (table::Utf8Decode(value) != value) return fail("option --gm needs UTF-8 text");
            // Appended, not replaced: the lines keep the order of the command line.
            options.gm.push_back(value);
        } else if (name == "--pvp-quit-at") {
            // The count may start at 0, so 0 is refused separately. It has to be, because the
            // combination checks below read 0 as "not given".
            if (!base::ParseCount(value, std::numeric_limits<int32_t>::max(), options.pvpQuitAt) ||
                options.pvpQuitAt < 1)
                return fail("option --pvp-quit-at needs a logic frame from 1 to 2147483647, not '" + value + "'");
        } else if (name == "--pvp-state") {
            if (value.empty()) return fail("option --pvp-state needs a file name");
            options.pvpState = value;
        } else if (name == "--timeout") {
            // Both ends are closed: 1 and 3600 pass, 0 and 3601 do not.
            if (!base::ParseCount(value, 3600, options.timeout) || options.timeout < 1)
                return fail("option --timeout needs a number of seconds from 1 to 3600, not '" + value + "'");
        } else if (name == "--channel") {
            int32_t channel = 0;
            // 0 and 2 lie inside the range that the count accepts, so each needs its own test. The
            // local keeps a refused number out of the options.
            if (!base::ParseCount(value, 11, channel) || channel < 1 || channel == 2)
                return fail("option --channel needs a channel number: 1 or 3 to 11, not '" + value + "'");
            options.channel = channel;
        } else if (name == "--server") {
            // Parsed only to refuse a bad address early, with the parser's own reason. The pair is
            // dropped and the text is what the options keep.
            base::Result<HostPort> address = ParseHostPort(value);
            if (!address) return fail("option --server needs HOST:PORT: " + address.Error());
            options.server = value;
        } else if (name == "--language") {
            bool known = false;
            // Tries the enum's numbers instead of keeping a second list of codes here.
            // IsLanguageType comes first so that LanguageName is not asked about a number that is
            // no language. A language numbered 64 or above would not be found, and the match is
            // exact: where "en" is the code, "EN" is refused.
            for (int32_t v = 0; v < 64 && !known; ++v)
                known = IsLanguageType(v) && LanguageName(static_cast<LanguageType>(v)) == value;
            if (!known) return fail("option --language needs a language code such as en, not '" + value + "'");
            options.language = value;
        } else if (name == "--save-battle") {
            if (value.empty()) return fail("option --save-battle needs a folder");
            options.saveBattle = value;
        } else if (name == "--scene") {
            if (value.empty()) return fail("option --scene needs a scene name");
            options.scene = value;
        } else if (name == "--address-service") {
            // rfind with position 0 tests the prefix alone, in lower case; the rest of the address
            // is not looked at here.
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
                return fail("option --address-service needs an http:// or https:// address, not '" + value + "'");
            options.addressService = value;
        } else if (name == "--script") {
            std::error_code ec;
            // The overload with an error code returns false where the other would throw, so a
            // missing or unreachable path ends in the message below like any other bad one. A
            // folder is refused as well.
            if (value.empty() || !std::filesystem::is_regular_file(value, ec))
                return fail("option --script needs a file, not '" + value + "'");
            options.script = value;
        } else if (name == "--store-accounts") {
            std::error_code ec;
            if (value.empty() || !std::filesystem::is_regular_file(value, ec))
                return fail("option --store-accounts needs a file, not '" + value + "'");
            options.storeAccounts = value;
        } else {
            // Left for --data and --save, the two names of the list without a branch above. Their
            // folder must already exist, whereas --save-battle takes any name that is not empty.
            std::error_code ec;
            const char* what = name == "--data" ? "data" : "save";
            if (value.empty() || !std::filesystem::is_directory(value, ec))
                return fail(std::string(what) + " folder '" + value + "' is not a directory");
            (name == "--data" ? options.dataFolder : options.saveFolder) = value;
        }
    }
    // The combinations are checked only after the whole line was read, so "--gm X --boot" is as
    // good as "--boot --gm X".
    if (!options.gm.empty() && !options.boot) return fail("option --gm needs --boot: its lines run after the start-up");
    if (!options.gm.empty() && options.battle) return fail("options --gm and --battle do not go together");
    // Since --gm was just found to need --boot, this makes --auto need it too.
    if (options.autoPlay && options.gm.empty())
        return fail("option --auto needs --gm: it plays the battle the console lines start");
    if (options.pvp && (!options.boot || options.battle || !options.gm.empty()))
        return fail("option --pvp needs --boot and goes with neither --battle nor --gm");
    if (options.pvpQuitAt != 0 && !options.pvp) return fail("option --pvp-quit-at needs --pvp");
    // An empty text means "not given" here and in the checks on --script and --pvp-state below,
    // which is why the loop refuses empty values for these options.
    if (!options.saveBattle.empty() && !options.battle && !options.pvp)
        return fail("option --save-battle needs --battle or --pvp");
    // --auto needs no mention: it requires --gm, which is barred here.
    if (options.play && (!options.boot || options.battle || options.pvp || !options.gm.empty()))
        return fail("option --play needs --boot and goes with none of --battle, --pvp and --gm");
    if (!options.script.empty() && !options.play) return fail("option --script needs --play");
    if (options.traceRequests && !options.play) return fail("option --trace-requests needs --play");
    if (!options.pvpState.empty() && !options.pvp) return fail("option --pvp-state needs --pvp");
    return options;
}

// Works in two stages: both records are read into locals, and the shared accounts are replaced
// only when both were good. A failure at any point leaves the accounts as they were.
base::Status LoadStoreAccounts(const std::string& path) {
    auto text = engine::Files::ReadText(path, 1 << 20);
    if (!text) return base::Status::Fail(text.Error());
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes what it read last, which may be a secret.
        return base::Status::Fail(path + ": not JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception&) {
        // A number too large for a double, such as 1e999, raises out_of_range instead of
        // parse_error and carries no byte position. The parse_error handler has to stand first, as
        // this one catches its base class.
        return base::Status::Fail(path + ": not JSON (a number out of range)");
    }
    // find on an array or a plain value just returns end(), so without this check a file holding
    // [] would pass as two missing records.
    if (!document.is_object()) return base::Status::Fail(path + ": not a JSON object");
    const auto read = [&](const char* name, AliyunOssController::AccountInfo& into) -> base::Status {
        AliyunOssController::AccountInfo account;
        // A missing record is no error: it yields an account with its fields at their defaults.
        if (const auto record = document.find(name); record != document.end()) {
            if (!record->is_object()) return base::Status::Fail(path + ": " + name + " is not an object");
            const std::pair<const char*, std::string*> fields[] = {{"endPoint", &account.endPoint},
                                                                   {"accessKeyId", &account.accessKeyId},
                                                                   {"accessKeySecret", &account.accessKeySecret},
                                                                   {"bucketName", &account.bucketName}};
            for (const auto& [field, value] : fields) {
                const auto found = record->find(field);
                // A missing field is skipped in the same way and keeps its default.
                if (found == record->end()) continue;
                // Checked before the get, which would throw on a number or null outside the try
                // block above. The message names the record and the field but not the value, which
                // may be a secret.
                if (!found->is_string()) return base::Status::Fail(path + ": " + name + "." + field + " is not a text");
                *value = found->get<std::string>();
            }
        }
        // Reached only when the whole record was good, so the caller's account is never half
        // filled.
        into = std::move(account);
        return {};
    };
    AliyunOssController::AccountInfo kelpra;
    AliyunOssController::AccountInfo fesk;
    // The keys are matched letter for letter. A record under another spelling counts as missing
    // and is not reported.
    if (base::Status s = read("KelpraAccoutInfo", kelpra); !s) return s;
    if (base::Status s = read("FeskAccountInfo", fesk); !s) return s;
    // Nothing can fail from here on, so the two accounts change together. A record missing from
    // the file replaces the account held before with a default one; it does not keep the old one.
    AliyunOssController::KelpraAccoutInfo = std::move(kelpra);
    AliyunOssController::FeskAccountInfo = std::move(fesk);
    return {};
}
