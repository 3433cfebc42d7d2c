/*
 * Finds console lines that have no effect by comparing the battle state before and after they run.
 * Before must be called first: it keeps the text, whether its first word starts a battle and
 * whether one was already under way, and After judges the outcome from those three fields. An
 * empty string from either one means there is nothing to report.
 */
#include "app/ConsoleLineCheck.h"

#include <algorithm>
#include <array>

#include "base/TextSplit.h"
#include "core/ui/UIManager.h"
#include "devtools/console/GMSystem.h"

namespace clientapp {

namespace {

// The commands that act on the running battle and do nothing without one.
constexpr std::array<std::string_view, 12> kBattleCommands = {
    "AddLife",         "AddGold",  "AddMP",          "SetWave",         "ResetSkillCD", "SpawnMonster",
    "SpawnOneMonster", "KillUnit", "AddActiveSkill", "AddPassiveSkill", "DrawCard",     "DrawTech"};
// The commands that start a battle.
constexpr std::array<std::string_view, 6> kBattleStarters = {"Pve",      "Test",          "Pvp",
                                                             "AutoTest", "AutoTestClimb", "TestClimb"};

template <size_t N>
bool Among(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

bool BattleUnderWay() { return UIManager::IsOpened(UIPanel::BattleLoad) || UIManager::IsOpened(UIPanel::Battle); }

std::string ConsoleLineCheck::Before(std::string_view line) {
    // Copied, since After reads the text again when the caller's view may be gone.
    m_line.assign(line);
    const std::string_view word = base::Split(line, ' ').front();
    m_startsBattle = Among(kBattleStarters, word);
    m_wasInBattle = BattleUnderWay();
    if (Among(kBattleCommands, word) && !(GMSystem::Instance && GMSystem::Instance->LiveBattle()))
        return std::string(word) + " acts on the running battle, and no battle runs";
    return {};
}

std::string ConsoleLineCheck::After() const {
    // If a battle was under way before the line, its presence or absence now says nothing certain
    // about the line.
    if (!m_startsBattle || m_wasInBattle || BattleUnderWay()) return {};
    const std::vector<std::string_view> words = base::SplitSkippingEmpty(m_line, ' ');
    // For "Pve 12" the message names level 12; a bare "Pve" has no level to name and gets the
    // general message.
    if (words.size() > 1 && words.front() == "Pve")
        return "it started no battle: the tables have no check point level " + std::string(words[1]) +
               " with a second difficulty";
    return "it started no battle (its log lines above say what it found)";
}

}  // namespace clientapp
