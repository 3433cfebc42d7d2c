#pragma once
// The command line of the client program.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"

struct ClientOptions {
    int32_t frames = 300;  // frames of the frame loop to run
    // Whether --frames was given (after the console lines, only then are frames run).
    bool framesGiven = false;
    std::string dataFolder;
    // The folder of the saves; empty: a fresh temporary folder, removed at exit.
    std::string saveFolder;
    // The distribution channel (ChannelType's number); 10 is the default build's.
    int32_t channel = 10;
    // Print the start-up report: the managers in creation order and the stage machine's stage.
    bool startup = false;
    // After the run, audit the object paths of the guide content (app/GuidePathAudit.h).
    bool guidePaths = false;
    // Press enter-game (the loading panel's button, through the UI toolkit) as soon as it shows.
    bool enter = false;
    // Run the start-up to its end (Finished) instead of a number of frames, printing each stage
    // and the loaded player; past `timeout` real seconds it stops with exit code 1.
    bool boot = false;
    // After the start-up, the first campaign battle played by the automatic player to its result.
    bool battle = false;
    // After the start-up, a PvP match asked for, readied and played by the automatic player to
    // its result; with pvpQuitAt above 0 a Quit is recorded at that logic frame.
    bool pvp = false;
    int32_t pvpQuitAt = 0;
    // Frames exactly one frame of the frame rate apart on the engine's clock, whatever the real
    // time they took; the battle of --battle starts at the game time of the log-in. Against a
    // server whose clock stands still, two runs then play the same battle.
    bool fixedClock = false;
    // With --battle or --pvp: the battle's run folder, written at its end for `battlerun replay`
    // (app/BattleSave.h); empty: none.
    std::string saveBattle;
    // With --pvp, a file that gets both sides' full state lines at the match's end (lower uid
    // first), so that two clients' disagreeing hashes can be traced to the state that differs.
    std::string pvpState;
    int32_t timeout = 60;
    // A fixed game server "host:port" instead of the server choice; empty: the choice.
    std::string server;
    // The language of a first start (a language code such as "en"); empty: the device's rule.
    std::string language;
    // A JSON file with the cloud storage accounts of the log upload (LoadStoreAccounts); empty:
    // none, so an upload fails with "no storage account".
    std::string storeAccounts;
    // The external-address service the main screen asks once a run; empty: no report.
    std::string addressService;
    bool help = false;
    // The scene to start with instead of "main" (--scene): a developer scene, in the developer
    // program only.
    std::string scene;
    // Console lines run in order after the start-up (with --boot), each through the developer
    // console as if typed; the program then exits (after --frames N more frames when given).
    std::vector<std::string> gm;
    // After the start-up (with --boot), the play mode: commands of a finger on the screen
    // (app/PlayCommands.h) from the standard input as they are typed, or from the `script` file.
    bool play = false;
    std::string script;
    // With --play: a line for each request sent and each answer or push dispatched.
    bool traceRequests = false;
    // With --gm: the battle the lines start is played by the automatic player to its result.
    bool autoPlay = false;
};

// Reads "--frames N", "--data DIR", "--save DIR", "--channel N", "--server HOST:PORT",
// "--language CODE", "--store-accounts FILE", "--timeout S", "--gm LINE" (repeatable), "--startup", "--guide-paths",
// "--pvp-quit-at F", "--save-battle DIR", "--enter", "--boot", "--battle", "--pvp", "--fixed-clock", "--play",
// "--script FILE", "--trace-requests" and "--help" (also in the form "--frames=N"). The data and save folders must be
// existing directories; the channel one of ChannelType's numbers; a console line UTF-8 text, given with --boot and
// without
// --battle. The error says which option is wrong and why.
base::Result<ClientOptions> ParseClientOptions(const std::vector<std::string>& args);

std::string ClientUsage();

// Reads the storage accounts' file into the log upload's settings: {"KelpraAccoutInfo": {...},
// "FeskAccountInfo": {...}}, each record with the texts "endPoint", "accessKeyId",
// "accessKeySecret" and "bucketName" (a record or a text left out stays empty). The error names
// the file and the place, never a value: the file holds secrets.
base::Status LoadStoreAccounts(const std::string& path);
