// The encyclopedia on the sample tables with the real player manager: its argument shapes, the
// jumps of the level window and the battle tips (and the order in which they select), the locks
// and marks, the icons a finger presses, the preparation-screen button, and the monster view's
// texts, defence blocks, strong towers and skill cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/UILocalize.h"
#include "core/ui/UIPools.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/LayerMask.h"
#include "engine/Paths.h"
#include "screens/pokedex/PokedexAssets.h"
#include "screens/pokedex/PokedexController.h"
#include "screens/pokedex/PokedexDetails.h"
#include "screens/pokedex/PokedexInfoButton.h"
#include "support/ClientParts.h"
#include "tests/screens/heroes/HeroScreensFixture.h"

namespace screenstest {
namespace {

// Sample entries: 1 and 2 met (status 1), 5 saved with status 2, the others not met.
constexpr int32_t kGoblin = 1;  // monster 5001, type id 1
// For these entries the entry id and the type id are the same number, so either can look up an
// icon. That does not hold for terrain: entry 17 has type id 2.
constexpr int32_t kWolf = 2;    // monster 5002, type id 2
constexpr int32_t kOgre = 3;    // monster 5003, not met
constexpr int32_t kTree = 17;   // terrain, brush 2, not met

// Fixture that puts the real encyclopedia controller in the kit's interface. The helpers below
// look the panel up on each call and read its state directly, so a test can also look at it before
// the first opening or after a close.
class PokedexTest : public HeroScreensFixture {
protected:
    // Panel registration is handed to the base constructor as a callback, because it needs the kit
    // that the base passes in. The level window gets a bare controller, enough to be opened,
    // looked up and hidden.
    PokedexTest()
        : HeroScreensFixture([](testsupport::PanelKit& kit) {
              PanelTemplates::Register<PokedexController>();
              // The level window: only its object's visibility matters here.
              kit.Register(UIPanel::Pve, PanelRootKind::AutoSorted,
                           [](engine::UINode& root) { root.Add<UIController>(); });
          }) {}

    PokedexController* Pokedex() { return Panel<PokedexController>(); }
    // The key is the type id, not the entry id, and at() throws when no icon was built for it.
    PokedexIcon* Monster(int32_t typeId) { return Pokedex()->MonsterPokedexDic.at(typeId); }
    // Keyed by type id as well: Terrain(2) is the icon of entry 17, the one kTree names.
    PokedexIcon* Terrain(int32_t typeId) { return Pokedex()->TerrainPokedexDic.at(typeId); }
    // Reads the object's own switch and not that of its parents, so an icon on a hidden page can
    // still count as shown. Null counts as not shown.
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }
    // Every icon toggle change of the monster page from now on: (entry, on).
    std::vector<std::pair<int32_t, bool>>& RecordSelections() {
        // The listeners are added beside those already there and stay on the icons, so a second
        // call in one test would record each change twice. They exist only once the icons are
        // built, so the panel must have been set up before.
        for (const auto& [typeId, icon] : Pokedex()->MonsterPokedexDic) {
            const int32_t id = icon->PokedexID;
            // The entry id is captured by value, since the loop variable is gone when the toggle
            // changes later.
            icon->Toggle_Introduce->onValueChanged.AddListener(
                [this, id](bool on) { selections.emplace_back(id, on); });
        }
        // A reference, so the caller sees the changes that happen after this call.
        return selections;
    }
    // Counts direct children whose own switch is on, each true adding 1. Icons and cells share a
    // parent with their hidden template, which therefore adds nothing.
    static int32_t ActiveIn(engine::Transform* parent) {
        int32_t n = 0;
        for (int32_t i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->gameObject()->activeSelf();
        return n;
    }
    // The result follows the dictionary's own order, not the page's, so the tests compare it only
    // with lists of one entry or with an empty one.
    std::vector<int32_t> SelectedMonsters() {
        std::vector<int32_t> on;
        for (const auto& [typeId, icon] : Pokedex()->MonsterPokedexDic)
            if (icon->Toggle_Introduce->isOn()) on.push_back(icon->PokedexID);
        return on;
    }

    // Filled by the listeners of RecordSelections in the order in which the toggles change.
    std::vector<std::pair<int32_t, bool>> selections;
};

// Init runs twice on purpose. A second build could go unnoticed in the dictionaries, whose keys
// are unique, but it would leave more than 16 active icons under the page's parent.
TEST_F(PokedexTest, InitBuildsThePagesOnceInTableOrderAtTheirOrderPositionsWithTheSavedLocks) {
    PokedexController* pokedex = Pokedex();
    pokedex->Init();
    pokedex->Init();
    EXPECT_EQ(pokedex->MonsterPokedexDic.size(), 16u);
    EXPECT_EQ(pokedex->TerrainPokedexDic.size(), 11u);
    EXPECT_EQ(pokedex->PropIconDic.size(), ResManager::Config->Prop.size());
    EXPECT_EQ(ActiveIn(pokedex->ModelMonster->transform()->parent()), 16) << "built once, template hidden";
    EXPECT_FALSE(Shown(pokedex->ModelMonster.get()));
    // The first sibling is the hidden template; the icons sit at their Order.
    EXPECT_EQ(Monster(1)->transform()->GetSiblingIndex(), 1);
    // Sixteen icons behind the template at index 0 take the indexes 1 to 16, so type id 71 is the
    // last one. The position comes from the row's order and not from its type id.
    EXPECT_EQ(Monster(71)->transform()->GetSiblingIndex(), 16);
    struct Case {
        int32_t typeId;
        bool locked;
        std::string sprite;
    };
    // The third row shows that a locked icon still has its monster's sprite name set.
    for (const Case& c : std::vector<Case>{{1, false, "Icon_Monster_5001"},
                                           {2, false, "Icon_Monster_5002"},
                                           {3, true, "Icon_Monster_5003"},
                                           {5, false, "Icon_Monster_5005"}}) {
        SCOPED_TRACE(c.typeId);
        EXPECT_EQ(Monster(c.typeId)->Locked(), c.locked) << "status 2 is not 0: unlocked";
        EXPECT_EQ(Monster(c.typeId)->Image_Icon->spriteName(), c.sprite);
    }
}

// A jump needs both values. An entry given alone is not read: JumpId and PokedexId stay 0 and the
// default, the first met entry, is selected, as with no arguments.
TEST_F(PokedexTest, EachOpeningShapeSetsItsJumpAndOneArgumentOpensLikeNone) {
    struct Case {
        std::string name;
        UIObjects args;
        int32_t jump;
        int32_t entry;
        std::vector<int32_t> selected;
    };
    // All the cases use one panel. The wolf is passed alone before it is passed with a jump, so
    // its selection in the later cases can only come from the pair.
    const std::vector<Case> cases = {
        {"none", {}, 0, 0, {kGoblin}},
        {"one argument", {kWolf}, 0, 0, {kGoblin}},
        {"entry and jump 15", {kWolf, 15}, 15, kWolf, {kWolf}},
        {"entry and jump 5", {kWolf, 5}, 5, kWolf, {kWolf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(kit.Open(UIPanel::Pokedex, c.args), nullptr);
        EXPECT_EQ(Pokedex()->JumpId, c.jump);
        EXPECT_EQ(Pokedex()->PokedexId, c.entry);
        EXPECT_TRUE(Pokedex()->Toggle_Enemy->isOn());
        EXPECT_EQ(SelectedMonsters(), c.selected);
        // Entry 0 in a case means that no entry was asked for, and the detail view then holds the
        // first met one, the goblin.
        EXPECT_EQ(Pokedex()->PokedexEnemy->PokedexId, c.entry ? c.entry : kGoblin);
        kit.Close(UIPanel::Pokedex);
    }
}

TEST_F(PokedexTest, AJumpFromTheLevelWindowSelectsTheDefaultFirstThenTheEntryAndHidesTheWindowUntilTheClose) {
    kit.Open(UIPanel::Pve);
    UIController* level = kit.ui().GetUI(UIPanel::Pve);
    // The terrain tab was left on by an earlier opening.
    kit.Open(UIPanel::Pokedex);
    // With the terrain tab on, the jump below has to change tabs, which is what brings in the
    // enemy tab's handler and its default selection.
    Pokedex()->Toggle_Terrain->SetIsOn(true);
    kit.Close(UIPanel::Pokedex);
    // Recording starts after the preparation, so the list holds only what the jump itself changes.
    auto& order = RecordSelections();

    kit.Open(UIPanel::Pokedex, {kWolf, 5});
    EXPECT_TRUE(Pokedex()->Toggle_Enemy->isOn());
    EXPECT_TRUE(Shown(Pokedex()->Obj_EnemyView.get()));
    EXPECT_FALSE(Shown(Pokedex()->Obj_TerrainView.get()));
    // The tab's handler shows the default selection (the first met entry), then the jump's entry.
    std::vector<int32_t> turnedOn;
    // Changes to off are left out here: only the order in which entries came on matters, and
    // repeats between the first and the last are allowed.
    for (const auto& [entry, on] : order)
        if (on) turnedOn.push_back(entry);
    // Stops the test before front() and back() could be called on an empty list.
    ASSERT_GE(turnedOn.size(), 2u);
    EXPECT_EQ(turnedOn.front(), kGoblin);
    EXPECT_EQ(turnedOn.back(), kWolf);
    // The very last change of all, off changes included, is the wolf coming on, so nothing
    // deselects it afterwards.
    EXPECT_EQ(order.back(), std::make_pair(kWolf, true));
    EXPECT_EQ(SelectedMonsters(), std::vector<int32_t>{kWolf});
    EXPECT_EQ(Pokedex()->PokedexEnemy->PokedexId, kWolf);
    EXPECT_FALSE(Shown(level->gameObject())) << "hidden while the encyclopedia is open";
    kit.Close(UIPanel::Pokedex);
    EXPECT_TRUE(Shown(level->gameObject()));
}

TEST_F(PokedexTest, MarksRaisedWhileClosedAreClearedByTheJumpsOfTheBattleTips) {
    Pokedex()->Init();
    // Met in battle while the panel is closed.
    players->ChooseToAddTips(3, 1);
    // The arguments are a type id and a kind. (3, 1) marks the monster with type id 3, and (2, 2)
    // marks the terrain with type id 2, which is entry 17.
    players->ChooseToAddTips(2, 2);
    EXPECT_TRUE(Shown(Pokedex()->Obj_EnemyNew.get()));
    EXPECT_TRUE(Shown(Monster(3)->Obj_new.get()));
    EXPECT_TRUE(Shown(Pokedex()->Obj_TerrainNew.get()));
    EXPECT_TRUE(Shown(Terrain(2)->Obj_new.get()));

    // Jump 15 leads to the monster page and 16, further down, to the terrain page. Both carry the
    // entry id, so the terrain jump passes 17 and not 2.
    kit.Open(UIPanel::Pokedex, {kOgre, 15});
    EXPECT_FALSE(Monster(3)->Locked());
    EXPECT_EQ(Pokedex()->PokedexEnemy->PokedexId, kOgre);
    EXPECT_FALSE(Shown(Monster(3)->Obj_new.get()));
    // The tab's mark goes together with the icon's, as the Ogre was the only new monster.
    EXPECT_FALSE(Shown(Pokedex()->Obj_EnemyNew.get()));
    kit.Close(UIPanel::Pokedex);

    players->ChooseToAddTips(2, 2);  // already met: no new mark
    kit.Open(UIPanel::Pokedex, {kTree, 16});
    EXPECT_TRUE(Pokedex()->Toggle_Terrain->isOn());
    EXPECT_TRUE(Shown(Pokedex()->Obj_TerrainView.get()));
    EXPECT_FALSE(Shown(Pokedex()->Obj_EnemyView.get()));
    EXPECT_EQ(Pokedex()->PokedexTerrain->PokedexId, kTree);
    EXPECT_FALSE(Shown(Terrain(2)->Obj_new.get()));
    EXPECT_TRUE(Shown(Terrain(2)->Obj_High.get()));
    EXPECT_FALSE(Shown(Pokedex()->Obj_TerrainNew.get()));
    // Three calls but two messages: the first meeting of the monster and that of the terrain are
    // sent, the repeated terrain is not.
    EXPECT_EQ(Sent(121).size(), 2u);
}

TEST_F(PokedexTest, WithEveryMonsterLockedTheTabShowsLocksAndNoDetail) {
    // Status 0 means not met. The whole table is reset before the first opening, so that no entry
    // is left to serve as the default selection.
    for (const auto& row : ResManager::Config->Pokedex) players->PokedexDic[row.Id] = 0;
    kit.Open(UIPanel::Pokedex);
    for (const auto& [typeId, icon] : Pokedex()->MonsterPokedexDic) EXPECT_TRUE(icon->Locked()) << typeId;
    EXPECT_TRUE(SelectedMonsters().empty());
    EXPECT_FALSE(Shown(Pokedex()->Obj_Enemy.get()));
    // Entry 0 in the detail view means that nothing was ever opened in it.
    EXPECT_EQ(Pokedex()->PokedexEnemy->PokedexId, 0);
}

TEST_F(PokedexTest, ALockedIconSaysHowToGetItAndAMetOneOpensItsDetailAndClearsItsMark) {
    Pokedex()->Init();
    kit.Open(UIPanel::Pokedex);
    // Raises the mark by hand on an entry that is already met, to see later that opening its
    // detail takes it off.
    Pokedex()->ShowNewEnemy(2);
    ASSERT_TRUE(Shown(Monster(2)->Obj_new.get()));

    Monster(3)->Toggle_Introduce->SetIsOn(true);
    EXPECT_EQ(Pokedex()->PokedexEnemy->PokedexId, kGoblin) << "a locked entry's toggle opens nothing";
    // The hint comes from a button of its own on the locked icon, not from the toggle, which was
    // turned on above without effect on the detail.
    Monster(3)->Button_HaveNo->Press();
    kit.Step();
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("Pokedex_Tip_Lock"));

    Monster(2)->Toggle_Introduce->SetIsOn(true);
    EXPECT_EQ(Pokedex()->PokedexEnemy->PokedexId, kWolf);
    EXPECT_FALSE(Shown(Monster(2)->Obj_new.get()));

    // The battle-item tab: the first item is shown.
    Pokedex()->Toggle_Prop->SetIsOn(true);
    EXPECT_TRUE(Shown(Pokedex()->Obj_PropView.get()));
    EXPECT_FALSE(Shown(Pokedex()->Obj_EnemyView.get()));
    // front() on an empty table would be undefined, so the check is made only when the sample set
    // has battle items.
    if (!ResManager::Config->Prop.empty()) {
        EXPECT_EQ(Pokedex()->PokedexProp->PropId, ResManager::Config->Prop.front().Id);
    }
}

TEST_F(PokedexTest, ThePreparationScreenButtonOpensByItsScreenAndRefusesALockedEntry) {
    // The button is built on its own under the tips panel, without its preparation screen. Init
    // alone tells it the entry, whether a battle is about to start and which screen holds it.
    engine::UINode holder(kit.Find("UIRoot/SortedPanel/Tips"));
    auto* button = holder.Child("InfoButton").Add<PokedexInfoButton>();
    struct Case {
        std::string name;
        int32_t entry;
        bool beforeBattle;
        UIPanel from;
        std::vector<int32_t> jump;  // empty: nothing opens
    };
    // The lock is met first, so the same screen and flag that open the wolf refuse the Ogre.
    // Before a battle only the level window opens the encyclopedia, with jump 5. Elsewhere it
    // opens without a jump, and the zeros also show that the wolf's 2 and 5 from the earlier case
    // did not stay behind.
    const std::vector<Case> cases = {
        {"locked", kOgre, true, UIPanel::Pve, {}},
        {"level window", kWolf, true, UIPanel::Pve, {kWolf, 5}},
        {"another screen before battle", kWolf, true, UIPanel::InfoHero, {}},
        {"elsewhere", kWolf, false, UIPanel::InfoHero, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->Init(c.entry, c.beforeBattle, c.from);
        button->OnClickButtonPokedex();
        const bool open = UIManager::IsOpened(UIPanel::Pokedex);
        EXPECT_EQ(open, !c.jump.empty());
        if (open) {
            EXPECT_EQ(Pokedex()->PokedexId, c.jump[0]);
            EXPECT_EQ(Pokedex()->JumpId, c.jump[1]);
            kit.Close(UIPanel::Pokedex);
        }
    }
    // The locked entry is the first case, so its refusal is the first tip of the list.
    EXPECT_EQ(RedTips().front(), Corvane::UILocalize::Get("UI_IllustrationsGet"));
}

TEST_F(PokedexTest, TheMonsterViewShowsItsDefenceBlocksStrongTowersAndSkillCells) {
    kit.Open(UIPanel::Pokedex);
    PokedexEnemyController* view = Pokedex()->PokedexEnemy.get();
    const table::Config& config = *ResManager::Config;
    struct Case {
        int32_t entry;
        bool physic, magic;
        std::string physicText, magicText;
    };
    // The empty texts are never compared: a defence text is checked only where its block is shown.
    for (const Case& c : std::vector<Case>{{2, false, true, "", "10%"},
                                           {3, true, false, "30%", ""},
                                           {4, true, true, "40%", "20%"},
                                           {11, false, false, "", ""}}) {
        SCOPED_TRACE(c.entry);
        // Goes straight to the view and past the icon's lock, so entry 3 can be shown though it is
        // not met.
        view->Open(c.entry);
        kit.Step();  // the last display's cells go at the frame's end
        const table::PokedexDefine* entry = config.GetPokedexById(c.entry);
        const table::MonsterDefine* monster = config.GetMonsterByid(entry->MonsterId);
        EXPECT_EQ(Shown(view->Obj_Physic.get()), c.physic);
        EXPECT_EQ(Shown(view->Obj_Magic.get()), c.magic);
        if (c.physic) {
            EXPECT_EQ(view->Text_PhysicDefense->text(), c.physicText);
        }
        if (c.magic) {
            EXPECT_EQ(view->Text_MagicDefense->text(), c.magicText);
        }
        EXPECT_EQ(view->Text_Name->text(), Corvane::UILocalize::Get(monster->Name));
        EXPECT_EQ(view->Text_Damage->text(), std::to_string(monster->Damage));
        // A cell per skill, rebuilt each time; none: the no-skill block.
        const size_t skills = monster->ActiveSkill.size() + monster->PassiveSkill.size();
        EXPECT_EQ(view->PokedexTipList.size(), skills);
        EXPECT_EQ(Shown(view->Obj_None.get()), skills == 0);
        // Cells left over from the case before would make the count of active children larger than
        // that of the shown cells in the list.
        EXPECT_EQ(ActiveIn(view->TipsModel->transform()->parent()),
                  static_cast<int32_t>(std::count_if(view->PokedexTipList.begin(), view->PokedexTipList.end(),
                                                     [](PokedexTipIcon* cell) { return Shown(cell); })));
        // The towers strong against it: the first level of each tower type.
        ASSERT_EQ(view->TowerImageList.size(), entry->Nemesis.size());
        // Nemesis holds tower types, and a tower's id is its type times 100 plus its level: type 3
        // at level 1 is row 301.
        for (size_t i = 0; i < entry->Nemesis.size(); ++i)
            EXPECT_EQ(view->TowerImageList[i]->spriteName(), config.GetTowerByid(entry->Nemesis[i] * 100 + 1)->Icon);
    }
}

TEST_F(PokedexTest, AHiddenSkillKeepsItsCellHidden) {
    kit.Open(UIPanel::Pokedex);
    PokedexEnemyController* view = Pokedex()->PokedexEnemy.get();
    // The Ogre's second passive hidden for this test: its cell is made, hidden; the first shows.
    const table::Config& config = *ResManager::Config;
    // The row belongs to the loaded tables, hence the cast. The flag is set before the view opens,
    // because the cells are made then, and is taken back at the end for whatever reads the tables
    // next.
    auto* hidden = const_cast<table::PassiveSkillDefine*>(config.GetPassiveSkillByid(500351));
    ASSERT_NE(hidden, nullptr);
    hidden->Hide = true;
    view->Open(kOgre);
    kit.Step();
    // A hidden skill still counts in the list, so list positions keep matching the skills.
    ASSERT_EQ(view->PokedexTipList.size(), 2u);
    EXPECT_TRUE(Shown(view->PokedexTipList[0]));
    EXPECT_FALSE(Shown(view->PokedexTipList[1]));
    EXPECT_EQ(ActiveIn(view->TipsModel->transform()->parent()), 1);
    hidden->Hide = false;
}

// The detail views over the sample set's own bundles and package index, read by the real resource
// manager and the UI pool.
class PokedexStageTest : public PokedexTest {
protected:
    // The bundle path and the encyclopedia's assets are set up before the pool manager is made.
    // Each test of this fixture then starts with a pool that can load real models.
    PokedexStageTest() {
        engine::Paths::SetStreamingAssetsPath(SAMPLE_DATA_DIR);
        pokedex::RegisterPokedexAssets();
        testsupport::MakeManagers<UIPool>(*kit.root());
        res = ResManager::Instance;
    }
    // Asks for the pool by the name the view uses, so the tests count the view's own objects.
    static UISpawnPool* UnitPool() { return UISpawnPool::CreatePool(PokedexSceneView::kPoolName, nullptr); }
    ResManager* res = nullptr;
};

TEST_F(PokedexStageTest, TheMonsterViewStagesItsDisplayModelFromThePoolOnTheTipLayerWithItsScenePiecesOnce) {
    kit.Open(UIPanel::Pokedex);
    PokedexEnemyController* view = Pokedex()->PokedexEnemy.get();
    auto* ogre = const_cast<table::PokedexDefine*>(ResManager::Config->GetPokedexById(kOgre));
    // Size is a percentage: 150 gives a scale of 1.5. It is set back to 100 after the loop.
    ogre->Size = 150;
    struct Case {
        int32_t entry;
        const char* model;
        float scale;
    };
    // Keeps the goblin's first model. The goblin is shown again as the fourth case, after two
    // others, and must then be the same object.
    engine::GameObject* goblin = nullptr;
    for (const Case& c : {Case{kGoblin, "Gobli200", 1}, Case{kWolf, "Wol200", 1}, Case{kOgre, "Ogr200", 1.5f},
                          Case{kGoblin, "Gobli200", 1}}) {
        SCOPED_TRACE(c.entry);
        view->Open(c.entry);
        engine::GameObject* model = view->Model.Get();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name(), c.model);
        EXPECT_EQ(model->transform()->parent(), view->ModelParent.get());
        // Checked first, so that the equality below cannot be met by the negative number of an
        // unknown layer name.
        EXPECT_GE(engine::LayerMask::NameToLayer("UITip"), 0);
        EXPECT_EQ(model->layer(), engine::LayerMask::NameToLayer("UITip"));
        EXPECT_FLOAT_EQ(model->transform()->localScale().x, c.scale);
        ASSERT_NE(model->GetComponent<engine::Animation>(), nullptr);
        EXPECT_TRUE(model->GetComponent<engine::Animation>()->IsPlaying("stand"));
        // Only the model on show is out of the pool.
        int32_t shown = 0;
        for (const auto& [name, pooled] : UnitPool()->m_objs) shown += pooled && pooled->activeSelf();
        EXPECT_EQ(shown, 1);
        if (c.entry == kGoblin) {
            if (goblin) {
                EXPECT_EQ(model, goblin) << "the first model comes back from the pool";
            }
            goblin = model;
        }
        // The camera-and-light piece and the backdrop, spawned once for the view.
        ASSERT_NE(view->Trans_SenseLight.Get(), nullptr);
        EXPECT_EQ(view->Trans_SenseLight->parent(), view->Trans_Light.get());
        EXPECT_NE(view->Trans_SenseLight->gameObject()->GetComponentInChildren<engine::Camera>(true), nullptr);
        // Still one child after every case: changing the monster does not spawn the scene pieces
        // again.
        EXPECT_EQ(view->Trans_Light->childCount(), 1);
        ASSERT_NE(view->Trans_SenseBg.Get(), nullptr);
        EXPECT_EQ(view->Trans_SenseBg->parent(), view->Trans_BG.get());
        EXPECT_EQ(view->Trans_BG->childCount(), 1);
    }
    ogre->Size = 100;
    // Four showings of three monsters leave three models in the pool.
    EXPECT_EQ(UnitPool()->m_objs.size(), 3u);
    // A bundle clean-up drops the pool; the next showing makes a new one and loads again.
    res->UnLoadAllAssetBundleWithoutMainfestAndCommonMap(true);
    kit.Step();
    view->Open(kWolf);
    EXPECT_EQ(UnitPool()->m_objs.size(), 1u);
    ASSERT_NE(view->Model.Get(), nullptr);
    EXPECT_EQ(view->Model->name(), "Wol200");
}

TEST_F(PokedexStageTest, ABattleItemShownTwiceIsLoadedOnceFromThePackage) {
    kit.Open(UIPanel::Pokedex);
    Pokedex()->Toggle_Prop->SetIsOn(true);  // the battle-item page
    PokedexPropController* view = Pokedex()->PokedexProp.get();
    ASSERT_TRUE(view->isActiveAndEnabled());
    view->Open(2000100);
    view->Open(2000200);
    view->Open(2000100);
    // Three openings but two loads, since the third finds its item in PoolDic. An item that is
    // replaced is only switched off, not destroyed.
    EXPECT_EQ(view->loads, 2) << "each item once";
    ASSERT_TRUE(view->PoolDic.contains(2000100));
    engine::GameObject* item = view->PoolDic.at(2000100).Get();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(view->PoolDic.at(2000200)->activeSelf());
    EXPECT_EQ(item->transform()->parent(), view->ModelParent.get());
    EXPECT_NE(item->transform()->Find("item"), nullptr) << "the package's model";
    EXPECT_EQ(view->Trans_Light->childCount(), 1);
}

// One character is dropped whatever it is, so a bare "Goblin" becomes "Gobli200", the name seen in
// the stage test above. A single letter leaves just the number, and an empty name stays empty
// because there is no last character to replace.
TEST(PokedexModelName, TheDisplayModelReplacesTheLastCharacterWith200) {
    const std::vector<std::pair<std::string, std::string>> cases = {{"Goblin_1", "Goblin_200"}, {"a", "200"}, {"", ""}};
    for (const auto& [model, shown] : cases) EXPECT_EQ(PokedexEnemyController::DisplayModelName(model), shown) << model;
}

}  // namespace
}  // namespace screenstest
