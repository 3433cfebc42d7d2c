/*
 * Draws the parts that rank and record rows have in common from protocol data and the config
 * tables, and sends the replay, visit and rank list requests those rows lead to. The functions
 * keep no state of their own: each fill looks its table row up again, and an unknown id ends in an
 * empty or hidden picture. Lists of runs come from one of two caches in PveSystem, or through a
 * callback left with PveSystem before the request goes out. NewestFirst then orders such a list,
 * and SelectFirstRank opens its first row once the rows exist.
 */
#include "modes/windows/RankRowParts.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "base/Format.h"
#include "base/Log.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Waits.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "modes/PveSystem.h"
#include "modes/windows/RankRows.h"
#include "player/Accessors.h"
#include "player/HeroModel.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "pvp/LogInfoModel.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/RankUnit.h"

namespace rankrow {

namespace {

using accessors::Tables;

void Show(engine::Image* image, bool shown) {
    if (image) image->gameObject()->SetActive(shown);
}

// Saturates instead of truncating, so a 64-bit id cannot wrap round to the id of some other row:
// 4294967297 becomes 2147483647, where a plain cast would give 1.
int32_t Cut(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void ShowItemIcon(engine::Image* image, int64_t itemId) {
    if (!image) return;
    const table::Config* config = Tables();
    const table::ItemDefine* row = config ? config->GetItemByid(Cut(itemId)) : nullptr;
    // Id 0 means that there is nothing to draw, as when a caller has no player, so it clears the
    // picture without a log line.
    if (!row && itemId != 0)
        base::LogWarning(base::Format("rank row: item {0} has no row, its picture left empty", itemId));
    image->SetSpriteName(row ? row->Icon : std::string());
}

// The result is borrowed from the log's own entry, so it must not be kept beyond the log.
const SprotoType::rep::Hero* MainHero(const SprotoType::battle::BattleLog* log) {
    if (!log) return nullptr;
    for (const auto& hero : log->heros())
        if (hero && hero->main() == 1) return hero.get();
    return nullptr;
}

void ShowHeroSkin(engine::Image* image, const SprotoType::rep::Hero* hero) {
    if (!image) return;
    const table::Config* config = Tables();
    const table::HeroSkinDefine* skin = hero && config ? config->GetHeroSkinByItemId(Cut(hero->skin())) : nullptr;
    // A run without a main hero is an ordinary case and stays quiet; only a recorded skin that the
    // tables do not know is logged.
    if (hero && !skin)
        base::LogWarning(base::Format("rank row: skin {0} has no row, its picture hidden", hero->skin()));
    image->SetSpriteName(skin ? skin->Picture : std::string());
    Show(image, skin != nullptr);
}

std::string QualityName(const SprotoType::rep::Hero* hero) {
    const table::Config* config = Tables();
    // The hero's row is checked before the model is built from the id. An unknown hero gives an
    // empty name, which ShowQuality turns into a hidden picture.
    if (!hero || !config || !config->GetHeroByid(Cut(hero->id()))) return "";
    const HeroModel model(*config, Cut(hero->id()), Cut(hero->level()), 0, Cut(hero->star()), Cut(hero->skin()));
    return model.GetHeroQuilityName(0);
}

void ShowQuality(engine::Image* image, const SprotoType::rep::Hero* hero) {
    if (!image) return;
    const std::string quality = QualityName(hero);
    image->SetSpriteName(quality);
    Show(image, !quality.empty());
}

int32_t ClampSeconds(int64_t seconds) {
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

// Each limit is tested with ts moved to the other side, because min + ts cannot overflow for a
// positive ts, nor max + ts for a negative one, while now - ts could. With now 1000, a ts of 400
// gives 600, and a ts of 1060 gives -60, which is held at 0.
int32_t SecondsSince(int64_t now, int64_t ts) {
    // A difference past either end of 64 bits saturates instead of wrapping.
    const int64_t ago = ts > 0 && now < std::numeric_limits<int64_t>::min() + ts   ? 0
                        : ts < 0 && now > std::numeric_limits<int64_t>::max() + ts ? std::numeric_limits<int64_t>::max()
                                                                                   : now - ts;
    return ClampSeconds(ago);
}

std::string AgoText(int64_t now, int64_t ts) {
    return Corvane::UILocalize::Get("Time_Ago", Common::TimeShow(SecondsSince(now, ts), true));
}

// A null log counts as another version, which is why Replay may read log_id after this check
// alone.
bool SameReplayVersion(const SprotoType::battle::BattleLog* log) {
    return log && log->version() == Setting::RepVersion();
}

void Replay(const SprotoType::battle::BattleLog* log, int32_t battleType) {
    if (!SameReplayVersion(log)) {
        playersystem::TipsRed("Battle_Error_Version_Video");
        return;
    }
    if (PvpSystem::Instance) PvpSystem::Instance->CSGetBattleLog(log->log_id(), battleType);
}

void Visit(const SprotoType::player::BasicPlayer* player) {
    // Both are tested before the overlay goes up, since without a request no callback would come
    // to lower it.
    if (!player || !PlayerSystem::Instance) return;
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(true);
    // A reply without the player would otherwise leave the overlay over the screen for good.
    auto lower = [] {
        if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(false);
    };
    // The same lambda serves as both callbacks. It captures nothing and looks the manager up
    // again, so the row that began the visit may be gone by then.
    PlayerSystem::Instance->VisitPlayer(
        Cut(player->uid()), [lower](const auto&) { lower(); }, lower);
}

void ShowLineUp(const SprotoType::battle::BattleLog* log, engine::Image* heroIcon, engine::Text* heroLevel,
                RankUnit* unit, std::vector<engine::GameObject*>& made) {
    // This comes before the early returns, so a missing log also clears the cells of the run shown
    // before. The list must hold only copies made here, as everything in it is destroyed.
    for (engine::GameObject* copy : made) engine::Object::Destroy(copy);
    made.clear();
    const table::Config* config = Tables();
    if (!config || !log) {
        Show(heroIcon, false);
        return;
    }
    const LogInfoModel lineUp(*config, *log);
    const table::HeroDefine* hero = lineUp.m_hero ? config->GetHeroByid(lineUp.m_hero->m_hero_id) : nullptr;
    Show(heroIcon, hero != nullptr);
    if (heroIcon && hero) heroIcon->SetSpriteName(hero->Icon);
    // The level comes from the recorded run, so it is shown even when the hero has no table row
    // and the icon is hidden.
    if (heroLevel) heroLevel->SetText(lineUp.m_hero ? std::to_string(lineUp.m_hero->m_level) : "");
    // A run without a main hero cannot be shown as a line-up: no cells at all.
    if (!unit || !lineUp.m_hero) return;
    auto add = [&](const auto& model) {
        RankUnit* copy = UIManager::CloneChildren(unit);
        if (!copy) return;
        copy->gameObject()->SetActive(true);
        copy->Init(model);
        made.push_back(copy->gameObject());
    };
    for (const auto& god : lineUp.godTowers)
        if (god) add(*god);
    for (const TowerModel& tower : lineUp.m_towers) add(tower);
}

engine::Routine SelectFirstRank(std::vector<PveRank*> rows, engine::Ref<PveRank> first) {
    co_await engine::WaitForEndOfFrame();
    // Only the first row is held by a Ref. If it went away during the wait, the routine ends
    // before it touches the plain pointers in rows.
    PveRank* row = first.Get();
    if (!row) co_return;
    // The first row is switched off too, so switching it on below is a real change from off to on.
    for (PveRank* other : rows)
        if (other && other->ShowDetailToggle) other->ShowDetailToggle->SetIsOn(false);
    if (row->ShowDetailToggle) row->ShowDetailToggle->SetIsOn(true);
}

std::string TopSprite(int64_t place) { return place >= 1 && place <= 3 ? "top" + std::to_string(place) : ""; }

StageRanks NewestFirst(const StageRanks* rows) {
    StageRanks sorted;
    if (rows)
        for (const auto& row : *rows)
            if (row) sorted.push_back(row);
    // The comparison reads both entries, so the null ones have to be left out beforehand.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->ts() > b->ts(); });
    return sorted;
}

void FetchStageRanks(bool climbing, int32_t stageId, std::function<void(const StageRanks*)> onRows) {
    PveSystem* pve = PveSystem::Instance;
    if (!pve || !onRows) return;
    if (climbing) {
        // An entry that is present but null counts as not loaded and leads to a new request.
        auto cached = pve->ClimbingTowerRank.find(stageId);
        if (cached != pve->ClimbingTowerRank.end() && cached->second) {
            // The pointer leads into the cache entry, so a receiver that needs the rows later
            // should copy them, as NewestFirst does.
            onRows(&cached->second->rank_player());
            return;
        }
        // The callback is set before the request, so it is in place whenever the reply comes.
        // There is one slot for climbing floors, and a second call before the reply replaces the
        // callback of the first.
        pve->m_action_on_climb_rank_load = [stageId, onRows](int32_t loaded) {
            // Nothing but the stage id and onRows is captured; the manager and the entry are
            // looked up afresh when the reply arrives.
            if (loaded != stageId || !PveSystem::Instance) return;
            auto it = PveSystem::Instance->ClimbingTowerRank.find(stageId);
            onRows(it != PveSystem::Instance->ClimbingTowerRank.end() && it->second ? &it->second->rank_player()
                                                                                    : nullptr);
        };
        pve->CSGetClimbingTowerBattleLog(stageId);
        return;
    }
    auto cached = pve->m_ranks.find(stageId);
    if (cached != pve->m_ranks.end() && cached->second) {
        onRows(&cached->second->rank_player());
        return;
    }
    // Campaign stages have a slot and a cache of their own, so a climbing request under way does
    // not displace this callback.
    pve->m_action_on_rank_load = [stageId, onRows](int32_t loaded) {
        if (loaded != stageId || !PveSystem::Instance) return;
        auto it = PveSystem::Instance->m_ranks.find(stageId);
        onRows(it != PveSystem::Instance->m_ranks.end() && it->second ? &it->second->rank_player() : nullptr);
    };
    pve->CSGetPveRank(stageId);
}

}  // namespace rankrow
