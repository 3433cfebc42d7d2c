/*
 * Fills the player's model from the loaded player record, looking rows up in the config tables and
 * handing some values on to the system singletons, each only if its Instance exists. Init stores
 * the tables first, then runs InitBasic and after it InitPersonal, which goes on to monthly cards,
 * gift offers, daily tasks and both markets. A field the record does not carry normally leaves the
 * model's value as it was. Offers, cards and markets raise their PlayerSystem event last, so that
 * listeners read finished state.
 */
#include "player/PlayerModel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/MarketRules.h"
#include "commerce/PurchaseRules.h"
#include "commerce/SignSystem.h"
#include "commerce/TaskRules.h"
#include "commerce/TaskSystem.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "engine/Time.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PersonalRules.h"
#include "modes/PveSystem.h"
#include "player/CardSetSystem.h"
#include "player/ConfigFormulas.h"
#include "player/PlayerSystem.h"
#include "player/PossessionRules.h"
#include "player/RecordAccess.h"
#include "player/TechSystem.h"
#include "protocol/player/zones.h"
#include "pvp/GrooveRules.h"
#include "pvp/PvpSystem.h"

using sp = SprotoType::player;

namespace {

// Every 32-bit field of the model keeps the low 32 bits of a 64-bit wire value.
int32_t Cut(int64_t v) { return static_cast<int32_t>(v); }

// Keeps the order of first arrival. With a list of 3, 7, adding 7 changes nothing and adding 5
// gives 3, 7, 5. The search is linear over the list.
void AddOnce(std::vector<int32_t>& list, int32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// The share rows of this type are the steps of the invitation rewards.
constexpr int32_t kInviteShareType = 6;

// The static object is built on the first call and lives until the program ends, so m_config may
// keep its address just as it keeps that of real tables.
const table::Config& EmptyConfig() {
    static const table::Config kEmpty;
    return kEmpty;
}

// Gives callers a row they can read without a null check: the table's own, or a default-built one
// that lives as long as the program.
const table::CommonDefine& CommonRow(const table::Config& config) {
    static const table::CommonDefine kEmpty;
    const table::CommonDefine* row = config.GetCommon();
    return row != nullptr ? *row : kEmpty;
}

// Takes a pointer to the event member rather than the event itself, because naming the event of a
// PlayerSystem that does not exist would already dereference null. Without an instance nothing is
// raised.
void RaiseOnPlayerSystem(engine::Event<> PlayerSystem::*event) {
    if (PlayerSystem::Instance != nullptr) (PlayerSystem::Instance->*event).Raise();
}

}  // namespace

// Answers before Init as well: with no tables set yet, lookups run against the empty config
// instead of a null pointer.
const table::Config& PlayerModel::Tables() const { return m_config != nullptr ? *m_config : EmptyConfig(); }

// The end is worked out from the stored start and the table's duration at each call. An offer
// without its row counts with a duration of 0.
int64_t PlayerModel::IntroduceGift::EndTime() const {
    return commerce::OfferEnd(create_ts, packDef != nullptr ? int64_t{packDef->during_time} : 0);
}

// Reads the clock anew at each call. FilterIntroduceGift calls ValidAt with one stored time
// instead, so that all offers of a pass are judged at the same moment.
bool PlayerModel::IntroduceGift::Valid() const { return ValidAt(GameTime::GameSystemTime()); }

// m_configHold shares ownership of the tables, because m_config is a bare pointer and rows found
// through it are kept in the model, such as an offer's packDef. Letting go of the hold while they
// are in use could leave them dangling.
void PlayerModel::Init(const std::shared_ptr<sp::Player>& player) {
    m_configHold = ResManager::Config;
    if (!m_configHold) {
        base::LogError("player load before the tables: rows that need them are passed over");
    }
    Init(player, m_configHold ? *m_configHold : EmptyConfig());
}

// Only the address of config is stored, so the caller must keep the tables alive as long as the
// model uses them. A null player still sets the tables and clears playerData, but the other fields
// keep their values.
void PlayerModel::Init(const std::shared_ptr<sp::Player>& player, const table::Config& config) {
    m_config = &config;
    playerData = player;  // row 1
    if (!player) {
        return;
    }
    const std::shared_ptr<sp::Personal>& personal = player->personal();
    // The uid is taken only together with the basic part; a record without that part leaves
    // m_player_id alone.
    if (player->basic()) {
        if (player->HasUid()) m_player_id = player->uid();
        InitBasic(*player->basic(), personal.get());
    }
    if (personal) {
        InitPersonal(personal);
    }
}

// The order of the steps matters: skins ask which items are held, so items come before heroes, and
// the card sets receive this model after both. personal may be null; the parts that need it are
// then passed over.
void PlayerModel::InitBasic(const sp::Basic& basic, const sp::Personal* personal) {
    const table::Config& config = *m_config;
    const int64_t now = GameTime::GameSystemTime();

    if (basic.HasName()) m_name = basic.name();
    // Cut keeps the low 32 bits: 7 stays 7, while 4294967297 (2^32 + 1) would become 1. Ids that
    // must match a table row go through TableKey instead, which can answer that there is no such
    // key.
    if (basic.HasHead_portrait()) m_headId = Cut(basic.head_portrait());
    if (basic.HasHead_frame()) m_frameId = Cut(basic.head_frame());
    if (basic.HasCountry()) m_country = Cut(basic.country());
    if (basic.HasFlag()) m_flag = Cut(basic.flag());
    if (basic.HasLang()) m_lang = Cut(basic.lang());
    if (basic.HasExp()) m_exp = Cut(basic.exp());
    if (personal != nullptr && personal->HasReset_treasurebox_remain()) {
        m_refresh_count = Cut(personal->reset_treasurebox_remain());
    }
    if (personal != nullptr && personal->HasAds_video_count()) m_ads_limit = Cut(personal->ads_video_count());
    if (SignSystem* sign = SignSystem::Instance) {
        if (basic.HasSign_count()) sign->CurrentSignId = Cut(basic.sign_count());
        if (basic.HasSign_symbol()) sign->SignSymbol = player::SignInTaken(basic.sign_symbol());
    }
    if (basic.HasInvite_code()) m_InviteCode = basic.invite_code();
    if (basic.HasBind_status()) m_BindStatus = player::InviteBound(basic.bind_status());
    if (personal != nullptr) {
        if (personal->HasRecharge_fee_total()) m_payFeeTotal = personal->recharge_fee_total();
        if (personal->HasAdvai_remain_count()) m_ads_times = Cut(personal->advai_remain_count());
        if (personal->HasAdvai_end_ts()) {
            // The low 32 bits of the sum are those of now plus the value's low 32 bits, without
            // the overflow a 64-bit sum of outside input could reach.
            m_ai_time_end = Cut(modes::AutoPlayEnd(Cut(personal->advai_end_ts()), now));
        }
        for (const auto& info : personal->invite_reward_info()) {
            if (info) m_InviteRewardInfos.push_back(info);
        }
        *m_treasurebox_index = pvp::LoadGrooves(*personal);
    }
    // Rows 19 and 20: every encyclopedia entry of the table, then the record's states.
    if (PlayerSystem* ps = PlayerSystem::Instance) {
        ps->PokedexDic = player::LoadPokedex(config.Pokedex, basic);
    }
    if (PvpSystem* pvp = PvpSystem::Instance) pvp->TreasureBoxDic = m_treasurebox_index;
    if (basic.HasHeart_ts()) m_heart_ts = Cut(basic.heart_ts());

    // Row 23: an item the tables lack stays stacked; only the table says what is a head or a frame.
    for (const auto& [key, item] : basic.items()) {
        // The stack is stored before the row is looked up, so a missing row costs only a warning
        // and never the player's count.
        if (!item) continue;
        m_items[Cut(item->id())] = ItemModel(Cut(item->id()), Cut(item->count()));
        std::optional<int32_t> id = player::TableKey(item->id());
        if (!id || config.GetItemByid(*id) == nullptr) {
            base::LogWarning(base::Format("item {0} without its row: kept, not a head or frame", item->id()));
        }
    }
    player::OwnedLooks looks = player::OwnedHeadsAndFrames(basic, config);
    for (int64_t id : looks.heads) AddOnce(m_OwnHeadList, Cut(id));
    for (int64_t id : looks.frames) AddOnce(m_OwnFrameList, Cut(id));

    // Row 24: the check point keeps its model even when its level has no row; only the crystal
    // mask needs the level's base row.
    PveSystem* pve = PveSystem::Instance;
    for (const auto& [key, cp] : basic.check_points()) {
        if (!cp) continue;
        // One read answers two separate questions: whether the record makes a model and whether it
        // sets crystals. The model is stored first, because the crystal branch may leave the loop
        // early.
        player::CheckPointRead read = player::ReadCheckPoint(*cp);
        if (read.makesModel) {
            m_check_points[Cut(read.level)] = CheckPointModel(Cut(read.level), Cut(read.star), Cut(read.score));
        }
        if (!read.setsCrystals) continue;
        std::optional<int32_t> level = player::TableKey(cp->level());
        const table::CheckPointDefine* base = level ? config.GetBaseCheckPointDefine(*level) : nullptr;
        if (base == nullptr) {
            base::LogWarning(
                base::Format("check point {0} not in the level index: crystals not recorded", cp->level()));
            continue;
        }
        // The key here is the id of the base row, while m_check_points is keyed by the level
        // number; the two must not be exchanged. The value keeps the low 32 bits as an unsigned
        // mask.
        if (pve != nullptr) pve->PveCrystal[base->id] = Tag(static_cast<uint32_t>(cp->receive()));
    }
    if (pve != nullptr && personal != nullptr && personal->HasLimited_daily_obtain_gems()) {
        pve->GetGemToday = Cut(personal->limited_daily_obtain_gems());
    }
    // Row 26 (a star without its row is logged and skipped by the rule).
    player::StarTables stars = player::LoadStars(basic, config);
    // Cups and stars are merged entry by entry, so ids this record does not name keep what
    // PveSystem already holds.
    if (pve != nullptr) {
        for (const auto& [id, cup] : stars.cups) pve->PveCups[id] = cup;
        for (const auto& [id, star] : stars.stars) pve->PveStars[id] = star;
    }
    if (basic.HasMedal()) {
        m_medal = Cut(basic.medal());
        // The grade is worked out from the full wire value and not from the cut m_medal. It
        // changes only together with the medal.
        m_grade = Cut(player::ArenaGrade(basic.medal(), config.Arena));
    }
    if (basic.HasMedal_max()) m_medal_max = Cut(basic.medal_max());

    // Rows 28 and 29: heroes, then the display-only heroes of the table.
    auto holds = [this](int32_t itemId) {
        // Finding the entry is not enough: a stack can stay in the map with a count of 0, for
        // example after ItemSystem's EnoughItem asked for it. Only a count of at least 1 means the
        // item is held.
        auto it = m_items.find(itemId);
        return it != m_items.end() && it->second.m_count >= 1;
    };
    // Owned and display-only heroes pass through the same steps, so both kinds end up with
    // features, skills and skin set. UpdateSkin gets the item test and therefore needs m_items
    // filled.
    auto made = [&](int32_t id, int32_t level, int32_t exp, int32_t star, int32_t skin) {
        auto hero = std::make_shared<HeroModel>(config, id, level, exp, star, skin);
        hero->InitFeatures();
        hero->UpdateSkillInfo();
        hero->UpdateSkin(holds);
        return hero;
    };
    for (const auto& [key, hero] : basic.heroes()) {
        if (!hero) continue;
        std::optional<int32_t> id = player::TableKey(hero->hero_id());
        if (!id || config.GetHeroByid(*id) == nullptr) {
            base::LogWarning(base::Format("hero {0} without its row: skipped", hero->hero_id()));
            continue;
        }
        m_heroes[*id] = made(*id, Cut(hero->level()), Cut(hero->exp()), Cut(hero->star()), Cut(hero->skin()));
    }
    // Collected from m_heroes after the loop above, so a hero skipped for want of a row does not
    // count as owned.
    std::vector<int64_t> owned;
    for (const auto& [id, hero] : m_heroes) owned.push_back(id);
    for (int64_t id : player::DisplayOnlyHeroes(config.Hero, owned)) {
        // A display hero starts at level 1 with no experience, stars or skin. One already in the
        // map is kept, so pointers to it stay current.
        if (!m_heroesForShow.contains(Cut(id))) m_heroesForShow[Cut(id)] = made(Cut(id), 1, 0, 0, 0);
    }

    // At this point items, check points and heroes are loaded, but techs, props and runes are not.
    // Card set code that reads those through the model would see them unfilled.
    if (CardSetSystem* sets = CardSetSystem::Instance) sets->Init(*this, basic.card_sets());

    // Row 31: forge slots outside 1..20 are logged and skipped by the rule.
    for (const auto& [key, tech] : basic.techs()) {
        if (!tech) continue;
        std::optional<int32_t> type = player::TableKey(tech->tech_type());
        if (!type || !config._tech_types.contains(*type)) {
            base::LogWarning(base::Format("tech {0} without its row: skipped", tech->tech_type()));
            continue;
        }
        TechModel model(*type, Cut(tech->tech_level()));
        // The array has kWeaponSlots entries however few slots the record names, so each of those
        // slots in the new model gets a value.
        std::array<int64_t, player::kWeaponSlots> values = player::TechWeaponValues(*tech);
        for (size_t i = 0; i < values.size(); ++i) model.m_tech_value[i] = Cut(values[i]);
        m_techs[*type] = model;
    }
    // Props come from the table alone: each row gets a fresh entry with 1 as its second argument,
    // replacing one already there.
    for (const auto& row : config.Prop) m_prop_info[row.Id] = PropItemInfo(row.Id, 1);
    for (const auto& [key, rune] : basic.runes()) {
        if (!rune) continue;
        std::optional<int32_t> id = player::TableKey(rune->id());
        // The row is needed for more than a check: RuneType is not in the record and is read from
        // the table for the model below.
        const table::RuneDefine* row = id ? config.GetRuneById(*id) : nullptr;
        if (row == nullptr) {
            base::LogWarning(base::Format("rune {0} without its row: skipped", rune->id()));
            continue;
        }
        m_rune_info[*id] =
            RuneItemInfo(*id, Cut(rune->level()), Cut(rune->status()), Cut(rune->extra_percent()), row->RuneType);
    }
}

// Takes the shared pointer and not just a reference, because InitMonthlyCard stores a share of it
// to keep the card map alive.
void PlayerModel::InitPersonal(const std::shared_ptr<sp::Personal>& personalPtr) {
    const table::Config& config = *m_config;
    const sp::Personal& personal = *personalPtr;
    PveSystem* pve = PveSystem::Instance;

    for (const auto& [key, ach] : personal.achs()) {
        if (ach) m_achs[Cut(ach->ach_id())] = ach;
    }
    for (const auto& [key, group] : personal.task_groups()) {
        // Achievements above are kept as the record's own objects, whereas each task group is
        // turned into a new model with the help of the tables.
        if (group) m_task_groups[Cut(group->group_id())] = std::make_shared<TaskGroupModel>(*group, config);
    }
    if (personal.HasUnfinish_pve_id()) m_unfinish_pve_id = Cut(personal.unfinish_pve_id());
    if (personal.HasUnfinish_invade_id()) m_unfinish_invade_id = Cut(personal.unfinish_invade_id());
    if (personal.HasInvade_reset_time()) m_invade_reset_time = Cut(personal.invade_reset_time());
    if (personal.unfinish_log()) m_unfinish_log = personal.unfinish_log();
    if (personal.HasRename_count()) m_rename_count = Cut(personal.rename_count());
    for (const auto& [key, rec] : personal.purchased_records()) {
        if (rec) m_purchaseRecords[Cut(rec->goods_id())] = Cut(rec->purchase_count());
    }
    if (pve != nullptr && personal.invade_battle_info()) pve->Invade(personal.invade_battle_info());
    if (personal.HasFirst_recharge_id()) m_first_recharge_id = Cut(personal.first_recharge_id());
    // Row 42: an empty card map never reaches the wire, so an absent one is the player without
    // cards, who must see the three inactive cards.
    InitMonthlyCard(personalPtr);
    if (personal.HasIntroduce_gift()) {
        std::vector<std::shared_ptr<sp::IntroduceGift>> gifts;
        // The map's key can be dropped since each gift carries its own group_id. Null gifts may go
        // into the list; InitIntroduceGift passes over them.
        for (const auto& [group, gift] : personal.introduce_gift()) gifts.push_back(gift);
        InitIntroduceGift(gifts);
    }
    if (personal.guide_progress()) m_guide_progress = personal.guide_progress();
    if (DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance) {
        if (personal.HasDaily_instance_zones()) zones->Init(personal.daily_instance_zones());
        if (modes::RestoresUnfinishedZone(personal)) zones->InitUnfinishDailyInfo(personal.instance_zone_battle_info());
        if (personal.HasDaily_version()) zones->DailyResetTs = Cut(personal.daily_version());
    }
    if (pve != nullptr && personal.HasDungen_attend_remain()) {
        pve->DungenAttackRemain = Cut(personal.dungen_attend_remain());
    }
    if (personal.HasUnfinish_dungen_id()) m_unfinish_dungen_id = personal.unfinish_dungen_id();
    for (const auto& [type, cache] : personal.task_cache()) {
        if (!cache) continue;
        // Just two task types are of use here, and both counters live in other systems. Other
        // types, and a counter whose system does not exist, are passed over.
        if (cache->type() == commerce::kTaskTypeWinPvp && PvpSystem::Instance != nullptr) {
            PvpSystem::Instance->WinCount = Cut(cache->value());
        } else if (cache->type() == commerce::kTaskTypeFortifiedTime && TechSystem::Instance != nullptr) {
            TechSystem::Instance->ForgeWeaponCount = Cut(cache->value());
        }
    }
    if (pve != nullptr) {
        for (const auto& challenge : personal.pve_challenge()) {
            if (challenge) pve->PveChallengeDict[challenge->pve_id()] = challenge->count();
        }
    }
    InitDailyTasks(personal);
    if (personal.black_market()) {
        InitBlackShop(personal.black_market());
    } else {
        commerce::LoadMarketGoods(nullptr, commerce::kBlackMarket);  // logs the absent market
    }
    if (personal.purple_coin_black_market()) {
        InitPurpleShop(personal.purple_coin_black_market());
    } else {
        commerce::LoadMarketGoods(nullptr, commerce::kPurpleMarket);
    }
    if (const std::shared_ptr<sp::Energy>& energy = personal.energy()) {
        if (energy->HasLeft_buy_count()) m_energy_left_buy_count = Cut(energy->left_buy_count());
        // Notes the engine's running clock at the moment the energy record is read. It is set
        // whenever that record is present, even if the fields around it are absent.
        timeSpace = static_cast<float>(engine::Time::realtimeSinceStartup());
        if (energy->HasRegen_time()) m_energy_resume_time = Cut(energy->regen_time());
        if (energy->HasWatch_ads_count()) m_ads_playcount = Cut(energy->watch_ads_count());
        if (energy->HasStop_ads_time()) m_ads_end_time = Cut(energy->stop_ads_time());
        if (energy->HasStart_ads_time()) m_ads_start_time = Cut(energy->start_ads_time());
    }
    if (pve != nullptr && personal.climbing_tower()) pve->ClimbingTower = personal.climbing_tower();
    // Only the map's keys, the product ids, are used; the values are not looked at.
    for (const auto& [id, product] : personal.purchased_product_id()) AlreadyBuyProductIdList.push_back(id);
    if (personal.HasFacebook_liked()) IsFacebookLiked = personal.facebook_liked() != 0;
    if (personal.HasShared_game()) IsSharedGame = personal.shared_game() != 0;
    if (personal.HasFacebook_invited_num()) FaceBookInviteNum = Cut(personal.facebook_invited_num());
    if (personal.HasFacebook_invite_award_progress()) {
        FrendsProcessNum = Cut(personal.facebook_invite_award_progress());
    }
    for (const auto& info : personal.already_shared_hero()) {
        if (info) AlreadySharedHeroList.push_back(info);
    }
    for (const auto& info : personal.already_shared_soldier()) {
        if (info) AlreadySharedTowerList.push_back(info);
    }
    // Steps are numbered from 1 in table order, counting invitation rows only. Rows with ids 4, 5,
    // 9 and types 6, 2, 6 give step 1 = 4 and step 2 = 9. Clearing first keeps steps of an earlier
    // load from staying behind.
    FaceBookInviteInfoDic.clear();
    int32_t step = 0;
    for (const auto& row : config.FaceBookShare) {
        if (row.Type == kInviteShareType) FaceBookInviteInfoDic[++step] = row.id;
    }
    if (personal.HasCrystal_buy_coin_count()) BuyCoinCount = Cut(personal.crystal_buy_coin_count());
}

// The count of reached tasks is set before the reward boxes, which are judged by it. Without a
// daily task cache the boxes use the number the model already has.
void PlayerModel::InitDailyTasks(const sp::Personal& personal) {
    const table::Config& config = *m_config;
    TaskSystem* tasks = TaskSystem::Instance;
    if (personal.HasDaily_task_cache()) {
        // A copy taken before loading, so that old and new entries can be told apart. With tasks 1
        // held and 1, 2, 3 loaded, only 2 and 3 go into added and can count as reached.
        base::OrderedMap<int64_t, int64_t> held =
            tasks != nullptr ? tasks->DailyTaskProcessDic : base::OrderedMap<int64_t, int64_t>{};
        base::OrderedMap<int64_t, int64_t> now = commerce::LoadDailyTasks(personal, held);
        // Only the entries this record adds count; a task the tables lack counts as not reached.
        base::OrderedMap<int64_t, int64_t> added;
        for (const auto& [id, value] : now) {
            if (held.contains(id)) continue;
            added[id] = value;
            std::optional<int32_t> key = player::TableKey(id);
            if (!key || config.GetDailyTaskByid(*key) == nullptr) {
                base::LogWarning(base::Format("daily task {0} without its row: not reached", id));
            }
        }
        DailyTaskReachNumber = Cut(commerce::FinishedDailyTasks(added, config));
        if (tasks != nullptr) tasks->DailyTaskProcessDic = std::move(now);
    }
    if (const std::shared_ptr<sp::DailyTaskProgress>& progress = personal.daily_task_progress()) {
        if (progress->HasTask_reward_id()) DailyTaskRewardId = Cut(progress->task_reward_id());
        std::array<commerce::DailyBoxStatus, 3> boxes =
            commerce::DailyBoxes(progress->progress(), DailyTaskReachNumber, CommonRow(config));
        if (tasks != nullptr) {
            // The array counts from 0 and the dictionary from 1: boxes[0] is stored under key 1
            // and boxes[2] under key 3.
            for (int32_t k = 1; k <= 3; ++k) tasks->DailyTaskStatusDic[k] = boxes[static_cast<size_t>(k - 1)];
        }
    }
}

void PlayerModel::InitMonthlyCard(const std::shared_ptr<sp::Personal>& personal) {
    if (!personal) return;
    // This must stay a reference into the record. With a local copy, the pointer made below would
    // keep the record alive but point at a map that is gone when the function returns.
    MonthlyCardMap& cards = commerce::LoadMonthlyCards(*personal);
    // The record's own map: changes through the model land in the record, which it keeps alive.
    monthlyCardDict = std::shared_ptr<MonthlyCardMap>(personal, &cards);
    RaiseOnPlayerSystem(&PlayerSystem::on_monthly_card_change);
}

// Can run before Init: it then fetches and holds the tables itself. New offers are added to those
// already listed, and the filter afterwards judges old and new together.
void PlayerModel::InitIntroduceGift(const std::vector<std::shared_ptr<sp::IntroduceGift>>& gifts) {
    if (m_config == nullptr && ResManager::Config) {
        m_configHold = ResManager::Config;
        m_config = m_configHold.get();
    }
    // The empty fallback is used for this call only and not stored in m_config, so a later call
    // can still pick up the real tables.
    const table::Config& config = m_config != nullptr ? *m_config : EmptyConfig();
    for (const auto& gift : gifts) {
        if (!gift || gift->is_ended() != 0) continue;
        const table::ShopDefine* row = commerce::GiftPackRow(*gift, config);
        if (row == nullptr) continue;
        IntroduceGift offer;
        offer.packDef = row;
        // The record's introduce_during serves as the offer's start time; how long the offer lasts
        // comes from the row's during_time, in EndTime.
        offer.create_ts = gift->introduce_during();
        offer.groupID = Cut(gift->group_id());
        IntroduceGiftList.push_back(offer);
    }
    FilterIntroduceGift();
    RaiseOnPlayerSystem(&PlayerSystem::on_package_change);
}

// Marks replaced offers first, then removes the bought, ended and replaced ones in one pass. The
// marks go by position in the list, so nothing may be erased or reordered between collecting
// groupStarts and setting them.
void PlayerModel::FilterIntroduceGift() {
    const int64_t now = GameTime::GameSystemTime();
    std::vector<std::pair<int64_t, int64_t>> groupStarts;
    for (const IntroduceGift& gift : IntroduceGiftList) groupStarts.emplace_back(gift.groupID, gift.create_ts);
    std::vector<bool> replaced = commerce::ReplacedOffers(groupStarts);
    for (size_t i = 0; i < IntroduceGiftList.size(); ++i) {
        if (replaced[i]) IntroduceGiftList[i].willReplaced = true;
    }
    std::erase_if(IntroduceGiftList,
                  [&](const IntroduceGift& g) { return g.buyed || !g.ValidAt(now) || g.willReplaced; });
    // Rebuilt, not appended: the filter runs at every open of the main screen and the gift panels,
    // and the countdown must not count to offers bought, replaced or ended.
    NoticeEndTimeList.clear();
    for (const IntroduceGift& gift : IntroduceGiftList) NoticeEndTimeList.push_back(gift.EndTime());
}

// Gives the time left until the earliest end by passing the negated clock to OfferEnd: with ends
// 500 and 300 at time 200 it is 100. No offers give 0. Sorting changes the member itself, so its
// order no longer matches IntroduceGiftList.
int64_t PlayerModel::GetLatestTime() {
    if (NoticeEndTimeList.empty()) return 0;
    std::sort(NoticeEndTimeList.begin(), NoticeEndTimeList.end());
    return commerce::OfferEnd(NoticeEndTimeList.front(), -int64_t{GameTime::GameSystemTime()});
}

void PlayerModel::InitBlackShop(const std::shared_ptr<sp::BlackMarket>& black_market) {
    InitMarket(black_market, false);
}

void PlayerModel::InitPurpleShop(const std::shared_ptr<sp::BlackMarket>& black_market) {
    InitMarket(black_market, true);
}

// Serves both markets; purple selects the list, refresh time, counters and event, and these must
// be switched together. LoadMarketGoods runs before the null check because it logs an absent
// market. A null market then leaves the old list and counters in place and raises nothing.
void PlayerModel::InitMarket(const std::shared_ptr<sp::BlackMarket>& market, bool purple) {
    std::vector<std::shared_ptr<sp::BlackMarketInfo>> goods =
        commerce::LoadMarketGoods(market, purple ? commerce::kPurpleMarket : commerce::kBlackMarket);
    if (!market) return;
    std::vector<BlackShopItem>& list = purple ? PurpleShopList : BlackShopList;
    // The goods replace the earlier list, since this also has to work for a market that was loaded
    // before.
    list.clear();
    for (const auto& slot : goods) list.push_back(BlackShopItem{Cut(slot->id()), Cut(slot->limit_count())});
    (purple ? NextPurpleRefreshTime : NextRefreshTime) = market->next_update_time();
    // The number of refreshes used comes from the record, the total from the script. The number
    // left is derived from both, so it must be worked out again whenever either changes.
    int32_t used = Cut(market->refresh_count());
    // 0 (logged) without the script or the value.
    int32_t total = (purple ? player::TotalPurpleRefreshCount() : player::TotalRefreshCount()).value_or(0);
    (purple ? PurpleShopAlreadyRefNum : BlackShopAlreadyRefNum) = used;
    (purple ? PurpleShopRefLeftNumber : BlackShopRefLeftNumber) = Cut(commerce::RefreshesLeft(total, used));
    RaiseOnPlayerSystem(purple ? &PlayerSystem::on_purplemarket_change : &PlayerSystem::on_blackmarket_change);
}
