#pragma once
// Every panel the code can open. A value's name is also the name of the UI object that holds the
// panel, under "UIRoot/UIpanel" or "UIRoot/SortedPanel". 38, 59 and 60 are not used.
#include <array>
#include <cstdint>
#include <string_view>

enum class UIPanel : int32_t {
    Battle = 0,
    BattleEnd = 1,
    BattleEndPvPReplay = 2,
    BattleEndInvadeContinue = 3,
    Chest = 4,
    Gm = 5,
    HeroList = 6,
    InfoHero = 7,
    InfoPlayer = 8,
    InfoTower = 9,
    Corvane = 10,
    Mail = 11,
    Main = 12,
    Matching = 13,
    Pve = 14,
    PveBranch = 15,
    PveCrystal = 16,
    Pvp = 17,
    PvpPair = 18,
    PvpPrepare = 19,
    PvpGradeUp = 20,
    Rename = 21,
    Setting = 22,
    Shop = 23,
    ShopInfo = 24,
    ShowHeroUp = 25,
    ShowHeroWake = 26,
    ShowNewHero = 27,
    ShowNewTower = 28,
    ShowNewWeapon = 29,
    ShowTowerUp = 30,
    ShowWeaponUp = 31,
    Task = 32,
    Tech = 33,
    WinOneButton = 34,
    WinTwoButton = 35,
    WinOops = 36,
    WorkerList = 37,
    BattleReplayLoad = 39,
    BattleLoad = 40,
    Loading = 41,
    LoginNotice = 42,
    BadNet = 43,
    Pokedex = 44,
    WinTipsOneButton = 45,
    PveInvade = 46,
    Event = 47,
    Package = 48,
    DailyEvent = 49,
    PveDailyEvent = 50,
    Rune = 51,
    InfoRune = 52,
    ShowNewRune = 53,
    ShowRuneUp = 54,
    PvePrepare = 55,
    StardustExchange = 56,
    ScenesLoad = 57,
    Help = 58,
    PrepareLadder = 61,
    Museum = 62,
    MuseumUp = 63,
    StatueGet = 64,
    Warning = 65,
    MuseumMov = 66,
    WinBuyEnergy = 67,
    PrepareClimb = 68,
    BattlePass = 69,
    WinBuyCoin = 70,
    ShowNewHeroSkin = 71,
    SkinExchange = 72,
    Rank = 73,
    RuneWeapon = 74,
    ShopInfo2 = 75,
};

// Every value in ascending order (the order of the registration pass).
inline constexpr std::array<UIPanel, 73> kAllPanels = {{
    UIPanel::Battle,
    UIPanel::BattleEnd,
    UIPanel::BattleEndPvPReplay,
    UIPanel::BattleEndInvadeContinue,
    UIPanel::Chest,
    UIPanel::Gm,
    UIPanel::HeroList,
    UIPanel::InfoHero,
    UIPanel::InfoPlayer,
    UIPanel::InfoTower,
    UIPanel::Corvane,
    UIPanel::Mail,
    UIPanel::Main,
    UIPanel::Matching,
    UIPanel::Pve,
    UIPanel::PveBranch,
    UIPanel::PveCrystal,
    UIPanel::Pvp,
    UIPanel::PvpPair,
    UIPanel::PvpPrepare,
    UIPanel::PvpGradeUp,
    UIPanel::Rename,
    UIPanel::Setting,
    UIPanel::Shop,
    UIPanel::ShopInfo,
    UIPanel::ShowHeroUp,
    UIPanel::ShowHeroWake,
    UIPanel::ShowNewHero,
    UIPanel::ShowNewTower,
    UIPanel::ShowNewWeapon,
    UIPanel::ShowTowerUp,
    UIPanel::ShowWeaponUp,
    UIPanel::Task,
    UIPanel::Tech,
    UIPanel::WinOneButton,
    UIPanel::WinTwoButton,
    UIPanel::WinOops,
    UIPanel::WorkerList,
    UIPanel::BattleReplayLoad,
    UIPanel::BattleLoad,
    UIPanel::Loading,
    UIPanel::LoginNotice,
    UIPanel::BadNet,
    UIPanel::Pokedex,
    UIPanel::WinTipsOneButton,
    UIPanel::PveInvade,
    UIPanel::Event,
    UIPanel::Package,
    UIPanel::DailyEvent,
    UIPanel::PveDailyEvent,
    UIPanel::Rune,
    UIPanel::InfoRune,
    UIPanel::ShowNewRune,
    UIPanel::ShowRuneUp,
    UIPanel::PvePrepare,
    UIPanel::StardustExchange,
    UIPanel::ScenesLoad,
    UIPanel::Help,
    UIPanel::PrepareLadder,
    UIPanel::Museum,
    UIPanel::MuseumUp,
    UIPanel::StatueGet,
    UIPanel::Warning,
    UIPanel::MuseumMov,
    UIPanel::WinBuyEnergy,
    UIPanel::PrepareClimb,
    UIPanel::BattlePass,
    UIPanel::WinBuyCoin,
    UIPanel::ShowNewHeroSkin,
    UIPanel::SkinExchange,
    UIPanel::Rank,
    UIPanel::RuneWeapon,
    UIPanel::ShopInfo2,
}};

// The value's name; "" for a number that is not a panel.
constexpr std::string_view UIPanelName(UIPanel panel) {
    switch (panel) {
        case UIPanel::Battle: return "Battle";
        case UIPanel::BattleEnd: return "BattleEnd";
        case UIPanel::BattleEndPvPReplay: return "BattleEndPvPReplay";
        case UIPanel::BattleEndInvadeContinue: return "BattleEndInvadeContinue";
        case UIPanel::Chest: return "Chest";
        case UIPanel::Gm: return "Gm";
        case UIPanel::HeroList: return "HeroList";
        case UIPanel::InfoHero: return "InfoHero";
        case UIPanel::InfoPlayer: return "InfoPlayer";
        case UIPanel::InfoTower: return "InfoTower";
        case UIPanel::Corvane: return "Corvane";
        case UIPanel::Mail: return "Mail";
        case UIPanel::Main: return "Main";
        case UIPanel::Matching: return "Matching";
        case UIPanel::Pve: return "Pve";
        case UIPanel::PveBranch: return "PveBranch";
        case UIPanel::PveCrystal: return "PveCrystal";
        case UIPanel::Pvp: return "Pvp";
        case UIPanel::PvpPair: return "PvpPair";
        case UIPanel::PvpPrepare: return "PvpPrepare";
        case UIPanel::PvpGradeUp: return "PvpGradeUp";
        case UIPanel::Rename: return "Rename";
        case UIPanel::Setting: return "Setting";
        case UIPanel::Shop: return "Shop";
        case UIPanel::ShopInfo: return "ShopInfo";
        case UIPanel::ShowHeroUp: return "ShowHeroUp";
        case UIPanel::ShowHeroWake: return "ShowHeroWake";
        case UIPanel::ShowNewHero: return "ShowNewHero";
        case UIPanel::ShowNewTower: return "ShowNewTower";
        case UIPanel::ShowNewWeapon: return "ShowNewWeapon";
        case UIPanel::ShowTowerUp: return "ShowTowerUp";
        case UIPanel::ShowWeaponUp: return "ShowWeaponUp";
        case UIPanel::Task: return "Task";
        case UIPanel::Tech: return "Tech";
        case UIPanel::WinOneButton: return "WinOneButton";
        case UIPanel::WinTwoButton: return "WinTwoButton";
        case UIPanel::WinOops: return "WinOops";
        case UIPanel::WorkerList: return "WorkerList";
        case UIPanel::BattleReplayLoad: return "BattleReplayLoad";
        case UIPanel::BattleLoad: return "BattleLoad";
        case UIPanel::Loading: return "Loading";
        case UIPanel::LoginNotice: return "LoginNotice";
        case UIPanel::BadNet: return "BadNet";
        case UIPanel::Pokedex: return "Pokedex";
        case UIPanel::WinTipsOneButton: return "WinTipsOneButton";
        case UIPanel::PveInvade: return "PveInvade";
        case UIPanel::Event: return "Event";
        case UIPanel::Package: return "Package";
        case UIPanel::DailyEvent: return "DailyEvent";
        case UIPanel::PveDailyEvent: return "PveDailyEvent";
        case UIPanel::Rune: return "Rune";
        case UIPanel::InfoRune: return "InfoRune";
        case UIPanel::ShowNewRune: return "ShowNewRune";
        case UIPanel::ShowRuneUp: return "ShowRuneUp";
        case UIPanel::PvePrepare: return "PvePrepare";
        case UIPanel::StardustExchange: return "StardustExchange";
        case UIPanel::ScenesLoad: return "ScenesLoad";
        case UIPanel::Help: return "Help";
        case UIPanel::PrepareLadder: return "PrepareLadder";
        case UIPanel::Museum: return "Museum";
        case UIPanel::MuseumUp: return "MuseumUp";
        case UIPanel::StatueGet: return "StatueGet";
        case UIPanel::Warning: return "Warning";
        case UIPanel::MuseumMov: return "MuseumMov";
        case UIPanel::WinBuyEnergy: return "WinBuyEnergy";
        case UIPanel::PrepareClimb: return "PrepareClimb";
        case UIPanel::BattlePass: return "BattlePass";
        case UIPanel::WinBuyCoin: return "WinBuyCoin";
        case UIPanel::ShowNewHeroSkin: return "ShowNewHeroSkin";
        case UIPanel::SkinExchange: return "SkinExchange";
        case UIPanel::Rank: return "Rank";
        case UIPanel::RuneWeapon: return "RuneWeapon";
        case UIPanel::ShopInfo2: return "ShopInfo2";
    }
    return "";
}
