/*
 * Fills the announcement pop-ups for new and upgraded towers, weapons and runes. Each Open runs
 * the base open, looks up the config row for args.id and passes its icon and name to ShowThing,
 * with nulls in their place when there is no row; the level pop-ups then write args.level. The
 * Build functions make the nodes that the header's slots find by path, such as "Level", so a name
 * changed on one side must change on the other.
 */
#include "screens/heroes/TowerRunePopups.h"

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "engine/ui/UIBuilder.h"

namespace {

const table::TechDefine* TechRow(int32_t type) {
    const table::Config* config = ResManager::Config.get();
    return config ? config->GetTechByTechType(type) : nullptr;
}

const table::RuneDefine* RuneRow(int32_t id) {
    const table::Config* config = ResManager::Config.get();
    return config ? config->GetRuneById(id) : nullptr;
}

// What("ShowRuneUp", "rune", 12) gives "ShowRuneUp: rune 12", which tells ShowThing's caller and
// the id apart.
std::string What(const char* panel, const char* kind, int32_t id) {
    return std::string(panel) + ": " + kind + " " + std::to_string(id);
}

void BuildLevel(engine::UINode& root) { root.Text("Level", "", 36).Size(200, 60).Pos(0, -150); }

}  // namespace

// ---- ShowNewTower --------------------------------------------------------------------------

void ShowNewTowerController::Build(engine::UINode& root) {
    announce::Build(root);
    announce::BuildShare(root);
}

void ShowNewTowerController::Awake() {
    AnnouncePopup::Awake();
    if (m_button_share) m_button_share->onClick.AddListener([this] { OnClickShare(); }, Life());
}

void ShowNewTowerController::Open() {
    UIController::Open();
    const table::TechDefine* row = TechRow(args.id);
    ShowThing(row ? &row->Icon : nullptr, row ? &row->Name : nullptr, What("ShowNewTower", "tech", args.id));
}

// Built from args at each call, so OnClickShare and LikeSuccess describe the same tower without a
// stored request, as long as args stay unchanged between them. Without a tech row the shown name
// is empty, while the subject id is still filled in.
ShareLink::Request ShowNewTowerController::ShareRequest() const {
    const table::TechDefine* row = TechRow(args.id);
    return {.row = ShareLink::kTowerRow,
            .subject = args.id,
            .shownName = row ? Corvane::UILocalize::Get(row->Name) : std::string(),
            .title = "测试新塔Title",
            .content = "测试新塔Info",
            .outcomeLine = "分享武器返回结果",
            .shareType = ShareLink::kTowerShare};
}

void ShowNewTowerController::OnClickShare() { ShareLink::Share(ShareRequest()); }

void ShowNewTowerController::LikeSuccess(bool shared) { ShareLink::Outcome(ShareRequest(), shared); }

// ---- ShowTowerUp, ShowWeaponUp -------------------------------------------------------------

void TechLevelPopup::Build(engine::UINode& root) {
    announce::Build(root);
    BuildLevel(root);
}

void TechLevelPopup::Open() {
    UIController::Open();
    const table::TechDefine* row = TechRow(args.id);
    // PanelName() comes from the concrete pop-up, which lets one Open serve both the tower and the
    // weapon.
    ShowThing(row ? &row->Icon : nullptr, row ? &row->Name : nullptr, What(PanelName(), "tech", args.id));
    announce::SetText(m_text_level, std::to_string(args.level));
}

// ---- ShowNewRune, ShowRuneUp ---------------------------------------------------------------

void ShowNewRuneController::Build(engine::UINode& root) { announce::Build(root); }

void ShowNewRuneController::Open() {
    UIController::Open();
    const table::RuneDefine* row = RuneRow(args.id);
    ShowThing(row ? &row->Icon : nullptr, row ? &row->Name : nullptr, What("ShowNewRune", "rune", args.id));
}

void ShowRuneUpController::Build(engine::UINode& root) {
    announce::Build(root);
    BuildLevel(root);
}

void ShowRuneUpController::Open() {
    UIController::Open();
    const table::RuneDefine* row = RuneRow(args.id);
    ShowThing(row ? &row->Icon : nullptr, row ? &row->Name : nullptr, What("ShowRuneUp", "rune", args.id));
    announce::SetText(m_text_level, std::to_string(args.level));
}
