// A card dungeon battle on a whole client booted against the local test server: started from the
// level window, played with a finger through the page and the card drag; the server keeps the
// uploaded inputs, and they replay headless to the live battle's hash.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/convert/BattleConvert.h"
#include "battle/run/BattleRun.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/view/BattleScene.h"
#include "battle/view/InputKit.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/RtsCamera.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/dungeon/BattleDungen.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

constexpr const char* kWindow = "UIRoot/UIpanel/Pve/Window";

int64_t Uid(ScreenKit& kit) {
    const auto uids = kit.game().FindPlayers([](int64_t, const SprotoType::player::Player&) { return true; });
    return uids.empty() ? 0 : uids.front();
}

// The recorded inputs of a log, in frame order.
size_t InputCount(const BattleRecord::InputLog& log) {
    size_t n = 0;
    for (const auto& [frame, inputs] : log) n += inputs.size();
    return n;
}

TEST(DungenServer, APlayedDungeonReachesTheServerWhoseKeptInputsReplayToTheLiveHash) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // Cards from the first draw on, a tech offer at every wave end.
    auto& config = const_cast<table::Config&>(*ResManager::Config);
    auto& dungeon = const_cast<table::DungeonsDefine&>(*config.GetDungeons());
    dungeon.Cards = {3, 5};
    dungeon.TechWave = 1;
    for (const table::DungeonsCardDefine& card : config.DungeonsCard)
        const_cast<table::DungeonsCardDefine&>(card).WaveLimit = 0;
    for (const table::DungeonsTechDefine& tech : config.DungeonsTech)
        const_cast<table::DungeonsTechDefine&>(tech).WaveLimit = 0;

    UIManager::Open(PveArgs{.type = table::BattleType::Dungen});
    PveSystem::Instance->DungenAttackRemain = std::max(PveSystem::Instance->DungenAttackRemain, 1);
    EXPECT_TRUE(kit.Click(std::string(kWindow) + "/Hor/ButtonFight"));
    kit.Step();
    // Empty slots ask first; the dialog's OK starts anyway.
    if (UIManager::IsOpened(UIPanel::WinTwoButton)) {
        EXPECT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
    }
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(179).empty(); }));
    ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::Battle); }, std::chrono::seconds(20)));
    auto* screen = UIManager::Instance->GetUI<BattleController>(UIPanel::Battle);
    ASSERT_TRUE(screen && screen->BattleDungen);
    BattleDungen& page = *screen->BattleDungen;
    ASSERT_TRUE(
        kit.StepUntil([&] { return page.cardIconList.size() == 3 && !page.Drawing(); }, std::chrono::seconds(20)));
    Battle& own = *screen->battle;

    // The camera straight down over the map, a ground under every screen point.
    BattleInput* input = BattleScene::Latest()->RootGo->GetComponent<BattleInput>();
    ASSERT_TRUE(input && input->rtsCamera && input->gameCamera);
    const engine::Vector3 centre = testsupport::MapCentre(*own.Map->Logical()->mapInfo);
    testsupport::PinCameraOver(*input, centre);
    engine::GameObject* ground = engine::GameObject::Create("ground");
    ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    ground->AddComponent<engine::BoxCollider>()->size = engine::Vector3(400, 0.01f, 400);

    // A card played by a drag onto the map.
    engine::GameObject& card = *page.cardIconList[0]->gameObject();
    const engine::Vector2 from = kit.ScreenCenter(card);
    const engine::Vector3 at = input->gameCamera->WorldToScreenPoint(centre);
    engine::Touches::Down(from);
    kit.Step();
    for (int32_t i = 1; i <= 4; ++i) {
        const float f = static_cast<float>(i) / 4;
        engine::Touches::Move(engine::Vector2{from.x + (at.x - from.x) * f, from.y + (at.y - from.y) * f});
        kit.Step();
    }
    engine::Touches::Up(engine::Vector2{at.x, at.y});
    kit.Step(3);
    // A delete, the fight started, and the tech offered at the wave's end chosen.
    EXPECT_TRUE(kit.Click(*page.DeleteButton->gameObject()));
    EXPECT_TRUE(kit.Click(*page.cardIconList[0]->DeleteButton->gameObject()));
    EXPECT_TRUE(kit.Click(*page.CancelDeleteButton->gameObject()));
    kit.Step(3);
    EXPECT_TRUE(kit.Click(*page.BattlePauseSpeed->StartButton->gameObject()));
    // The wave plays in real time: slow under the sanitizers on a busy machine.
    ASSERT_TRUE(kit.StepUntil([&] { return page.FeatureBar->activeSelf(); }, std::chrono::seconds(180)));
    EXPECT_TRUE(kit.Click(*page.FeaturePrefab->transform()->parent()->GetChild(0)->gameObject()));
    kit.Step(5);
    const BattleRecord::InputLog& played = own.BattleInfo->BattleRecord->Inputs;
    std::vector<InputType> types;
    for (const auto& [frame, inputs] : played)
        for (const auto& in : inputs) types.push_back(in.type);
    EXPECT_EQ(types, (std::vector<InputType>{InputType::DungenCard, InputType::DeleteDungenCard, InputType::SpawnWave,
                                             InputType::ChooseDungenTech}));

    // The updates carry every input; the server keeps them with the battle in progress.
    const int64_t uid = Uid(kit);
    ASSERT_TRUE(kit.StepUntil([&] {
        const auto running = kit.game().Battles().InProgress(uid);
        size_t kept = 0;
        if (running)
            for (const auto& [frame, in] : running->inputs()) kept += in->one_input().size();
        return kept == InputCount(played);
    }));
    EXPECT_FALSE(kit.RequestsOf(180).empty());
    own.Pause(true);
    const int32_t frame = own.Frame();
    const uint64_t hash = own.StateHash();

    auto log = *kit.game().Battles().InProgress(uid);
    std::unique_ptr<BattleInfo> kept = BattleConvert::ConvertToBattleInfo(log, config);
    ASSERT_NE(kept, nullptr);
    kept->IsReplay = true;
    BattleRun::SideSetup side;
    side.Info = std::shared_ptr<BattleInfo>(std::move(kept));
    side.Map = BattleScene::Latest()->OwnMap;
    auto run = BattleRun::Make(config, std::move(side));
    ASSERT_TRUE(run.Ok()) << run.Error();
    while ((*run)->Frame() < frame && !(*run)->IsOver()) (*run)->Step();
    ASSERT_EQ((*run)->Frame(), frame);
    Battle& replayed = (*run)->Side(0);
    replayed.Pause(true);
    EXPECT_EQ(replayed.StateHash(), hash);
    engine::Object::DestroyImmediate(ground);
    engine::Time::SetTimeScale(1);
}

}  // namespace
