// Every panel of the panel list and every component type of the panels library is reached by some
// route a player takes: the route scripts of data/sample/journey/ (the new player's journey among
// them) are played with the play driver on a client booted in the test process against the local
// test server. What the routes opened is read from the panel manager's record; the component types
// are those found under the opened panels' objects, and those the engine started from the boot on
// (the battle's views, the maps, the holders of the game scene; the templates wait under inactive
// objects, and a copy hidden as soon as it is made never starts). A panel or type that no route reaches
// fails the test unless the list below names it with the reason it stays unplaced.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "app/HeadlessClient.h"
#include "app/PlayDriver.h"
#include "core/GameTime.h"
#include "core/ui/UIController.h"
#include "core/ui/UIManager.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/account.h"
#include "protocol/meta/notice.h"
#include "server/PvpMatches.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"
#include "support/screens/ScreenKit.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScreenKit;

std::string Source(const std::string& path) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + path;
}

// Unreached on purpose, each with its reason (panel names and component type names).
const std::map<std::string, std::string> kUnplaced = {
    {"Rune",
     "the rune screen (the runes with the way to the rune weapon screen): no screen or flow of the client opens it; "
     "the main screen's artifact button opens the rune weapon screen, which lists the runes itself"},
    {"RuneController", "the rune screen's controller: no screen or flow of the client opens the rune screen"},
    {"ShowWeaponUp",
     "the weapon's level-up pop-up: a weapon tech's worker job queues it at its end, and no screen starts one (the "
     "tower screen upgrades the tower's own tech, the forge sets a weapon's values by its own reply)"},
    {"ShowWeaponUpController", "the weapon's level-up pop-up: no screen starts the weapon tech job whose end opens it"},
    {"Corvane",
     "the item bag: no screen opens it by name, only a panel number taken from data, and no guide step of the "
     "client's guides opens panel 10 (the task jumps name their screens by jump ids, the battle pass has no screen)"},
    {"WorkerList",
     "the worker list: no described screen or flow opens it; its opener would be the tower screens, whose own rules "
     "are not described"},
    {"WinTipsOneButton",
     "the second one-button message box, identical in behaviour to WinOneButton: no flow of the "
     "client opens it"},
    {"CorvaneController", "the item bag's controller: no screen opens the item bag by name (see Corvane)"},
    {"WorkerListController", "the worker list's controller: no described screen or flow opens the worker list"},
    {"WorkerListIcon", "a cell of the worker list, which no described screen or flow opens"},
    {"WorkerListIdleIcon", "a cell of the worker list, which no described screen or flow opens"},
    {"ArenaController", "the arena hub: it has no panel value, and nothing opens it"},
    {"FirstRecharge", "the first-purchase offers: no flow of the client calls FirstRechargeBar.Init"},
    {"FirstRechargeBar", "the first-purchase offers: no flow of the client calls FirstRechargeBar.Init"},
    {"GiftsItem", "the battle pass's gift cell: only the battle-pass screen fills it, and the client has none"},
    {"ReplayVideoController",
     "the replay-video page: configured but never navigated; its Open has no effect, so it stays hidden"},
};

std::string Unqualified(const std::string& name) {
    std::string plain = name;
    if (const size_t angle = plain.find('<'); angle != std::string::npos) plain.resize(angle);
    if (const size_t colon = plain.rfind("::"); colon != std::string::npos) plain = plain.substr(colon + 2);
    return plain;
}

std::string TypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return Unqualified(status == 0 && demangled ? demangled.get() : mangled);
}

std::string TypeName(const engine::Component& component) { return TypeName(typeid(component).name()); }

// The component classes declared in the folders' headers: derived from a component base of the
// engine or the panel framework, or from another of them. Bases that others derive from count as
// reached when one of their derived classes is.
struct DeclaredTypes {
    std::set<std::string> components;
    std::map<std::string, std::set<std::string>> derived;
};

DeclaredTypes ComponentTypesOf(const std::vector<std::string>& folders) {
    std::map<std::string, std::vector<std::string>> bases;
    const std::regex head(R"((?:^|\n)(?:class|struct) (\w+)(?: final)?\s*:([^{;]*)\{)");
    std::vector<fs::path> headers;
    for (const std::string& folder : folders)
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) headers.push_back(e.path());
    for (const fs::path& path : headers) {
        if (path.extension() != ".h") continue;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (auto it = std::sregex_iterator(s.begin(), s.end(), head); it != std::sregex_iterator(); ++it) {
            std::string list = (*it)[2];
            std::vector<std::string>& of = bases[(*it)[1]];
            // "public A<B>, public ns::C" -> A, C
            list = std::regex_replace(list, std::regex(R"(<[^<>]*(<[^<>]*>)?[^<>]*>)"), "");
            std::stringstream parts(list);
            for (std::string part; std::getline(parts, part, ',');) {
                part = std::regex_replace(part, std::regex(R"(\b(public|protected|private|virtual)\b|\s)"), "");
                if (!part.empty()) of.push_back(Unqualified(part));
            }
        }
    }
    DeclaredTypes out;
    // The component bases of the engine and of the panel framework that the folder derives from.
    const std::set<std::string> roots = {"MonoBehaviour", "UIController", "UIModelController", "ArgsPanel", "MailLink"};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, of] : bases) {
            if (out.components.count(name)) continue;
            for (const std::string& base : of)
                if (roots.count(base) || out.components.count(base)) {
                    out.components.insert(name);
                    grew = true;
                    break;
                }
        }
    }
    for (const auto& [name, of] : bases)
        for (const std::string& base : of)
            if (out.components.count(name) && out.components.count(base)) out.derived[base].insert(name);
    return out;
}

struct Reached {
    std::set<UIPanel> panels;
    std::set<std::string> types;

    void Harvest() {
        if (!UIManager::Instance) return;
        for (UIPanel panel : UIManager::Instance->PanelsOpened()) panels.insert(panel);
    }
    // The opened panels' objects, with whatever they made under them.
    void Walk() {
        Harvest();
        if (!UIManager::Instance) return;
        for (UIPanel panel : panels) {
            if (!UIManager::Instance->IsRegistered(panel)) continue;
            UIController* controller = UIManager::Instance->GetUI(panel);
            if (!controller) continue;
            for (engine::Component* c :
                 controller->gameObject()->GetComponentsInChildren<engine::Component>(/*includeInactive=*/true))
                types.insert(TypeName(*c));
        }
    }
    // What the engine made live, in the panels and outside them; a panel shown without the panel
    // manager's open (the start-up's loading screen) counts once its controller was live.
    void Live(const engine::Engine& engine) {
        std::set<std::string> live;
        for (const std::type_index& type : engine.StartedTypes()) live.insert(TypeName(type.name()));
        types.insert(live.begin(), live.end());
        if (!UIManager::Instance) return;
        for (UIPanel panel : kAllPanels) {
            if (!UIManager::Instance->IsRegistered(panel)) continue;
            if (UIController* controller = UIManager::Instance->GetUI(panel);
                controller && live.count(TypeName(*controller)))
                panels.insert(panel);
        }
    }
};

// A route's script: the new player's ("new-player*") on a new account with the guides running, the
// others on the sample player with the guides closed. A route's header may name its own player
// ("#: player data/sample/player/NAME.json"), the day it is played on ("#: clock SECONDS", for an
// offer that runs only that week), and have the server match a lone player against its
// robot at once ("#: robot"), as a real server does when no second player comes, and have the
// server send, once the client has entered, a warning banner ("#: warning TEXT", a minute long, as
// before a maintenance) or its error notice ("#: oops CODE"), and close the servers for maintenance
// from then on ("#: maintenance TEXT": the next entry's version check says so). The start-up's
// ("start-up*") server has a login notice, as a real server has on most days.
void PlayRoute(const fs::path& script, Reached& reached) {
    SCOPED_TRACE(script.filename().string());
    std::vector<std::string> lines;
    {
        std::ifstream in(script);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::string player = "data/sample/player/sample.json";
    bool robot = false;
    std::vector<std::string> warnings, oopses;
    std::optional<std::string> maintenance;
    int64_t clock = 1767225600;
    for (const std::string& line : lines) {
        if (line.rfind("#: clock ", 0) == 0) clock = std::stoll(line.substr(9));
        if (line.rfind("#: player ", 0) == 0) player = line.substr(10);
        if (line == "#: robot") robot = true;
        if (line.rfind("#: warning ", 0) == 0) warnings.push_back(line.substr(11));
        if (line.rfind("#: oops ", 0) == 0) oopses.push_back(line.substr(8));
        if (line.rfind("#: maintenance ", 0) == 0) maintenance = line.substr(15);
    }
    const bool newPlayer = script.filename().string().rfind("new-player", 0) == 0;
    std::unique_ptr<ScreenKit> kit =
        newPlayer ? std::make_unique<ScreenKit>(ScreenKit::Guides::Run, 1, "data/sample/player/new.json")
                  : std::make_unique<ScreenKit>(ScreenKit::Guides::Closed, 1, player);
    // The server's clock stands still as the frames run (the museum's tourists keep pace).
    kit->game().SetStillClock(clock);
    if (robot) {
        server::PvpMatches::Options options;
        options.robot = true;
        kit->game().Pvp().SetOptions(options);
    }
    if (script.filename().string().rfind("start-up", 0) == 0) {
        server::TestWebServer::CheckAnswer answer;
        answer.notice = kit->web().BaseUrl() + "/notice/";
        kit->web().SetCheckAnswer(answer);
    }
    kit->client().Engine().RecordStartedTypes(true);
    ASSERT_TRUE(kit->Boot()) << kit->BootError();
    const int64_t uid = PlayerSystem::Instance ? PlayerSystem::Instance->m_player->m_player_id : 0;
    for (const std::string& text : warnings) {
        auto tip = std::make_shared<SprotoType::player::Tips>();
        tip->tip_content(text);
        tip->StartTime(GameTime::GameSystemTime() - 1);
        tip->EndTime(GameTime::GameSystemTime() + 60);
        SprotoType::GameTipsNotify::request push;
        push.tips({tip});
        for (const std::string& sid : kit->game().SessionsOf(uid))
            kit->game().Push(sid, SprotoType::GameTipsNotify::Tag, &push);
    }
    if (maintenance) {
        server::TestWebServer::CheckAnswer closed;
        closed.serverStatus = 1;
        closed.error = *maintenance;
        kit->web().SetCheckAnswer(closed);
    }
    for (const std::string& code : oopses) {
        SprotoType::OopsNotify::request push;
        push.code(code);
        for (const std::string& sid : kit->game().SessionsOf(uid))
            kit->game().Push(sid, SprotoType::OopsNotify::Tag, &push);
    }
    std::vector<std::string> printed;
    clientapp::PlayDriver driver(*kit, [&](const std::string& line) {
        printed.push_back(line);
        // Set to watch a route being written.
        if (std::getenv("REACHABILITY_ECHO")) std::fprintf(stderr, "%s\n", line.c_str());
        reached.Harvest();
        if (line.rfind("play: closed ", 0) == 0) reached.Walk();
    });
    const int code = driver.RunScript(lines);
    reached.Walk();
    reached.Live(kit->client().Engine());
    std::string tail;
    for (size_t i = printed.size() > 200 ? printed.size() - 200 : 0; i < printed.size(); ++i) tail += printed[i] + "\n";
    ASSERT_EQ(code, 0) << tail;
}

// The panels library's folders, as the build lists them.
std::vector<std::string> PanelFolders() {
    std::vector<std::string> folders;
    std::stringstream list(CLIENT_PANEL_DIRS);
    for (std::string dir; list >> dir;) folders.push_back(Source(dir));
    return folders;
}

TEST(Reachability, EveryPanelAndScreensComponentIsReachedByARouteOrListedWithItsReason) {
    std::vector<fs::path> routes;
    for (const fs::directory_entry& e : fs::directory_iterator(Source("data/sample/journey")))
        if (e.path().extension() == ".play") routes.push_back(e.path());
    std::sort(routes.begin(), routes.end());
    ASSERT_FALSE(routes.empty());
    Reached reached;
    for (const fs::path& route : routes) PlayRoute(route, reached);

    const std::map<std::string, std::string>& excepted = kUnplaced;

    std::vector<std::string> unreached;
    for (UIPanel panel : kAllPanels) {
        const std::string name(UIPanelName(panel));
        if (PanelRootOf(panel) && !reached.panels.count(panel) && !excepted.count(name))
            unreached.push_back("panel " + name);
    }
    const std::vector<std::string> folders = PanelFolders();
    ASSERT_GT(folders.size(), 1u) << "the build gave no panel folders";
    const DeclaredTypes declared = ComponentTypesOf(folders);
    ASSERT_GT(declared.components.size(), 20u) << "the folders' headers were not read";
    const auto isReached = [&](const std::string& type, const auto& self) -> bool {
        if (reached.types.count(type)) return true;
        const auto it = declared.derived.find(type);
        if (it == declared.derived.end()) return false;
        for (const std::string& d : it->second)
            if (self(d, self)) return true;
        return false;
    };
    for (const std::string& type : declared.components)
        if (!isReached(type, isReached) && !excepted.count(type)) unreached.push_back("component " + type);
    std::string list;
    for (const std::string& u : unreached) list += "  " + u + "\n";
    EXPECT_TRUE(unreached.empty()) << "reached by no route and not listed:\n" << list;

    // A listed name that a route now reaches has lost its reason. A panel's name is the panel's
    // entry, also where a component class has the same name (the level window's rank section).
    for (const auto& [name, reason] : excepted) {
        bool panel = false, now = false;
        for (UIPanel p : kAllPanels)
            if (UIPanelName(p) == name) {
                panel = true;
                now = reached.panels.count(p) > 0;
            }
        if (!panel) now = declared.components.count(name) && isReached(name, isReached);
        EXPECT_FALSE(now) << name << " is reached now; its entry (" << reason << ") can go";
    }
}

}  // namespace
