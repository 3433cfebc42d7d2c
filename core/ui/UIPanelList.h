#pragma once
// The one list of panels: a line per UIPanel value, from which the enumeration (core/ui/UIPanel.h),
// the list of every value, the name lookup, the root each panel goes under and its controller
// class are made. A value's name is also the name of the UI object that holds the panel.
//
//   PANEL(Name, value, root, Controller)   a built panel: under "UIRoot/UIpanel" (AutoSorted) or
//                                          "UIRoot/SortedPanel" (Sorted), shown by Controller,
//                                          whose static Build(engine::UINode&) makes its template
//                                          and whose Args (if it has any) are its open arguments
//   LATER(Name, value)                     a panel whose screen is not built yet
//
// Adding a panel is changing its LATER line into a PANEL line (and writing the controller and
// its builder); the client's registration of the templates (app/PanelRegistry.cpp) takes every
// PANEL line. 38, 59 and 60 are not used.
#define CLIENT_PANEL_LIST(PANEL, LATER)                                              \
    PANEL(Battle, 0, AutoSorted, BattleController)                                   \
    PANEL(BattleEnd, 1, AutoSorted, BattleEndController)                             \
    PANEL(BattleEndPvPReplay, 2, AutoSorted, BattleEndPvpReplayController)           \
    PANEL(BattleEndInvadeContinue, 3, AutoSorted, BattleEndInvadeContinueController) \
    PANEL(Chest, 4, AutoSorted, ChestController)                                     \
    PANEL(Gm, 5, AutoSorted, GmController)                                           \
    PANEL(HeroList, 6, AutoSorted, HeroListController)                               \
    PANEL(InfoHero, 7, AutoSorted, InfoHeroController)                               \
    PANEL(InfoPlayer, 8, AutoSorted, InfoPlayerController)                           \
    PANEL(InfoTower, 9, AutoSorted, InfoTowerController)                             \
    PANEL(Corvane, 10, AutoSorted, CorvaneController)                                \
    PANEL(Mail, 11, AutoSorted, MailController)                                      \
    PANEL(Main, 12, AutoSorted, MainController)                                      \
    PANEL(Matching, 13, AutoSorted, MatchingController)                              \
    PANEL(Pve, 14, AutoSorted, PveController)                                        \
    PANEL(PveBranch, 15, AutoSorted, PveBranchController)                            \
    PANEL(PveCrystal, 16, AutoSorted, PveCrystalController)                          \
    PANEL(Pvp, 17, AutoSorted, PvpController)                                        \
    PANEL(PvpPair, 18, Sorted, PvpPairController)                                    \
    PANEL(PvpPrepare, 19, AutoSorted, PvpPrepareController)                          \
    PANEL(PvpGradeUp, 20, AutoSorted, PvpGradeUpController)                          \
    PANEL(Rename, 21, AutoSorted, RenameController)                                  \
    PANEL(Setting, 22, AutoSorted, SettingController)                                \
    PANEL(Shop, 23, AutoSorted, ShopController)                                      \
    PANEL(ShopInfo, 24, AutoSorted, ShopGoodsInfo)                                   \
    PANEL(ShowHeroUp, 25, AutoSorted, ShowHeroUpController)                          \
    PANEL(ShowHeroWake, 26, AutoSorted, ShowHeroWakeController)                      \
    PANEL(ShowNewHero, 27, AutoSorted, ShowNewHeroController)                        \
    PANEL(ShowNewTower, 28, AutoSorted, ShowNewTowerController)                      \
    LATER(ShowNewWeapon, 29)                                                         \
    PANEL(ShowTowerUp, 30, AutoSorted, ShowTowerUpController)                        \
    PANEL(ShowWeaponUp, 31, AutoSorted, ShowWeaponUpController)                      \
    PANEL(Task, 32, AutoSorted, TaskController)                                      \
    PANEL(Tech, 33, AutoSorted, TechController)                                      \
    PANEL(WinOneButton, 34, AutoSorted, WinOneButtonController)                      \
    PANEL(WinTwoButton, 35, AutoSorted, WinTwoButtonController)                      \
    PANEL(WinOops, 36, AutoSorted, WinOopsController)                                \
    PANEL(WorkerList, 37, AutoSorted, WorkerListController)                          \
    PANEL(BattleReplayLoad, 39, Sorted, BattleReplayLoadController)                  \
    PANEL(BattleLoad, 40, Sorted, BattleLoadController)                              \
    PANEL(Loading, 41, Sorted, LoadingController)                                    \
    PANEL(LoginNotice, 42, Sorted, LoginNoticeController)                            \
    LATER(BadNet, 43)                                                                \
    PANEL(Pokedex, 44, AutoSorted, PokedexController)                                \
    PANEL(WinTipsOneButton, 45, AutoSorted, WinTipsOneButtonController)              \
    PANEL(PveInvade, 46, AutoSorted, PveInvadeController)                            \
    PANEL(Event, 47, AutoSorted, EventController)                                    \
    PANEL(Package, 48, AutoSorted, PackageController)                                \
    PANEL(DailyEvent, 49, AutoSorted, DailyEventController)                          \
    LATER(PveDailyEvent, 50)                                                         \
    PANEL(Rune, 51, AutoSorted, RuneController)                                      \
    LATER(InfoRune, 52)                                                              \
    PANEL(ShowNewRune, 53, AutoSorted, ShowNewRuneController)                        \
    PANEL(ShowRuneUp, 54, AutoSorted, ShowRuneUpController)                          \
    PANEL(PvePrepare, 55, AutoSorted, PvePrepareController)                          \
    PANEL(StardustExchange, 56, AutoSorted, StardustExchangeController)              \
    PANEL(ScenesLoad, 57, Sorted, ScenesLoadController)                              \
    LATER(Help, 58)                                                                  \
    PANEL(PrepareLadder, 61, AutoSorted, PrepareLadderController)                    \
    PANEL(Museum, 62, AutoSorted, MuseumController)                                  \
    PANEL(MuseumUp, 63, AutoSorted, MuseumUpgradeController)                         \
    PANEL(StatueGet, 64, AutoSorted, MuseumUnlockStatueController)                   \
    PANEL(Warning, 65, Sorted, WarningController)                                    \
    PANEL(MuseumMov, 66, AutoSorted, MuseumMovieController)                          \
    PANEL(WinBuyEnergy, 67, AutoSorted, WinBuyEnergyController)                      \
    PANEL(PrepareClimb, 68, AutoSorted, PrepareClimbController)                      \
    LATER(BattlePass, 69)                                                            \
    PANEL(WinBuyCoin, 70, AutoSorted, WinBuyCoinController)                          \
    PANEL(ShowNewHeroSkin, 71, AutoSorted, ShowNewHeroSkinController)                \
    PANEL(SkinExchange, 72, AutoSorted, SkinExchangeController)                      \
    PANEL(Rank, 73, AutoSorted, RankController)                                      \
    PANEL(RuneWeapon, 74, AutoSorted, RuneWeaponController)                          \
    PANEL(ShopInfo2, 75, AutoSorted, ShopInfo2Controller)
