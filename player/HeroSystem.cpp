/*
 * Runs the player's heroes: unlocking them and raising their stars with pieces, levelling them
 * with experience, changing skins and exchanging pieces. The models live in the loaded PlayerModel
 * and the item counts in ItemSystem, so most methods first check that these exist and otherwise do
 * nothing. Names starting with CS send a request and those starting with SC handle its reply. Skin
 * changes and purchases wait for that reply, while exp books and piece exchanges are applied
 * locally as soon as the request is sent. Events are raised after the model has changed, so that
 * screens read the new state.
 */
#include "player/HeroSystem.h"

#include <climits>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Waits.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/CardSetSystem.h"
#include "player/ConfigFormulas.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerPanelArgs.h"
#include "player/PlayerSystem.h"

namespace {

// The daily task and battle-pass counters these rules feed (the two enumerations share numbers).
constexpr int32_t kDailyUpgradeHero = 14;
constexpr int32_t kDailyUseExpBook = 20;

using accessors::LoadedPlayer;

int32_t Held(int64_t value, std::string_view what) { return ItemSystem::HeldCount(value, what); }

using accessors::Send;

// Null means either that the hero has no wake rows or that this star has none; callers treat both
// alike.
const table::HeroWakeDefine* WakeRow(const table::Config& config, int32_t heroId, int32_t star) {
    auto hero = config._herowake_star.find(heroId);
    if (hero == config._herowake_star.end()) return nullptr;
    auto row = hero->second.find(star);
    return row == hero->second.end() ? nullptr : row->second;
}

// The number of rows also serves as the highest star, since CheckStar stops once the hero's star
// reaches it.
int32_t WakeRowCount(const table::Config& config, int32_t heroId) {
    auto hero = config._herowake_star.find(heroId);
    return hero == config._herowake_star.end() ? 0 : static_cast<int32_t>(hero->second.size());
}

// The same number is cast to both enumerations, so a task constant used here must mean the same in
// each. Either system may be absent without holding back the other.
void AddDailyTaskPoints(int32_t task, int32_t amount) {
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(static_cast<EnumDailyTaskType>(task), amount);
    if (BattlePassSystem::Instance)
        BattlePassSystem::Instance->AddDailyTaskPoint(static_cast<EnumBattlePassDailyTask>(task), amount);
}

ItemSystem* Items() { return ItemSystem::Instance; }

// Without an item manager each count reads as 0, which to the callers looks like holding none of
// the item.
int32_t Count(int32_t itemId) { return Items() ? Items()->GetItemCount(itemId) : 0; }

}  // namespace

void HeroSystem::Awake() {
    BoundManager<HeroSystem, netdispatch::HeroSystemHandlers>::Awake();
    // The subscription is made only if PlayerSystem already exists at this point, so it has to be
    // set up before this manager wakes.
    if (PlayerSystem::Instance)
        m_loadSubscription = PlayerSystem::Instance->m_on_player_loaded.Subscribe([this] { OnPlayerLoad(); });
}

void HeroSystem::OnDestroy() {
    // The callback captures this, so it is detached before the rest of the teardown.
    m_loadSubscription.Reset();
    BoundManager<HeroSystem, netdispatch::HeroSystemHandlers>::OnDestroy();
}

// ---- queries -------------------------------------------------------------------------------

int32_t HeroSystem::HeroCount() const {
    const PlayerModel* player = LoadedPlayer();
    return player ? static_cast<int32_t>(player->m_heroes.size()) : 0;
}

std::shared_ptr<HeroModel> HeroSystem::GetHero(int32_t heroId) const {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return nullptr;
    if (auto it = player->m_heroes.find(heroId); it != player->m_heroes.end()) return it->second;
    // The assistant hero can be asked for without being owned. Each call then builds a new level
    // 1, star 1 model that is not stored, so changes made to it are gone at the next call.
    if (heroId != kAssistantHero) return nullptr;
    const table::Config& config = player->Tables();
    const table::HeroDefine* row = config.GetHeroByid(heroId);
    return std::make_shared<HeroModel>(config, heroId, 1, 0, 1, row ? row->InitialSkin : 0);
}

std::shared_ptr<HeroModel> HeroSystem::GetLockHero(int32_t heroId) const {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return nullptr;
    auto it = player->m_heroesForShow.find(heroId);
    return it == player->m_heroesForShow.end() ? nullptr : it->second;
}

int32_t HeroSystem::GetHeroSkin(int32_t heroId) const {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return 0;
    // An owned hero's skin comes first; a missing or null entry falls back to the model kept for
    // display.
    if (auto it = player->m_heroes.find(heroId); it != player->m_heroes.end() && it->second)
        return it->second->m_skinId;
    std::shared_ptr<HeroModel> shown = GetLockHero(heroId);
    return shown ? shown->m_skinId : 0;
}

// Takes the level from the owned model; a hero the player does not own is never reported as
// locked.
bool HeroSystem::IsHeroExpLockedByStar(int32_t heroId, int32_t& museumLevel) const {
    museumLevel = 0;
    const PlayerModel* player = LoadedPlayer();
    if (!player) return false;
    auto it = player->m_heroes.find(heroId);
    if (it == player->m_heroes.end() || !it->second) return false;
    return IsHeroExpLockedByStar(heroId, it->second->m_level, museumLevel);
}

bool HeroSystem::IsHeroExpLockedByStar(int32_t heroId, int32_t heroLevel, int32_t& museumLevel) const {
    museumLevel = 0;
    const PlayerModel* player = LoadedPlayer();
    const table::HeroDefine* row = player ? player->Tables().GetHeroByid(heroId) : nullptr;
    if (!row) return false;
    const std::vector<int32_t>& needs = row->UpgradeNeedMuseumLv;
    // The list is indexed by level minus 1: level 3 reads entry 2. With three entries, level 4 has
    // no requirement, so the hero is not held back.
    if (heroLevel < 1 || static_cast<size_t>(heroLevel) > needs.size()) {
        base::LogWarning(
            base::Format("hero {0} lists no museum level for level {1}: not held back", heroId, heroLevel));
        return false;
    }
    // The required level is handed out even when the hero is not locked. With a requirement of 30,
    // a museum level of 29 locks and 30 does not.
    museumLevel = needs[static_cast<size_t>(heroLevel) - 1];
    const int64_t accountLevel = accessors::MuseumLevel();
    return accountLevel < museumLevel;
}

// ---- pieces and stars ----------------------------------------------------------------------

void HeroSystem::UpdateHeroCount(int32_t heroId, int32_t pieceItemId, bool tips) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    // For a hero already there, pieces can only raise stars; the code below is the first unlock.
    if (GetHero(heroId)) {
        CheckStar(heroId, Count(pieceItemId), tips);
        return;
    }
    const table::Config& config = player->Tables();
    const table::HeroWakeDefine* unlock = WakeRow(config, heroId, 1);
    if (!unlock) {
        base::LogWarning(base::Format("hero {0} has no wake row of star 1: its pieces unlock nothing", heroId));
        return;
    }
    // Too few pieces is the ordinary case while collecting, so it ends without a log.
    if (Count(pieceItemId) < unlock->CostItemCount) return;

    auto hero = std::make_shared<HeroModel>(config, heroId, 1, 0, 1, 0);
    // The model is stored before the screens and events below run, so a listener that calls
    // GetHero finds the new hero.
    player->m_heroes[heroId] = hero;
    hero->UpdateSkillInfo();
    hero->UpdateSkin();
    UpdateItemShow(false, false);
    if (InfoView()) InfoView()->OpenNextHero(0);
    on_hero_change.Raise();
    on_hero_level_change.Raise();
    if (Items()) Items()->UseItem(unlock->CostItemId, unlock->CostItemCount, false);
    // The count is read again because the unlock has just used pieces. With 50 held and an unlock
    // cost of 30, the remaining 20 go towards star 2.
    CheckStar(heroId, Count(pieceItemId), tips);
    // Kept: an unlock by pieces queues no new-hero pop-up; the hero screens show the new hero.
    if (MuseumSystem::Instance)
        MuseumSystem::Instance->UnlockStatueByUnit(static_cast<int32_t>(MuseumUnitKind::Hero), heroId);
}

void HeroSystem::CheckStar(int32_t heroId, int32_t count, bool tips) {
    PlayerModel* player = LoadedPlayer();
    std::shared_ptr<HeroModel> hero = GetHero(heroId);
    if (!player || !hero) return;
    const table::Config& config = player->Tables();
    // Full stars end here quietly, so the warning below is left for a gap in the table.
    if (hero->m_star >= WakeRowCount(config, heroId)) return;
    const table::HeroWakeDefine* next = WakeRow(config, heroId, hero->m_star + 1);
    if (!next) {
        base::LogWarning(base::Format("hero {0} has no wake row of star {1}: no star-up", heroId, hero->m_star + 1));
        return;
    }
    if (count < next->CostItemCount) return;
    hero->m_star += 1;
    // The star is raised and announced before its pieces are taken.
    hero->InvokeChanged();
    if (Items()) Items()->UseItem(next->CostItemId, next->CostItemCount, false);
    // Recursion spends the rest on further stars. With 100 pieces at star 1 and costs of 30 and
    // then 50, the hero reaches star 3 with 20 left. The inner calls get tips false, so several
    // stars gained at once open a single panel, from the outermost call.
    CheckStar(heroId, count - next->CostItemCount, false);
    if (hero->m_star > 1 && tips) {
        if (UIManager::Instance) UIManager::Instance->AddTipsPanel<UIPanel::ShowHeroWake>({.id = heroId});
        HeroRedTipsDic[heroId] = true;
    }
}

void HeroSystem::HideWakeRedPoints(int32_t heroId) {
    if (InfoView()) InfoView()->HideWakeRedPoints(heroId);
}

// ---- experience ----------------------------------------------------------------------------

void HeroSystem::AddExp(int32_t heroId, int32_t exp, bool tips) {
    (void)tips;
    PlayerModel* player = LoadedPlayer();
    std::shared_ptr<HeroModel> hero = GetHero(heroId);
    const table::HeroDefine* row = player ? player->Tables().GetHeroByid(heroId) : nullptr;
    if (!hero || !row) return;
    // A hero at the level cap collects no experience: the gain is dropped and the stored amount
    // cleared.
    if (hero->m_level >= row->LevelMax) {
        hero->m_exp = 0;
        base::LogInfo("等级达到上限");
        return;
    }
    // The sum is formed in 64 bits before Held brings it back to 32. An exp of 0 is valid and just
    // tests the stored amount against the need.
    hero->m_exp = Held(int64_t{hero->m_exp} + exp, base::Format("hero {0}'s experience", heroId));
    // One level per round, as often as the experience covers the need; the level events follow,
    // one per level (they carry nothing, so deepest-first and in-order are the same).
    int32_t gained = 0;
    // With 250 experience at level 1 and needs of 100, 120 and 200, two rounds lead to level 3
    // with 30 left over.
    for (;;) {
        const int32_t need = row->GetUpgradeExpByLevel(hero->m_level);
        if (hero->m_exp < need) break;
        hero->m_exp -= need;
        hero->m_level += 1;
        hero->InvokeChanged();
        base::LogInfo("英雄升级了");
        ++gained;
        // On reaching the cap the remainder is kept only while it is below the need listed for
        // that level; otherwise it is cleared. The break stops the hero from rising past LevelMax.
        if (hero->m_level >= row->LevelMax) {
            if (hero->m_exp >= row->GetUpgradeExpByLevel(hero->m_level)) {
                hero->m_exp = 0;
                base::LogInfo("等级达到上限");
            }
            break;
        }
    }
    // Raised after the loop, so listeners see the final level and experience, not a state in
    // between.
    for (int32_t i = 0; i < gained; ++i) on_hero_level_change.Raise();
}

void HeroSystem::AddHeroExpByItem(int32_t exp, bool tips) {
    if (!CardSetSystem::Instance) return;
    const std::shared_ptr<CardSetModel> set = CardSetSystem::Instance->GetDefaultCardSet();
    // The experience goes to the first hero of the default card set; an empty or missing set gives
    // 0 and ends the call below.
    const int32_t heroId = !set || set->m_heros.empty() ? 0 : set->m_heros[0];
    if (exp < 1 || heroId < 1) return;
    std::shared_ptr<HeroModel> hero = GetHero(heroId);
    // For a hero the player owns, this pointer and the one AddExp fetches share one model, so
    // reading the level again afterwards shows the gain.
    const int32_t before = hero ? hero->m_level : 0;
    AddExp(heroId, exp, true);
    const int32_t after = hero ? hero->m_level : 0;
    // With tips off or no level gained, the red points, the level-up panel and the daily points
    // are all skipped. Otherwise the points count levels: from 4 to 6 adds 2.
    if (after <= before || !tips) return;
    const PlayerModel* player = LoadedPlayer();
    if (const table::HeroDefine* row = player ? player->Tables().GetHeroByid(heroId) : nullptr)
        CheckShowRedTips(before, after, *row);
    UIManager::Open(ShowHeroUpArgs{.heroId = heroId, .before = before, .after = after});
    AddDailyTaskPoints(kDailyUpgradeHero, after - before);
}

void HeroSystem::CheckAllHeroLevelUp() {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return;
    // The ids are copied first because AddExp raises events, and a listener that added a hero
    // would disturb a loop running over the map itself.
    std::vector<int32_t> ids;
    for (const auto& [id, hero] : player->m_heroes) ids.push_back(id);
    // Adding 0 experience lets a hero rise whose stored amount already covers the need.
    for (int32_t id : ids) AddExp(id, 0, false);
}

bool HeroSystem::UseExpBook(HeroModel& hero, int32_t itemId, int32_t count) {
    const PlayerModel* player = LoadedPlayer();
    if (!player || !Items()) return false;
    // The checks from here to the level cap come before anything is spent, so a refused use costs
    // the player nothing.
    if (Count(itemId) < count) {
        base::LogInfo("道具不足");
        return false;
    }
    const table::Config& config = player->Tables();
    const table::ItemDefine* book = config.GetItemByid(itemId);
    if (!book || static_cast<ItemType>(book->item_type) != ItemType::ExpBook) {
        base::LogInfo("道具错误");
        return false;
    }
    const table::HeroDefine* row = config.GetHeroByid(hero.m_hero_id);
    if (!row || hero.m_level >= row->LevelMax) {
        accessors::TipsRed("UH_Exp_Level_Max");
        return false;
    }
    // The books are taken before the request goes out; if that fails, nothing is sent and no
    // experience is given.
    if (!Items()->UseItem(itemId, count, false)) return false;
    CSUseItemExpBook(hero.m_hero_id, itemId, count);
    // Applied without waiting for an answer from the server: 5 books of 100 give 500 experience in
    // one step. Held limits a product too large for 32 bits.
    AddExp(hero.m_hero_id, Held(int64_t{count} * book->param_int, "the exp books' experience"), true);
    return true;
}

void HeroSystem::CSUseItemExpBook(int32_t heroId, int32_t itemId, int32_t count) {
    SprotoType::UseItemExpBook::request request;
    request.item_id(itemId);
    request.count(count);
    request.hero_id(heroId);
    Send(request);
    // Daily points count books, not requests, so 5 books used at once add 5.
    AddDailyTaskPoints(kDailyUseExpBook, count);
}

// ---- red points ----------------------------------------------------------------------------

void HeroSystem::CheckShowRedTips(int32_t before, int32_t after, const table::HeroDefine& hero) {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return;
    const table::Config& config = player->Tables();
    if (auto features = config._feature_hero.find(hero.id); features != config._feature_hero.end()) {
        for (const table::HeroFeatureDefine* feature : features->second) {
            // The range excludes before and includes after: going from 4 to 6 announces features
            // of levels 5 and 6, but not one of level 4, which was reached earlier.
            if (!feature || feature->TriggerLevel <= before || feature->TriggerLevel > after) continue;
            HeroRedTipsDic[hero.id] = true;
            if (InfoView()) InfoView()->ShowNewFeatureTips(true);
            if (m_listMarker) m_listMarker->ShowHeroListNew(true);
            if (InfoView() && !InfoView()->ShowFeatureRedPoint(hero.id, feature->Stage))
                base::LogInfo(base::Format("hero {0} has no feature icon of stage {1} on the hero screen", hero.id,
                                           feature->Stage));
            // One new feature is enough to set the markers, so the search stops at the first. The
            // skin check below runs only when no feature was reached.
            return;
        }
    }
    CheckShowRedTips(hero);
}

void HeroSystem::CheckShowRedTips(const table::HeroDefine& hero) {
    // Without the hero screen nothing counts as pending. A false result also switches the two
    // markers off, but leaves an existing HeroRedTipsDic entry alone.
    const bool pending = InfoView() && InfoView()->HasPendingSkinTips();
    if (pending) HeroRedTipsDic[hero.id] = true;
    if (InfoView()) InfoView()->ShowNewSkinTips(pending);
    if (m_listMarker) m_listMarker->ShowHeroListNew(pending);
}

// ---- skins ---------------------------------------------------------------------------------

void HeroSystem::UpdateSkin(int32_t skinId, int32_t skinItemId, int32_t count) {
    const PlayerModel* player = LoadedPlayer();
    if (!player || !Items()) return;
    const int32_t held = Count(skinItemId);
    // When the amount just gained equals the amount held, none was held before, so the skin is new
    // and gets its panel.
    if (count != 0 && count == held) UIManager::Open(ShowNewHeroSkinArgs{.skinId = skinId});
    if (held > 1) {
        const table::HeroSkinDefine* skin = player->Tables().GetHeroSkinByItemId(skinItemId);
        std::optional<ItemModel> stardust = player::GetStardust(6);
        if (skin && stardust) {
            // One copy stays as the owned skin. With 3 held, 30 pieces per skin and a rate of 20,
            // the 2 spare copies give 30 * 2 * 20 = 1200. Without a skin row or a rate from the
            // script, the copies stay as they are.
            const int32_t copies = held - 1;
            Items()->UseItem(skinItemId, copies, false);
            Items()->AddItem(
                stardust->m_id,
                Held(int64_t{skin->ItemPieceNumber} * copies * stardust->m_count, "the stardust of skin copies"), true);
        }
    }
    Event_HeroSkinChange.Raise();
}

void HeroSystem::UpdateSkinPiece(int32_t skinId, int32_t pieceItemId, int32_t count) {
    const PlayerModel* player = LoadedPlayer();
    if (!player || !Items()) return;
    const table::HeroSkinDefine* skin = player->Tables().GetHeroSkinByid(skinId);
    if (!skin) return;
    const std::optional<ItemModel> stardust = player::GetStardust(6);
    // Takes the pieces and credits their stardust; the amount credited.
    auto convert = [&](int32_t pieces) -> int32_t {
        // With no rate from the script the pieces are left in place and 0 is reported, so nothing
        // is taken without a return.
        if (!stardust || pieces <= 0) return 0;
        const int32_t amount = Held(int64_t{pieces} * stardust->m_count, "the stardust of skin pieces");
        Items()->UseItem(pieceItemId, pieces, false);
        Items()->AddItem(stardust->m_id, amount, true);
        return amount;
    };
    // The skin is already owned, so only the pieces just gained are converted. The code runs on,
    // but the ownership test further down keeps the skin from being assembled again.
    if (Count(skin->ItemId) >= 1) {
        const int32_t amount = convert(count);
        UIManager::Open(SkinExchangeArgs{.pieceItemId = skin->ItemPieceId, .amount = amount});
    }
    // A piece number of 0 would be met by holding none and would hand out the skin for nothing,
    // hence the early return.
    if (skin->ItemPieceNumber < 1) {
        base::LogWarning(base::Format("skin {0} takes {1} pieces: none assembles it", skinId, skin->ItemPieceNumber));
        return;
    }
    const int32_t held = Count(pieceItemId);
    if (held < skin->ItemPieceNumber || Count(skin->ItemId) >= 1) return;
    // The surplus is converted first and the skin's own pieces are used after it: with 35 held and
    // 30 needed, 5 become stardust and 30 become the skin. A surplus of 0 converts nothing.
    const int32_t converted = convert(held - skin->ItemPieceNumber);
    Items()->UseItem(pieceItemId, skin->ItemPieceNumber, false);
    Items()->AddItem(skin->ItemId, 1, true);
    UIManager::Open(ShowNewHeroSkinArgs{.skinId = skinId, .converted = converted});
}

void HeroSystem::UpdateItemShow(bool first, bool second) {
    if (InfoView()) InfoView()->UpdateSkinIcons(first, second);
}

void HeroSystem::UpdateItemShow(int32_t heroId, int32_t skinItemId) {
    // The call returns before the effect is over; the coroutine ends it later.
    StartCoroutine(DelayShowHeroModel(heroId, skinItemId));
}

// The model keeps its old skin until SC_ChangeHeroSkin receives a reply with code 0.
void HeroSystem::CS_ChangeHeroSkin(int32_t skinItemId, int32_t heroId) {
    SprotoType::ChangeHeroSkin::request request;
    request.skinid(skinItemId);
    request.heroid(heroId);
    Send(request);
}

void HeroSystem::SC_ChangeHeroSkin(const SprotoType::ChangeHeroSkin::response& reply) {
    // A refusal leaves the skin the hero had: the server did not put the new one on.
    if (reply.code() != 0) {
        base::LogWarning(
            base::Format("skin {0} of hero {1} refused, code {2}", reply.skinid(), reply.heroid(), reply.code()));
        return;
    }
    const PlayerModel* player = LoadedPlayer();
    if (!player) return;
    const int32_t heroId = static_cast<int32_t>(reply.heroid());
    const int32_t skinId = static_cast<int32_t>(reply.skinid());
    std::shared_ptr<HeroModel> hero;
    // The stored heroes are searched directly because GetHero may build a temporary assistant
    // model, and a skin set on that would be lost.
    if (auto it = player->m_heroes.find(heroId); it != player->m_heroes.end()) hero = it->second;
    if (!hero) hero = GetLockHero(heroId);
    if (!hero) {
        base::LogWarning(base::Format("skin {0} for hero {1}, who has no model", skinId, heroId));
        return;
    }
    hero->m_skinId = skinId;
    UpdateItemShow(heroId, skinId);
}

void HeroSystem::CS_BuyHeroSkin(int32_t skinItemId) {
    SprotoType::BuyHeroSkin::request request;
    request.skinid(skinItemId);
    Send(request);
}

void HeroSystem::SC_BuyHeroSkin(const SprotoType::BuyHeroSkin::response& reply) {
    if (reply.code() != 0) {
        // A refused purchase brings the get button back; no item has been added or charged by
        // then.
        if (InfoView()) InfoView()->ShowGetButton(true);
        return;
    }
    const PlayerModel* player = LoadedPlayer();
    if (!player || !Items()) return;
    const int32_t skinItemId = static_cast<int32_t>(reply.skinid());
    Items()->AddItem(skinItemId, 1, true);
    // The price is taken from the skin's table row, after the server has accepted, and not from
    // the reply.
    if (const table::HeroSkinDefine* skin = player->Tables().GetHeroSkinByItemId(skinItemId))
        Items()->UseItem(skin->CostType, skin->CostNumber, false);
    if (InfoView()) InfoView()->ShowGetButton(false);
}

engine::Routine HeroSystem::DelayShowHeroModel(int32_t heroId, int32_t skinItemId) {
    if (InfoView()) {
        if (InfoView()->HasRefreshEffect()) {
            // Switched off and on again so that an effect still showing from an earlier change
            // starts afresh.
            InfoView()->SetRefreshEffect(false);
            InfoView()->SetRefreshEffect(true);
        }
        InfoView()->MarkSkinWorn(heroId, skinItemId);
    }
    co_await engine::WaitForSeconds(kSkinEffectSeconds);
    // The screen may have gone meanwhile: asked again.
    if (InfoView() && InfoView()->HasRefreshEffect()) InfoView()->SetRefreshEffect(false);
}

// ---- piece exchange ------------------------------------------------------------------------

void HeroSystem::ExchangeHero2CommonPiece(int32_t heroPieceItemId, int32_t heroPieceCount, int32_t commonCount,
                                          std::optional<ItemModel> extraCost) {
    // A common count of 0 would be an exchange of nothing, so it sends no request and raises no
    // event.
    if (commonCount == 0 || !Items()) return;
    SprotoType::ExchangeHeroPiece::request request;
    request.exchange_to_common(true);
    request.hero_piece_id(heroPieceItemId);
    request.common_piece_cnt(commonCount);
    Send(request);
    // Both counts change right after sending, without waiting for a reply. The request names the
    // common pieces only, so the caller must pass a heroPieceCount that matches them.
    Items()->AddItem(static_cast<int32_t>(ItemId::HeroCommonPiece), commonCount, true);
    Items()->UseItem(heroPieceItemId, heroPieceCount, false);
    if (PlayerModel* player = LoadedPlayer(); player && player->playerData) {
        SprotoType::player::Personal& personal = player->playerData->mutable_personal();
        // Counts exchanges, not pieces: one call adds 1 whatever the amount. The opposite
        // direction leaves this number alone.
        personal.exchange_hero_piece_num(personal.exchange_hero_piece_num() + 1);
    }
    if (extraCost) Items()->UseItem(*extraCost, false);
    // Raised last, when the pieces and the extra cost are booked, so listeners read the final
    // counts.
    onHeroPieceChanged.Raise();
}

// The reverse exchange follows the same order of sending first and booking afterwards, but takes
// no extra cost.
void HeroSystem::ExchangeCommonPiece2Hero(int32_t heroPieceItemId, int32_t heroPieceCount, int32_t commonCount) {
    if (commonCount == 0 || !Items()) return;
    SprotoType::ExchangeHeroPiece::request request;
    request.common_piece_cnt(commonCount);
    request.hero_piece_id(heroPieceItemId);
    request.exchange_to_common(false);
    Send(request);
    Items()->UseItem(static_cast<int32_t>(ItemId::HeroCommonPiece), commonCount, false);
    Items()->AddItem(heroPieceItemId, heroPieceCount, true);
    onHeroPieceChanged.Raise();
}
