#pragma once
// The battle report card: the line-up of a recorded battle (where it was fought, the main hero,
// the god towers, the towers with their weapon techs, the runes), shown beside replays on the
// battle screen, in the PvP replay page, on the result screen's detail and in the level window.
// The card only reads the record it is given.
//
// Its cells are copies of a template under the parent holding them: "GodTowers/Template",
// "Towers/Template" and "Runes/Template" (UIManager::ClonePrefab reuses children, adds missing
// ones, hides the rest). A hero, tower, weapon tech or rune id without its table row leaves that
// cell's picture and name empty, logged: shared and ranked records come from other players.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/sim/setup/BattleInfo.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}
namespace table {
class Config;
}

class VideoReportHero : public engine::MonoBehaviour {
public:
    VideoReportHero() = default;
    VideoReportHero(const VideoReportHero&) = default;

    engine::Slot<engine::Text> LevelText{this, "LevelText", engine::SlotKind::Optional};
    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    // One active copy per star.
    engine::Slot<engine::GameObject> StarTemplate{this, "Stars/Star", engine::SlotKind::Optional};
    engine::Slot<engine::Text> NameText{this, "NameText", engine::SlotKind::Optional};

    void Init(const BattleInfo::Hero& hero, const table::Config& config);
    static void Build(engine::UINode& node);
};

class VideoReportTower : public engine::MonoBehaviour {
public:
    VideoReportTower() = default;
    VideoReportTower(const VideoReportTower&) = default;

    engine::Slot<engine::Text> LevelText{this, "LevelText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> NameText{this, "NameText", engine::SlotKind::Optional};
    engine::Slot<engine::Image> TowerIcon{this, "TowerIcon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> WeaponLvText{this, "WeaponLvText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> WeaponValueText{this, "WeaponValueText", engine::SlotKind::Optional};
    engine::Slot<engine::Image> WeaponIcon{this, "WeaponIcon", engine::SlotKind::Optional};

    // `tower` carries the level the record's techs give it. The weapon tech is the skill tech of
    // the tower's type, else of the type that replaces it in the record; its level and value come
    // from the record's techs (1 and "0%" when the record has none of it).
    void Init(const BattleInfo& battle, const BattleInfo::Tower& tower, const table::Config& config);
    static void Build(engine::UINode& node);
};

class VideoReportRune : public engine::MonoBehaviour {
public:
    VideoReportRune() = default;
    VideoReportRune(const VideoReportRune&) = default;

    engine::Slot<engine::Image> IconImage{this, "IconImage", engine::SlotKind::Optional};
    engine::Slot<engine::Text> LevelText{this, "LevelText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> RuneName{this, "RuneName", engine::SlotKind::Optional};

    void Init(int32_t runeId, int32_t runeLevel, const table::Config& config);
    static void Build(engine::UINode& node);
};

class VideoReport : public engine::MonoBehaviour {
public:
    VideoReport() = default;
    VideoReport(const VideoReport&) = default;

    engine::Slot<engine::Text> LevelInfoText{this, "LevelInfoText", engine::SlotKind::Optional};
    engine::Slot<VideoReportHero> HeroInfo{this, "HeroInfo", engine::SlotKind::Optional};
    engine::Slot<VideoReportHero> GodTowerTemplate{this, "GodTowers/Template", engine::SlotKind::Optional};
    engine::Slot<VideoReportRune> RuneTemplate{this, "Runes/Template", engine::SlotKind::Optional};
    engine::Slot<VideoReportTower> TowerTemplate{this, "Towers/Template", engine::SlotKind::Optional};

    // The set-up record reported on; `m_info` keeps one alive that a window was given to own (the
    // level window's replay list), the battle screen's stays with its battle.
    const BattleInfo* info = nullptr;
    std::shared_ptr<const BattleInfo> m_info;

    // Fills the card from the record with the loaded tables (nothing without them).
    void Init(const BattleInfo& replay);
    void Init(std::shared_ptr<const BattleInfo> replay);

    // The level line of a record, or nullopt where the card leaves the line as it is (a kind
    // without one, or a check point the tables lack).
    static std::optional<std::string> LevelInfo(const BattleInfo& battle, const table::Config& config);
    // The card's children under `node`: the level line, the hero cell and the three templates
    // (before the card's component is added, so that a live card binds them at once).
    static void Build(engine::UINode& node);

private:
    void Fill(const BattleInfo& battle);
};
