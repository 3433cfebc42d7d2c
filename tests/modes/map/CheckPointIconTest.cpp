// The campaign level icons on a whole client booted against the local test server: their states by
// the player's progress, the closed chapters, the stars and their win sequence, the road looks,
// the crystal marks over them and the windows a finger's tap opens.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "modes/CheckPointModel.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "modes/map/CheckPointIcon.h"
#include "modes/map/PveMapTouch.h"
#include "modes/windows/PveBranchController.h"
#include "modes/windows/PveController.h"
#include "modes/windows/PveCrystalController.h"
#include "modes/windows/PvePrepareController.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tests/modes/map/BootedMap.h"
#include "tutorial/GuideManager.h"
#include "tutorial/model/GuideModel.h"

namespace {

using testsupport::ScreenKit;
using CpState = CheckPointIcon::CpState;

struct Booted : maptest::BootedMap {
    CheckPointIcon* Icon(int32_t level) const { return dynamic_cast<CheckPointIcon*>(pve->GetIconByPveLevel(level)); }
    base::OrderedMap<int32_t, CheckPointModel>& Points() const {
        return PlayerSystem::Instance->m_player->m_check_points;
    }
    bool Shown(CheckPointIcon& icon, const char* child) const {
        engine::Transform* t = icon.Anchor().Find(std::string("checkpoint/") + child);
        return t && t->gameObject()->activeInHierarchy();
    }
    engine::Animation& Stars(CheckPointIcon& icon) const { return *icon.m_star_anima.Get(); }
    std::string LastRedTip() const {
        const TipsController* tips = testsupport::RootTips();
        return tips ? testsupport::LastRedTip(*tips) : "";
    }
};

// The main screen's mark templates and branch markers as the icons clone and show them.
struct MainMarks : PveMainMapView {
    engine::GameObject* unlock = engine::GameObject::Create("UnlockTemplate");
    engine::GameObject* crystal = engine::GameObject::Create("CrystalTemplate");
    engine::GameObject* over = engine::GameObject::Create("CrystalOverTemplate");
    engine::GameObject* branch = engine::GameObject::Create("BranchTop");
    bool open = true;
    MainMarks() {
        for (engine::GameObject* t : {unlock, crystal, over}) {
            engine::GameObject* fresh = engine::GameObject::Create("New");
            fresh->transform()->SetParent(t->transform(), false);
            t->SetActive(false);
        }
        branch->SetActive(false);
    }
    void BlockBg(bool) override {}
    engine::Routine BigLevelUnlock(int32_t) override { co_return; }
    engine::GameObject* UnlockIconTemplate() const override { return unlock; }
    engine::GameObject* CrystalIconTemplate() const override { return crystal; }
    engine::GameObject* CrystalOverIconTemplate() const override { return over; }
    engine::GameObject* BranchIcon(int32_t key) const override { return key == 10001 ? branch : nullptr; }
    bool IsMainOpen() const override { return open; }
};

TEST(CheckPointIcon, StatesFollowTheProgressAndAClosedChapterHidesItsIconLeavingItsRoad) {
    Booted b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    struct Case {
        base::OrderedMap<int64_t, int64_t> stars;
        int32_t level;
        CpState expected;
    };
    const Case cases[] = {
        // Nothing passed: the last passed level is 1, so a reached later level is the target.
        {{}, 101, CpState::Passing},
        {{}, 102, CpState::Unpass},
        {{{1011, 1}}, 101, CpState::Passed},
        {{{1011, 1}}, 102, CpState::Passing},
        {{{1011, 1}, {1012, 1}}, 102, CpState::Passed},
        {{{1011, 1}, {1012, 1}}, 103, CpState::Passing},
    };
    for (const Case& c : cases) {
        pve.PveStars = c.stars;
        CheckPointIcon* icon = b.Icon(c.level);
        ASSERT_NE(icon, nullptr) << c.level;
        icon->Refresh();
        EXPECT_EQ(icon->state, c.expected) << c.level << " with " << c.stars.size() << " stars";
        EXPECT_EQ(b.Shown(*icon, "lock"), c.expected == CpState::Unpass) << c.level;
        EXPECT_EQ(b.Shown(*icon, "Base"), c.expected != CpState::Unpass) << c.level;
        EXPECT_EQ(b.Shown(*icon, "fx"), c.expected == CpState::Passing) << c.level;
    }
    // Level 1 (no icon on the map): Passed as soon as it is reached, with nothing passed.
    pve.PveStars.clear();
    ASSERT_EQ(pve.LastPassLevel(), 1);
    engine::GameObject* lone = engine::GameObject::Create("1");
    auto* first = lone->AddComponent<CheckPointIcon>();
    first->m_level = 1;
    first->CalcState();
    EXPECT_EQ(first->state, pve.IsReachPveLevel(1) ? CpState::Passed : CpState::Unpass);
    EXPECT_TRUE(pve.IsReachPveLevel(1));
    engine::Object::DestroyImmediate(lone);

    // Chapter 3's fog is still there: its icon hides and its road keeps what it was.
    ASSERT_FALSE(pve.IsOpenedBigLevel(3));
    CheckPointIcon* closed = b.Icon(301);
    ASSERT_NE(closed, nullptr);
    engine::GameObject* road = closed->m_road.Get();
    ASSERT_NE(road, nullptr);
    road->SetActive(false);
    closed->Refresh();
    EXPECT_FALSE(closed->gameObject()->activeSelf());
    EXPECT_FALSE(road->activeSelf());
    road->SetActive(true);
    closed->Refresh();
    EXPECT_TRUE(road->activeSelf());
}

TEST(CheckPointIcon, RoadsTakeTheLookOfTheStateAndTheCloseViewHidesTheUnreached) {
    Booted b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    ASSERT_NE(b.touch, nullptr);
    PveSystem& pve = *b.pve;
    pve.PveStars = {{1011, 1}};
    struct Case {
        ViewState view;
        int32_t level;
        bool shown;
        const char* material;
    };
    for (const Case& c : {Case{ViewState::Mid, 101, true, "roadtx1"}, Case{ViewState::Mid, 102, true, "roadtx2"},
                          Case{ViewState::Mid, 103, true, "roadtx3"}, Case{ViewState::Small, 101, true, "roadtx1"},
                          Case{ViewState::Small, 102, true, "roadtx4"}, Case{ViewState::Small, 103, false, "roadtx3"},
                          Case{ViewState::Big, 102, true, "roadtx2"}}) {
        // The view switch itself redraws every road.
        b.touch->SetViewState(c.view);
        CheckPointIcon* icon = b.Icon(c.level);
        icon->Refresh();
        engine::GameObject* road = icon->m_road.Get();
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->activeSelf(), c.shown) << c.level;
        auto* render = road->GetComponent<engine::Renderer>();
        ASSERT_NE(render->sharedMaterial(), nullptr) << c.material;
        EXPECT_EQ(render->sharedMaterial()->name, c.material) << c.level << " view " << static_cast<int>(c.view);
    }
}

TEST(CheckPointIcon, StarsShowTheCountHeldTheCupAndPlayEachNewStarOnTheClock) {
    Booted b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    pve.PveStars = {{1011, 1}, {1014, 1}, {1012, 1}};
    CheckPointIcon* icon = b.Icon(101);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->m_star_anima.Get(), nullptr);
    // Without a record the stars show and play nothing.
    b.Points().erase(101);
    icon->Refresh();
    EXPECT_TRUE(b.Stars(*icon).gameObject()->activeSelf());
    EXPECT_FALSE(b.Stars(*icon).isPlaying());
    b.Points()[101] = CheckPointModel(101, 2, 0);
    icon->Refresh();
    EXPECT_TRUE(b.Stars(*icon).IsPlaying("star2"));
    // The cup of the hardest row shows four, whatever the record says.
    pve.PveCups = {{1016, 1}};
    icon->Refresh();
    EXPECT_TRUE(b.Stars(*icon).IsPlaying("star4"));
    EXPECT_EQ(icon->m_star_now, 2);
    pve.PveCups.clear();
    // A target or unreached level hides its stars.
    CheckPointIcon* target = b.Icon(102);
    target->Refresh();
    ASSERT_EQ(target->state, CpState::Passing);
    EXPECT_FALSE(target->m_star_anima->gameObject()->activeSelf());

    // From one star to three: each new star's clip 0.4 s apart, then the count held queued.
    b.Points()[101] = CheckPointModel(101, 1, 0);
    icon->Refresh();
    ASSERT_EQ(icon->m_star_now, 1);
    b.Points()[101] = CheckPointModel(101, 3, 0);
    MainMarks main;
    main.open = false;
    pve.m_main_map_view.Set(&main);
    pve.StartCoroutine(icon->GetStar());
    b.kit.Step(4, 0.1);
    EXPECT_FALSE(b.Stars(*icon).IsPlaying("getstar2")) << "the main screen is not open yet";
    main.open = true;
    b.kit.StepUntil([&] { return b.Stars(*icon).IsPlaying("getstar2"); });
    ASSERT_TRUE(b.Stars(*icon).IsPlaying("getstar2"));
    b.kit.Step(3, 0.1);
    EXPECT_FALSE(b.Stars(*icon).IsPlaying("getstar3")) << "0.3 s after the second star";
    b.kit.Step(2, 0.1);
    EXPECT_TRUE(b.Stars(*icon).IsPlaying("getstar3"));
    b.kit.Step(5, 0.1);
    EXPECT_TRUE(b.Stars(*icon).IsPlaying("star3"));
    EXPECT_FALSE(b.Stars(*icon).IsPlaying("getstar3"));
    EXPECT_EQ(icon->m_star_now, 3);
    pve.m_main_map_view.Set(nullptr);
}

TEST(CheckPointIcon, CrystalMarksFollowTheRewardsAndTheBranchProgress) {
    Booted b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    MainMarks main;
    pve.m_main_map_view.Set(&main);
    CheckPointIcon* icon = b.Icon(108);
    ASSERT_NE(icon, nullptr);
    ASSERT_FALSE(icon->checkPointDefine->UnlockIcon.empty());
    b.Points().erase(10001);
    // Rewards left: the crystal mark, named by the level; its "New" only while a grade is earned.
    pve.PveCrystal.clear();
    icon->Refresh();
    engine::GameObject* mark = icon->mainUnlockIcon.Get();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->name(), "UnlockIcon108");
    EXPECT_TRUE(mark->activeSelf());
    // The mark may come from the main screen's own template, made at the boot: its "New" lies deeper.
    engine::Transform* fresh = mark->transform()->FindDeep("New");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->activeSelf(), pve.CanReceiveCrystal(108));
    // Every reward taken, the branch not played: the completion mark replaces it.
    for (int32_t grade = 1; grade <= 3; ++grade) pve.PveCrystal[1081].value |= 1u << (grade - 1);
    ASSERT_TRUE(pve.HasReceivedAllCrystal(1081));
    icon->Refresh();
    mark = icon->mainUnlockIcon.Get();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->name(), "CrystalOverIcon108");
    EXPECT_FALSE(main.branch->activeSelf());
    // The branch has a star: no mark, the chapter's branch marker shows.
    b.Points()[10001] = CheckPointModel(10001, 1, 0);
    icon->Refresh();
    EXPECT_EQ(icon->mainUnlockIcon.Get(), nullptr);
    EXPECT_TRUE(main.branch->activeSelf());
    pve.m_main_map_view.Set(nullptr);
}

TEST(CheckPointIcon, TapsOpenTheWindowOfTheLevelsKindWithItsArgumentUnlessTheTutorialOrAHandlerTakesThem) {
    Booted b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    ASSERT_NE(AudioManager::Instance, nullptr);
    ASSERT_NE(GuideManager::Instance, nullptr);
    engine::Resources::Add("Audio/Sound/Door_Click", std::make_shared<engine::AudioClip>("Door_Click", 0.3f));
    // Levels 101 to 108 are reached with the progress below; 301 lies beyond them. The sample
    // player's invasion sits on 102.
    pve.PveStars = {{1011, 1}, {1012, 1}, {1013, 1}, {1021, 1}, {1031, 1}, {1041, 1}};
    for (const auto& [level, icon] : pve.m_icons) icon->Refresh();
    ASSERT_FALSE(pve.IsReachPveLevel(301));
    ASSERT_TRUE(pve.IsReachPveLevel(108));
    // The invasion window reads the invasion's map and a reset time still ahead.
    ASSERT_TRUE(b.kit.StepUntil([&] { return pve.m_invade_map != nullptr; }));
    PlayerSystem::Instance->m_player->m_invade_reset_time = GameTime::GameSystemTime() + 3600;
    ASSERT_TRUE(pve.IsInvade(102));
    ASSERT_FALSE(pve.IsInvade(104));

    bool handlerTakes = false;
    const engine::EventToken token = pve.OnClickPve.Add([&](int32_t, bool& canClick) {
        if (handlerTakes) canClick = false;
    });
    const UIPanel windows[] = {UIPanel::PvePrepare, UIPanel::PveCrystal, UIPanel::PveBranch, UIPanel::PveInvade};
    // The argument the opened window took; 0 for the invasion window, which takes none.
    auto argumentOf = [](UIPanel panel) -> int32_t {
        UIManager& ui = *UIManager::Instance;
        switch (panel) {
            case UIPanel::PvePrepare: return ui.GetUI<PvePrepareController>(panel)->args.level;
            case UIPanel::PveCrystal: return ui.GetUI<PveCrystalController>(panel)->args.level;
            case UIPanel::PveBranch: return ui.GetUI<PveBranchController>(panel)->args.pveId;
            default: return 0;
        }
    };
    auto doorClicks = [] {
        int32_t n = 0;
        for (const auto& played : AudioManager::Instance->SoundSource()->history())
            n += played.oneShot && played.clip == "Door_Click";
        return n;
    };
    struct Case {
        const char* name;
        int32_t level;
        uint32_t crystalsTaken;  // the grades of 108 taken
        int32_t guideOnly;       // the level the tutorial lets a tap reach; 0 for any
        bool handlerTakes;
        std::optional<UIPanel> opened;
        int32_t argument;
        bool needPass;
    };
    const Case cases[] = {
        {"an unreached level only says so", 301, 0, 0, false, std::nullopt, 0, true},
        {"a campaign level opens its prepare window", 104, 0, 0, false, UIPanel::PvePrepare, 104, false},
        {"an invaded level opens the invasion window", 102, 0, 0, false, UIPanel::PveInvade, 0, false},
        {"a crystal level with rewards left", 108, 0, 0, false, UIPanel::PveCrystal, 108, false},
        {"a crystal level with every reward taken", 108, 7, 0, false, UIPanel::PveBranch, 10108, false},
        {"the tutorial waits for a tap on another level", 104, 0, 101, false, std::nullopt, 0, false},
        {"the tutorial's check comes before the reach", 301, 0, 101, false, std::nullopt, 0, false},
        {"a handler takes the tap", 104, 0, 0, true, std::nullopt, 0, false},
        {"a handler's cancel comes before the reach", 301, 0, 0, true, std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pve.PveCrystal.clear();
        if (c.crystalsTaken) pve.PveCrystal[1081].value = c.crystalsTaken;
        GuideManager::Instance->click_pve_only = c.guideOnly;
        handlerTakes = c.handlerTakes;
        // The sound's repeat gate is the clip's length on real time: each tap starts clear.
        AudioManager::Instance->m_sounds.clear();
        const int32_t clicks = doorClicks();
        const size_t tips = testsupport::RootRedTips(testsupport::TipLines::Made).size();

        b.Icon(c.level)->Onclick();
        EXPECT_EQ(doorClicks() - clicks, c.opened ? 1 : 0) << "the sound plays only with a window";
        if (c.opened) {
            const UIPanel opened = *c.opened;
            ASSERT_TRUE(b.kit.StepUntil([&] { return UIManager::IsOpened(opened); }));
            EXPECT_EQ(argumentOf(opened), c.argument);
        } else {
            b.kit.Step(3);
        }
        for (UIPanel other : windows)
            if (!c.opened || other != *c.opened) {
                EXPECT_FALSE(UIManager::IsOpened(other)) << UIPanelName(other);
            }
        const std::vector<std::string> red = testsupport::RootRedTips(testsupport::TipLines::Made);
        ASSERT_EQ(red.size() - tips, c.needPass ? 1u : 0u);
        if (c.needPass) {
            EXPECT_EQ(red.back(), Corvane::UILocalize::Get("Pve_Need_Pass"));
        }
        // A tap the tutorial held leaves it waiting for its own level.
        EXPECT_EQ(GuideManager::Instance->click_pve_only, c.guideOnly);
        if (c.opened) {
            UIManager::Close(*c.opened);
            b.kit.Step(3);
        }
    }
    GuideManager::Instance->click_pve_only = 0;
    EXPECT_TRUE(pve.OnClickPve.Remove(token));
}

// A check point of the endless mode (difficulty 0) opens the endless window of its row, and its tap
// reaches the tutorial: a guide waiting for it starts. The sample map draws no endless level, so
// level 104's icon is given the endless row.
TEST(CheckPointIcon, AnEndlessCheckPointsTapOpensTheEndlessWindowAndStartsTheGuideThatWaitsForIt) {
    Booted b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    GuideManager& guides = *GuideManager::Instance;
    pve.PveStars = {{1011, 1}, {1012, 1}, {1013, 1}};
    ASSERT_TRUE(pve.IsReachPveLevel(104));
    const table::CheckPointDefine* endless = ResManager::Config->GetCheckPointByid(1071);
    ASSERT_NE(endless, nullptr);
    ASSERT_EQ(endless->Difficult, 0);
    CheckPointIcon* icon = b.Icon(104);
    ASSERT_NE(icon, nullptr);
    icon->checkPointDefine = endless;

    GuideModel waiting(900, std::make_shared<std::vector<std::string>>());
    waiting.SetTrigger(GuideTrigger::ClickWuJin);
    waiting.AddEvent(GuideEventType::Free, {60.0f});
    guides.m_guides.emplace(900, waiting);
    ASSERT_EQ(guides.excute_id, 0);
    icon->Onclick();
    ASSERT_TRUE(b.kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Pve); }));
    const auto* window = UIManager::Instance->GetUI<PveController>(UIPanel::Pve);
    EXPECT_EQ(window->args.type, table::BattleType::Endless);
    EXPECT_EQ(window->args.checkPoint, std::optional<int32_t>(1071));
    EXPECT_TRUE(b.kit.StepUntil([&] { return guides.excute_id == 900; }));
}

}  // namespace
