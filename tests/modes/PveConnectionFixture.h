#pragma once
// The PvE-like modes' managers against the local test server over real TCP on 127.0.0.1, on the
// panel test kit: the sample tables and the Lua configuration, the managers a battle start reaches,
// a recording battle-end panel, and a log-in and load of the sample player
// (data/sample/player/sample.json).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "battle/session/BattleSystem.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/RuneSystem.h"
#include "tests/modes/PveSystemFixture.h"
#include "tests/net/login/SampleServerFixture.h"

namespace pvetest {

class PveConnection : public accounttest::SampleServerFixture {
protected:
    PveConnection() : PveConnection([](testsupport::PanelKit&) {}) {}
    // `morePanels` registers the panels a test needs besides the battle-end panel.
    explicit PveConnection(const std::function<void(testsupport::PanelKit&)>& morePanels) {
        kit.Register(UIPanel::BattleEnd, PanelRootKind::AutoSorted,
                     [](engine::UINode& root) { root.Add<pvetest::EndPanel>(); });
        morePanels(kit);
        kit.LoadPanels();
        kit.SetTexts({{"error", "Sweep refused"}});
        MakeManagers<PveSystem, CardSetSystem, ItemSystem, HeroSystem, RuneSystem, MuseumSystem, BattleSystem>();
        pve = PveSystem::Instance;
        cards = CardSetSystem::Instance;
        battles = BattleSystem::Instance;
        pve->m_prepare_view.Set(&views);
        Connect();
    }
    // Logs in as a new account and loads the sample player.
    void LogInAndLoad() { ASSERT_TRUE(SampleServerFixture::LogInAndLoad()); }
    pvetest::EndPanel* End() const { return UIManager::Instance->GetUI<pvetest::EndPanel>(UIPanel::BattleEnd); }
    bool RedTipShown(const std::string& text) const {
        return std::ranges::count(testsupport::RedTipsOf(*tips, testsupport::TipLines::Made), text) > 0;
    }

    pvetest::Views views;
    PveSystem* pve = nullptr;
    CardSetSystem* cards = nullptr;
    BattleSystem* battles = nullptr;
};

}  // namespace pvetest
