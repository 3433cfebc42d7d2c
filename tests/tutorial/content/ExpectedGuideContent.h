/*
 * Holds the expected side of a comparison as constant tables, with no code that reads the guide
 * files. One table gives object paths by position, the other one row per guide in rising id order;
 * they meet only where a ButtonClick trigger spells out a path that the first table also has.
 * Nothing here follows a change in the guide files by itself, so a deliberate change there needs
 * the same change made here by hand. For steps the tables give totals and save points, so what a
 * step does is not covered.
 */
#pragma once
// The built-in content as it must come out, written down apart from the guide files so that a
// mistyped path or a lost step in a file shows: the names list key by key, and per guide its
// triggers, skip, number of steps and save-point steps.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/ui/UIPanel.h"
#include "tutorial/model/GuideEnums.h"

namespace guide_content_expected {

// A row's position is its key: the trigger test's GetObjByKey takes a position as text, so "13"
// stands for kNames[13], the left dialogue box. Taking a row out moves every later one: without
// row 5, UIRoot/UIpanel/Main would become 5 instead of 6. The size is written out, so a row too
// many does not compile, but a row too few does and leaves an empty view at position 195. Views
// are compared letter by letter, so Dialogue_right needs its small r and "Clone (1)" its space.
inline constexpr std::array<std::string_view, 196> kNames = {{
    "UIRoot/Guide/TipsEffect/OpenEye",                                                   // 0
    "UIRoot/UIpanel/Museum/TopRight/ButtonPokedex",                                      // 1
    "UIRoot/UIpanel/Museum/TopLeft/Income",                                              // 2
    "UIRoot/UIpanel/Museum/TopLeft/ButtonPlayer",                                        // 3
    "UIRoot/UIpanel/Main/BottomLeft/ButtonGift",                                         // 4
    "UIRoot/UIpanel/Museum/BottomLeft/ButtonBack",                                       // 5
    "UIRoot/UIpanel/Main",                                                               // 6
    "UIRoot/UIpanel/Museum/BottomRight/ButtonUp",                                        // 7
    "UIRoot/UIpanel/Museum/BottomRight/ButtonCollect",                                   // 8
    "UIRoot/UIpanel/Museum/TopRight/LootBar/Crystal",                                    // 9
    "UIRoot/UIpanel/Museum/TopRight/LootBar/Iron",                                       // 10
    "UIRoot/UIpanel/Museum/TopRight/LootBar/Coin/ButtonAdd",                             // 11
    "UIRoot/UIpanel/Museum/TopLeft/ButtonPlayer/ButtonCards",                            // 12
    "UIRoot/Guide/Dialogue_Left",                                                        // 13
    "UIRoot/Guide/Dialogue_BG",                                                          // 14
    "UIRoot/Guide/Dialogue_right",                                                       // 15
    "UIRoot/Guide/Dialogue_Choose",                                                      // 16
    "UIRoot/Guide/Dialogue_Choose/List/Grid/Clone1",                                     // 17
    "UIRoot/Guide/Dialogue_Choose/List/Grid/Clone2",                                     // 18
    "UIRoot/Guide/Dialogue_Choose/List/Grid/Clone3",                                     // 19
    "UIRoot/Guide/Dialogue_Choose/List/Grid/Clone1/Text",                                // 20
    "UIRoot/Guide/Dialogue_Choose/List/Grid/Clone2/Text",                                // 21
    "UIRoot/Guide/Dialogue_Choose/TalkingBubble/ImageName/Text",                         // 22
    "UIRoot/Guide/Dialogue_Choose/TalkingBubble/Text",                                   // 23
    "UIRoot/Guide/TipsEffect/Guide_Tips_Gems",                                           // 24
    "UIRoot/Guide/TipsEffect/FollowTips",                                                // 25
    "UIRoot/UIpanel/Museum/TouristDrop/Cache/1",                                         // 26
    "UIRoot/UIpanel/Museum/TouristDrop/Cache/2",                                         // 27
    "UIRoot/UIpanel/Museum/TouristDrop/Cache/3",                                         // 28
    "UIRoot/Guide/TipsEffect",                                                           // 29
    "UIRoot/UIpanel/Museum/WinUpList/Window/Mask/Grid/5",                                // 30
    "UIRoot/UIpanel/Museum/WinUp/Window/ButtonUp",                                       // 31
    "UIRoot/UIpanel/Museum/WinUp/Window/ButtonClose",                                    // 32
    "UIRoot/UIpanel/Museum/WinUpList/Window/ButtonClose",                                // 33
    "UIRoot/UIpanel/Museum/TopRight",                                                    // 34
    "",                                                                                  // 35
    "MuseumRoot/statueRoot",                                                             // 36
    "MuseumRoot/TouristRoot",                                                            // 37
    "UIRoot/UIpanel/Museum/TopRight/LootBar/Iron/ButtonAdd",                             // 38
    "UIRoot/UIpanel/Museum/TopRight/LootBar/Crystal/ButtonAdd",                          // 39
    "UIRoot/SortedPanel/LoginNotice",                                                    // 40
    "UIRoot/UIpanel/Event",                                                              // 41
    "UIRoot/UIpanel/Battle/TopRight/ButtonSet",                                          // 42
    "UIRoot/UIpanel/Battle/PvE/BottomLeft/ButtonStart",                                  // 43
    "UIRoot/UIpanel/Battle/PvE/BottomLeft/ButtonStop",                                   // 44
    "UIRoot/UIpanel/Battle/PvE/BottomLeft/ButtonSpeed",                                  // 45
    "UIRoot/UIpanel/Battle/PvE/LootBar/MP",                                              // 46
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridSkill",                                   // 47
    "UIRoot/UIpanel/Battle/PvE/BottomRight/ButtonHero",                                  // 48
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit",                                    // 49
    "UIRoot/UIpanel/Battle/PvE/TopLeft/EnemyBarRoot",                                    // 50
    "UIRoot/UIpanel/Battle/PvE/LootBar/TipsPower",                                       // 51
    "UIRoot/UIpanel/Battle/PvE/LootBar/HP",                                              // 52
    "UIRoot/Guide/TipsEffect/FollowFinger",                                              // 53
    "UIRoot/UIpanel/Battle/FunctionFighter/GuidePoint2",                                 // 54
    "UIRoot/UIpanel/Battle/FunctionFighter/GuidePoint",                                  // 55
    "UIRoot/Guide/TipsEffect/Guide_Tips_Gems/InfoBox/Text",                              // 56
    "UIRoot/UIpanel/Battle/FunctionFighter/GuidePoint2/ButtonUp",                        // 57
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit/BattleTowerIcon101",                 // 58
    "UIRoot/Guide/TipsEffect/Guide_Tips_Battle",                                         // 59
    "UIRoot/Guide/TipsEffect/FollowSkill",                                               // 60
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridSkill/ToggleSkill(Clone)",                // 61
    "UIRoot/UIpanel/ShowHeroUp/ButtonOk",                                                // 62
    "UIRoot/UIpanel/BattleEnd/Bottom/Content/ButtonQuit",                                // 63
    "UIRoot/UIpanel/Main/BottomLeft/ButtonRank",                                         // 64
    "UIRoot/UIpanel/Main/BottomRight/ButtonArtifactGuide",                               // 65
    "UIRoot/UIpanel/Main/TopRight/LootBar/Energy",                                       // 66
    "UIRoot/UIpanel/Main/TopRight/LootBar/Crystal",                                      // 67
    "UIRoot/UIpanel/Main/TopRight/LootBar/Iron",                                         // 68
    "UIRoot/UIpanel/Main/TopLeft/ButtonTask",                                            // 69
    "UIRoot/UIpanel/Main/BottomRight/ButtonShop",                                        // 70
    "UIRoot/UIpanel/Main/BottomRight/ButtonTech",                                        // 71
    "UIRoot/UIpanel/Main/BottomRight/ButtonHeroList",                                    // 72
    "UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum",                                       // 73
    "UIRoot/UIpanel/Main/TopRight/ButtonEvent",                                          // 74
    "UIRoot/UIpanel/Main/BottomRight/ButtonChest",                                       // 75
    "UIRoot/UIpanel/Main/TopRight/Package/Image/ImagePackage",                           // 76
    "UIRoot/UIpanel/Museum/BottomRight",                                                 // 77
    "UIRoot/UIpanel/Museum/BottomLeft",                                                  // 78
    "UIRoot/UIpanel/Main/TopRight/Package/Image/ImagePackage2",                          // 79
    "UIRoot/UIpanel/Museum/WinUpList/Window/Mask/Grid/1",                                // 80
    "UIRoot/UIpanel/Package",                                                            // 81
    "UIRoot/UIpanel/Main/TopRight/LootBar/Crystal/ButtonAdd",                            // 82
    "UIRoot/UIpanel/Main/TopRight/LootBar/Coin/ButtonAdd",                               // 83
    "UIRoot/UIpanel/Main/TopLeft/ButtonPlayer/ButtonCards",                              // 84
    "UIRoot/UIpanel/Main/TopLeft/ButtonPlayer",                                          // 85
    "UIRoot/UIpanel/Main/TopLeft/ButtonTask/ObjHide",                                    // 86
    "UIRoot/UIpanel/Main/TopLeft/ButtonMail",                                            // 87
    "UIRoot/UIpanel/Main/TopLeft/ButtonSet",                                             // 88
    "UIRoot/UIpanel/Main/TopLeft/ButtonFB",                                              // 89
    "UIRoot/UIpanel/Main/TopRight/LootBar/Energy/TipsCollect",                           // 90
    "UIRoot/UIpanel/Main/TopLeft/ButtonRate",                                            // 91
    "UIRoot/UIpanel/Main/TopRight/ButtonPackage",                                        // 92
    "UIRoot/UIpanel/Main/TopRight/LootBar/Energy/ButtonAdd",                             // 93
    "PveMap(Clone)/Level1/101",                                                          // 94
    "PveMap(Clone)/Camera",                                                              // 95
    "UIRoot/UIpanel/PvePrepare/Window/Hor/ButtonFight",                                  // 96
    "UIRoot/UIpanel/PvePrepare/Window/ButtonClose",                                      // 97
    "UIRoot/UIpanel/Pve/Window/Hor/ButtonFight",                                         // 98
    "UIRoot/Guide/TipsEffect/Guide_Tips_StartBattle",                                    // 99
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit/BattleTowerIcon201",                 // 100
    "UIRoot/UIpanel/Battle/NewEnemy",                                                    // 101
    "UIRoot/Guide/TipsEffect/MonsterTipsTutorial1",                                      // 102
    "UIRoot/Guide/TipsEffect/MonsterTipsTutorial1/Button",                               // 103
    "UIRoot/Guide/TipsEffect/FollowSpear",                                               // 104
    "UIRoot/Guide/TipsEffect/Guide_Tips_StartBattle3",                                   // 105
    "UIRoot/UIpanel/Battle/PvE/BottomLeft/FightNowRoot",                                 // 106
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit/BattleTowerIcon301",                 // 107
    "UIRoot/Guide/TipsEffect/NewTower_Teaching5",                                        // 108
    "UIRoot/Guide/TipsEffect/NewTower_Teaching5/Button",                                 // 109
    "UIRoot/Guide/TipsEffect/MonsterTipsTutorial3",                                      // 110
    "UIRoot/Guide/TipsEffect/MonsterTipsTutorial3/Button",                               // 111
    "UIRoot/Guide/TipsEffect/FollowTrebuchet",                                           // 112
    "UIRoot/Guide/TipsEffect/GodTutorial1",                                              // 113
    "UIRoot/Guide/TipsEffect/GodTutorial1/Button",                                       // 114
    "UIRoot/Guide/TipsEffect/FollowHero",                                                // 115
    "UIRoot/UIpanel/Battle/FunctionHero/ButtonX",                                        // 116
    "UIRoot/UIpanel/Battle/FunctionHero/ButtonO",                                        // 117
    "UIRoot/Guide/TipsEffect/FollowHero2",                                               // 118
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit/BattleTowerIcon401",                 // 119
    "UIRoot/Guide/TipsEffect/MonsterTipsTutorial2",                                      // 120
    "UIRoot/Guide/TipsEffect/MonsterTipsTutorial2/Button",                               // 121
    "UIRoot/Guide/TipsEffect/FollowPriest",                                              // 122
    "UIRoot/UIpanel/PveCrystal/Window",                                                  // 123
    "UIRoot/UIpanel/PveCrystal/Blur",                                                    // 124
    "UIRoot/UIpanel/Tech/Window/Mask/Layout",                                            // 125
    "UIRoot/UIpanel/Tech/Window/Mask/Layout/List1/TowerIcon101",                         // 126
    "UIRoot/UIpanel/InfoTower/Window/Info/ButtonFunctionContainer/ButtonFunction",       // 127
    "UIRoot/Guide/TipsEffect/NewTower_Teaching1",                                        // 128
    "UIRoot/Guide/TipsEffect/NewTower_Teaching1/Button",                                 // 129
    "UIRoot/Guide/TipsEffect/NewTower-302",                                              // 130
    "UIRoot/UIpanel/Main/BottomRight/ButtonArtifact",                                    // 131
    "UIRoot/UIpanel/RuneWeapon/Window/Mask/Grid/Artifact1/Base/Rune1",                   // 132
    "UIRoot/UIpanel/RuneWeapon/Window/Mask/Grid/Artifact1",                              // 133
    "UIRoot/UIpanel/RuneWeapon/InfoArtifact/Window/RuneList/Mask/Layout",                // 134
    "UIRoot/UIpanel/RuneWeapon/InfoArtifact/Window/RuneList/Mask/Layout/List1/1602030",  // 135
    "UIRoot/UIpanel/RuneWeapon/InfoArtifact/RuneInfo/Window/ButtonSetup",                // 136
    "UIRoot/UIpanel/Pvp/Window/ButtonFight",                                             // 137
    "UIRoot/UIpanel/Pvp/Blur",                                                           // 138
    "UIRoot/UIpanel/Matching/Window/ButtonCancel",                                       // 139
    "UIRoot/UIpanel/PvpPrepare/Window/ButtonFight",                                      // 140
    "UIRoot/UIpanel/Battle/PvP/TopRight",                                                // 141
    "UIRoot/UIpanel/Battle/PvP/BottomLeft",                                              // 142
    "UIRoot/UIpanel/Battle/PvP/BottomLeft/ButtonSpeed",                                  // 143
    "UIRoot/UIpanel/Battle/PvP/BottomLeft/Layout/ButtonAdd",                             // 144
    "UIRoot/UIpanel/Battle/PvP/BottomLeft/ButtonEmoji",                                  // 145
    "UIRoot/UIpanel/Battle/PvP/BottomLeft/ButtonCheck",                                  // 146
    "UIRoot/Guide/TipsEffect/FollowPVPitem",                                             // 147
    "UIRoot/Guide/TipsEffect/FollowPVP",                                                 // 148
    "UIRoot/Guide/TipsEffect/FollowPVP/Button",                                          // 149
    "UIRoot/UIpanel/InfoTower/Window/Info/ButtonUpgrade",                                // 150
    "UIRoot/UIpanel/InfoTower/Window/Weapon/Buttons/ButtonFunction",                     // 151
    "UIRoot/UIpanel/InfoTower/Window/WeaponInfo/List/Mask/Layout/Clone",                 // 152
    "UIRoot/UIpanel/InfoTower/Window/Weapon/Buttons/ButtonAuto",                         // 153
    "UIRoot/UIpanel/InfoTower/Window/Weapon/ButtonClose",                                // 154
    "UIRoot/UIpanel/InfoTower/Window/WeaponInfo/List/Mask/Layout/Clone (1)",             // 155
    "UIRoot/UIpanel/InfoTower/Window/LootBar/Crystal/ButtonAdd",                         // 156
    "UIRoot/UIpanel/InfoTower/Window/WeaponInfo/List/Mask/Layout/Clone (2)",             // 157
    "UIRoot/UIpanel/InfoTower/Window/Weapon/Roll/ButtonIntro",                           // 158
    "UIRoot/UIpanel/PrepareLadder/Blur",                                                 // 159
    "UIRoot/UIpanel/PveBranch/Blur",                                                     // 160
    "UIRoot/UIpanel/Pve/Window/Team/Mask2/Grid/EditTeamTower201",                        // 161
    "UIRoot/Guide/TipsEffect/NewTower_Teaching7",                                        // 162
    "UIRoot/Guide/TipsEffect/NewTower_Teaching7/Button",                                 // 163
    "UIRoot/Guide/TipsEffect/NewTower_Teaching203",                                      // 164
    "UIRoot/Guide/TipsEffect/NewTower_Teaching203/Button",                               // 165
    "UIRoot/Guide/TipsEffect/NewTower-203",                                              // 166
    "UIRoot/Guide/Dialogue_Choose/List/Grid/Clone3/Text",                                // 167
    "UIRoot/UIpanel/HeroList/Window/Mask/Grid",                                          // 168
    "UIRoot/UIpanel/HeroList/Window/Mask/Grid/Hero3",                                    // 169
    "UIRoot/UIpanel/InfoHero/Window/Info/Layout/ExpBar/ButtonAdd",                       // 170
    "UIRoot/UIpanel/InfoHero/Window/ExpAdd/Window/Grid/Item_Name_exp_book_1",            // 171
    "UIRoot/UIpanel/Main/TipsFunction/ButtonClimb",                                      // 172
    "UIRoot/UIpanel/Battle/PvE/TopRight/ButtonRobotOFF",                                 // 173
    "UIRoot/UIpanel/PrepareClimb/Blur",                                                  // 174
    "UIRoot/Guide/TipsEffect/NewTower_Teaching2",                                        // 175
    "UIRoot/Guide/TipsEffect/NewTower_Teaching2/Button",                                 // 176
    "UIRoot/Guide/TipsEffect/NewTower_Teaching6",                                        // 177
    "UIRoot/Guide/TipsEffect/NewTower_Teaching6/Button",                                 // 178
    "UIRoot/Guide/TipsEffect/NewTower_Teaching303",                                      // 179
    "UIRoot/Guide/TipsEffect/NewTower_Teaching303/Button",                               // 180
    "UIRoot/Guide/TipsEffect/NewTower-303",                                              // 181
    "UIRoot/Guide/TipsEffect/NewTower_Teaching404",                                      // 182
    "UIRoot/Guide/TipsEffect/NewTower_Teaching404/Button",                               // 183
    "UIRoot/Guide/TipsEffect/NewTower-404",                                              // 184
    "UIRoot/Guide/TipsEffect/NewTower_Teaching205",                                      // 185
    "UIRoot/Guide/TipsEffect/NewTower_Teaching205/Button",                               // 186
    "UIRoot/Guide/TipsEffect/NewTower-205",                                              // 187
    "UIRoot/Guide/TipsEffect/NewTower_Teaching106",                                      // 188
    "UIRoot/Guide/TipsEffect/NewTower_Teaching106/Button",                               // 189
    "UIRoot/Guide/TipsEffect/NewTower-106",                                              // 190
    "UIRoot/Guide/TipsEffect/NewTower_Teaching306",                                      // 191
    "UIRoot/Guide/TipsEffect/NewTower_Teaching306/Button",                               // 192
    "UIRoot/Guide/TipsEffect/NewTower-306",                                              // 193
    "UIRoot/Guide/TipsEffect/Letter",                                                    // 194
    "UIRoot/Guide/TipsEffect/Letter/Window/Button",                                      // 195
}};

// One condition for starting a guide, where the kind decides how the rest is read. FirstGame needs
// nothing more, OpenedUI uses the panel, ButtonClick an object path, and the other kinds in the
// table a number written as text. Equal text can therefore mean different things: "31" is the
// guide that must be done for FinishGuide in guide 50, but the number given to ClickPveBattle in
// guide 29. Two triggers agree only if both kind and value agree.
struct Trigger {
    // Written as the enumerator, so one renamed or dropped in GuideEnums.h stops this header from
    // compiling, while a changed number behind it goes unnoticed here. The kind also keeps apart
    // guides with equal parameters: 59 and 71 both carry "19", one for ClickPveBattle and the
    // other for PveBatleEnd, and 44 and 45 do the same with "236".
    GuideTrigger kind;
    // Has to be compared by its characters, for example through std::string_view: == between two
    // const char* compares addresses, and equal literals need not share one. The rows point at
    // string literals, which live as long as the program, so nothing is owned or freed; a pointer
    // into a temporary string would be left dangling. It is never null in the table, where a value
    // not used is "", as for FirstGame in guide 1. Numbers carry no padding, "6" and not "06", so
    // the text they are compared with needs the same form.
    const char* parameter;
    // Set for the OpenedUI triggers, in guides 11, 15, 20, 21, 22 and 54, and for no other kind.
    // In those rows the parameter is "", which is not the expected value: a check has to turn the
    // panel into its number first. Guide 11 thus expects whatever number UIPanel gives Tech, and
    // renumbering the enum changes the expectation without a change in this table. The default
    // lets the other rows stop after two values, as {GuideTrigger::FinishGuide, "1"} does.
    std::optional<UIPanel> panel = std::nullopt;  // for OpenedUI, whose parameter is its number
};

// The outline of one guide, filled from braces in member order. The row for guide 2 reads: waits
// for the end of guide 1, skip level 101, 170 steps, save point at step 162. The skip level and
// the step total are neighbouring integers, so a row with the two swapped still compiles and only
// the comparison shows it. A row cut short is valid too, and its missing members become zero or
// empty.
struct Guide {
    // The number other guides name in FinishGuide, not a position in the table. Ids rise but have
    // gaps: 27, 58, 63 to 65, 68, 69 and 72 are absent. Position and id therefore part after guide
    // 26: guide 28 sits at position 26 counted from 0, and the 68 rows end with id 76. Finding a
    // guide means searching for its id, since id - 1 is its position only up to guide 26.
    int32_t id;
    // One or two, and with two both must hold: in the trigger test such a guide starts on its
    // happening only once the guide named by FinishGuide is done, whichever is listed first. Guide
    // 10 therefore starts at ClickPve 105 after guide 9, not at the end of guide 9. Order still
    // matters to a comparison element by element: guide 54 lists FinishGuide second, the other
    // rows with two list it first. Guides 47 to 53 share one museum button and are told apart by
    // the finished guide they need.
    std::vector<Trigger> triggers;
    // Levels do not follow the guide ids: guide 28 has 207 and guide 29 has 202. Guides may also
    // share one, as 1 to 5 share 101. Since 0 is a mark and not a level, it stands for a guide
    // with no skip condition at all, not for a PassPve condition with level 0. Such rows lie
    // between the others: guide 7 has 0, while 6 has 102 and 8 has 104.
    int32_t skipLevel;  // PassPve on difficulty 1; 0 for none
    // The whole length of the guide, from 1 step in guide 25 to 186 in guide 15. A total shows a
    // step lost or added, but not two steps swapped, nor one lost and another added in the same
    // guide. A guide file that changes in length needs a new total here, and perhaps new save
    // points too.
    int32_t steps;
    // Step numbers counted from 1: guide 25 has a single step and save point 1, which as a
    // position from 0 would lie past its end. No row leaves the list empty or names a step beyond
    // its total, and guide 15, the one row with two, lists them rising. A number depends on the
    // steps before it: in guide 70, with 11 steps and save point 10, one more step at the front
    // gives 12 and {11}, while one more at the end gives 12 and {10}.
    std::vector<int32_t> savePoints;
};

// Gives the guide table, built on the first call and shared by later ones. The rows hold vectors,
// which take their memory at run time, so the table cannot be constexpr as kNames is. As a local
// static it is also ready for a caller that runs while other static objects are still being set
// up. The function is inline, so source files that include this header share a single table, and
// the language has it built only once even if threads make the first call together.
inline const std::vector<Guide>& Guides() {
    // Guides 2 to 6 form a chain, each waiting for the end of the one before, and the end of 6 is
    // in turn one of the two conditions of guide 24. Three rows name guide 9: 70 waits for its end
    // alone, 10 and 47 also need a click. Links can point to higher ids, as 19 waits for 55 and 54
    // for 71. Renumbering or removing a guide therefore means looking through the whole table for
    // FinishGuide triggers that name it. Guides 23 and 55 have the very same trigger and are still
    // separate rows.
    static const std::vector<Guide> guides = {
        {1, {{GuideTrigger::FirstGame, ""}}, 101, 139, {110}},
        {2, {{GuideTrigger::FinishGuide, "1"}}, 101, 170, {162}},
        {3, {{GuideTrigger::FinishGuide, "2"}}, 101, 95, {90}},
        {4, {{GuideTrigger::FinishGuide, "3"}}, 101, 70, {67}},
        {5, {{GuideTrigger::FinishGuide, "4"}}, 101, 162, {158}},
        {6, {{GuideTrigger::FinishGuide, "5"}}, 102, 26, {6}},
        {7, {{GuideTrigger::ClickPveBattle, "6"}}, 0, 54, {1}},
        {8, {{GuideTrigger::ClickPveBattle, "10"}}, 104, 50, {2}},
        {9, {{GuideTrigger::ClickPveBattle, "14"}}, 104, 30, {1}},
        {10, {{GuideTrigger::FinishGuide, "9"}, {GuideTrigger::ClickPve, "105"}}, 0, 47, {1}},
        {11, {{GuideTrigger::OpenedUI, "", UIPanel::Tech}}, 0, 29, {1}},
        {12, {{GuideTrigger::ClickPveBattle, "23"}}, 107, 32, {1}},
        {13, {{GuideTrigger::ClickPveBattle, "27"}}, 201, 32, {1}},
        {14, {{GuideTrigger::PveBatleEnd, "80"}}, 0, 60, {1}},
        {15, {{GuideTrigger::OpenedUI, "", UIPanel::Pvp}}, 0, 186, {2, 164}},
        {16, {{GuideTrigger::ClickPveBattle, "56"}}, 209, 33, {1}},
        {17, {{GuideTrigger::ClickPveBattle, "97"}}, 311, 54, {1}},
        {18, {{GuideTrigger::ClickPveBattle, "146"}}, 413, 41, {1}},
        {19, {{GuideTrigger::FinishGuide, "55"}}, 0, 73, {2}},
        {20, {{GuideTrigger::OpenedUI, "", UIPanel::PrepareLadder}}, 0, 19, {4}},
        {21, {{GuideTrigger::OpenedUI, "", UIPanel::PveBranch}}, 0, 18, {2}},
        {22, {{GuideTrigger::OpenedUI, "", UIPanel::DailyEvent}}, 0, 8, {1}},
        {23, {{GuideTrigger::PveBatleEnd, "31"}}, 0, 2, {1}},
        {24,
         {{GuideTrigger::FinishGuide, "6"},
          {GuideTrigger::ButtonClick, "UIRoot/UIpanel/PvePrepare/Window/Hor/ButtonFight"}},
         102,
         15,
         {1}},
        {25, {{GuideTrigger::PveBatleEnd, "43"}}, 0, 1, {1}},
        {26, {{GuideTrigger::FinishGuide, "25"}, {GuideTrigger::ClickPve, "206"}}, 207, 52, {1}},
        {28, {{GuideTrigger::ClickPveBattle, "48"}}, 207, 36, {1}},
        {29, {{GuideTrigger::ClickPveBattle, "31"}}, 202, 20, {1}},
        {30, {{GuideTrigger::ClickPveBattle, "60"}}, 301, 39, {1}},
        {31, {{GuideTrigger::ClickPveBattle, "72"}}, 304, 44, {1}},
        {32, {{GuideTrigger::ClickPveBattle, "89"}}, 309, 48, {1}},
        {33, {{GuideTrigger::ClickPveBattle, "101"}}, 401, 37, {1}},
        {34, {{GuideTrigger::ClickPveBattle, "109"}}, 403, 44, {1}},
        {35, {{GuideTrigger::PveBatleEnd, "117"}}, 406, 90, {1}},
        {36, {{GuideTrigger::ClickPveBattle, "125"}}, 407, 25, {1}},
        {37, {{GuideTrigger::ClickPveBattle, "142"}}, 412, 36, {1}},
        {38, {{GuideTrigger::ClickPveBattle, "150"}}, 501, 21, {1}},
        {39, {{GuideTrigger::ClickPveBattle, "174"}}, 507, 52, {1}},
        {40, {{GuideTrigger::ClickPveBattle, "183"}}, 510, 45, {1}},
        {41, {{GuideTrigger::ClickPveBattle, "195"}}, 513, 44, {1}},
        {42, {{GuideTrigger::ClickPveBattle, "199"}}, 601, 36, {1}},
        {43, {{GuideTrigger::ClickPveBattle, "203"}}, 602, 33, {1}},
        {44, {{GuideTrigger::ClickPveBattle, "236"}}, 611, 36, {1}},
        {45, {{GuideTrigger::PveBatleEnd, "236"}}, 612, 41, {1}},
        {46, {{GuideTrigger::ClickPveBattle, "244"}}, 613, 41, {1}},
        {47,
         {{GuideTrigger::FinishGuide, "9"}, {GuideTrigger::ButtonClick, "UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum"}},
         0,
         22,
         {1}},
        {48,
         {{GuideTrigger::FinishGuide, "16"},
          {GuideTrigger::ButtonClick, "UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum"}},
         0,
         34,
         {1}},
        {49,
         {{GuideTrigger::FinishGuide, "13"},
          {GuideTrigger::ButtonClick, "UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum"}},
         0,
         58,
         {1}},
        {50,
         {{GuideTrigger::FinishGuide, "31"},
          {GuideTrigger::ButtonClick, "UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum"}},
         0,
         34,
         {1}},
        {51,
         {{GuideTrigger::FinishGuide, "39"},
          {GuideTrigger::ButtonClick, "UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum"}},
         0,
         30,
         {1}},
        {52,
         {{GuideTrigger::FinishGuide, "35"},
          {GuideTrigger::ButtonClick, "UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum"}},
         0,
         34,
         {1}},
        {53,
         {{GuideTrigger::FinishGuide, "42"},
          {GuideTrigger::ButtonClick, "UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum"}},
         0,
         30,
         {1}},
        {54, {{GuideTrigger::OpenedUI, "", UIPanel::HeroList}, {GuideTrigger::FinishGuide, "71"}}, 0, 33, {1}},
        {55, {{GuideTrigger::PveBatleEnd, "31"}}, 0, 96, {93}},
        {56, {{GuideTrigger::OpenedUI, "", UIPanel::PrepareClimb}}, 0, 14, {2}},
        {57, {{GuideTrigger::ClickPveBattle, "35"}}, 203, 32, {1}},
        {59, {{GuideTrigger::ClickPveBattle, "19"}}, 106, 19, {1}},
        {60, {{GuideTrigger::ClickPveBattle, "68"}}, 0, 12, {1}},
        {61, {{GuideTrigger::ClickPveBattle, "113"}}, 0, 12, {1}},
        {62, {{GuideTrigger::ClickPveBattle, "154"}}, 0, 11, {1}},
        {66, {{GuideTrigger::ClickPveBattle, "260"}}, 0, 12, {1}},
        {67, {{GuideTrigger::ClickPveBattle, "207"}}, 0, 12, {1}},
        {70, {{GuideTrigger::FinishGuide, "9"}}, 0, 11, {10}},
        {71, {{GuideTrigger::PveBatleEnd, "19"}}, 0, 4, {3}},
        {73, {{GuideTrigger::ClickPveBattle, "248"}}, 701, 24, {1}},
        {74, {{GuideTrigger::ClickPveBattle, "264"}}, 705, 32, {1}},
        {75, {{GuideTrigger::ClickPveBattle, "277"}}, 709, 28, {1}},
        {76, {{GuideTrigger::ClickPveBattle, "293"}}, 0, 41, {1}},
    };
    // The table lasts until static objects are destroyed at the program's end, so a caller may
    // keep this reference or a pointer to a row. Being const, it keeps one test from altering a
    // row that another reads. A caller that stores the result with plain auto copies all the rows
    // and their vectors.
    return guides;
}

}  // namespace guide_content_expected
