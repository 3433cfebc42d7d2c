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
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "app/HeadlessClient.h"
#include "app/PlayDriver.h"
#include "core/ui/UIController.h"
#include "core/ui/UIManager.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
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
    {"ArenaController", "the arena hub: it has no panel value, and nothing opens it"},
    {"FirstRecharge", "the first-purchase offers: no flow of the client calls FirstRechargeBar.Init"},
    {"FirstRechargeBar", "the first-purchase offers: no flow of the client calls FirstRechargeBar.Init"},
    {"GiftsItem", "the battle pass's gift cell: only the battle-pass screen fills it, and the client has none"},
    {"ReplayVideoController",
     "the replay-video page: configured but never navigated; its Open has no effect, so it stays hidden"},
    {"BattleTestDamagePanel",
     "the test battle's damage panel: the \"UI\" pool holds \"DamagePanel\" only in a test "
     "battle (BattleInfo.IsTest)"},
    {"HighlighterBlocker",
     "stops the outline's search in a branch of a model template; no sample template carries it, "
     "and only the invasion preview's build regions are outlined"},
    {"DespawnEffect",
     "on the template of an effect a buff attaches to a unit, with its \"death\" clip; the buffs' "
     "effects (fx_burn, fx_poison, fx_ward ...) have no template in the sample bundles"},
    {"SpawnEffect",
     "on a pooled effect template that leaves \"aegisdie\" behind; the sample bundles have neither "
     "such a template nor \"aegisdie\""},
    {"SortNodeByName",
     "goes on a unit model's child named for a buff's stack count (\"poison_count\", "
     "\"rage_count\" ...); the sample unit models have no such child"},
};

// Reached by the other routes (the panels named in the list below, whose routes are being written
// beside this one): their controllers and what they place. Delete the block once those routes are in.
const std::map<std::string, std::string> kReachedByTheOtherRoutes = {
    {"BattleEndInvadeContinueController", "BattleEndInvadeContinue"},
    {"BattleEndPvpPlayer", "BattleEndPvPReplay"},
    {"BattleEndPvpReplayController", "BattleEndPvPReplay"},
    {"BattleReplayLoadController", "BattleReplayLoad"},
    {"ClimbTowerOneRewards", "PrepareClimb"},
    {"ClimbTowerRewards", "PrepareClimb"},
    {"ClimbingTowerLevel", "PrepareClimb"},
    {"PrepareClimbController", "PrepareClimb"},
    {"CorvaneController", "Corvane"},
    {"EndLessRankRewardIcon", "PrepareLadder"},
    {"PrepareLadderController", "PrepareLadder"},
    {"GmController", "Gm"},
    {"MuseumMovieController", "MuseumMov"},
    {"MuseumUpgradeController", "MuseumUp"},
    {"PackageController", "Package"},
    {"PackageToggle", "Package"},
    {"PveBranchController", "PveBranch"},
    {"PveBranchRewardIcon", "PveBranch"},
    {"PveCrystalBar", "PveCrystal"},
    {"PveCrystalController", "PveCrystal"},
    {"PveInvadeController", "PveInvade"},
    {"PveInvadeLimit", "PveInvade"},
    {"PveMapUITouch", "PveInvade (its map preview)"},
    {"BattleRegion", "PveInvade (its map preview's build regions)"},
    {"Highlighter", "PveInvade (the outline of its map preview's build regions)"},
    {"SkipCombine", "PveInvade (the treasure box its map preview places)"},
    {"PvpGradeUpController", "PvpGradeUp"},
    {"PvpPairController", "PvpPair"},
    {"PvpPairHeroIcon", "PvpPair"},
    {"PvpPairTowerIcon", "PvpPair"},
    {"PvpPrepareController", "PvpPrepare"},
    {"PvpPreparePlayerIcon", "PvpPrepare"},
    {"ShopInfo2Controller", "ShopInfo2"},
    {"WorkerListController", "WorkerList"},
    {"WorkerListIcon", "WorkerList"},
    {"WorkerListIdleIcon", "WorkerList"},
};

// Reached by no route yet: each wants a route script (or a reason of its own in the list above).
const std::map<std::string, std::string> kNoRouteYet = {
    {"BattleEndPvPReplay", "no route yet"},
    {"BattleEndInvadeContinue", "no route yet"},
    {"Gm", "no route yet"},
    {"Corvane", "no route yet"},
    {"PveBranch", "no route yet"},
    {"PveCrystal", "no route yet"},
    {"PvpPair", "no route yet"},
    {"PvpPrepare", "no route yet"},
    {"PvpGradeUp", "no route yet"},
    {"ShowHeroWake", "no route yet"},
    {"ShowNewHero", "no route yet"},
    {"ShowNewTower", "no route yet"},
    {"ShowTowerUp", "no route yet"},
    {"ShowWeaponUp", "no route yet"},
    {"WinOneButton", "no route yet"},
    {"WinOops", "no route yet"},
    {"WorkerList", "no route yet"},
    {"BattleReplayLoad", "no route yet"},
    {"WinTipsOneButton", "no route yet"},
    {"PveInvade", "no route yet"},
    {"Package", "no route yet"},
    {"Rune", "no route yet"},
    {"ShowNewRune", "no route yet"},
    {"ShowRuneUp", "no route yet"},
    {"StardustExchange", "no route yet"},
    {"PrepareLadder", "no route yet"},
    {"MuseumUp", "no route yet"},
    {"Warning", "no route yet"},
    {"MuseumMov", "no route yet"},
    {"PrepareClimb", "no route yet"},
    {"ShowNewHeroSkin", "no route yet"},
    {"SkinExchange", "no route yet"},
    {"ShopInfo2", "no route yet"},
    {"RuneController", "no route yet"},
    {"ShowHeroWakeController", "no route yet"},
    {"ShowNewHeroController", "no route yet"},
    {"ShowNewHeroSkinController", "no route yet"},
    {"ShowNewRuneController", "no route yet"},
    {"ShowNewTowerController", "no route yet"},
    {"ShowRuneUpController", "no route yet"},
    {"ShowTowerUpController", "no route yet"},
    {"ShowWeaponUpController", "no route yet"},
    {"SkinExchangeController", "no route yet"},
    {"StardustExchangeController", "no route yet"},
    {"TechLevelPopup", "no route yet"},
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
// others on the sample player with the guides closed. The start-up's ("start-up*") server has a
// login notice, as a real server has on most days.
void PlayRoute(const fs::path& script, Reached& reached) {
    SCOPED_TRACE(script.filename().string());
    const std::string file = script.filename().string();
    const bool newPlayer = file.rfind("new-player", 0) == 0;
    std::unique_ptr<ScreenKit> kit =
        newPlayer ? std::make_unique<ScreenKit>(ScreenKit::Guides::Run, 1, "data/sample/player/new.json")
                  : std::make_unique<ScreenKit>();
    // The server's clock stands still as the frames run (the museum's tourists keep pace).
    kit->game().SetStillClock(1767225600);
    if (file.rfind("start-up", 0) == 0) {
        server::TestWebServer::CheckAnswer answer;
        answer.notice = kit->web().BaseUrl() + "/notice/";
        kit->web().SetCheckAnswer(answer);
    }
    kit->client().Engine().RecordStartedTypes(true);
    ASSERT_TRUE(kit->Boot()) << kit->BootError();
    std::vector<std::string> lines;
    {
        std::ifstream in(script);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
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

    std::map<std::string, std::string> excepted = kUnplaced;
    excepted.insert(kNoRouteYet.begin(), kNoRouteYet.end());
    for (const auto& [name, panel] : kReachedByTheOtherRoutes)
        excepted.emplace(name, "reached by the route of " + panel);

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
