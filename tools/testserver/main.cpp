// testserver: the local test server (server/) as a program, for the run command and by hand.
//
//   testserver [--address A] [--port N] [--web-port N] [--data DIR] [--accounts FILE]
//              [--players FILE] [--review-accounts FILE] [--new-player FILE] [--records N]
//              [--days N] [--pvp-tick MS] [--clock S] [--login-notice] [--help]
//
// The game side listens on port 9320 and the web side on 9380 of 127.0.0.1 by default; --port 0
// takes free ports for both (unless --web-port names one). It prints one line per listening
// address ("game 127.0.0.1:9320", "web http://127.0.0.1:9380"), serves until SIGINT or SIGTERM,
// then stops both sides and exits 0. --data is the built data folder the web side serves
// (default build/release/sample), --accounts keeps the accounts in a JSON file and --players the
// stored players and mail boxes in another (both read again by the next server), --new-player is
// the template of a new account's player (default data/sample/player/new.json), --records how many
// requests each side keeps for inspection (the last ones, default 1000). --review-accounts reads
// the developer settings file (devtools/scenes/DeveloperSettings.h) and makes accounts 1, 2 and 3
// that log in with its review check string, as the developer launcher writes them; a file that
// cannot be read or checked exits 1 with its name and the reason. --days N sets the server's clock
// N days ahead of the system's (a next day's sign-in and daily resets; when its clock passes midnight the stored
// museums' daily counts and the day's crystals start again, as server::CrossDay gives them); --pvp-tick MS the length
// of the PvP relay's net frame (default 200 ms, as the battle's lock-step paces it; a shorter one plays a match faster,
// as far as the clients' catch-up follows). Options that are not understood exit 2 with the reason; a side that cannot
// start (a missing data folder or template, a port in use) exits 1 with the reason. --login-notice makes
// the check answer name the web side's notices ("<web>/notice/"), so that the client shows its login
// notice at the start, as a real server does on most days.
#include <pthread.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/IntParse.h"
#include "base/Result.h"
#include "base/TextEscape.h"
#include "devtools/scenes/DeveloperSettings.h"
#include "server/MuseumAnswers.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"

namespace {

struct Options {
    std::string address = "127.0.0.1";
    int32_t port = 9320;
    int32_t webPort = 9380;
    bool webPortGiven = false;
    std::string data = "build/release/sample";
    std::string accounts;
    std::string players;
    int32_t days = 0;
    std::string reviewAccounts;
    std::string newPlayer = "data/sample/player/new.json";
    int32_t records = 1000;
    int32_t pvpTickMs = 200;
    // A game clock that stands still at this second (--clock); unset: the system's.
    std::optional<int64_t> clock;
    bool loginNotice = false;
    bool help = false;
};

const char* const kUsage =
    "usage: testserver [--address A] [--port N] [--web-port N] [--data DIR] [--accounts FILE]\n"
    "                  [--players FILE] [--review-accounts FILE] [--new-player FILE] [--records N]\n"
    "                  [--days N] [--pvp-tick MS] [--clock S] [--login-notice] [--help]\n"
    "  --accounts FILE, --players FILE: keep the accounts, and the stored players and their mail,\n"
    "    in these JSON files, read again at the next start.\n"
    "  --days N: the server's clock runs N days ahead of the system's.\n"
    "  --pvp-tick MS: the PvP relay's net frame (default 200).\n"
    "  --clock S: the game clock stands still at second S (Unix time), so that two clients' runs on\n"
    "    a fixed frame clock start their battles at the same game time.\n"
    "  --review-accounts FILE: accounts 1, 2 and 3 log in with the check string of the developer\n"
    "    settings file FILE.\n"
    "  --port 0 takes free ports for the game and the web side.\n"
    "  --records N: each side keeps the last N requests it received (default 1000, bodies cut).\n"
    "  --login-notice: the check answer names the web side's notices, which the client shows at the\n"
    "    start.\n";

base::Result<Options> ParseOptions(const std::vector<std::string_view>& args) {
    Options o;
    auto fail = [](std::string why) { return base::Result<Options>::Fail(std::move(why)); };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help") {
            o.help = true;
            continue;
        }
        if (a == "--login-notice") {
            o.loginNotice = true;
            continue;
        }
        if (a != "--address" && a != "--port" && a != "--web-port" && a != "--data" && a != "--accounts" &&
            a != "--review-accounts" && a != "--new-player" && a != "--records" && a != "--pvp-tick" &&
            a != "--players" && a != "--days" && a != "--clock")
            return fail("unknown option \"" + std::string(a) + "\"");
        if (i + 1 >= args.size()) return fail(std::string(a) + " needs a value");
        const std::string_view v = args[++i];
        if (a == "--port" || a == "--web-port") {
            int32_t n = 0;
            if (base::ParseInt32(v, n) != base::IntParse::Ok || n < 0 || n > 65535)
                return fail(std::string(a) + ": \"" + std::string(v) + "\" is not a port (0 to 65535)");
            if (a == "--port")
                o.port = n;
            else {
                o.webPort = n;
                o.webPortGiven = true;
            }
        } else if (a == "--records") {
            if (!base::ParseCount(v, 1000000, o.records))
                return fail("--records: \"" + std::string(v) + "\" is not a count (0 to 1000000)");
        } else if (a == "--days") {
            if (!base::ParseCount(v, 3650, o.days))
                return fail("--days: \"" + std::string(v) + "\" is not a number of days (0 to 3650)");
        } else if (a == "--pvp-tick") {
            if (!base::ParseCount(v, 60000, o.pvpTickMs) || o.pvpTickMs == 0)
                return fail("--pvp-tick: \"" + std::string(v) + "\" is not a time in ms (1 to 60000)");
        } else if (a == "--clock") {
            int32_t seconds = 0;
            if (!base::ParseCount(v, std::numeric_limits<int32_t>::max(), seconds) || seconds < 1)
                return fail("--clock: \"" + std::string(v) + "\" is not a second (1 to 2147483647)");
            o.clock = seconds;
        } else if (v.empty()) {
            return fail(std::string(a) + " needs a value");
        } else if (a == "--address") {
            o.address = std::string(v);
        } else if (a == "--data") {
            o.data = std::string(v);
        } else if (a == "--accounts") {
            o.accounts = std::string(v);
        } else if (a == "--players") {
            o.players = std::string(v);
        } else if (a == "--review-accounts") {
            o.reviewAccounts = std::string(v);
        } else {
            o.newPlayer = std::string(v);
        }
    }
    if (o.port == 0 && !o.webPortGiven) o.webPort = 0;
    return o;
}

std::string HostPort(const std::string& address, uint16_t port) {
    const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    return host + ":" + std::to_string(port);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = ParseOptions(args);
    if (!parsed) {
        std::fprintf(stderr, "testserver: %s\n%s", parsed.Error().c_str(), kUsage);
        return 2;
    }
    const Options& o = *parsed;
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // The stop signals are taken by sigwait below; every thread started after this inherits the
    // mask, so none of them is interrupted.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    auto tmpl = server::LoadPlayerTemplate(o.newPlayer);
    if (!tmpl) {
        std::fprintf(stderr, "testserver: %s\n", tmpl.Error().c_str());
        return 1;
    }
    std::optional<devscenes::DeveloperSettings> review;
    if (!o.reviewAccounts.empty()) {
        base::Result<devscenes::DeveloperSettings> read = devscenes::ReadDeveloperSettings(o.reviewAccounts);
        if (!read) {
            std::fprintf(stderr, "testserver: review accounts: %s\n", base::EscapeText(read.Error()).c_str());
            return 1;
        }
        review = std::move(read).Value();
    }
    server::TestGameServer::Options go;
    go.game.address = o.address;
    go.game.port = static_cast<uint16_t>(o.port);
    go.game.records = static_cast<size_t>(o.records);
    go.accountsFile = o.accounts;
    go.playersFile = o.players;
    go.newPlayer = std::move(tmpl).Value();
    auto game = std::make_unique<server::TestGameServer>(std::move(go));
    game->SetClockOffset(static_cast<int64_t>(o.days) * 86400);
    server::PvpMatches::Options pvp;
    pvp.tick = std::chrono::milliseconds(o.pvpTickMs);
    game->Pvp().SetOptions(pvp);
    game->SetStillClock(o.clock);
    if (!game->Start()) {
        std::fprintf(stderr, "testserver: game side: %s\n", game->error().c_str());
        return 1;
    }
    for (int64_t uid = 1; review && uid <= 3; ++uid) {
        if (base::Status added = game->AddFixedAccount(uid, review->reviewCheckString); !added) {
            std::fprintf(stderr, "testserver: review accounts: %s\n", added.Error().c_str());
            return 1;
        }
    }
    server::TestWebServer::Options wo;
    wo.http.address = o.address;
    wo.http.port = static_cast<uint16_t>(o.webPort);
    wo.http.records = static_cast<size_t>(o.records);
    wo.dataDir = o.data;
    wo.gameAddress = HostPort(o.address, game->port());
    auto web = server::TestWebServer::Start(std::move(wo));
    if (!web) {
        std::fprintf(stderr, "testserver: web side: %s\n", web.Error().c_str());
        return 1;
    }
    // The notices' pictures are the web side's.
    game->SetNoticePictureBase((*web)->BaseUrl());
    if (o.loginNotice) {
        server::TestWebServer::CheckAnswer answer;
        answer.notice = (*web)->BaseUrl() + "/notice/";
        (*web)->SetCheckAnswer(answer);
    }
    std::printf("game %s\n", HostPort(o.address, game->port()).c_str());
    std::printf("web %s\n", (*web)->BaseUrl().c_str());
    std::fflush(stdout);

    // The server's day change resets the stored players' daily counts as a real server's does at
    // midnight: the clock is looked at once a second while the server waits for its stop signal.
    int sig = 0;
    const auto dayOf = [&game] { return game->Now() / 86400; };
    int64_t day = dayOf();
    const timespec second{1, 0};
    while ((sig = sigtimedwait(&stops, nullptr, &second)) < 0) {
        if (dayOf() != day) {
            day = dayOf();
            server::CrossDay(*game);
        }
    }
    (*web).reset();
    game.reset();
    std::printf("stopped on %s\n", sig == SIGINT ? "SIGINT" : "SIGTERM");
    std::fflush(stdout);
    return 0;
}
