#pragma once
// The loaded player: the client's copy of the player's saved state, built anew at every player
// load from the player record by Init and owned by the player manager. Every other manager reads
// and changes it in place; Init also hands the parts that other managers keep to them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "commerce/TaskGroupModel.h"
#include "config/Config.h"
#include "core/ItemModel.h"
#include "modes/CheckPointModel.h"
#include "player/CardSetModel.h"
#include "player/HeroModel.h"
#include "player/PropItemInfo.h"
#include "player/RuneItemInfo.h"
#include "player/TechModel.h"
#include "player/TowerModel.h"
#include "player/WorkingModel.h"
#include "protocol/SprotoMap.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/rep.h"
#include "protocol/meta/social.h"
#include "protocol/player/markets.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/purchases.h"
#include "protocol/player/tasks.h"

// The PvP chest grooves by groove index, sharing the groove objects of the record. The player model
// and the PvP manager hold the same map object.
using TreasureBoxMap = base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>>;
// The monthly cards by card (goods) id: the personal record's own map.
using MonthlyCardMap = sproto::RecordMap<int64_t, SprotoType::player::MonthlyCard>;

// An offer of a rotating market: its row of the market table and the purchases left.
struct BlackShopItem {
    int32_t BlackShopId = 0;
    int32_t BuyCount = 0;
};

class PlayerModel {
public:
    // One gift-pack offer shown to the player.
    struct IntroduceGift {
        const table::ShopDefine* packDef = nullptr;  // row of the configuration the offer was built with
        int64_t create_ts = 0;                       // start time
        bool buyed = false;
        int32_t groupID = 0;
        bool willReplaced = false;  // a newer offer of the same group exists

        // The offer's end, in 64 bits: start and length are outside input.
        int64_t EndTime() const;
        // On sale while the game clock is below the end.
        bool Valid() const;
        bool ValidAt(int64_t gameClock) const { return gameClock < EndTime(); }
    };
    // The holder of the player's towers, which the tower manager fills.
    struct Tower {
        base::OrderedMap<int32_t, TowerModel> m_towers;
    };
    struct PurchasedRecord {
        int32_t GoodsID = 0;
        int32_t PurchaseCount = 0;
    };

    // ---- identity and profile ----
    int64_t m_player_id = 0;
    std::string m_name;
    int32_t m_country = 0;
    int32_t m_flag = 0;
    int32_t m_lang = 0;
    int32_t m_creatTime = 0;  // set by the player manager after Init
    int32_t m_headId = 0;
    int32_t m_frameId = 0;
    int32_t m_exp = 0;
    int32_t m_rename_count = 0;
    std::string m_InviteCode;
    bool m_BindStatus = false;
    std::string m_payFeeTotal;
    int32_t m_first_recharge_id = 0;
    int32_t m_heart_ts = 0;

    // ---- PvP ----
    int32_t m_medal = 0;
    int32_t m_grade = 0;
    int32_t m_medal_max = 0;
    std::shared_ptr<TreasureBoxMap> m_treasurebox_index = std::make_shared<TreasureBoxMap>();
    int32_t m_refresh_count = 0;

    // ---- possessions ----
    base::OrderedMap<int32_t, ItemModel> m_items;  // energy is item 9, crystals 1, gem stones 5
    base::OrderedMap<int32_t, std::shared_ptr<HeroModel>> m_heroes;
    base::OrderedMap<int32_t, std::shared_ptr<HeroModel>> m_heroesForShow;
    base::OrderedMap<int32_t, TechModel> m_techs;
    Tower m_tower;
    // Filled by the line-up manager. Each line-up is shared: the manager hands the stored object out,
    // and a value of the map would move when another type is added.
    base::OrderedMap<CardSetType, std::shared_ptr<CardSetModel>> m_card_set;
    std::vector<WorkingModel> m_wokers;
    std::vector<int32_t> m_worker_list;
    base::OrderedMap<int32_t, PropItemInfo> m_prop_info;
    base::OrderedMap<int32_t, RuneItemInfo> m_rune_info;
    std::vector<int32_t> m_OwnHeadList;
    std::vector<int32_t> m_OwnFrameList;
    std::vector<int32_t> m_NewGetHead;
    std::vector<int32_t> m_NewGetFrame;

    // ---- progress ----
    base::OrderedMap<int32_t, CheckPointModel> m_check_points;
    base::OrderedMap<int32_t, std::shared_ptr<SprotoType::player::Ach>> m_achs;
    base::OrderedMap<int32_t, TaskGroupModel> m_task_groups;
    int32_t DailyTaskRewardId = 0;
    int32_t DailyTaskReachNumber = 0;
    std::shared_ptr<SprotoType::player::GuideProgress> m_guide_progress;
    int32_t m_unfinish_pve_id = 0;
    std::shared_ptr<SprotoType::battle::BattleLog> m_unfinish_log;
    std::string m_unfinish_dungen_id;
    int32_t m_unfinish_invade_id = 0;
    int32_t m_invade_reset_time = 0;

    // ---- purchases and offers ----
    base::OrderedMap<int32_t, int32_t> m_purchaseRecords;  // goods id -> count
    std::vector<std::string> AlreadyBuyProductIdList;
    // Absent until InitMonthlyCard; readers treat absent as empty.
    std::shared_ptr<MonthlyCardMap> monthlyCardDict;
    std::vector<IntroduceGift> IntroduceGiftList;
    // End times of the offers for the countdown, in 64 bits like the offers themselves.
    std::vector<int64_t> NoticeEndTimeList;
    std::vector<BlackShopItem> BlackShopList;
    std::vector<BlackShopItem> PurpleShopList;
    int32_t BlackShopAlreadyRefNum = 0;
    int32_t PurpleShopAlreadyRefNum = 0;
    int32_t BlackShopRefLeftNumber = 0;
    int32_t PurpleShopRefLeftNumber = 0;
    // Game-clock seconds of the next rotation, kept whole: a float would step by 128 s at today's
    // clock.
    int64_t NextRefreshTime = 0;
    int64_t NextPurpleRefreshTime = 0;
    int32_t BuyCoinCount = 0;

    // ---- energy, adverts, automatic play ----
    int32_t m_energy_resume_time = 0;
    int32_t m_energy_left_buy_count = 0;
    int32_t m_ads_playcount = 0;
    int32_t m_ads_start_time = 0;
    int32_t m_ads_end_time = 0;
    float timeSpace = 0;  // device seconds since start-up when the energy part was read
    int32_t m_ads_limit = 0;
    int32_t m_ads_times = 0;
    int32_t m_ai_time_end = 0;

    // ---- social and sharing ----
    base::OrderedMap<int64_t, std::shared_ptr<SprotoType::rep::BindFriendInfo>> m_InviteInfos;
    std::vector<std::shared_ptr<SprotoType::rep::BindFriendRewardInfo>> m_InviteRewardInfos;
    bool IsFacebookLiked = false;
    bool IsSharedGame = false;
    int32_t FaceBookInviteNum = 0;
    int32_t FrendsProcessNum = 0;
    std::vector<std::shared_ptr<SprotoType::player::ShardAwardInfo>> AlreadySharedHeroList;
    std::vector<std::shared_ptr<SprotoType::player::ShardAwardInfo>> AlreadySharedTowerList;
    base::OrderedMap<int32_t, int32_t> FaceBookInviteInfoDic;  // step 1, 2, ... -> share row id

    // ---- operations ----
    // Fills the model from the player record with the configuration of ResManager (an empty one
    // before the tables are loaded) and hands the parts other managers keep to them (managers not
    // created are passed over). The record is kept as playerData; changes of its nested records by
    // the managers land in it.
    void Init(const std::shared_ptr<SprotoType::player::Player>& player);
    // The same with the configuration given; it must outlive the model.
    void Init(const std::shared_ptr<SprotoType::player::Player>& player, const table::Config& config);
    // The personal part's card map, the three inactive cards 2030 to 2032 when it has none, kept as
    // monthlyCardDict; raises the player manager's on_monthly_card_change.
    void InitMonthlyCard(const std::shared_ptr<SprotoType::player::Personal>& personal);
    // Adds the offers of the gift records (ended ones and those without a pack skipped), then
    // filters; raises on_package_change.
    void InitIntroduceGift(const std::vector<std::shared_ptr<SprotoType::player::IntroduceGift>>& gifts);
    // Per group only the newest offer stays (the first listed on equal starts); offers bought,
    // ended or replaced go; the countdown list is rebuilt from those left.
    void FilterIntroduceGift();
    // The market's offers, counters and next rotation; an absent market is logged and changes
    // nothing. Raise on_blackmarket_change / on_purplemarket_change.
    void InitBlackShop(const std::shared_ptr<SprotoType::player::BlackMarket>& black_market);
    void InitPurpleShop(const std::shared_ptr<SprotoType::player::BlackMarket>& black_market);
    // Seconds from now to the earliest offer end; 0 without offers.
    int64_t GetLatestTime();
    bool payedFirstRecharge() const { return m_first_recharge_id > 0; }

    // The configuration Init read (an empty one before Init): the models the managers add to
    // this player later (an unlocked hero) read the same tables the loaded ones do.
    const table::Config& Tables() const;

    // The player record itself, kept beside the model (the museum level and the dungeon purchase
    // counter are read from its personal part later).
    std::shared_ptr<SprotoType::player::Player> playerData;

private:
    const table::Config* m_config = nullptr;
    // The tables of ResManager at Init: offers and heroes point into them, and a later load of the
    // tables must not free them under the model.
    std::shared_ptr<const table::Config> m_configHold;

    void InitBasic(const SprotoType::player::Basic& basic, const SprotoType::player::Personal* personal);
    void InitPersonal(const std::shared_ptr<SprotoType::player::Personal>& personal);
    void InitDailyTasks(const SprotoType::player::Personal& personal);
    void InitMarket(const std::shared_ptr<SprotoType::player::BlackMarket>& market, bool purple);
};
