#pragma once
// The one list of panels: a line per UIPanel value, from which the enumeration (core/ui/UIPanel.h),
// the list of every value, the name lookup, the root each panel goes under, its controller class
// and the struct of its open arguments are made. A value's name is also the name of the UI object
// that holds the panel.
//
//   PANEL(Name, value, root, Controller, Args)   a built panel: under "UIRoot/UIpanel" (AutoSorted)
//                                                or "UIRoot/SortedPanel" (Sorted), shown by
//                                                Controller, whose static Build(engine::UINode&)
//                                                makes its template; Args is the struct its open
//                                                takes (NoArgs for none), declared beside its
//                                                feature's manager so that the manager can open it
//                                                typed (UIManager::Open(Args{...}))
//   LATER(Name, value)                           a panel whose screen is not built yet
//
// Adding a panel is changing its LATER line into a PANEL line (and writing the controller, its
// builder and its Args); the client's registration of the templates (app/PanelRegistry.cpp) takes
// every PANEL line and checks that each controller takes the Args its line names. 38, 59 and 60
// are not used.
#define CLIENT_PANEL_LIST(PANEL, LATER)                                                                           \
    PANEL(Battle, 0, AutoSorted, BattleController, BattleArgs)                                                    \
    PANEL(BattleEnd, 1, AutoSorted, BattleEndController, BattleEndArgs)                                           \
    PANEL(BattleEndPvPReplay, 2, AutoSorted, BattleEndPvpReplayController, BattleEndPvpReplayArgs)                \
    PANEL(BattleEndInvadeContinue, 3, AutoSorted, BattleEndInvadeContinueController, BattleEndInvadeContinueArgs) \
    PANEL(Chest, 4, AutoSorted, ChestController, ChestArgs)                                                       \
    PANEL(Gm, 5, AutoSorted, GmController, NoArgs)                                                                \
    PANEL(HeroList, 6, AutoSorted, HeroListController, NoArgs)                                                    \
    PANEL(InfoHero, 7, AutoSorted, InfoHeroController, InfoHeroArgs)                                              \
    PANEL(InfoPlayer, 8, AutoSorted, InfoPlayerController, InfoPlayerArgs)                                        \
    PANEL(InfoTower, 9, AutoSorted, InfoTowerController, InfoTowerArgs)                                           \
    PANEL(Corvane, 10, AutoSorted, CorvaneController, NoArgs)                                                     \
    PANEL(Mail, 11, AutoSorted, MailController, NoArgs)                                                           \
    PANEL(Main, 12, AutoSorted, MainController, NoArgs)                                                           \
    PANEL(Matching, 13, AutoSorted, MatchingController, NoArgs)                                                   \
    PANEL(Pve, 14, AutoSorted, PveController, PveArgs)                                                            \
    PANEL(PveBranch, 15, AutoSorted, PveBranchController, PveBranchArgs)                                          \
    PANEL(PveCrystal, 16, AutoSorted, PveCrystalController, PveCrystalArgs)                                       \
    PANEL(Pvp, 17, AutoSorted, PvpController, NoArgs)                                                             \
    PANEL(PvpPair, 18, Sorted, PvpPairController, PvpPairArgs)                                                    \
    PANEL(PvpPrepare, 19, AutoSorted, PvpPrepareController, NoArgs)                                               \
    PANEL(PvpGradeUp, 20, AutoSorted, PvpGradeUpController, PvpGradeUpArgs)                                       \
    PANEL(Rename, 21, AutoSorted, RenameController, NoArgs)                                                       \
    PANEL(Setting, 22, AutoSorted, SettingController, NoArgs)                                                     \
    PANEL(Shop, 23, AutoSorted, ShopController, ShopArgs)                                                         \
    PANEL(ShopInfo, 24, AutoSorted, ShopGoodsInfo, ShopGoodsInfoArgs)                                             \
    PANEL(ShowHeroUp, 25, AutoSorted, ShowHeroUpController, ShowHeroUpArgs)                                       \
    PANEL(ShowHeroWake, 26, AutoSorted, ShowHeroWakeController, AnnounceIdArgs)                                   \
    PANEL(ShowNewHero, 27, AutoSorted, ShowNewHeroController, ShowNewHeroArgs)                                    \
    PANEL(ShowNewTower, 28, AutoSorted, ShowNewTowerController, AnnounceIdArgs)                                   \
    LATER(ShowNewWeapon, 29)                                                                                      \
    PANEL(ShowTowerUp, 30, AutoSorted, ShowTowerUpController, AnnounceLevelArgs)                                  \
    PANEL(ShowWeaponUp, 31, AutoSorted, ShowWeaponUpController, AnnounceLevelArgs)                                \
    PANEL(Task, 32, AutoSorted, TaskController, NoArgs)                                                           \
    PANEL(Tech, 33, AutoSorted, TechController, NoArgs)                                                           \
    PANEL(WinOneButton, 34, AutoSorted, WinOneButtonController, WinOneButtonArgs)                                 \
    PANEL(WinTwoButton, 35, AutoSorted, WinTwoButtonController, WinTwoButtonArgs)                                 \
    PANEL(WinOops, 36, AutoSorted, WinOopsController, WinOneButtonArgs)                                           \
    PANEL(WorkerList, 37, AutoSorted, WorkerListController, NoArgs)                                               \
    PANEL(BattleReplayLoad, 39, Sorted, BattleReplayLoadController, BattleReplayLoadArgs)                         \
    PANEL(BattleLoad, 40, Sorted, BattleLoadController, BattleLoadArgs)                                           \
    PANEL(Loading, 41, Sorted, LoadingController, NoArgs)                                                         \
    PANEL(LoginNotice, 42, Sorted, LoginNoticeController, NoArgs)                                                 \
    LATER(BadNet, 43)                                                                                             \
    PANEL(Pokedex, 44, AutoSorted, PokedexController, PokedexArgs)                                                \
    PANEL(WinTipsOneButton, 45, AutoSorted, WinTipsOneButtonController, WinOneButtonArgs)                         \
    PANEL(PveInvade, 46, AutoSorted, PveInvadeController, NoArgs)                                                 \
    PANEL(Event, 47, AutoSorted, EventController, EventArgs)                                                      \
    PANEL(Package, 48, AutoSorted, PackageController, PackageArgs)                                                \
    PANEL(DailyEvent, 49, AutoSorted, DailyEventController, NoArgs)                                               \
    LATER(PveDailyEvent, 50)                                                                                      \
    PANEL(Rune, 51, AutoSorted, RuneController, NoArgs)                                                           \
    LATER(InfoRune, 52)                                                                                           \
    PANEL(ShowNewRune, 53, AutoSorted, ShowNewRuneController, AnnounceIdArgs)                                     \
    PANEL(ShowRuneUp, 54, AutoSorted, ShowRuneUpController, AnnounceLevelArgs)                                    \
    PANEL(PvePrepare, 55, AutoSorted, PvePrepareController, PvePrepareArgs)                                       \
    PANEL(StardustExchange, 56, AutoSorted, StardustExchangeController, AnnounceNoArgs)                           \
    PANEL(ScenesLoad, 57, Sorted, ScenesLoadController, ScenesLoadArgs)                                           \
    LATER(Help, 58)                                                                                               \
    PANEL(PrepareLadder, 61, AutoSorted, PrepareLadderController, NoArgs)                                         \
    PANEL(Museum, 62, AutoSorted, MuseumController, MuseumArgs)                                                   \
    PANEL(MuseumUp, 63, AutoSorted, MuseumUpgradeController, MuseumUpArgs)                                        \
    PANEL(StatueGet, 64, AutoSorted, MuseumUnlockStatueController, NoArgs)                                        \
    PANEL(Warning, 65, Sorted, WarningController, WarningArgs)                                                    \
    PANEL(MuseumMov, 66, AutoSorted, MuseumMovieController, NoArgs)                                               \
    PANEL(WinBuyEnergy, 67, AutoSorted, WinBuyEnergyController, NoArgs)                                           \
    PANEL(PrepareClimb, 68, AutoSorted, PrepareClimbController, NoArgs)                                           \
    LATER(BattlePass, 69)                                                                                         \
    PANEL(WinBuyCoin, 70, AutoSorted, WinBuyCoinController, NoArgs)                                               \
    PANEL(ShowNewHeroSkin, 71, AutoSorted, ShowNewHeroSkinController, ShowNewHeroSkinArgs)                        \
    PANEL(SkinExchange, 72, AutoSorted, SkinExchangeController, SkinExchangeArgs)                                 \
    PANEL(Rank, 73, AutoSorted, RankController, RankArgs)                                                         \
    PANEL(RuneWeapon, 74, AutoSorted, RuneWeaponController, NoArgs)                                               \
    PANEL(ShopInfo2, 75, AutoSorted, ShopInfo2Controller, ShopInfo2Args)
