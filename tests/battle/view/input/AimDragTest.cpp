// Aiming hero skills and battle items from the HUD on loaded sample battles, and the blessing
// preview of a selected tower: the markers, outlines and ghosts a drag shows, the one input its
// release records, and the state-hash check that nothing else reaches the battle.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/convert/BattleConvert.h"
#include "battle/session/BattleSenders.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/PassiveSkillKinds.h"
#include "battle/skills/PropController.h"
#include "battle/view/BattleAssets.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/InputHashCheck.h"
#include "battle/view/InputKit.h"
#include "battle/view/hud/BattleModePage.h"
#include "battle/view/hud/PropBattle.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleCards.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRange.h"
#include "battle/view/input/BattleRegion.h"
#include "battle/view/input/DragPropState.h"
#include "battle/view/input/DragSkillState.h"
#include "battle/view/input/InputStates.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "battle/view/render/ViewMarkers.h"
#include "config/Config.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/SpawnPool.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "support/ConnectionPump.h"
#include "support/GameServerConnection.h"
#include "support/ui/TipsLine.h"

namespace {

using testsupport::BattleScreenKit;

// The Ranger's skills in the sample: a hawk built on the road, a decoy at the caster, a spear
// circle at the point, a rectangle from the caster.
constexpr int32_t kRoadHawk = 100110;
constexpr int32_t kDecoy = 100120;
constexpr int32_t kSpear = 100130;
constexpr int32_t kVolley = 100730;

int32_t Raw32(Fix64 v) { return BattleConvert::Cut32(v.RawValue()); }

// The input's markers as the sample bundles hold them, built by their real builder into the pool
// "Effect" (the kit's client serves no bundles).
void AddMarkers() {
    battleview::RegisterBattleAssets();
    engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
    if (!effects) return;
    for (const char* name : {"range", "skilldirection", "signpost1", "blessing"})
        if (!effects->HasPrefab(name))
            effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(
                engine::TemplateBuilders::Build(battleview::kMarkerBuilder, name)));
}

// Fixture rows: the sample's monster rows carry no tags, so the skills and items aimed at the
// monsters' team (Monster) find none of them; here they are of that team.
void TagMonsters(table::Config& config) {
    for (table::MonsterDefine& row : config.Monster)
        if (row.Tag.empty()) row.Tag = {static_cast<int32_t>(table::Tag::Monster)};
}

struct AimKit {
    BattleScreenKit kit;
    BattleInput* input = nullptr;
    engine::GameObject* ground = nullptr;
    std::string setup;

    // Played by hand, with the Ranger's four talents that unlock its skills; the state-hash
    // check's twin is set up alike.
    std::function<void(BattleInfo&)> adjust;

    bool Load(const std::string& name = "campaign-1011", const std::function<void(BattleInfo&)>& more = {}) {
        setup = name;
        adjust = [more](BattleInfo& info) {
            info.IsTest = false;
            for (int32_t feature : {100101, 100102, 100103, 100104}) info.hero.heroFeatures[feature] = 1;
            if (more) more(info);
        };
        // The tables' indexes as a start-up makes them, before any set-up reads them (the talents
        // a hero's level earns).
        kit.config->LoadTowerTypeLevel();
        kit.config->LoadFeatureHeroStage();
        kit.config->PresetTargetArgs();
        auto info = kit.Setup(name);
        adjust(*info);
        if (!kit.Load(info)) return false;
        input = kit.Scene().RootGo->GetComponent<BattleInput>();
        if (!input || !input->Fsm() || !input->gameCamera) return false;
        // The map left of the screen's centre, clear of the cancel regions standing there.
        Look(testsupport::MapCentre(*Own().Map->Logical()->mapInfo) + engine::Vector3(10, 0, 0));
        ground = engine::GameObject::Create("ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        ground->AddComponent<engine::BoxCollider>()->size = engine::Vector3(400, 0.01f, 400);
        AddMarkers();
        // The outline the views register with (a one-sided battle's camera has none of its own).
        if (!input->gameCamera->gameObject()->GetComponent<Highlight>())
            input->gameCamera->gameObject()->AddComponent<Highlight>();
        kit.panels.Step(5);
        Own().Pause(true);
        return true;
    }
    ~AimKit() {
        if (ground) engine::Object::DestroyImmediate(ground);
    }
    Battle& Own() { return kit.Own(); }
    void Look(engine::Vector3 at) { testsupport::PinCameraOver(*input, at); }
    engine::Vector2 ScreenOf(float x, float z) const {
        const engine::Vector3 p = input->gameCamera->WorldToScreenPoint(engine::Vector3(x, 0, z));
        return {p.x, p.y};
    }
    // A whole pixel left of the screen's centre whose ground point is (x, z) and half a raw step
    // more (so that the float ray's error cannot fall below it): the camera, straight down, is
    // moved by what the pixel misses by.
    engine::Vector2 PixelOver(float x, float z) {
        const engine::Vector2 pixel{440, 360};
        const engine::Vector3 seen = *input->TryScreenToWorldPoint(pixel);
        const engine::Vector3 at = input->rtsCamera->MinBounds;
        Look(at + engine::Vector3(x + 0.5f / 4096 - seen.x, 0, z + 0.5f / 4096 - seen.z));
        return pixel;
    }
    ActiveSkillBase* Skill(int32_t rowId) {
        for (ActiveSkillBase* skill : Own().Hero->ActiveSkills)
            if (skill && skill->ActiveSkillDefine && skill->ActiveSkillDefine->id == rowId) return skill;
        return nullptr;
    }
    // A skill button of the hero's skill on the battle screen, ready to cast.
    BattleSkillIcon* SkillButton(int32_t rowId) {
        ActiveSkillBase* skill = Skill(rowId);
        EXPECT_NE(skill, nullptr) << rowId;
        if (!skill) return nullptr;
        engine::UINode node = engine::UINode(kit.Screen().gameObject()).Image("skill").Size(80, 80).Pos(-300, -250);
        node.Image("Icon");
        node.Image("CD");
        node.Text("CDText");
        node.Child("Mp").Text("MpText");
        node.Image("SkillReady");
        node.Child("Silence");
        node.Add<BattleDrag>();
        auto* button = node.Add<BattleSkillIcon>();
        button->Init(&Own(), skill);
        return button;
    }
    std::vector<BattleRecord::Input> Recorded() {
        std::vector<BattleRecord::Input> all;
        const BattleRecord& record = *Own().BattleInfo->BattleRecord;
        for (const auto& [frame, inputs] : record.Inputs) all.insert(all.end(), inputs.begin(), inputs.end());
        if (record.CurInput) all.insert(all.end(), record.CurInput->begin(), record.CurInput->end());
        return all;
    }
    void Drag(const engine::GameObject& from, engine::Vector2 to, const std::function<void()>& beforeRelease = {}) {
        testsupport::DragFinger(kit.panels, kit.panels.ScreenCenter(from), to, 4, beforeRelease);
    }
    // Move points enough for any skill, on the shown hero and on its twin alike.
    void MovePoints(testsupport::InputHashCheck* check, int32_t points) {
        Own().Hero->Prop->movePoint = points;
        if (check) check->Twin().Side(0).Hero->Prop->movePoint = points;
    }
    DragSkillState& SkillState() {
        return *input->Fsm()->GetState<DragSkillState>(static_cast<int32_t>(InputState::DragSkill));
    }
    DragPropState& PropState() {
        return *input->Fsm()->GetState<DragPropState>(static_cast<int32_t>(InputState::DragProp));
    }
};

bool ViewShown(const Unit* unit) {
    auto* view = unit ? dynamic_cast<UnitViewComponent*>(unit->View) : nullptr;
    return view && view->gameObject()->activeSelf();
}

bool Outlined(const Unit* unit) {
    auto* view = unit ? dynamic_cast<UnitViewComponent*>(unit->View) : nullptr;
    Highlight* h = view ? view->highlight() : nullptr;
    return h && h->Has(view->highlighter());
}

// ---- skills: what the release records --------------------------------------------------------

TEST(SkillDrag, TheReleaseRecordsTheGroundPointCutTo32BitsOrTheCastersPositionForACentredSkill) {
    struct Case {
        const char* name;
        int32_t skill;
        bool fullRange;
        bool caster;
    };
    const std::vector<Case> cases{
        {"a circle at the point", kSpear, false, false},
        {"a rectangle from the caster", kVolley, false, false},
        {"a skill over the whole map", kSpear, true, false},
        {"a circle centred on the caster", kDecoy, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimKit k;
        ASSERT_TRUE(k.Load());
        testsupport::InputHashCheck check(k.kit, k.setup, k.adjust);
        BattleSkillIcon* button = k.SkillButton(c.skill);
        ASSERT_NE(button, nullptr);
        ActiveSkillBase& skill = *button->ActiveSkill;
        // The whole-map fixture on both the shown hero's skill and its twin's.
        ActiveSkillBase* twin = nullptr;
        for (ActiveSkillBase* s : check.Twin().Side(0).Hero->ActiveSkills)
            if (s && s->ActiveSkillDefine && s->ActiveSkillDefine->id == c.skill) twin = s;
        ASSERT_NE(twin, nullptr);
        if (c.fullRange) skill.TargetArgs.RangeType = twin->TargetArgs.RangeType = table::TargetRangeType::FullRange;
        const engine::Vector2 release = k.PixelOver(3.5f, 2.25f);
        const int32_t frame = k.Own().Frame();
        check.Run("drag", [&] { k.Drag(*button->gameObject(), release); });
        const std::vector<BattleRecord::Input> inputs = k.Recorded();
        ASSERT_EQ(inputs.size(), 1u);
        EXPECT_EQ(inputs[0].type, InputType::UseSkill);
        const FixVector3 hero = k.Own().Hero->Prop->Pos();
        const std::vector<int32_t> expected = c.caster ? std::vector<int32_t>{c.skill, Raw32(hero.x), Raw32(hero.z)}
                                                       : std::vector<int32_t>{c.skill, 14336, 9216};
        EXPECT_EQ(inputs[0].args, expected);
        // Paused: the forced step ran the two frames that took the input in.
        EXPECT_EQ(k.Own().Frame(), frame + 2);
        EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
        EXPECT_TRUE(check.Violations.empty()) << check.Report();
    }
}

TEST(SkillDrag, ARoadBuildingSkillRecordsItsSnappedRoadCellAndNothingOffTheRoad) {
    {
        AimKit k;
        ASSERT_TRUE(k.Load());
        testsupport::InputHashCheck check(k.kit, k.setup, k.adjust);
        k.MovePoints(&check, 1000);
        BattleSkillIcon* button = k.SkillButton(kRoadHawk);
        ASSERT_NE(button, nullptr);
        const ::Map& map = *k.Own().Map->Logical();
        ASSERT_GT(map.Path.size(), 3u);
        const BattleGrid cell = map.Path[map.Path.size() / 2];
        // Off the cell's centre by a third in both axes: the ghost snaps to the cell.
        const float x = static_cast<float>(cell.x) + 0.3f, z = static_cast<float>(cell.y) - 0.3f;
        bool ghostShown = false;
        check.Run("drag", [&] {
            k.Drag(*button->gameObject(), k.ScreenOf(x, z), [&] {
                DragSkillState& drag = k.SkillState();
                // The hawk's sample is the ghost (shown, where the kit gives it a model).
                const auto sample = k.input->unitSampleMap.find(drag.towerID);
                ghostShown = drag.IsBuildTower && drag.BuildOnPath && sample != k.input->unitSampleMap.end() &&
                             k.input->CurSampleUnit == sample->second &&
                             (!k.input->CurSampleUnit->View || ViewShown(k.input->CurSampleUnit));
            });
        });
        EXPECT_TRUE(ghostShown);
        std::vector<BattleRecord::Input> inputs = k.Recorded();
        ASSERT_EQ(inputs.size(), 1u);
        EXPECT_EQ(inputs[0].args, (std::vector<int32_t>{kRoadHawk, cell.x * 4096, cell.y * 4096}));
        EXPECT_FALSE(ViewShown(k.input->CurSampleUnit));
        EXPECT_FALSE(k.SkillState().IsBuildTower);

        EXPECT_TRUE(check.Violations.empty()) << check.Report();
    }
    // A cell off the road, on a fresh battle: the ghost stands there unbuildable and nothing is
    // recorded.
    AimKit fresh;
    ASSERT_TRUE(fresh.Load());
    fresh.MovePoints(nullptr, 1000);
    BattleSkillIcon* again = fresh.SkillButton(kRoadHawk);
    ASSERT_NE(again, nullptr);
    const ::Map& same = *fresh.Own().Map->Logical();
    std::optional<BattleGrid> off;
    for (const auto& info : same.mapInfo->MapGridSelfList)
        if (!same.IsWay(info->GridPosX, info->GridPosY)) {
            off = info->Grid();
            break;
        }
    ASSERT_TRUE(off);
    fresh.Drag(*again->gameObject(), fresh.ScreenOf(static_cast<float>(off->x), static_cast<float>(off->y)));
    EXPECT_TRUE(fresh.Recorded().empty());
    EXPECT_EQ(fresh.input->CurrentState(), InputState::Normal);
}

TEST(SkillDrag, AReleaseOnTheCancelRegionOrOffTheGroundRecordsNothingButStillEndsAndStepsAPausedBattle) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel region" : "off the ground");
        AimKit k;
        ASSERT_TRUE(k.Load());
        testsupport::InputHashCheck check(k.kit, k.setup, k.adjust);
        BattleSkillIcon* button = k.SkillButton(kSpear);
        ASSERT_NE(button, nullptr);
        BattleCancelRegion& region = *k.kit.Screen().CancelSkillRegion;
        if (cancel) engine::UINode(region.gameObject()).Stretch();
        const int32_t frame = k.Own().Frame();
        check.Run("drag", [&] {
            k.Drag(*button->gameObject(), k.ScreenOf(4, 3), [&] {
                EXPECT_TRUE(region.gameObject()->activeSelf());
                if (!cancel) k.ground->SetActive(false);
            });
        });
        EXPECT_TRUE(k.Recorded().empty());
        EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
        EXPECT_EQ(k.Own().Frame(), frame + 2);
        EXPECT_FALSE(region.gameObject()->activeSelf());
        ASSERT_NE(k.SkillState().Range, nullptr);
        EXPECT_FALSE(k.SkillState().Range->gameObject()->activeSelf());
        EXPECT_TRUE(check.Violations.empty()) << check.Report();
    }
}

TEST(SkillDrag, TheTutorialsReleaseAtTheScreensCornerCastsAtTheOriginWhenItsRayMisses) {
    AimKit k;
    ASSERT_TRUE(k.Load());
    BattleSkillIcon* button = k.SkillButton(kSpear);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(k.input->Fsm()->ChangeState(InputState::DragSkill, {button}));
    k.ground->SetActive(false);
    k.SkillState().OnEndDragSkill(0, 0);
    const std::vector<BattleRecord::Input> inputs = k.Recorded();
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].args, (std::vector<int32_t>{kSpear, 0, 0}));
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
}

// ---- skills: readiness and markers -----------------------------------------------------------

TEST(SkillDrag, ReadinessRefusesInOrderWithItsTipsAndAnAutomaticSideSilently) {
    struct Case {
        const char* name;
        bool walking;
        Fix64 shared;
        Fix64 own;
        int32_t movePoints;
        bool autoPlay;
        std::string tip;
    };
    const std::vector<Case> cases{
        {"walking and cooling down", true, Fix64(1), Fix64::Zero, 0, false, "Battle_Walk_Hero"},
        {"the shared cooldown", false, Fix64(1), Fix64::Zero, 0, false, "Battle_CoolDown"},
        {"its own cooldown before the price", false, Fix64::Zero, Fix64(1), 0, false, "Battle_CoolDown"},
        {"one move point short", false, Fix64::Zero, Fix64::Zero, 1, false, "Power_Insufficient"},
        {"played automatically", false, Fix64::Zero, Fix64::Zero, 100, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimKit k;
        ASSERT_TRUE(k.Load("campaign-1011", [&](BattleInfo& info) {
            if (c.autoPlay) info.LastFrameID(100000);
        }));
        // The road hawk costs 2 move points.
        BattleSkillIcon* button = k.SkillButton(kRoadHawk);
        ASSERT_NE(button, nullptr);
        ::Hero& hero = *k.Own().Hero;
        if (c.walking) hero.Fsm->ForceChangeState(static_cast<int32_t>(HeroState::HeroRun), StateArgs{std::any(false)});
        hero.Prop->SkillCD = c.shared;
        button->ActiveSkill->CD = c.own;
        k.MovePoints(nullptr, c.movePoints);
        const bool entered = k.input->Fsm()->ChangeState(InputState::DragSkill, {button});
        EXPECT_FALSE(entered);
        const std::vector<std::string> tips = testsupport::RedTipsOf(*k.kit.tips);
        EXPECT_EQ(tips, c.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tip});
        EXPECT_TRUE(k.Recorded().empty());
    }
}

TEST(SkillDrag, MarkersFollowTheFingerOrTheCasterAndMarkerSkillsWithABuildActionShowNoGhost) {
    AimKit k;
    ASSERT_TRUE(k.Load());
    k.MovePoints(nullptr, 1000);
    // A point circle: "range" with its "signpost1" under the input, moved to the finger.
    BattleSkillIcon* spear = k.SkillButton(kSpear);
    ASSERT_TRUE(k.input->Fsm()->ChangeState(InputState::DragSkill, {spear}));
    DragSkillState& drag = k.SkillState();
    ASSERT_NE(drag.Range, nullptr);
    EXPECT_TRUE(drag.Range->gameObject()->activeSelf());
    EXPECT_EQ(drag.Range->transform()->parent(), k.input->transform());
    EXPECT_NE(drag.Range->gameObject()->name().find("range"), std::string::npos);
    bool signpost = false;
    for (int32_t i = 0; i < drag.Range->transform()->childCount(); ++i)
        signpost |= drag.Range->transform()->GetChild(i)->name().find("signpost1") != std::string::npos;
    EXPECT_TRUE(signpost);
    EXPECT_TRUE(k.kit.Screen().CancelSkillRegion->gameObject()->activeSelf());
    engine::Touches::Down(k.ScreenOf(2, 2));
    k.kit.panels.Step();
    engine::Touches::Move(k.ScreenOf(5, 4));
    k.kit.panels.Step();
    engine::Touches::Move(k.ScreenOf(6, 4));
    k.kit.panels.Step();
    const engine::Vector3 at = drag.Range->transform()->position();
    EXPECT_NEAR(at.x, 6, 0.01);
    EXPECT_NEAR(at.z, 4, 0.01);
    EXPECT_FLOAT_EQ(at.y, BattleRange::RangeY);
    engine::Touches::Up(k.ScreenOf(6, 4));
    k.kit.panels.Step();
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_FALSE(drag.Range->gameObject()->activeSelf());

    // A rectangle stands at the caster and turns towards the finger.
    k.Own().Hero->Prop->SkillCD = Fix64::Zero;
    BattleSkillIcon* volley = k.SkillButton(kVolley);
    BattleRange* old = drag.Range;
    ASSERT_TRUE(k.input->Fsm()->ChangeState(InputState::DragSkill, {volley}));
    ASSERT_NE(drag.Range, nullptr);
    EXPECT_NE(drag.Range->gameObject()->name().find("skilldirection"), std::string::npos);
    EXPECT_FALSE(engine::PoolManager::Get("Effect")->IsSpawned(old->transform()));
    const FixVector3 hero = k.Own().Hero->Prop->Pos();
    EXPECT_NEAR(drag.Range->transform()->position().x, static_cast<float>(hero.x), 0.01);
    k.input->ChangeState(InputState::Normal);

    // Skill 100910 builds a tower, yet aims with a marker.
    k.Own().Hero->Prop->SkillCD = Fix64::Zero;
    BattleSkillIcon* marked = k.SkillButton(kRoadHawk);
    auto& row = const_cast<table::ActiveSkillDefine&>(*marked->ActiveSkill->ActiveSkillDefine);
    const int32_t id = row.id;
    row.id = 100910;
    const bool entered = k.input->Fsm()->ChangeState(InputState::DragSkill, {marked});
    EXPECT_TRUE(entered);
    EXPECT_FALSE(drag.IsBuildTower);
    ASSERT_NE(drag.Range, nullptr);
    EXPECT_TRUE(drag.Range->gameObject()->activeSelf());
    k.input->ChangeState(InputState::Normal);
    row.id = id;
}

}  // namespace

namespace {

// ---- skills: re-targeting under a still finger -----------------------------------------------

TEST(SkillDrag, AStillFingerReTargetsOnceEvery16RenderedFrames) {
    AimKit k;
    ASSERT_TRUE(k.Load());
    BattleSkillIcon* button = k.SkillButton(kSpear);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(k.input->Fsm()->ChangeState(InputState::DragSkill, {button}));
    DragSkillState& drag = k.SkillState();
    drag.DragPos = FixVector2(Fix64(3), Fix64(3));
    // Each re-targeting replaces the list: a marker left in it shows whether a frame ran one.
    int32_t retargets = 0;
    for (int32_t frame = 0; frame < 64; ++frame) {
        drag.targets.push_back(nullptr);
        k.kit.panels.Step();
        if (std::find(drag.targets.begin(), drag.targets.end(), nullptr) == drag.targets.end())
            ++retargets;
        else
            drag.targets.pop_back();
    }
    // 64 frames of raw 273 pass raw 4096 four times.
    EXPECT_EQ(retargets, 4);
    EXPECT_EQ(drag.DragPos, FixVector2(Fix64(3), Fix64(3)));
    k.input->ChangeState(InputState::Normal);
}

// The finger held still where a walking monster stood: the outlines follow it out of the circle,
// changing only on the re-targeting frames, 16 rendered frames apart, with the battle as its replay.
TEST(SkillDrag, AStillFingerOverAWalkingMonsterLosesItOnlyOnReTargetingFrames) {
    AimKit k;
    TagMonsters(*k.kit.config);
    ASSERT_TRUE(k.Load());
    testsupport::InputHashCheck check(k.kit, k.setup, k.adjust);
    Battle& own = k.Own();
    own.Pause(false);
    check.Run("call wave", [&] { own.BattleInfo->BattleRecord->Record(InputType::SpawnWave, {}); });
    BattleSkillIcon* button = k.SkillButton(kSpear);
    ASSERT_NE(button, nullptr);
    // A monster the circle would hit where it stands.
    Unit* walker = nullptr;
    for (int32_t i = 0; i < 900 && !walker; ++i) {
        check.Run("frame", [&] { k.kit.panels.Step(); });
        for (Unit* u : own.Monsters) {
            if (!u || u->IsDead || !dynamic_cast<Monster*>(u)) continue;
            const FixVector3 at = u->Prop->Pos();
            const std::vector<Unit*> hit = k.input->FindTarget(*button->ActiveSkill, FixVector2(at.x, at.z));
            if (std::find(hit.begin(), hit.end(), u) != hit.end()) walker = u;
        }
    }
    ASSERT_NE(walker, nullptr) << "the wave's first monster";
    const FixVector3 start = walker->Prop->Pos();
    std::vector<int32_t> changes;
    int32_t outAt = -1;
    bool targetedFirst = false, targetedLast = true;
    k.Drag(*button->gameObject(), k.ScreenOf(static_cast<float>(start.x), static_cast<float>(start.z)), [&] {
        DragSkillState& drag = k.SkillState();
        const auto Targeted = [&] {
            return std::find(drag.targets.begin(), drag.targets.end(), walker) != drag.targets.end();
        };
        targetedFirst = Targeted();
        std::vector<Unit*> last = drag.targets;
        for (int32_t frame = 0; frame < 600 && Targeted(); ++frame) {
            check.Run("held", [&] { k.kit.panels.Step(); });
            if (drag.targets != last) changes.push_back(frame);
            last = drag.targets;
            const std::vector<Unit*> now = k.input->FindTarget(*drag.activeSkill, drag.DragPos);
            if (outAt < 0 && std::find(now.begin(), now.end(), walker) == now.end()) outAt = frame;
        }
        targetedLast = Targeted();
    });
    EXPECT_TRUE(targetedFirst) << "the circle under the finger holds the monster";
    EXPECT_FALSE(targetedLast) << "the monster walked out of it, the finger still";
    EXPECT_FALSE(walker->IsDead) << "walked away, not killed";
    ASSERT_FALSE(changes.empty());
    // Dropped at the first re-targeting after it left the circle, within 16 frames.
    ASSERT_GE(outAt, 0);
    EXPECT_GE(changes.back(), outAt);
    EXPECT_LT(changes.back() - outAt, 16);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ((changes[i] - changes[i - 1]) % 16, 0) << changes[i];
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

// ---- items -----------------------------------------------------------------------------------

struct PvpAim {
    AimKit k;
    PropItemData* slot = nullptr;
    PropItem* cell = nullptr;

    // The own side carries one kind of item, which its bar's first slot therefore draws.
    bool Load(int32_t item, const std::function<void(BattleInfo&)>& more = {}) {
        k.setup = "pvp-robot-pair";
        k.adjust = [item, more](BattleInfo& info) {
            info.PropList = {{item, 1}};
            if (more) more(info);
        };
        auto own = k.kit.Setup("pvp-robot-pair", 0);
        k.adjust(*own);
        auto robot = k.kit.Setup("pvp-robot-pair", 1);
        k.kit.config->LoadTowerTypeLevel();
        k.kit.config->PresetTargetArgs();
        if (!k.kit.Load(own, robot)) return false;
        k.input = k.kit.Scene().RootGo->GetComponent<BattleInput>();
        if (!k.input || !k.input->Fsm() || !k.input->gameCamera) return false;
        k.Look(testsupport::MapCentre(*k.Own().Map->Logical()->mapInfo) + engine::Vector3(10, 0, 0));
        k.ground = engine::GameObject::Create("ground");
        k.ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        k.ground->AddComponent<engine::BoxCollider>()->size = engine::Vector3(400, 0.01f, 400);
        AddMarkers();
        return true;
    }
    // Runs the battle until the bar's first slot holds a ready item, then holds it paused unless
    // asked to run on as a live match does (its screen never pauses the pair).
    // `step` runs each frame (a frame under a check, say).
    bool WaitForItem(bool pause = true, const std::function<void()>& step = {}) {
        auto* bar = dynamic_cast<PropController*>(k.Own().PropController.get());
        PropBattle* page = k.kit.Screen().BattlePvp ? k.kit.Screen().BattlePvp->PropBattle.get() : nullptr;
        if (!bar || !page) return false;
        const auto Frame = [&] { step ? step() : k.kit.panels.Step(); };
        for (int32_t i = 0;
             i < 3000 && !(bar->PropItemList.front()->PropID != 0 && bar->PropItemList.front()->IsCDReady()); ++i)
            Frame();
        slot = bar->PropItemList.front().get();
        if (slot->PropID == 0) return false;
        Frame();
        for (PropItem* c : page->PropItemList)
            if (c->PropData == slot) cell = c;
        if (pause) k.Own().Pause(true);
        // A finger-sized cell at the screen's lower left, clear of the map under the finger.
        if (cell) engine::UINode(cell->gameObject()).Size(80, 80).Pos(-300, -250);
        return cell != nullptr;
    }
};

// The pair runs on through the drag, as a live match does: its screen pauses neither side, and a
// forced step while only the own side stood paused would run that side alone, ahead of the
// opponent's, where the log's replay runs both in step.
TEST(ItemDrag, TheDragSearchesOnACopySoTheSlotAndTheSidesHashStayAndTheReleaseRecordsUseItem) {
    // An item on the enemy shows the own half (where it may not go), any other the opponent's.
    for (const int32_t item : {2000100, 2000300}) {
        SCOPED_TRACE(item);
        PvpAim p;
        ASSERT_TRUE(p.Load(item));
        AimKit& k = p.k;
        testsupport::InputHashCheck check(k.kit, k.setup, k.adjust);
        bool ready = false;
        check.Run("the first item", [&] { ready = p.WaitForItem(false); });
        ASSERT_TRUE(ready);
        const int32_t id = p.slot->ID;
        const FixVector2 fire = p.slot->FirePos;
        const auto Found = [&] {
            return p.slot->Targets() ? std::optional<std::vector<Unit*>>(*p.slot->Targets()) : std::nullopt;
        };
        const std::optional<std::vector<Unit*>> found = Found();
        const bool enemySide = p.slot->PropDefine && p.slot->PropDefine->PropSide == table::PropSide::Enemy;
        BattleRegion* region = k.input->Region();
        ASSERT_NE(region, nullptr);
        const engine::Vector2 release = k.PixelOver(4.5f, 3.0f);
        bool slotKept = false, regionShown = false, otherHidden = false, whole = false;
        check.Run("the drag", [&] {
            k.Drag(*p.cell->gameObject(), release, [&] {
                EXPECT_EQ(k.input->CurrentState(), InputState::DragProp);
                slotKept = p.slot->FirePos == fire && Found() == found;
                whole = k.PropState().IsFullRange;
                engine::GameObject* shown = enemySide ? region->SelfRegion : region->OpponentRegion;
                engine::GameObject* other = enemySide ? region->OpponentRegion : region->SelfRegion;
                regionShown = shown && shown->activeSelf();
                otherHidden = !other || !other->activeSelf();
            });
        });
        EXPECT_TRUE(slotKept);
        EXPECT_TRUE(whole) << "the sample's items reach the whole map";
        EXPECT_TRUE(regionShown);
        EXPECT_TRUE(otherHidden);
        EXPECT_FALSE(region->SelfRegion && region->SelfRegion->activeSelf());
        EXPECT_FALSE(region->OpponentRegion && region->OpponentRegion->activeSelf());
        std::vector<BattleRecord::Input> uses;
        for (const BattleRecord::Input& input : k.Recorded())
            if (input.type == InputType::UseItem) uses.push_back(input);
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0].args, (std::vector<int32_t>{id, 18432, 12288}));
        EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
        // The next key frames take the use in, on the shown sides as in the replay.
        check.Run("the use", [&] { k.kit.panels.Step(10); });
        EXPECT_FALSE(p.slot->IsCDReady()) << "the used slot recharges";
        EXPECT_GT(check.Checked, 2);
        EXPECT_TRUE(check.Violations.empty()) << check.Report();
    }
}

// The sample's Frost Totem: it adds a stacking buff to the units its slot found last and searches
// a circle at the aimed point (its whole-map search is centred on a caster an item has not, so it
// finds nothing).
constexpr int32_t kFrost = 2000500;
// Its stacking slow (the row's 805000 in hundredths).
constexpr int32_t kFrostStack = 8050;

// The ids of a side's living units that carry a buff.
std::vector<int32_t> BuffedBy(Battle& side, int32_t buff) {
    std::vector<Unit*> all = side.Monsters;
    all.insert(all.end(), side.Towers.begin(), side.Towers.end());
    all.push_back(side.Hero);
    std::vector<int32_t> ids;
    for (Unit* u : all)
        if (u && !u->IsDead && u->BuffManager && u->BuffManager->GetBuff(buff)) ids.push_back(u->Prop->ID);
    return ids;
}

// The sample's Frost Totem adds a stacking buff, when used, to the units its slot found last, and
// searches a circle at the aimed point: each use aims at an opponent's monster after a drag over
// other ground, and the live pair and the replay of its log buff the same units.
TEST(ItemDrag, AStackingBuffItemUsedAfterADragBuffsTheSameUnitsLiveAndInTheReplay) {
    PvpAim p;
    TagMonsters(*p.k.kit.config);
    ASSERT_TRUE(p.Load(kFrost));
    AimKit& k = p.k;
    testsupport::InputHashCheck check(k.kit, k.setup, k.adjust);
    Battle& opponent = *k.Own().Opponent();
    bool buffed = false;
    for (int32_t use = 0; use < 3; ++use) {
        SCOPED_TRACE(use);
        bool ready = false;
        check.Run("the item", [&] { ready = p.WaitForItem(false); });
        ASSERT_TRUE(ready);
        ASSERT_EQ(p.slot->PropID, kFrost);
        Unit* aim = nullptr;
        for (int32_t i = 0; i < 600 && !aim; ++i) {
            for (Unit* m : opponent.Monsters)
                if (!aim && m && !m->IsDead) aim = m;
            if (!aim) check.Run("a monster", [&] { k.kit.panels.Step(); });
        }
        ASSERT_NE(aim, nullptr) << "a monster on the opponent's road";
        const FixVector3 at = aim->Prop->Pos();
        const engine::Vector2 release = k.PixelOver(static_cast<float>(at.x), static_cast<float>(at.z));
        // The finger passes over other ground first; the drag's search never reaches the slot.
        check.Run("the drag", [&] { k.Drag(*p.cell->gameObject(), release); });
        check.Run("the use", [&] { k.kit.panels.Step(10); });
        const std::vector<int32_t> live = BuffedBy(opponent, kFrostStack);
        EXPECT_EQ(live, BuffedBy(check.Twin().Side(1), kFrostStack));
        buffed |= !live.empty();
    }
    EXPECT_TRUE(buffed) << "a use buffed the opponent's monsters";
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

TEST(ItemDrag, AReleaseOnTheItemsCancelRegionRecordsNothing) {
    PvpAim p;
    ASSERT_TRUE(p.Load(2000100));
    ASSERT_TRUE(p.WaitForItem());
    AimKit& k = p.k;
    const size_t before = k.Recorded().size();
    BattleCancelRegion& region = *k.kit.Screen().CancelItemRegion;
    engine::UINode(region.gameObject()).Stretch();
    k.Drag(*p.cell->gameObject(), k.ScreenOf(4, 3));
    EXPECT_EQ(k.Recorded().size(), before);
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_FALSE(region.gameObject()->activeSelf());
}

// ---- one run of every kind of input ---------------------------------------------------------

// Items are the PvP pair's, the door the door map's (the battle screen offers each only there):
// one run of each, played by hand, with skills and a confirmed route in both. Every frame in its
// own look, so the replay of each log reaches the live hashes at every frame.
TEST(InputRun, SkillsItemsTheDoorAndARouteReplayToTheLiveHashesAtEveryFrame) {
    struct Case {
        const char* name;
        bool pair;
    };
    for (const Case c :
         {Case{"the PvP pair: skills, items, a route", true}, Case{"the door map: the door, skills, a route", false}}) {
        SCOPED_TRACE(c.name);
        PvpAim p;
        AimKit& k = p.k;
        TagMonsters(*k.kit.config);
        if (c.pair) {
            // The talents a hero's level earns, which unlock the skills.
            k.kit.config->LoadFeatureHeroStage();
            ASSERT_TRUE(p.Load(kFrost, [](BattleInfo& info) {
                for (int32_t feature : {100101, 100102, 100103, 100104}) info.hero.heroFeatures[feature] = 1;
            }));
        } else {
            ASSERT_TRUE(k.Load("campaign-1031"));
        }
        Battle& own = k.Own();
        own.Pause(false);
        ::Map& map = *own.Map->Logical();
        testsupport::InputHashCheck check(k.kit, k.setup, k.adjust);
        const auto Frames = [&](int32_t n) {
            for (int32_t i = 0; i < n; ++i) check.Run("frame", [&] { k.kit.panels.Step(); });
        };
        Frames(5);

        // The door: the card on, the finger down on the last door cell and up, the confirm.
        engine::GameObject* door = nullptr;
        if (!c.pair) {
            ASSERT_TRUE(map.mapInfo->IsPlaceDoor(own.Config()));
            if (!k.input->Door) {
                // The door object the sample art lacks.
                door = engine::GameObject::Create("door");
                door->transform()->SetParent(k.kit.Scene().BattleGo->transform(), false);
                door->SetActive(false);
                k.input->Door = door;
            }
            std::optional<BattleGrid> target;
            for (const auto& cell : map.mapInfo->MapGridInfoList)
                if (cell->CanSetDoor) target = cell->Grid();
            ASSERT_TRUE(target);
            const engine::Vector2 at = k.PixelOver(static_cast<float>(target->x), static_cast<float>(target->y));
            check.Run("door drag", [&] {
                k.kit.Screen().Door->SetIsOn(true);
                k.kit.panels.Step();
                engine::Touches::Down(at);
                k.kit.panels.Step();
                engine::Touches::Up(at);
                k.kit.panels.Step();
            });
            ASSERT_NE(k.input->DoorGridInfo, nullptr);
            check.Run("door confirm", [&] { k.kit.Screen().OnClickDoorConfirm(); });
            Frames(40);
            ASSERT_FALSE(map.Path.empty());
            EXPECT_EQ(map.Path.front(), *target);
        }

        // Two skills: a circle at a point, then one at the caster.
        k.MovePoints(&check, 1000);
        for (const int32_t id : {kSpear, kDecoy}) {
            own.Hero->Prop->SkillCD = check.Twin().Side(0).Hero->Prop->SkillCD = Fix64::Zero;
            BattleSkillIcon* button = k.SkillButton(id);
            ASSERT_NE(button, nullptr);
            const FixVector3 hero = own.Hero->Prop->Pos();
            const engine::Vector2 release = k.PixelOver(static_cast<float>(hero.x) + 2, static_cast<float>(hero.z) + 1);
            check.Run("skill", [&] { k.Drag(*button->gameObject(), release); });
            // Out of the way of the next button, standing where it stood.
            button->gameObject()->SetActive(false);
            Frames(20);
        }

        // Two uses of the stacking-buff item, each aimed at an opponent's monster.
        for (int32_t use = 0; c.pair && use < 2; ++use) {
            bool ready = false;
            check.Run("item ready", [&] { ready = p.WaitForItem(false, [&] { Frames(1); }); });
            ASSERT_TRUE(ready);
            Unit* aim = nullptr;
            for (int32_t i = 0; i < 600 && !aim; ++i) {
                for (Unit* m : own.Opponent()->Monsters)
                    if (!aim && m && !m->IsDead) aim = m;
                if (!aim) Frames(1);
            }
            ASSERT_NE(aim, nullptr);
            const FixVector3 at = aim->Prop->Pos();
            const engine::Vector2 release = k.PixelOver(static_cast<float>(at.x), static_cast<float>(at.z));
            check.Run("item drag", [&] { k.Drag(*p.cell->gameObject(), release); });
            Frames(10);
        }

        // The route: the hero's collider over the road's end, two cells the map's rules allow, the
        // finger up, the confirm.
        const auto End = [&] {
            return k.input->PlannedRoute.empty() ? map.GetPathEndPoint(true) : k.input->PlannedRoute.back();
        };
        const auto Allowed = [&]() -> std::optional<int32_t> {
            std::vector<BattleGrid> path(map.Path.begin(), map.Path.begin() + map.ValidEndIndex() + 1);
            path.insert(path.end(), k.input->PlannedRoute.begin(), k.input->PlannedRoute.end());
            for (int32_t dir = 0; dir < 4; ++dir) {
                bool back = false;
                const int32_t code = map.IsValidMoveOn(
                    path, [&] { return k.input->PlannedMovePoints(); }, static_cast<Dir>(dir), back);
                if (code == 1 && !back) return dir;
            }
            return std::nullopt;
        };
        const BattleGrid from = End();
        const engine::Vector2 grab = k.PixelOver(static_cast<float>(from.x), static_cast<float>(from.y));
        const auto ScreenOfGrid = [&](BattleGrid g) {
            return k.ScreenOf(static_cast<float>(g.x), static_cast<float>(g.y));
        };
        engine::GameObject* collider = engine::GameObject::Create("collider-Hero");
        {
            const engine::Ray ray = k.input->gameCamera->ScreenPointToRay(engine::Vector3(grab.x, grab.y, 0));
            collider->SetLayer(engine::LayerMask::NameToLayer("Hero"));
            collider->transform()->SetPosition(ray.GetPoint(30));
            collider->AddComponent<engine::BoxCollider>();
            collider->AddComponent<BattleUnitCollider>()->unit = own.Hero;
        }
        check.Run("grab", [&] {
            engine::Touches::Down(grab);
            k.kit.panels.Step();
        });
        for (int32_t i = 0; i < 2; ++i) {
            const std::optional<int32_t> dir = Allowed();
            ASSERT_TRUE(dir);
            const BattleGrid next = BattleFunc::GoTo(End(), static_cast<Dir>(*dir));
            check.Run("route", [&] {
                engine::Touches::Move(ScreenOfGrid(next));
                k.kit.panels.Step();
            });
        }
        check.Run("lift", [&] {
            engine::Touches::Up(ScreenOfGrid(End()));
            k.kit.panels.Step();
        });
        engine::Object::DestroyImmediate(collider);
        EXPECT_EQ(k.input->PlannedRoute.size(), 2u);
        check.Run("route confirm", [&] { k.kit.Screen().OnClickMoveConfirm(); });
        Frames(60);

        std::vector<InputType> kinds;
        for (const BattleRecord::Input& input : k.Recorded()) kinds.push_back(input.type);
        const auto Count = [&](InputType t) { return std::count(kinds.begin(), kinds.end(), t); };
        EXPECT_EQ(Count(InputType::PlaceDoor), c.pair ? 0 : 1);
        EXPECT_EQ(Count(InputType::UseSkill), 2);
        EXPECT_EQ(Count(InputType::UseItem), c.pair ? 2 : 0);
        EXPECT_EQ(Count(InputType::MoveHero), 1);
        EXPECT_GT(check.Checked, 150);
        EXPECT_TRUE(check.Violations.empty()) << check.Report();
        if (door) {
            k.input->Door = nullptr;
            engine::Object::DestroyImmediate(door);
        }
    }
}

// ---- the server -------------------------------------------------------------------------------

TEST(SkillDrag, ASkillDraggedInACampaignBattleReachesTheServerInItsNextUpdate) {
    AimKit k;
    std::unique_ptr<server::TestGameServer> srv = testsupport::StartFastGameServer();
    const auto step = [&] { k.kit.panels.Step(); };
    ASSERT_TRUE(testsupport::ConnectNetManager(*srv, step));
    // The campaign's manager sends the updates of its check point's battle.
    k.kit.panels.root()->AddComponent<PveSystem>();
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    k.kit.battles->m_check_point_battle = k.kit.config->GetCheckPointByid(1011);
    ASSERT_NE(k.kit.battles->m_check_point_battle, nullptr);
    BattleSenders::Install(*own.BattleInfo);
    BattleSkillIcon* button = k.SkillButton(kSpear);
    ASSERT_NE(button, nullptr);
    const engine::Vector2 release = k.PixelOver(3.5f, 2.25f);
    k.Drag(*button->gameObject(), release);
    ASSERT_EQ(k.Recorded().size(), 1u);
    own.Pause(false);
    const auto updates = [&] {
        std::vector<server::TestGameServer::Request> out;
        for (const auto& r : srv->Requests())
            if (r.tag == 151) out.push_back(r);
        return out;
    };
    ASSERT_TRUE(testsupport::StepUntil(
        step, [&] { return !updates().empty(); }, std::chrono::milliseconds(5000)));
    // The frame's one input: UseSkill (3) with the skill and the ground point's raw x and z.
    const std::string text = updates().front().text;
    EXPECT_NE(text.find("{type:3;" + std::to_string(kSpear) + ";14336;9216;}"), std::string::npos) << text;
    EXPECT_NE(text.find("pve_id:1011"), std::string::npos) << text;
    testsupport::StopFastGameServer(srv, step);
}

// ---- the blessing preview --------------------------------------------------------------------

constexpr int32_t kGod = 1001;
// The shrine's passive skill whose action is its tower aura.
constexpr int32_t kShrineAura = 350150;

struct BlessKit {
    AimKit k;
    std::vector<engine::GameObject*> views;
    ~BlessKit() {
        for (Unit* unit : std::vector<Unit*>{archer, shrines.size() > 0 ? shrines[0] : nullptr,
                                             shrines.size() > 1 ? shrines[1] : nullptr, god})
            if (unit) unit->View = nullptr;
        for (engine::GameObject* go : views) engine::Object::DestroyImmediate(go);
    }
    void GiveView(Unit& unit) {
        if (unit.View) return;
        engine::GameObject* go = engine::GameObject::Create("view");
        auto* view = go->AddComponent<UnitViewComponent>();
        view->unit = &unit;
        unit.View = view;
        views.push_back(go);
    }
    Tower* archer = nullptr;
    GodTower* god = nullptr;
    std::vector<Tower*> shrines;

    BuildManager& Builder() { return *dynamic_cast<BuildManager*>(k.Own().BuildManager.get()); }
    bool Free(int32_t id, BattleGrid cell) {
        const table::TowerDefine& row = *k.kit.config->GetTowerByid(id);
        return Builder().CheckBuildPoint(Builder().TowerFootprint(row.GridID), cell.x, cell.y, row.CanSetWalk);
    }
    Tower* Build(int32_t id, BattleGrid cell) {
        k.Own().BattleInfo->BattleRecord->Record(InputType::BuildingTower, {id, cell.x, cell.y});
        k.Own().ForceUpdate();
        for (Tower* tower : Builder().towers())
            if (tower->Prop->GridPos == cell) return tower;
        return nullptr;
    }
    // An archer with two shrines on free cells beside it; with `withGod`, also the god tower kGod
    // on a third cell beside it, carrying the shrine's aura.
    bool Load(bool withGod = false) {
        // A fixture row: the archers of the team the shrine's aura looks for.
        auto& archers = const_cast<table::TowerDefine&>(*k.kit.config->GetTowerByid(20101));
        archers.Tag = {static_cast<int32_t>(table::Tag::Tower)};
        if (withGod) {
            // Fixture rows: the god tower of that team, with the shrine's aura beside its own skill.
            auto& row = const_cast<table::GodTowerDefine&>(*k.kit.config->GetGodTowerByid(kGod));
            row.Tag = {static_cast<int32_t>(table::Tag::Tower)};
            if (std::find(row.PassiveSkill.begin(), row.PassiveSkill.end(), kShrineAura) == row.PassiveSkill.end())
                row.PassiveSkill.push_back(kShrineAura);
        }
        const auto setup = [withGod](BattleInfo& info) {
            if (!withGod) return;
            BattleInfo::Hero entry;
            entry.ID = kGod;
            entry.Level = 1;
            entry.Star = 1;
            info.godTowers.push_back(entry);
        };
        if (!k.Load("campaign-1011", setup)) return false;
        k.Own().Gold(Fix64(100000));
        const ::Map& map = *k.Own().Map->Logical();
        for (const auto& info : map.mapInfo->MapGridSelfList) {
            const BattleGrid a = info->Grid();
            if (!Free(20101, a)) continue;
            std::vector<BattleGrid> near;
            for (const BattleGrid d : {BattleGrid(1, 0), BattleGrid(-1, 0), BattleGrid(0, 1), BattleGrid(0, -1)})
                if (Free(50101, BattleGrid(a.x + d.x, a.y + d.y))) near.push_back(BattleGrid(a.x + d.x, a.y + d.y));
            if (near.size() < (withGod ? 3u : 2u)) continue;
            archer = Build(20101, a);
            shrines = {Build(50101, near[0]), Build(50101, near[1])};
            if (!archer || !shrines[0] || !shrines[1]) return false;
            if (withGod) {
                k.Own().BattleInfo->BattleRecord->Record(InputType::BuildingGodTower, {kGod, near[2].x, near[2].y});
                k.Own().ForceUpdate();
            }
            // Until they stand in the side's lists (their build time over).
            const size_t gods = withGod ? 1 : 0;
            k.Own().Pause(false);
            for (int32_t i = 0; i < 2000 && (k.Own().Towers.size() < 3 || k.Own().GodTowers.size() < gods); ++i)
                k.kit.panels.Step();
            k.Own().Pause(true);
            if (withGod) {
                god = k.Own().GodTowers.empty() ? nullptr : dynamic_cast<GodTower*>(k.Own().GodTowers.front());
                if (!god) return false;
                GiveView(*god);
            }
            // Views to outline (the kit's client has no unit models).
            for (Tower* tower : {archer, shrines[0], shrines[1]}) GiveView(*tower);
            return k.Own().Towers.size() == 3;
        }
        return false;
    }
};

TEST(Blessing, ATowerBesideTwoShrinesShowsTwoLinksToThemAndNoOutlinesAndLeavingRemovesThem) {
    BlessKit b;
    ASSERT_TRUE(b.Load());
    AimKit& k = b.k;
    const uint64_t hash = k.Own().StateHash();
    ASSERT_TRUE(k.input->Fsm()->ChangeState(InputState::SelectTower, {b.archer}));
    ASSERT_EQ(k.input->blessingList.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        engine::Transform* link = k.input->blessingList[i];
        const FixVector3 at = b.archer->Prop->Pos();
        EXPECT_NEAR(link->position().x, static_cast<float>(at.x), 0.01);
        EXPECT_NEAR(link->position().z, static_cast<float>(at.z), 0.01);
        // The link's part stretches to twice the distance to its shrine, a neighbouring cell.
        float distance = 100;
        for (Tower* shrine : b.shrines) {
            const FixVector3 g = shrine->Prop->Pos();
            const engine::Vector3 d(static_cast<float>(g.x - at.x), static_cast<float>(g.y - at.y),
                                    static_cast<float>(g.z - at.z));
            distance = std::min(distance, std::abs(d.magnitude() - link->Find("scale")->localScale().y / 2));
        }
        EXPECT_LT(distance, 0.01);
    }
    EXPECT_TRUE(k.input->oldBlessingTargets.empty());
    for (Tower* shrine : b.shrines) EXPECT_FALSE(Outlined(shrine));
    EXPECT_EQ(k.Own().StateHash(), hash);
    const std::vector<engine::Transform*> links = k.input->blessingList;
    k.input->ChangeState(InputState::Normal);
    EXPECT_TRUE(k.input->blessingList.empty());
    for (engine::Transform* link : links) EXPECT_FALSE(engine::PoolManager::Get("Effect")->IsSpawned(link));

    // A shrine selected outlines the archer its aura reaches; leaving takes the outline away.
    ASSERT_TRUE(k.input->Fsm()->ChangeState(InputState::SelectTower, {b.shrines[0]}));
    EXPECT_TRUE(Outlined(b.archer));
    k.input->ChangeState(InputState::Normal);
    EXPECT_FALSE(Outlined(b.archer));
    EXPECT_TRUE(k.input->oldBlessingTargets.empty());
    EXPECT_EQ(k.Own().StateHash(), hash);
}

// A god tower beside the archer carrying the shrine's aura (fixture rows, of the towers' team):
// blessed by the shrines and outlining what its aura reaches when selected, it links no tower.
TEST(Blessing, AGodTowerIsOnlyAReceiverOfLinksAndOutlinesWhatItsOwnAuraReaches) {
    BlessKit b;
    ASSERT_TRUE(b.Load(true));
    AimKit& k = b.k;
    std::vector<const TowerBuffSkill*> auras;
    for (PassiveSkillBase* skill : b.god->PassiveSkills)
        for (const auto& action : skill->PassiveSkillActions)
            if (const auto* aura = dynamic_cast<const TowerBuffSkill*>(action.get())) auras.push_back(aura);
    ASSERT_EQ(auras.size(), 1u);
    ASSERT_TRUE(auras[0]->TestBuff(b.archer)) << "the god tower's aura reaches the archer";
    const uint64_t hash = k.Own().StateHash();
    // The archer: a link from each shrine, none from the god tower whose aura reaches it too.
    ASSERT_TRUE(k.input->Fsm()->ChangeState(InputState::SelectTower, {b.archer}));
    EXPECT_EQ(k.input->blessingList.size(), 2u);
    k.input->ChangeState(InputState::Normal);
    // The god tower: links from the shrines whose auras reach it, outlines on what its own reaches.
    size_t givers = 0;
    for (Tower* shrine : b.shrines)
        for (PassiveSkillBase* skill : shrine->PassiveSkills)
            for (const auto& action : skill->PassiveSkillActions)
                if (const auto* aura = dynamic_cast<const TowerBuffSkill*>(action.get()); aura && aura->TestBuff(b.god))
                    ++givers;
    ASSERT_GT(givers, 0u);
    std::vector<Unit*> reached;
    for (Unit* tower : k.Own().Towers)
        if (auras[0]->TestBuff(tower)) reached.push_back(tower);
    ASSERT_FALSE(reached.empty());
    ASSERT_TRUE(k.input->Fsm()->ChangeState(InputState::SelectGodTower, {b.god}));
    EXPECT_EQ(k.input->blessingList.size(), givers);
    EXPECT_EQ(k.input->oldBlessingTargets, reached);
    for (Unit* tower : k.Own().Towers)
        EXPECT_EQ(Outlined(tower), std::find(reached.begin(), reached.end(), tower) != reached.end());
    EXPECT_FALSE(Outlined(b.god));
    k.input->ChangeState(InputState::Normal);
    EXPECT_TRUE(k.input->blessingList.empty());
    for (Unit* tower : k.Own().Towers) EXPECT_FALSE(Outlined(tower));
    EXPECT_EQ(k.Own().StateHash(), hash);
}

TEST(Blessing, AGhostShowsNothingOnACellItCannotStandOnAndIsRebuiltFromScratchAtEachMove) {
    BlessKit b;
    ASSERT_TRUE(b.Load());
    AimKit& k = b.k;
    const ::Map& map = *k.Own().Map->Logical();
    ASSERT_TRUE(k.input->SetCurSampleTower(20101));
    // On the road: not buildable for the archer.
    const BattleGrid road = map.Path[map.Path.size() / 2];
    k.input->DragUnit(k.ScreenOf(static_cast<float>(road.x), static_cast<float>(road.y)));
    EXPECT_FALSE(k.input->isLegalBuild);
    EXPECT_TRUE(k.input->blessingList.empty());
    EXPECT_TRUE(k.input->oldBlessingTargets.empty());
    // Beside a shrine: blessed by it.
    std::optional<BattleGrid> beside;
    for (const BattleGrid d : {BattleGrid(1, 0), BattleGrid(-1, 0), BattleGrid(0, 1), BattleGrid(0, -1)}) {
        const BattleGrid c(b.shrines[0]->Prop->GridPos.x + d.x, b.shrines[0]->Prop->GridPos.y + d.y);
        if (b.Free(20101, c)) beside = c;
    }
    ASSERT_TRUE(beside);
    k.input->DragUnit(k.ScreenOf(static_cast<float>(beside->x), static_cast<float>(beside->y)));
    ASSERT_TRUE(k.input->isLegalBuild);
    ASSERT_FALSE(k.input->blessingList.empty());
    const std::vector<engine::Transform*> first = k.input->blessingList;
    // The same cell again: the links are new ones (the old went back to the pool first).
    k.input->DragUnit(k.ScreenOf(static_cast<float>(beside->x), static_cast<float>(beside->y)));
    EXPECT_EQ(k.input->blessingList.size(), first.size());
    k.input->HideBlessing();
    EXPECT_TRUE(k.input->blessingList.empty());
    for (engine::Transform* link : first) EXPECT_FALSE(engine::PoolManager::Get("Effect")->IsSpawned(link));
}

TEST(Blessing, OutlinesMoveBetweenSetsTouchingOnlyTheDistinctUnitsThatChange) {
    BlessKit b;
    ASSERT_TRUE(b.Load());
    BattleInput& input = *b.k.input;
    Tower* a = b.archer;
    Tower* s0 = b.shrines[0];
    Tower* s1 = b.shrines[1];
    const std::vector<Unit*> first{a, a, s0};
    input.RefreshAttachSelectEffect(nullptr, &first);
    EXPECT_TRUE(Outlined(a));
    EXPECT_TRUE(Outlined(s0));
    const std::vector<Unit*> second{s0, s1};
    input.RefreshAttachSelectEffect(&first, &second);
    EXPECT_FALSE(Outlined(a));
    EXPECT_TRUE(Outlined(s0));
    EXPECT_TRUE(Outlined(s1));
    input.RefreshAttachSelectEffect(&second, nullptr);
    EXPECT_FALSE(Outlined(s0));
    EXPECT_FALSE(Outlined(s1));
    input.RefreshAttachSelectEffect(nullptr, nullptr);
}

}  // namespace
