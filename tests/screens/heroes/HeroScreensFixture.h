#pragma once
// The hero screens among the real managers they reach, on the panel test kit: the tables of the
// built sample data set, the sample configuration script in real Lua, the sample player loaded as
// the reply of 100 loads it, the floating tips, the screens' own panel templates, and one trace of
// what the stand-ins were asked (SdkTrace).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/PropSystem.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "player/TowerSystem.h"
#include "player/WorkerSysten.h"
#include "protocol/meta/account.h"
#include "screens/heroes/HeroListController.h"
#include "screens/heroes/HeroPopups.h"
#include "screens/heroes/InfoHeroController.h"
#include "screens/heroes/InfoTowerController.h"
#include "screens/heroes/RuneController.h"
#include "screens/heroes/RuneWeaponController.h"
#include "screens/heroes/TechController.h"
#include "screens/heroes/TowerRunePopups.h"
#include "server/PlayerTemplate.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/FBManager.h"
#include "support/ClientParts.h"
#include "support/FacebookDouble.h"
#include "support/ui/PanelKit.h"
#include "support/ui/TipsLine.h"

namespace screenstest {

inline std::string SourcePath(const std::string& relative) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::shared_ptr<const table::Config> SampleConfig() {
    const std::string text = ReadFile(std::string(SAMPLE_DATA_DIR) + "/Config.bin");
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    auto loaded = table::ConfigFromBin(bytes);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded ? std::shared_ptr<const table::Config>(std::move(loaded).Value()) : nullptr;
}

// Ids of the sample data set.
inline constexpr int32_t kRanger = 1001;       // owned at level 10 (its last), star 3 of 5
inline constexpr int32_t kStorm = 1002;        // owned at level 5, star 2
inline constexpr int32_t kRangerPieces = 201;  // wakes 10, 20, 40, 80, 160
inline constexpr int32_t kRangerStar3 = 1301;  // the star hero: the Ranger at star 3
inline constexpr int32_t kExpBook = 1101;      // 500 experience
inline constexpr int32_t kRangerSkin = 10011;  // initial
inline constexpr int32_t kFrostSkin = 10012;   // skin 100192, for sale
inline constexpr int32_t kFrostSkinId = 100192;
inline constexpr int32_t kRune = 1601020;  // not owned by the sample player

class HeroScreensFixture : public ::testing::Test {
protected:
    // `registerMore` registers further panel templates beside the hero screens (another floor's
    // tests on the same managers). It runs while this base is built, so it is handed the kit
    // rather than reaching into the derived fixture.
    explicit HeroScreensFixture(const std::function<void(testsupport::PanelKit&)>& registerMore = {}) {
        base::SetLogEcho(false);
        GameTime::SetGameSystemTime(1714571107);
        ResManager::Config = SampleConfig();
        engine::GameObject* root = kit.root();
        EXPECT_TRUE(
            root->AddComponent<LuaManager>()->RunConfigScript(ReadFile(SourcePath("data/sample/ClientConfig.lua"))));
        testsupport::MakeManagers<CardSetSystem, TechSystem, HeroSystem, TowerSystem, BattleSystem, PropSystem,
                                  RuneSystem, MuseumSystem, WorkerSysten, TaskSystem, BattlePassSystem, DataAnalytics,
                                  FBManager>(*root);
        players = PlayerSystem::Instance;
        items = ItemSystem::Instance;
        techs = TechSystem::Instance;
        heroes = HeroSystem::Instance;
        runes = RuneSystem::Instance;
        museum = MuseumSystem::Instance;
        fb = FBManager::Instance;
        // The panels wake after the managers, as in the client.
        RegisterHeroScreens();
        if (registerMore) registerMore(kit);
        kit.LoadPanels();
        tipsController = testsupport::MakeTipsBar(kit);
        LoadSampleTexts();
        LoadSamplePlayer();
    }
    ~HeroScreensFixture() override {
        ResManager::Config = nullptr;
        GameTime::Reset();
        base::SetLogEcho(true);
    }

    static void RegisterHeroScreens() {
        PanelTemplates::Register<HeroListController>();
        PanelTemplates::Register<InfoHeroController>();
        PanelTemplates::Register<ShowHeroUpController>();
        PanelTemplates::Register<ShowHeroWakeController>();
        PanelTemplates::Register<ShowNewHeroController>();
        PanelTemplates::Register<StardustExchangeController>();
        PanelTemplates::Register<ShowNewHeroSkinController>();
        PanelTemplates::Register<SkinExchangeController>();
        PanelTemplates::Register<ShowNewTowerController>();
        PanelTemplates::Register<ShowTowerUpController>();
        PanelTemplates::Register<ShowWeaponUpController>();
        PanelTemplates::Register<ShowNewRuneController>();
        PanelTemplates::Register<ShowRuneUpController>();
        PanelTemplates::Register<InfoTowerController>();
        PanelTemplates::Register<TechController>();
        PanelTemplates::Register<RuneController>();
        PanelTemplates::Register<RuneWeaponController>();
    }

    // The sample localisation, with the test's own texts over it.
    void LoadSampleTexts(const std::vector<std::pair<std::string, std::string>>& own = {}) {
        std::vector<std::pair<std::string, std::string>> texts;
        const nlohmann::json doc = nlohmann::json::parse(ReadFile(SourcePath("data/sample/localize_en.json")));
        for (const auto& entry : doc.at("content"))
            texts.emplace_back(entry.at("key").get<std::string>(), entry.at("value").get<std::string>());
        texts.insert(texts.end(), own.begin(), own.end());
        kit.SetTexts(texts);
    }

    void LoadSamplePlayer() {
        auto sample = server::LoadPlayerTemplate(SourcePath("data/sample/player/sample.json"));
        ASSERT_TRUE(sample.Ok()) << sample.Error();
        auto player = std::make_shared<SprotoType::player::Player>(sample.Value().player);
        player->uid(4242);
        SprotoType::LoadPlayer::response reply;
        reply.player(player);
        players->OnLoadPlayer(reply);
        kit.Step();
    }

    PlayerModel& Player() { return *players->m_player; }
    HeroModel& Hero(int32_t id) { return *Player().m_heroes.at(id); }
    int32_t Held(int32_t item) const { return items->GetItemCount(item); }
    // The requests sent under a tag, as text.
    std::vector<std::string> Sent(int32_t tag) {
        std::vector<std::string> out;
        for (const auto& s : kit.sink().sent)
            if (s.tag == tag) out.push_back(s.text);
        return out;
    }
    // The texts of the red tips shown so far, oldest first.
    std::vector<std::string> RedTips() const { return testsupport::RedTipsOf(*tipsController); }
    // The active children of the object at the path.
    int32_t ActiveChildren(std::string_view path) const {
        engine::GameObject* go = kit.Find(path);
        if (!go) return -1;
        int32_t n = 0;
        for (int32_t i = 0; i < go->transform()->childCount(); ++i)
            n += go->transform()->GetChild(i)->gameObject()->activeSelf();
        return n;
    }
    template <class C>
    C* Panel() {
        return kit.ui().GetUI<C>(PanelOf<C>::value);
    }

    // Made first: it records every stand-in's call of the fixture's life.
    SdkTrace trace;
    testsupport::FacebookDouble facebook;
    SdkService<facebook::FacebookSdk>::Install useFacebook{facebook};
    testsupport::PanelKit kit;
    TipsController* tipsController = nullptr;
    PlayerSystem* players = nullptr;
    ItemSystem* items = nullptr;
    TechSystem* techs = nullptr;
    HeroSystem* heroes = nullptr;
    RuneSystem* runes = nullptr;
    MuseumSystem* museum = nullptr;
    FBManager* fb = nullptr;
};

}  // namespace screenstest
