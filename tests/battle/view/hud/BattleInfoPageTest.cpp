// The unit info page and its rows: the rows' pictures, colours and buff texts, and the page on
// a battle screen over real sides, opened by taps on units and wave icons, with its texts, its
// next-stage rows, the selection marker and the per-frame refresh.
#include <string>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/Log.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/InputHashCheck.h"
#include "battle/view/InputKit.h"
#include "battle/view/hud/BattleAttribute.h"
#include "battle/view/hud/BattleInfoPage.h"
#include "engine/GameObject.h"
#include "engine/SpawnPool.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"
#include "tests/battle/view/hud/HudShown.h"

namespace {

using testsupport::InputKit;
using testsupport::PanelKit;

// Exact comparison is enough, because the expected colours are read from the row's own fields or
// are plain white; nothing is computed in between.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// An image without a picture gives an empty name, so callers can compare names without testing for
// null first.
std::string SpriteOf(const engine::Image& image) { return image.sprite() ? image.sprite()->name() : ""; }

TEST(BattleAttributeRows, BuffFiguresPickTheirTextAndColourByTheAttributeKind) {
    PanelKit kit;
    engine::UINode root(kit.root());
    auto* row = BattleAttributeInfo::Build(root, "Row").gameObject()->GetComponent<BattleAttributeInfo>();
    ASSERT_NE(row, nullptr);
    enum Look { Addition, Reduce, White };
    struct Case {
        const char* what;
        BattleAttribute att;
        float buff;
        bool percent;
        const char* addText;
        Look look;
    };
    // What counts as better depends on the kind. For both speeds a lower figure is faster, so -0.5
    // on the attack takes the addition colour and +0.5 on a monster's movement the reduce colour.
    // Speeds change only the colour of the value. Other kinds also print the signed buff with one
    // decimal, and a percent figure is not scaled: -0.5 reads -0.5%.
    const Case cases[] = {
        {"a faster attack", BattleAttribute::AttackSpeed, -0.5f, false, "", Addition},
        {"a slowed monster", BattleAttribute::MoveSpeed, 0.5f, false, "", Reduce},
        {"an unchanged speed", BattleAttribute::MoveSpeed, 0, false, "", White},
        {"a lowered defence", BattleAttribute::DeffensePhsics, -0.5f, true, "-0.5%", Reduce},
        {"a raised life", BattleAttribute::HP, 12, false, "+12.0", Addition},
        {"an unchanged damage", BattleAttribute::Damage, 0, false, "", White},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        row->Init(c.att, "7", c.buff, c.percent);
        EXPECT_EQ(row->m_text_value->text(), "7");
        EXPECT_EQ(row->m_text_add->text(), c.addText);
        // A buff of zero leaves the value white, whatever the kind.
        const engine::Color want = c.look == Addition ? row->m_color_addition
                                   : c.look == Reduce ? row->m_color_reduce
                                                      : engine::Color::white();
        EXPECT_TRUE(SameColor(row->m_text_value->color, want));
        // The colour of the added text matters only where there is a text to see.
        if (*c.addText) {
            EXPECT_TRUE(SameColor(row->m_text_add->color, want));
        }
    }
    // Attack kinds pick their icon; other rows keep theirs; AttackNone empties it with a warning.
    row->Init(BattleAttribute::AttackMagic, "1~2", 0, false);
    EXPECT_EQ(SpriteOf(*row->m_image_icon), "info_att2");
    // The order matters: this row follows a magic attack, so finding info_att2 again proves that
    // Range does not touch the icon.
    row->Init(BattleAttribute::Range, "3", 0, false);
    EXPECT_EQ(SpriteOf(*row->m_image_icon), "info_att2");
    // The capture must exist before Init runs, or the warning would be missed.
    base::LogCapture log;
    row->Init(BattleAttribute::AttackNone, "Battle_None", 0, false);
    EXPECT_EQ(row->m_image_icon->sprite(), nullptr);
    EXPECT_FALSE(log.Lines().empty());
}

TEST(BattleAttributeRows, NextStageRowsLookBetterEqualOrWorseAndShowTheMaxMark) {
    PanelKit kit;
    engine::UINode root(kit.root());
    auto* row = BattleAttributeUpgradeInfo::Build(root, "Row").gameObject()->GetComponent<BattleAttributeUpgradeInfo>();
    ASSERT_NE(row, nullptr);
    struct Case {
        float now, before;
        bool reversed;
        const char* picture;
        const char* text;
    };
    // A fall counts as better only with the reversed flag: 1.5 after 2 gives nextlv_1 with it and
    // nextlv_3 without. Equal figures give nextlv_2.
    const Case cases[] = {
        {1.5f, 2, true, "nextlv_1", "1.5"},
        {2.5f, 2, true, "nextlv_1", "2.5"},
        {1.5f, 2, false, "nextlv_3", "1.5"},
        {1, 1, false, "nextlv_2", "1"},
    };
    // The row starts with the max mark on, so the first Init has to take it off again.
    row->SetMax();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture + std::string(" ") + c.text);
        row->Init(c.now, c.before, c.reversed);
        EXPECT_FALSE(row->m_obj_max->activeSelf());
        EXPECT_EQ(SpriteOf(*row->m_image_icon), c.picture);
        EXPECT_EQ(row->m_text_value->text(), c.text);
        // The copy into a std::string makes the comparisons below compare characters and not the
        // addresses of two literals.
        const std::string picture = c.picture;
        const engine::Color want = picture == "nextlv_1"   ? row->m_color_addition
                                   : picture == "nextlv_3" ? row->m_color_reduce
                                                           : row->m_color_equal;
        EXPECT_TRUE(SameColor(row->m_text_value->color, want));
        EXPECT_TRUE(SameColor(row->m_image_icon->color, want));
    }
    // This overload prints the given text in place of the figure, while the two numbers still
    // choose the look: 0 against 0 is equal.
    row->Init(0, 0, "-", false);
    EXPECT_EQ(row->m_text_value->text(), "-");
    EXPECT_EQ(SpriteOf(*row->m_image_icon), "nextlv_2");
    // 3 after 2 first puts the row into the better look. SetMax then resets the icon and its
    // colour and empties the text, but leaves the text's colour as it was.
    row->Init(3, 2, false);
    row->SetMax();
    EXPECT_TRUE(row->m_obj_max->activeSelf());
    EXPECT_EQ(SpriteOf(*row->m_image_icon), "nextlv_2");
    EXPECT_EQ(row->m_text_value->text(), "");
    EXPECT_TRUE(SameColor(row->m_image_icon->color, row->m_color_equal));
    EXPECT_TRUE(SameColor(row->m_text_value->color, row->m_color_addition)) << "the value keeps its colour";
}

// ---- the page on a battle screen -------------------------------------------------------------

using hudtest::Visible;

// Casting away const lets a case change one field of the config's own row, so the page finds the
// change through its normal lookup. The id must have a row, because the pointer is dereferenced
// directly.
table::TowerDefine& TowerRow(InputKit& k, int32_t id) {
    return const_cast<table::TowerDefine&>(*k.kit.config->GetTowerByid(id));
}
// The same access for skill rows, used to change the range type and the cooldown of a tower's
// normal attack.
table::ActiveSkillDefine& SkillRow(InputKit& k, int32_t id) {
    return const_cast<table::ActiveSkillDefine&>(*k.kit.config->GetActiveSkillByid(id));
}

// The tables' derived indexes and target lists the sample load leaves out.
void Preset(InputKit& k) {
    // The tests call this between creating the kit and loading the battle, so the derived data is
    // in place when the battle is set up.
    k.kit.config->LoadTowerTypeLevel();
    k.kit.config->PresetTargetArgs();
}

// A unit on the map as the finger finds it: its model's view and its collider on the ray.
struct OnMap {
    // The former view is saved in the initialiser list, before the body replaces it. The names
    // there mean the parameter on the right and the member on the left.
    OnMap(InputKit& k, Unit& unit, const char* layer) : unit(unit), before(unit.View) {
        view = engine::GameObject::Create("Model")->AddComponent<UnitViewComponent>();
        // The link goes both ways: the component knows its unit for the tap, and the unit knows
        // its view, which the page uses to attach the marker.
        view->unit = &unit;
        unit.View = view;
        k.Put(layer, &unit, 30);
    }
    // The former view is put back so the unit does not keep the one made for the test.
    ~OnMap() { unit.View = before; }
    // Only a reference is held, so the unit must outlive this object. The tests declare the unit
    // first, which makes this object go first.
    Unit& unit;
    UnitView* before;
    UnitViewComponent* view = nullptr;
};

// Taps the tower and presses its panel's info button.
BattleInfoPage& OpenTowerInfo(InputKit& k) {
    // The tap only works once an OnMap has put the tower's collider under the finger.
    k.Tap();
    BattleController& screen = k.kit.Screen();
    EXPECT_TRUE(Visible(screen.FunctionTower.get()));
    screen.TowerInfo->Press();
    // A frame runs after the page opens, so the texts the callers read have already been through
    // the per-frame refresh.
    k.Frame();
    return *screen.m_battle_info_page;
}

TEST(BattleInfoPage, ATappedTowerShowsItsRowsAndItsNextStage) {
    struct Case {
        const char* what;
        int32_t tower;
        std::function<void(InputKit&)> adjust;
        std::function<void(InputKit&, BattleInfoPage&)> check;
    };
    // Each case may change the config or the battle through adjust before the page opens, and then
    // reads the page through check. The sample tower 10101 has 10102 as its next stage, and 10103
    // is the top one.
    const Case cases[] = {
        {"a first stage",
         10101,
         {},
         [](InputKit&, BattleInfoPage& page) {
             EXPECT_EQ(page.m_attri_unit_att->m_text_value->text(), "10~14");
             EXPECT_EQ(page.m_attri_unit_rag->m_text_value->text(), "1.5");
             EXPECT_EQ(page.m_attri_unit_spd->m_text_value->text(), "1");
             EXPECT_TRUE(Visible(page.m_obj_next_level.get()));
             EXPECT_EQ(page.m_upgrade_att->m_text_value->text(), "16~22");
             EXPECT_EQ(SpriteOf(*page.m_upgrade_att->m_image_icon), "nextlv_1");
             EXPECT_FALSE(Visible(page.m_upgrade_att->m_obj_max.get()));
             EXPECT_TRUE(Visible(page.m_text_unit_att_type.get()));
             EXPECT_FALSE(Visible(page.m_place_limit_go.get())) << "400 places";
             // Two passive skills in the first two cells, with their next levels.
             EXPECT_TRUE(Visible(page.m_unit_skills[0]));
             EXPECT_TRUE(Visible(page.m_unit_skills[1]));
             // The third cell stays hidden, so cells without a skill must not show anything left
             // over from the prefab.
             EXPECT_FALSE(Visible(page.m_unit_skills[2]));
         }},
        {"a top stage",
         10103,
         {},
         [](InputKit&, BattleInfoPage& page) {
             for (BattleAttributeUpgradeInfo* row :
                  {page.m_upgrade_att.get(), page.m_upgrade_spd.get(), page.m_upgrade_rag.get()}) {
                 EXPECT_TRUE(row->m_obj_max->activeSelf());
                 EXPECT_EQ(SpriteOf(*row->m_image_icon), "nextlv_2");
             }
         }},
        {"a next stage without attack bounds", 10101, [](InputKit& k) { TowerRow(k, 10102).AttackMax.clear(); },
         [](InputKit&, BattleInfoPage& page) {
             // Without an upper bound there is no range to print. The row falls back to a dash
             // with the equal picture, so it claims neither gain nor loss.
             EXPECT_EQ(page.m_upgrade_att->m_text_value->text(), "-");
             EXPECT_EQ(SpriteOf(*page.m_upgrade_att->m_image_icon), "nextlv_2");
         }},
        {"a grid attack", 10101,
         [](InputKit& k) { SkillRow(k, 310100).TargetArgs.RangeType = table::TargetRangeType::Grid; },
         [](InputKit&, BattleInfoPage& page) {
             // An attack that works by grid shows a range of 1 in place of its distance. Both
             // stages read 1, hence the equal picture.
             EXPECT_EQ(page.m_attri_unit_rag->m_text_value->text(), "1");
             EXPECT_EQ(page.m_upgrade_rag->m_text_value->text(), "1");
             EXPECT_EQ(SpriteOf(*page.m_upgrade_rag->m_image_icon), "nextlv_2");
         }},
        {"no damage type and no cooldown", 10101,
         [](InputKit& k) {
             TowerRow(k, 10101).DamageType = table::DamageType::None;
             SkillRow(k, 310100).cd = Fix64::Zero;
         },
         [](InputKit& k, BattleInfoPage& page) {
             // The first pass looks at the page as opened, the second after one more refresh. The
             // refresh must not bring back a hidden row or write a figure over Battle_None.
             for (int32_t frame = 0; frame < 2; ++frame) {
                 EXPECT_EQ(page.m_attri_unit_att->m_text_value->text(), "Battle_None");
                 EXPECT_EQ(page.m_attri_unit_spd->m_text_value->text(), "Battle_None");
                 EXPECT_FALSE(Visible(page.m_upgrade_att.get()));
                 EXPECT_FALSE(Visible(page.m_upgrade_spd.get()));
                 EXPECT_FALSE(Visible(page.m_text_unit_att_type.get()));
                 k.Frame();
             }
         }},
        {"99 places", 10101, [](InputKit& k) { k.Own().BattleProperty->maxPlaceCountDict[101] = 99; },
         [](InputKit&, BattleInfoPage& page) {
             // The limit is shown below 100 places only: 99 appears, while 100 and the sample's
             // 400 do not. The entry is keyed by 101, the tower's type, and not by the stage id
             // 10101.
             EXPECT_TRUE(Visible(page.m_place_limit_go.get()));
             EXPECT_EQ(page.m_place_limit_text->text(), "99");
         }},
        {"100 places", 10101, [](InputKit& k) { k.Own().BattleProperty->maxPlaceCountDict[101] = 100; },
         [](InputKit&, BattleInfoPage& page) { EXPECT_FALSE(Visible(page.m_place_limit_go.get())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own kit, because adjust edits table rows and battle properties that
        // would otherwise leak into the next case.
        InputKit k;
        Preset(k);
        ASSERT_TRUE(k.Load());
        // Adjusting comes after the load and before the tower is made, so both the tower and the
        // page see the changed values. Cases without changes carry an empty function, which must
        // not be called.
        if (c.adjust) c.adjust(k);
        auto tower = k.SampleTower(c.tower);
        OnMap onMap(k, *tower, "Tower");
        BattleInfoPage& page = OpenTowerInfo(k);
        ASSERT_TRUE(Visible(page.m_obj_unit_root.get()));
        EXPECT_EQ(page.m_tower, tower.get());
        c.check(k, page);
    }
}

TEST(BattleInfoPage, ATowerRefreshesItsSpeedFromTheDividedCooldownAndKeepsTheLastCellForMoreSkills) {
    InputKit k;
    Preset(k);
    ASSERT_TRUE(k.Load());
    // A base cooldown of 2 makes the two formulas below give different figures, 1.5 and 1.6, so
    // the test can tell them apart.
    SkillRow(k, 350100).cd = Fix64(2);
    auto tower = k.SampleTower(50103);
    OnMap onMap(k, *tower, "Tower");
    // The capture starts before the page opens, since the skill cells are handed out while the
    // tower is being shown.
    base::LogCapture log;
    tower->Prop->normalAttackCDRateBuff = Fix64(25);
    k.Tap();
    BattleController& screen = k.kit.Screen();
    // The handler is called directly and no frame follows, so the first figure can be read before
    // the refresh replaces it.
    screen.OnClickTowerInfo();
    BattleInfoPage& page = *screen.m_battle_info_page;
    // One active and four passive skills in three cells: the last cell is reused.
    EXPECT_TRUE(log.Contains("GetFreeInfo 3"));
    // The five skills ask for cells 0 to 4, but only 0 to 2 exist. The requests for 3 and 4 are
    // logged and end up in the last cell.
    EXPECT_TRUE(log.Contains("GetFreeInfo 4"));
    // Shown: 2 x (1 - 0.25) = 1.5; refreshed: 2 / 1.25 = 1.6, both faster than the base.
    EXPECT_EQ(page.m_attri_unit_spd->m_text_value->text(), "1.5");
    EXPECT_TRUE(SameColor(page.m_attri_unit_spd->m_text_value->color, page.m_attri_unit_spd->m_color_addition));
    k.Frame();
    // After one refresh the text comes from the divided cooldown: a rate of 25 makes 2 / (1 +
    // 0.25) = 1.6.
    EXPECT_EQ(page.m_attri_unit_spd->m_text_value->text(), "1.6");
}

TEST(BattleInfoPage, TheHeroShowsThreeSkillCellsAndADungeonLevelAgainstItsCap) {
    {
        InputKit k;
        ASSERT_TRUE(k.Load());
        Hero& hero = *k.Own().Hero;
        // Four skills beside the normal attack, as the hero's features would unlock them.
        for (int32_t id : {100110, 100120, 100130, 100730}) hero.AddActiveSkill(id, hero.Prop->Level, false);
        // The first of them still locked: its cell shows its lock marks.
        ActiveSkillBase* locked = nullptr;
        // The loop keeps the first skill that is not the normal attack; once it is set, later ones
        // are passed over.
        for (ActiveSkillBase* s : hero.ActiveSkills)
            if (!locked && !s->IsNormalAttack()) locked = s;
        // The lock is set before the tap, because the cells take their marks when the page is
        // filled.
        locked->Islocked = true;
        int32_t shownSkills = 0;
        // Normal attacks and hidden skills take no cell, so they are left out. At least three
        // others are needed, or the visibility checks below would say nothing about the limit.
        for (ActiveSkillBase* s : hero.ActiveSkills)
            if (!s->IsNormalAttack() && !s->ActiveSkillDefine->Hide) ++shownSkills;
        ASSERT_GE(shownSkills, 3) << "the sample hero has more skills than cells";
        OnMap onMap(k, hero, "Hero");
        k.Tap();
        BattleController& screen = k.kit.Screen();
        ASSERT_TRUE(Visible(screen.FunctionHero.get()));
        screen.HeroInfo->Press();
        BattleInfoPage& page = *screen.m_battle_info_page;
        ASSERT_TRUE(Visible(page.m_obj_hero_root.get()));
        for (SkillInfo* cell : {page.m_hero_skill1.get(), page.m_hero_skill2.get(), page.m_hero_skill3.get()})
            EXPECT_TRUE(Visible(cell));
        // The indexes run from 0 to 2, so 3 finds no cell and gives null. The hero's cells differ
        // here from the tower's, where the last one is reused.
        EXPECT_EQ(page.GetFreeInfoHero(3), nullptr);
        EXPECT_TRUE(page.m_hero_skill1->m_obj_lock->activeSelf());
        EXPECT_FALSE(page.m_hero_skill2->m_obj_lock->activeSelf());
        // A campaign hero carries no level cap on the page, so the max mark stays off; the dungeon
        // part below covers the other case.
        EXPECT_FALSE(Visible(page.m_hero_lv_max.get()));
        EXPECT_TRUE(Visible(page.m_attri_hero_att.get()));
    }
    InputKit k;
    // The text is supplied before the load so that the level line has a known pattern around its
    // numbers.
    k.kit.panels.SetTexts({{"Tech_U_level", "Lv.{0}"}});
    ASSERT_TRUE(k.Load(false, "dungeon-2011"));
    Hero& hero = *k.Own().Hero;
    BattleInfoPage& page = *k.kit.Screen().m_battle_info_page;
    page.ShowHero(&hero);
    // The cap comes from the hero entry in the battle info, and the current level from the hero
    // itself. A level 3 hero with a cap of 5 would read Lv.3/5 without the mark.
    const int32_t cap = k.Own().BattleInfo->hero.Level;
    EXPECT_EQ(page.m_text_hero_lv->text(), base::Format("Lv.{0}/{1}", hero.Prop->Level, cap));
    EXPECT_EQ(Visible(page.m_hero_lv_max.get()), hero.Prop->Level == cap);
    // A tower's level against the highest the battle's techs allow, the mark at the top.
    auto tower = k.SampleTower(10101);
    page.ShowTower(tower.get());
    // The cap is asked for by tower type, 101 for the tower 10101, and the mark has to appear
    // exactly when the level equals it.
    const int32_t towerCap = k.Own().BattleTech->GetMaxTowerLevel(101);
    EXPECT_EQ(page.m_text_unit_lv->text(), base::Format("Lv.{0}/{1}", tower->Prop->Level, towerCap));
    EXPECT_EQ(Visible(page.m_unit_lv_max.get()), tower->Prop->Level == towerCap);
    // A god tower without damage type hides its attack row.
    const table::GodTowerDefine& row = k.kit.config->GodTower.front();
    // The damage type is cleared before the tower is built from the row, so the tower and the page
    // agree on it.
    const_cast<table::GodTowerDefine&>(row).DamageType = table::DamageType::None;
    GodTower god(k.Own().Units(), row, true);
    page.ShowGodTower(&god);
    // A god tower is shown in the hero's part of the page, so the row hidden here is the hero's
    // attack row that was visible above.
    EXPECT_TRUE(Visible(page.m_obj_hero_root.get()));
    EXPECT_FALSE(Visible(page.m_attri_hero_att.get()));
}

TEST(BattleInfoPage, ATappedMonsterCarriesTheMarkerRefreshesItsRowsAndLosesTheMarkerWhenItDies) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    engine::GameObject* marker = engine::GameObject::Create("selection");
    // The prefab is switched off, so an active marker later on can only have been switched on by
    // the page.
    marker->SetActive(false);
    // The pool must know the marker before the tap, as the page takes it from there when it shows
    // a monster.
    k.kit.Scene().EffectPool->CreatePrefabPool(std::make_unique<engine::PrefabPool>(marker));
    Monster monster(k.Own().Units(), *k.kit.config->GetMonsterByid(5003), "", Fix64::Zero, Fix64::Zero);
    // Current and highest life are both set to 300, so the page starts at full life and the later
    // zero is a clear change.
    monster.Prop->MaxHP = monster.Prop->HP = Fix64(300);
    OnMap onMap(k, monster, "Monster");
    k.Tap();
    BattleInfoPage& page = *k.kit.Screen().m_battle_info_page;
    ASSERT_TRUE(Visible(page.m_obj_enemy_root.get()));
    EXPECT_EQ(page.m_monster, &monster);
    ASSERT_NE(page.m_choised_monster, nullptr);
    EXPECT_TRUE(page.m_choised_monster->activeSelf());
    // The marker hangs under the monster's view, so it moves along with the monster without being
    // placed again each frame.
    EXPECT_EQ(page.m_choised_monster->transform()->parent(), onMap.view->transform());
    MonsterProperty& p = *monster.Prop;
    // Both figures are rounded up, so a monster with a fraction of life left does not read as 0.
    EXPECT_EQ(page.m_attri_enemy_hp->m_text_value->text(),
              base::Format("{0}/{1}", static_cast<int32_t>(Fix64::Ceiling(p.HP)),
                           static_cast<int32_t>(Fix64::Ceiling(p.MaxHP))));
    EXPECT_EQ(page.m_attri_enemy_def_phy->m_text_value->text(), p.PanelPDEFRate().ToString() + "%");

    // Slowed and with a lowered defence: a positive speed figure (the reduce colour) and a
    // negative whole figure beside the defence.
    p.MoveSpd = p.PanelMoveSpd - Fix64::FromRaw(2048);
    // A raw 2048 is 0.5, so the defence lies 5.5 below its panel figure. The page makes a whole
    // number of it and prints it with one decimal: -6.0%.
    p.PDEFRate = p.PanelPDEFRate() - Fix64(5) - Fix64::FromRaw(2048);
    k.Frame();
    EXPECT_TRUE(SameColor(page.m_attri_enemy_spd->m_text_value->color, page.m_attri_enemy_spd->m_color_reduce));
    EXPECT_EQ(page.m_attri_enemy_def_phy->m_text_add->text(), "-6.0%");

    p.HP = Fix64::Zero;
    // Setting the life to zero raises no event here, so the page has to notice the death in its
    // own refresh.
    k.Frame();
    EXPECT_FALSE(page.m_choised_monster->activeSelf());
    // The marker is taken off the monster's view as well as switched off, so it no longer depends
    // on what becomes of that view.
    EXPECT_EQ(page.m_choised_monster->transform()->parent(), nullptr);
    EXPECT_EQ(page.m_attri_enemy_hp->m_text_value->text(),
              base::Format("0/{0}", static_cast<int32_t>(Fix64::Ceiling(p.MaxHP))));
    // Hiding the page takes the marker away too; the marker stays the one taken from the pool.
    engine::GameObject* taken = page.m_choised_monster;
    page.ShowEnemy(monster);
    // The page is closed through the screen, as a player would do it, and that path has to switch
    // the marker off too.
    k.kit.Screen().HideBattleInfoPage();
    EXPECT_FALSE(taken->activeSelf());
    // Showing no tower is allowed. The page still keeps its marker, so it can use the same object
    // for the next monster and need not take another from the pool.
    page.ShowTower(nullptr);
    EXPECT_EQ(page.m_choised_monster, taken);
}

TEST(BattleInfoPage, ThePageOnlyReadsTheBattleWhileItShowsAndRefreshes) {
    InputKit k;
    Preset(k);
    ASSERT_TRUE(k.Load());
    testsupport::InputHashCheck check(k.kit, "campaign-1011");
    // The hero belongs to the battle, so only the view is replaced for the tap.
    OnMap onMap(k, *k.Own().Hero, "Hero");
    BattleController& screen = k.kit.Screen();
    check.Run("the hero's info", [&] {
        k.Tap();
        screen.HeroInfo->Press();
    });
    // Sixty frames let the refresh run many times beside the logic, so a write to the battle from
    // the refresh would have time to change a hash.
    check.Run("frames", [&] { k.Frame(60); });
    // A run without a single comparison must not count as proof that the page leaves the battle
    // alone.
    EXPECT_GT(check.Checked, 0);
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

}  // namespace
