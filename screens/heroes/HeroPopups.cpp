/*
 * Fills the hero pop-ups from their arguments, the config tables and the player's data. Each Open
 * looks up its row afresh and passes null pointers for a missing one, so the shared announce code
 * can clear the picture and the name. ShowNewHero also changes the player's items: Open works out
 * the hero and star from the item, and OnClickOk later credits pieces from those two fields. The
 * two pop-ups that share build one request for both the sharing and its outcome, again from the
 * hero id that Open stored.
 */
#include "screens/heroes/HeroPopups.h"

#include <memory>
#include <string>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"

namespace {

using accessors::Tables;

const table::HeroDefine* HeroRow(int32_t heroId) {
    const table::Config* config = Tables();
    return config ? config->GetHeroByid(heroId) : nullptr;
}

// Labels a log line, for example "ShowHeroUp: hero 7".
std::string What(const char* panel, const char* kind, int32_t id) {
    return std::string(panel) + ": " + kind + " " + std::to_string(id);
}

// The hero's localised name, "" for a hero without a row.
std::string HeroName(int32_t heroId) {
    const table::HeroDefine* row = HeroRow(heroId);
    return row ? Corvane::UILocalize::Get(row->Name) : std::string();
}

// Null when no player is loaded or the hero is not among the player's heroes. The shared pointer
// keeps the model alive while the caller reads it.
std::shared_ptr<HeroModel> OwnedHero(int32_t heroId) {
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player) return nullptr;
    auto it = player->m_heroes.find(heroId);
    return it == player->m_heroes.end() ? nullptr : it->second;
}

// Looks up the hero first and the star within it, and gives null when either is missing.
const table::HeroWakeDefine* WakeRow(const table::Config& config, int32_t heroId, int32_t star) {
    auto hero = config._herowake_star.find(heroId);
    if (hero == config._herowake_star.end()) return nullptr;
    auto row = hero->second.find(star);
    return row == hero->second.end() ? nullptr : row->second;
}

// Takes the number of wake rows as the last star, which relies on the rows running from star 1
// without gaps: rows 1 to 5 give 5. A hero without rows gives 0.
int32_t LastStar(const table::Config& config, int32_t heroId) {
    auto hero = config._herowake_star.find(heroId);
    return hero == config._herowake_star.end() ? 0 : static_cast<int32_t>(hero->second.size());
}

void ShowHero(engine::Image* icon, engine::Text* name, int32_t heroId, const char* panel) {
    const table::HeroDefine* row = HeroRow(heroId);
    announce::ShowThing(icon, name, row ? &row->Icon : nullptr, row ? &row->Name : nullptr,
                        What(panel, "hero", heroId));
}

}  // namespace

// ---- ShowHeroUp ----------------------------------------------------------------------------

void ShowHeroUpController::Build(engine::UINode& root) {
    announce::Build(root);
    root.Text("LevelBefore", "", 36).Size(120, 60).Pos(-120, -150);
    root.Text("LevelAfter", "", 36).Size(120, 60).Pos(120, -150);
}

// Both levels come from the arguments, not from the hero, so the pop-up shows the step it was
// opened for even if the hero has changed since.
void ShowHeroUpController::Open() {
    UIController::Open();
    ShowHero(m_image_icon, m_text_name, args.heroId, "ShowHeroUp");
    announce::SetText(m_text_before, std::to_string(args.before));
    announce::SetText(m_text_after, std::to_string(args.after));
}

// ---- ShowHeroWake --------------------------------------------------------------------------

void ShowHeroWakeController::Build(engine::UINode& root) {
    announce::Build(root);
    announce::BuildStars(root);
}

void ShowHeroWakeController::Open() {
    UIController::Open();
    ShowHero(m_image_icon, m_text_name, args.id, "ShowHeroWake");
    // The star is read from the player's hero at opening, so the new star must be stored before
    // this pop-up opens. A hero the player does not have shows no stars.
    const std::shared_ptr<HeroModel> hero = OwnedHero(args.id);
    announce::ShowStars(m_image_star, hero ? hero->m_star : 0);
}

// ---- ShowNewHero ---------------------------------------------------------------------------

void ShowNewHeroController::Build(engine::UINode& root) {
    announce::Build(root);
    announce::BuildStars(root);
    announce::BuildShare(root);
}

void ShowNewHeroController::Awake() {
    // The base wires the OK button, so leaving this call out would make that button dead.
    AnnouncePopup::Awake();
    if (m_button_share) m_button_share->onClick.AddListener([this] { OnClickShare(); }, Life());
}

void ShowNewHeroController::Open() {
    UIController::Open();
    // Clears what an earlier opening left. Otherwise an item that is missing or no star hero would
    // show, and on OK credit, the previous hero.
    m_taken = false;
    m_hero_id = 0;
    m_star = 0;
    const table::Config* config = Tables();
    const table::ItemDefine* item = config ? config->GetItemByid(args.itemId) : nullptr;
    if (item && static_cast<ItemType>(item->item_type) == ItemType::StarHero) {
        // For a star hero item param_int is the hero id and the first list entry its star; an
        // empty list means star 0.
        m_hero_id = item->param_int;
        m_star = item->param_int_list.empty() ? 0 : item->param_int_list[0];
    } else if (item) {
        base::LogWarning(What("ShowNewHero", "item", args.itemId) + " is no star hero");
    }
    ShowHero(m_image_icon, m_text_name, m_hero_id, "ShowNewHero");
    announce::ShowStars(m_image_star, m_star);
}

void ShowNewHeroController::OnClickOk() {
    if (!m_taken) {
        // Set before anything is credited, so a second press or back key on the same opening only
        // closes and the pieces are added once.
        m_taken = true;
        const table::Config* config = Tables();
        const table::HeroWakeDefine* wake = config ? WakeRow(*config, m_hero_id, m_star) : nullptr;
        // A missing config gives -1, which joins a negative piece count in the branch that credits
        // nothing.
        const int32_t pieces = config ? config->HeroPieceCount(m_hero_id, m_star) : -1;
        if (!wake || pieces < 0) {
            base::LogWarning(What("ShowNewHero", "hero", m_hero_id) + " has no wake rows up to star " +
                             std::to_string(m_star) + ": no pieces credited");
        } else {
            const std::shared_ptr<HeroModel> owned = OwnedHero(m_hero_id);
            // Compares the star the hero has now, not the star received: with five wake rows a
            // hero at star 4 opens the exchange and one at star 5 does not.
            if (owned && owned->m_star < LastStar(*config, m_hero_id)) UIManager::Open(UIPanel::StardustExchange);
            // The product is made in 64 bits, so a large item count cannot overflow before
            // HeldCount returns it as 32 bits. Two items at 30 pieces each come to 60.
            const int32_t amount = ItemSystem::HeldCount(int64_t{args.count} * pieces, "the pieces of a star hero");
            if (amount > 0 && ItemSystem::Instance) ItemSystem::Instance->AddItem(wake->CostItemId, amount, true);
        }
    }
    // Reached even when nothing could be credited, so bad table data never leaves the pop-up stuck
    // open.
    UIManager::Close(this);
}

// Reads the hero found by Open, so it is meaningful only after an opening.
ShareLink::Request ShowNewHeroController::ShareRequest() const {
    return {.row = ShareLink::kHeroRow,
            .subject = m_hero_id,
            .shownName = HeroName(m_hero_id),
            .title = "测试英雄Title",
            .content = "测试英雄content",
            .outcomeLine = "分享武器返回结果",
            .shareType = ShareLink::kHeroShare};
}

void ShowNewHeroController::OnClickShare() { ShareLink::Share(ShareRequest()); }

// Rebuilds the request rather than keeping the one sent, so the outcome names whichever hero the
// pop-up holds when the answer comes.
void ShowNewHeroController::LikeSuccess(bool shared) { ShareLink::Outcome(ShareRequest(), shared); }

// ---- StardustExchange ----------------------------------------------------------------------

void StardustExchangeController::Build(engine::UINode& root) {
    announce::Build(root);
    root.Text("Count", "", 30).Size(300, 50).Pos(0, -150);
}

// The item is fixed, so a missing row loses only the picture and the name; the held count is still
// shown.
void StardustExchangeController::Open() {
    UIController::Open();
    const int32_t stardust = static_cast<int32_t>(ItemId::Stardust);
    const table::Config* config = Tables();
    const table::ItemDefine* row = config ? config->GetItemByid(stardust) : nullptr;
    ShowThing(row ? &row->Icon : nullptr, row ? &row->Name : nullptr, What("StardustExchange", "item", stardust));
    announce::SetText(m_text_count, std::to_string(accessors::Held(stardust)));
}

// ---- ShowNewHeroSkin -----------------------------------------------------------------------

void ShowNewHeroSkinController::Build(engine::UINode& root) {
    announce::Build(root);
    root.Text("HeroName", "", 28).Size(600, 50).Pos(0, -130);
    root.Text("Converted", "", 28).Size(600, 50).Pos(0, -180);
    announce::BuildShare(root);
}

void ShowNewHeroSkinController::Awake() {
    // As in the new-hero pop-up, the base call is what makes the OK button work.
    AnnouncePopup::Awake();
    if (m_button_share) m_button_share->onClick.AddListener([this] { OnClickShare(); }, Life());
}

void ShowNewHeroSkinController::Open() {
    UIController::Open();
    const table::Config* config = Tables();
    const table::HeroSkinDefine* skin = config ? config->GetHeroSkinByid(args.skinId) : nullptr;
    // A skin without a row gives hero 0, whose name should resolve to no row and so to an empty
    // text.
    m_hero_id = skin ? skin->HeroId : 0;
    ShowThing(skin ? &skin->Picture : nullptr, skin ? &skin->Name : nullptr,
              What("ShowNewHeroSkin", "skin", args.skinId));
    announce::SetText(m_text_hero, HeroName(m_hero_id));
    // Only a positive amount is shown. With 0 the text is emptied and its object hidden, and a
    // later opening with 20 turns it on again.
    announce::SetText(m_text_converted, args.converted > 0 ? std::to_string(args.converted) : std::string());
    if (m_text_converted) m_text_converted->gameObject()->SetActive(args.converted > 0);
}

ShareLink::Request ShowNewHeroSkinController::ShareRequest() const {
    return {.row = ShareLink::kHeroRow,
            .subject = m_hero_id,
            .shownName = HeroName(m_hero_id),
            .title = "皮肤Title",
            .content = "皮肤content",
            .outcomeLine = "分享新皮肤返回结果",
            .shareType = ShareLink::kSkinShare};
}

void ShowNewHeroSkinController::OnClickShare() { ShareLink::Share(ShareRequest()); }

void ShowNewHeroSkinController::LikeSuccess(bool shared) { ShareLink::Outcome(ShareRequest(), shared); }

// ---- SkinExchange --------------------------------------------------------------------------

void SkinExchangeController::Build(engine::UINode& root) {
    announce::Build(root);
    root.Text("Amount", "", 30).Size(300, 50).Pos(0, -150);
}

void SkinExchangeController::Open() {
    UIController::Open();
    const table::Config* config = Tables();
    const table::ItemDefine* row = config ? config->GetItemByid(args.pieceItemId) : nullptr;
    ShowThing(row ? &row->Icon : nullptr, row ? &row->Name : nullptr, What("SkinExchange", "item", args.pieceItemId));
    // The amount is the one passed in, not what the player holds.
    announce::SetText(m_text_amount, std::to_string(args.amount));
}
