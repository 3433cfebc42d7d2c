/*
 * Builds the arena test environment and offers helpers to set up its state and read back what the
 * panel shows. The base fixture runs a registering lambda that sets the data paths, creates the
 * managers and registers the panel templates; the constructor body then fetches the instances the
 * tests use. Tests arrange medals, grooves, items or table rows first and call Open afterwards,
 * since the panel draws from that state. The paths and the guide switch are process-wide, so the
 * destructor puts them back for the next test.
 */
#pragma once
// The arena panel on the panel kit among the real managers (the sample tables, player and
// configuration script in real Lua, the PvP and PvE managers), with the panels it opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Paths.h"
#include "engine/Web.h"
#include "modes/PveSystem.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/ArenaPopups.h"
#include "pvp/panels/PvpController.h"
#include "pvp/panels/PvpPrepareController.h"
#include "pvp/panels/TreasureBoxStatus.h"
#include "screens/heroes/HeroScreensFixture.h"
#include "support/ClientParts.h"
#include "support/TempFolder.h"
#include "tutorial/GuideManager.h"

namespace arenatest {

namespace S = SprotoType;

// A base and not a member, because bases are built in declaration order: the folder must exist
// before HeroScreensFixture's constructor runs the lambda that reads its path.
struct ArenaFolders {
    testsupport::TempFolder saves;
};

class ArenaFixture : private ArenaFolders, public screenstest::HeroScreensFixture {
protected:
    ArenaFixture()
        : HeroScreensFixture([this](testsupport::PanelKit& kit) {
              // Both paths are set before the managers are made, so the managers find the sample
              // data and write their saves to the temporary folder.
              engine::Paths::SetStreamingAssetsPath(SAMPLE_DATA_DIR);
              engine::Paths::SetPersistentDataPath(saves.Path());
              testsupport::MakeManagers<ResManager, SaveManager, GuideManager, PveSystem, PvpSystem>(*kit.root());
              PanelTemplates::Register<PvpController>();
              PanelTemplates::Register<MatchingController>();
              PanelTemplates::Register<PvpGradeUpController>();
              PanelTemplates::Register<PvpPrepareController>();
              PanelTemplates::Register<WinOneButtonController>();
              PanelTemplates::Register<WinTwoButtonController>();
          }) {
        // Keeps the guide out of these tests. The destructor sets it back to false.
        Setting::CloseGuide = true;
        pvp = PvpSystem::Instance;
        // Set here, not in the registering lambda: this class's members are initialised after it ran.
        guides = GuideManager::Instance;
        arena = Panel<PvpController>();
    }
    ~ArenaFixture() override {
        Setting::CloseGuide = false;
        engine::Web::Shutdown();
        engine::Paths::SetStreamingAssetsPath("");
        engine::Paths::SetPersistentDataPath("");
    }
    void Open() {
        kit.Open(UIPanel::Pvp);
        kit.Step();
    }
    static std::string P(std::string_view path) { return "UIRoot/UIpanel/Pvp/" + std::string(path); }
    size_t Count(int32_t tag) { return Sent(tag).size(); }
    // Casts away const so a test can edit rows of the loaded tables. Make the change before
    // opening the panel, or open it again, for it to show.
    table::Config& Tables() { return const_cast<table::Config&>(*ResManager::Config); }
    // Replaces the manager's map with grooves numbered from 1: {0, 1, 2, 2} gives 1 open, 2
    // filled, 3 and 4 locked. Only the manager's pointer changes, not the player model's.
    void Grooves(const std::vector<int64_t>& statuses) {
        auto grooves = std::make_shared<PvpSystem::Grooves>();
        for (size_t i = 0; i < statuses.size(); ++i) {
            auto g = std::make_shared<S::player::PvpChestGroove>();
            g->idx(static_cast<int64_t>(i + 1));
            g->status(statuses[i]);
            (*grooves)[static_cast<int64_t>(i + 1)] = g;
        }
        pvp->TreasureBoxDic = grooves;
    }
    // Moves the count by the difference through the item manager: from 300 held to 10 it uses 290,
    // and an equal count does nothing.
    void SetHeld(int32_t item, int32_t count) {
        const int32_t now = Held(item);
        if (now < count) items->AddItems(std::vector<ItemModel>{ItemModel(item, count - now)}, false);
        if (now > count) items->UseItem(item, now - count, false);
    }
    // The groove cells from the first sibling down: "<index> <the mark shown>".
    std::vector<std::string> Boxes() {
        std::vector<std::string> out;
        engine::Transform* row = kit.Find(P("Window/Boxes"))->transform();
        for (int32_t i = 0; i < row->childCount(); ++i) {
            engine::GameObject* cell = row->GetChild(i)->gameObject();
            if (!cell->activeSelf()) continue;
            std::string shown = std::to_string(cell->GetComponent<TreasureBoxStatus>()->Index);
            for (const char* mark : {"Lock", "Empty", "AlreadyGet"})
                if (cell->transform()->Find(mark)->gameObject()->activeSelf()) shown += std::string(" ") + mark;
            out.push_back(shown);
        }
        return out;
    }
    // The grade cards' medal ranges, in list order.
    std::vector<std::string> GradeCards() {
        std::vector<std::string> out;
        engine::Transform* list = kit.Find(P("ArenaView/List"))->transform();
        for (int32_t i = 0; i < list->childCount(); ++i) {
            engine::GameObject* card = list->GetChild(i)->gameObject();
            if (card->activeSelf())
                out.push_back(
                    card->transform()->Find("LimitMedal")->gameObject()->GetComponent<engine::Text>()->text());
        }
        return out;
    }

    GuideManager* guides = nullptr;
    PvpSystem* pvp = nullptr;
    PvpController* arena = nullptr;
};

}  // namespace arenatest
