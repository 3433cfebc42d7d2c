#pragma once
// The museum's pop-ups among the real museum manager on the panel test kit (tests/museum/'s
// fixture), with the pop-up panels registered, the audio manager on the root and texts for the
// keys the pop-ups show. Facilities 7, 8 and 9 unlock at museum levels 5, 5 and 6 (9 without a
// level-1 row); 7 climbs to level 2 (level 2 needs museum level 9), 6 to level 1 with a second
// cost the player cannot pay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/ResManager.h"
#include "core/ui/PanelTemplates.h"
#include "engine/Asset.h"
#include "engine/Resources.h"
#include "museum/panels/MuseumPopups.h"
#include "tests/museum/MuseumFixture.h"

namespace museumpanelstest {

inline constexpr int32_t kShortItem = 7;

inline void AddFacilities(table::ConfigTables& t) {
    struct Row {
        int32_t type, level, museumLevel, exp;
    };
    for (const Row& r : {Row{7, 0, 5, 0}, Row{7, 1, 4, 100}, Row{7, 2, 9, 0}, Row{8, 0, 5, 0}, Row{8, 1, 1, 10},
                         Row{9, 0, 6, 0}, Row{6, 1, 1, 20}}) {
        table::MuseumFacilityDefine row;
        row.Id = r.type * 1000 + r.level;
        row.Type = r.type;
        row.Level = r.level;
        row.MuseumLevel = r.museumLevel;
        row.MuseumExp = r.exp;
        // Every level above 0 costs 50 of the player's 1000 gem stones.
        row.ConsumeType1 = r.level > 0 ? 5 : 0;
        row.ConsumeCount1 = r.level > 0 ? 50 : 0;
        t.MuseumFacility.push_back(row);
    }
    for (auto& row : t.MuseumFacility) {
        row.Icon = "Icon_Facility_" + std::to_string(row.Type);
        row.Name = "facility_" + std::to_string(row.Type) + "_name";
        row.Tips = "facility_" + std::to_string(row.Type) + "_tips_" + std::to_string(row.Level);
        if (row.Id == 6001) {
            row.ConsumeType2 = kShortItem;
            row.ConsumeCount2 = 3;
        }
    }
    for (auto& item : t.Item) item.Icon = "item_" + std::to_string(item.id);
    for (auto& statue : t.MuseumStatue) statue.Name = "statue_" + std::to_string(statue.Id);
}

class MuseumPanelsFixture : public museumtest::MuseumFixture {
protected:
    MuseumPanelsFixture() {
        ResManager::Config = museumtest::Tables(AddFacilities);
        PanelTemplates::Register<MuseumUpgradeController>();
        PanelTemplates::Register<MuseumUnlockStatueController>();
        PanelTemplates::Register<MuseumMovieController>();
        kit.LoadPanels();
        audio = kit.root()->AddComponent<AudioManager>();
        kit.SetTexts({{"Tech_U_level", "Lv.{0}"},
                      {"UI_Max", "Max"},
                      {"UI_Museum_CantUpgrade", "Needs museum level {0}"},
                      {"UI_Museum_Get_Statue_Tips", "New statue: {0}"},
                      {"facility_7_name", "Library"},
                      {"facility_7_tips_1", "Library one"},
                      {"facility_9_name", "Garden"}});
    }
    ~MuseumPanelsFixture() override { engine::Resources::Clear(); }

    void AddMusic(const std::string& name) {
        engine::Resources::Add("Audio/Music/" + name, std::make_shared<engine::AudioClip>(name, 120));
    }
    std::vector<std::string> OneShots() const {
        std::vector<std::string> out;
        for (const auto& played : audio->SoundSource()->history())
            if (played.oneShot) out.push_back(played.clip);
        return out;
    }

    AudioManager* audio = nullptr;
};

}  // namespace museumpanelstest
