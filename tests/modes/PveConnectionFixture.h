#pragma once
// The PvE-like modes' managers against the local test server over real TCP on 127.0.0.1, on the
// panel test kit: the sample tables and the Lua configuration, the managers a battle start reaches,
// a recording battle-end panel, and a log-in and load of the sample player
// (data/sample/player/sample.json).
#include <gtest/gtest.h>
#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "config/Config.h"
#include "core/LuaManager.h"
#include "core/ui/Tips.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "support/GameServerConnection.h"
#include "support/ui/TipsLine.h"
#include "tests/modes/PveSystemFixture.h"
#include "tests/net/login/AccountSupport.h"

namespace pvetest {

inline std::string SourcePath(const std::string& relative) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

inline std::shared_ptr<const table::Config> SampleConfig() {
    std::ifstream in(std::string(SAMPLE_DATA_DIR) + "/Config.bin", std::ios::binary);
    EXPECT_TRUE(in) << "Config.bin of the built sample data set";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto loaded = table::ConfigFromBin(bytes);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded ? std::shared_ptr<const table::Config>(std::move(loaded).Value()) : nullptr;
}

class PveConnection : public accounttest::AccountFixture {
protected:
    PveConnection() : PveConnection([](testsupport::PanelKit&) {}) {}
    // `morePanels` registers the panels a test needs besides the battle-end panel.
    explicit PveConnection(const std::function<void(testsupport::PanelKit&)>& morePanels) {
        base::SetLogEcho(false);
        ResManager::Config = SampleConfig();
        kit.Register(UIPanel::BattleEnd, PanelRootKind::AutoSorted,
                     [](engine::UINode& root) { root.Add<pvetest::EndPanel>(); });
        morePanels(kit);
        kit.LoadPanels();
        kit.SetTexts({{"error", "Sweep refused"}});
        engine::UINode tips(kit.Find("UIRoot/SortedPanel/Tips"));
        TipsInfo* line = testsupport::MakeTipsLine(tips.Child("Line"));
        tipsController = tips.gameObject()->GetComponent<TipsController>();
        if (!tipsController) tipsController = tips.Add<TipsController>();
        tipsController->m_tips_info_model = line;

        engine::GameObject* root = kit.root();
        std::ifstream script(SourcePath("data/sample/ClientConfig.lua"));
        std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(root->AddComponent<LuaManager>()->RunConfigScript(text));
        pve = root->AddComponent<PveSystem>();
        cards = root->AddComponent<CardSetSystem>();
        root->AddComponent<ItemSystem>();
        root->AddComponent<HeroSystem>();
        root->AddComponent<RuneSystem>();
        root->AddComponent<MuseumSystem>();
        battles = root->AddComponent<BattleSystem>();
        pve->m_prepare_view.Set(&views);

        auto sample = server::LoadPlayerTemplate(SourcePath("data/sample/player/sample.json"));
        EXPECT_TRUE(sample.Ok()) << sample.Error();
        server::TestGameServer::Options o;
        if (sample) o.newPlayer = std::move(sample).Value();
        srv = testsupport::StartFastGameServer(std::move(o));
        EXPECT_TRUE(testsupport::ConnectNetManager(*srv, [this] { kit.Step(); }));
    }
    ~PveConnection() override {
        testsupport::StopFastGameServer(srv, [this] { kit.Step(); });
        ResManager::Config = nullptr;
        base::SetLogEcho(true);
    }
    // Logs in as a new account and loads the sample player.
    void LogInAndLoad() {
        LoadingStageMachine::Next(LoadingStage::LoginAccount);
        ASSERT_TRUE(StepUntil([&] { return !driver->outcomes.empty(); }));
        ASSERT_EQ(driver->outcomes, std::vector<int32_t>{0});
        account->LoadPlay([] {});
        ASSERT_TRUE(StepUntil([&] { return player->m_player != nullptr; }));
    }
    pvetest::EndPanel* End() const { return UIManager::Instance->GetUI<pvetest::EndPanel>(UIPanel::BattleEnd); }
    bool RedTipShown(const std::string& text) const {
        return std::ranges::count(testsupport::RedTipsOf(*tipsController, testsupport::TipLines::Made), text) > 0;
    }

    std::unique_ptr<server::TestGameServer> srv;
    pvetest::Views views;
    TipsController* tipsController = nullptr;
    PveSystem* pve = nullptr;
    CardSetSystem* cards = nullptr;
    BattleSystem* battles = nullptr;
};

}  // namespace pvetest
