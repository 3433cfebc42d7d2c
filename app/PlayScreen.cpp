/*
 * Builds the screen text from the live state at each call and keeps nothing in between.
 * DescribeScreen puts the panel lines first, then the summary from DescribeField when a battle
 * exists, then the tappable world objects up to a limit. DescribeField reads the current battle
 * through BattleSystem and leaves out the parts whose objects are absent.
 */
#include "app/PlayScreen.h"

#include <utility>

#include "base/Format.h"
#include "base/TextEscape.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Unit.h"
#include "core/ui/PanelScreen.h"
#include "engine/GameObject.h"
#include "engine/WorldTaps.h"
#include "engine/ui/EventSystem.h"

namespace clientapp {
namespace {

// One decimal at most, and none when it is zero: 366.0 gives "366".
std::string Number(float value) { return base::Format("{0:0.#}", value); }

// At most this many world lines: a battle's field can hold many units.
constexpr size_t kMaxWorldLines = 40;

}  // namespace

std::string DescribeField() {
    const Battle* battle = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
    if (!battle) return std::string();
    std::string line = "field: frame " + std::to_string(battle->Frame()) + ", gold " +
                       std::to_string(static_cast<int32_t>(battle->Gold()));
    if (battle->Hero && battle->Hero->Prop)
        line +=
            ", life " + std::to_string(battle->Hero->Prop->Life) + "/" + std::to_string(battle->Hero->Prop->MaxLife);
    // CurWave() is printed one higher: 2 with a total of 12 reads "wave 3/12".
    if (battle->SpawnManager)
        line += ", wave " + std::to_string(battle->SpawnManager->CurWave() + 1) + "/" +
                std::to_string(battle->SpawnManager->TotalWave());
    // A vector, not a map, so that kinds print in the order first met: the hero, then towers, and
    // so on down the lists below.
    std::vector<std::pair<std::string, int32_t>> kinds;
    const auto count = [&](const Unit* unit) {
        if (!unit) return;
        const std::string kind(unit->KindName());
        for (auto& [name, n] : kinds)
            if (name == kind) {
                ++n;
                return;
            }
        kinds.emplace_back(kind, 1);
    };
    count(battle->Hero);
    for (const auto* list : {&battle->Towers, &battle->GodTowers, &battle->Monsters, &battle->Robbers, &battle->Dummys})
        for (const Unit* unit : *list) count(unit);
    line += ", units:";
    for (size_t i = 0; i < kinds.size(); ++i)
        line += (i ? ", " : " ") + kinds[i].first + " " + std::to_string(kinds[i].second);
    if (kinds.empty()) line += " none";
    if (battle->IsOver) line += ", over";
    return line;
}

std::vector<std::string> DescribeScreen() {
    std::vector<std::string> lines = DescribeOpenPanels();
    if (std::string field = DescribeField(); !field.empty()) lines.push_back(std::move(field));
    const std::vector<engine::WorldTap> taps = engine::TappableObjects();
    engine::EventSystem* events = engine::EventSystem::current();
    for (size_t i = 0; i < taps.size() && i < kMaxWorldLines; ++i) {
        const engine::WorldTap& tap = taps[i];
        // One raycast hit at the object's screen point is enough to count as covered; without an
        // event system nothing does.
        const bool covered = events && !events->RaycastAll(tap.screen).empty();
        lines.push_back("world: " + base::EscapeText(tap.name) + " at (" + Number(tap.screen.x) + ", " +
                        Number(tap.screen.y) + "), " + Number(tap.distance) + " away" + (covered ? ", covered" : ""));
    }
    // With 45 objects, 40 get a line and this one reads "world: and 5 more".
    if (taps.size() > kMaxWorldLines)
        lines.push_back("world: and " + std::to_string(taps.size() - kMaxWorldLines) + " more");
    return lines;
}

}  // namespace clientapp
