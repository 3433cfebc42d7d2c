// The battle screen's speaking widgets over real sides: the hero's bubble on move-point changes,
// the full-screen message holding game time (also when a second comes while one is open), and the
// PvP badge over a hero (none without a hero view, the local player's hero blinking).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Hero.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/hud/TalkBubbles.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/UnitViewComponent.h"
#include "core/ui/TouchWidgets.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/ui/UIBuilder.h"
#include "player/PlayerModel.h"

namespace {

using testsupport::BattleScreenKit;

TEST(HeroTalk, MovePointsFallingAbove3SayALineOfTheHeroAndOtherChangesStaySilent) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    HeroTalk& talk = *kit.Screen().HeroTalk;
    EXPECT_FALSE(talk.gameObject()->activeSelf()) << "hidden until it talks";
    ::Hero& hero = *kit.Own().Hero;
    auto* follow = talk.GetComponent<UIFollowTarget>();
    ASSERT_NE(follow, nullptr);
    // Without a model row the head height counts as 0, so the bubble is expected 0.5 above the
    // hero's own y.
    const float head = hero.Prop->ModelDefine ? static_cast<float>(hero.Prop->ModelDefine->Head) : 0.0f;
    EXPECT_FLOAT_EQ(follow->AdjustModelPos.y, static_cast<float>(hero.Prop->Pos().y) + head + 0.5f);

    // The test edits a copy, so the loaded table keeps its lines. The widget holds a pointer to
    // this local row, so the row must outlive each later call, and clearing its tips further down
    // reaches the widget without setting the pointer again. With a single tip, the key checked
    // below can only be that one.
    table::HeroDefine row = *talk.heroDef;
    row.MovePointTips = {"Hero_Tip_A"};
    talk.heroDef = &row;
    struct Case {
        int32_t before, after;
        bool talks;
    };
    // The value after the change has to be above 3 and differ from the one before: 5 to 4 talks, 4
    // to 3 ends too low, 4 to 4 is no change. A rise counts too, as 2 to 6 shows.
    for (const Case c : {Case{5, 4, true}, Case{4, 3, false}, Case{4, 4, false}, Case{2, 6, true}}) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
        // Hidden again for each case; otherwise the bubble opened by 5 to 4 would still be showing
        // when 4 to 3 is checked.
        talk.gameObject()->SetActive(false);
        talk.OnMovePointChanged(c.before, c.after);
        EXPECT_EQ(talk.gameObject()->activeSelf(), c.talks);
    }
    EXPECT_EQ(talk.LastKey(), "Hero_Tip_A");

    // A route being planned keeps it quiet.
    auto* input = kit.Scene().RootGo->GetComponent<BattleInput>();
    ASSERT_NE(input, nullptr);
    input->PlannedRoute.push_back(BattleGrid{1, 1});
    talk.gameObject()->SetActive(false);
    // 6 to 5 would talk by the cases above, so the planned route is what silences it.
    talk.OnMovePointChanged(6, 5);
    EXPECT_FALSE(talk.gameObject()->activeSelf());
    input->PlannedRoute.clear();

    // A hero row without lines says nothing.
    row.MovePointTips.clear();
    // The route is empty again and the bubble still hidden from the check before, so only the
    // missing lines can keep it silent here.
    talk.OnMovePointChanged(6, 5);
    EXPECT_FALSE(talk.gameObject()->activeSelf());
}

class BgTalkTest : public EngineTest {};

// The scale starts at 2, not the usual 1, so a plain reset to 1 would fail. The second message
// arrives while the scale is already 0; saving the scale again at that point would bring back 0 at
// the end.
TEST_F(BgTalkTest, ASecondMessageWaitsItsTurnAndTheTimeScaleFromBeforeTheFirstComesBack) {
    engine::UINode canvas = engine::MakeCanvas("Canvas");
    engine::UINode node = canvas.Child("BgTalk").Active(false);
    node.Text("InfoText");
    node.Button("CloseButton");
    auto* message = node.Add<BgTalk>();
    engine::Time::SetTimeScale(2);
    message->ShowTalk("Map_Text_1");
    EXPECT_TRUE(message->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    message->ShowTalk("Map_Text_2");
    EXPECT_EQ(message->Waiting(), 1);
    // Closing the first message brings up the waiting one in the same call, and game time stays
    // stopped between the two.
    message->CloseButton->onClick.Invoke();
    EXPECT_TRUE(message->gameObject()->activeSelf()) << "the second message shows";
    EXPECT_EQ(message->InfoText->text(), "Map_Text_2");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    message->CloseButton->onClick.Invoke();
    EXPECT_FALSE(message->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
    // The time scale is static, shared by whatever runs next in this process.
    engine::Time::SetTimeScale(1);
}

// A badge on the battle screen's canvas for a side.
BattleTipsMeInPvp* Badge(BattleScreenKit& kit) {
    // Starts inactive, so a badge that is found hidden after Init was never shown by it.
    engine::UINode node = engine::UINode(kit.Screen().gameObject()).Child("BattleTipsMeInPvp").Active(false);
    node.Add<UIFollowTarget>();
    node.Image("IconFrame");
    node.Image("Icon");
    node.Text("Name");
    node.Child("TipsNode");
    return node.Add<BattleTipsMeInPvp>();
}

TEST(BattleTipsMeInPvp, AHeroWithoutAViewShowsNoBadgeAndTheLocalPlayersHeroBlinks) {
    BattleScreenKit kit;
    auto own = kit.Setup("pvp-robot-pair", 0);
    auto robot = kit.Setup("pvp-robot-pair", 1);
    own->Playerinfo.name = "Ann";
    // An id with no item row, to take the path where the head picture cannot be found.
    own->Playerinfo.headId = 987654321;
    ASSERT_TRUE(kit.Load(own, robot));
    Battle& side = kit.Own();
    {
        // This capture ends with the block, so the second one below holds only what the second
        // badge logs.
        base::LogCapture log;
        BattleTipsMeInPvp* badge = Badge(kit);
        UnitView* before = side.Hero->View;
        side.Hero->View = nullptr;
        badge->Init(side);
        // Put back straight after Init, before the checks, so the missing view lasts for that one
        // call.
        side.Hero->View = before;
        EXPECT_TRUE(log.Contains("battle.Hero.View is null"));
        EXPECT_FALSE(badge->gameObject()->activeSelf());
    }

    // A view of the hero's own with a tintable renderer shows the blink.
    engine::GameObject* model = engine::GameObject::Create("HeroModel");
    auto material = std::make_shared<engine::Material>();
    material->shader = UnitViewComponent::TDShaderName;
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    // Only a shared material is set here, so a material of the renderer's own, checked below, has
    // to come from the blink.
    renderer->SetSharedMaterial(material);
    auto* view = model->AddComponent<UnitViewComponent>();
    UnitView* before = side.Hero->View;
    side.Hero->View = view;
    if (!kit.players->m_player) kit.players->m_player = std::make_unique<PlayerModel>();
    // Giving the local player the own side's uid is what makes this hero the local player's.
    kit.players->m_player->m_player_id = own->Playerinfo.uid;

    base::LogCapture log;
    BattleTipsMeInPvp* badge = Badge(kit);
    badge->Init(side);
    EXPECT_TRUE(log.Contains("head 987654321 has no item row")) << "the badge goes on without the picture";
    EXPECT_EQ(badge->Name->text(), "Ann");
    ASSERT_TRUE(badge->gameObject()->activeSelf());
    EXPECT_FALSE(badge->TipsNode->activeSelf());
    kit.panels.StepSeconds(2.1);
    EXPECT_TRUE(badge->TipsNode->activeSelf());
    kit.panels.StepSeconds(0.1);
    EXPECT_TRUE(renderer->HasOwnMaterial()) << "the local player's hero blinks";
    // 2.1 + 0.1 + 20.0 makes 22.2 s since Init, just past the 22 s the badge stays.
    kit.panels.StepSeconds(20.0);
    EXPECT_FALSE(badge->gameObject()->activeSelf()) << "22 s of game time";
    side.Hero->View = before;
}

}  // namespace
