/*
 * Turns a rank entry into the look of a list row. Init stores its own copy of the entry and names
 * the object; Show does the drawing, and Init and Awake both lead to it, so whichever of them
 * comes second draws the row. A row can be filled again with another entry, which is why Show
 * switches the place text and picture on as well as off. Clicking the button uses only the
 * PlayerId that Init left behind.
 */
#include "pvp/panels/PvpMapRank.h"

#include <string>

#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/PlayerSystem.h"
#include "protocol/player/social.h"
#include "pvp/SocialRules.h"
#include "pvp/panels/PvpPanelParts.h"

namespace {

void EnableRankPart(engine::Component* component, bool on) {
    if (component) component->SetEnabled(on);
}

}  // namespace

// The limits are strict and tested from the largest down: 100 stays "100", 101 gives "100+", 1000
// still gives "500+" and 1001 gives "1000+".
std::string PvpMapRank::RankText(int64_t rank) {
    if (rank > 1000) return "1000+";
    if (rank > 500) return "500+";
    if (rank > 200) return "200+";
    if (rank > 100) return "100+";
    return std::to_string(rank);
}

// Pads to two characters: place 7 gives "PvpMapRank07", place 123 gives "PvpMapRank123".
std::string PvpMapRank::ObjectName(int64_t rank) {
    std::string digits = std::to_string(rank);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return "PvpMapRank" + digits;
}

// The child names must stay equal to the slot paths in the class. Parts left out by the flags
// belong to optional slots, so the code using them tests for null.
void PvpMapRank::Build(engine::UINode& row, bool withButton, bool withPodium) {
    row.Text("Rank").Size(100, 40).Pos(-320, 0);
    if (withPodium) row.Image("RankImage").Size(60, 60).Pos(-320, 0).Raycast(false);
    row.Image("Frame").Size(70, 70).Pos(-220, 0).Raycast(false);
    row.Image("Head").Size(60, 60).Pos(-220, 0).Raycast(false);
    row.Text("Name").Size(260, 40).Pos(-20, 0);
    row.Text("Medal").Size(140, 40).Pos(220, 0);
    if (withButton) row.Button("ButtonPlayerInfo", "btn_info").Size(70, 70).Pos(330, 0);
    row.Add<PvpMapRank>();
}

void PvpMapRank::Awake() {
    m_woken = true;
    if (ButtonPlayerInfo) {
        ButtonPlayerInfo->gameObject()->SetActive(true);
        ButtonPlayerInfo->onClick.AddListener([this] { OnclickPlayerInfo(); }, Life());
    }
    if (m_entry) Show();
}

void PvpMapRank::Init(const SprotoType::pvp::PvpCountryRank& entry, bool onlyShowSelf) {
    m_entry = std::make_shared<SprotoType::pvp::PvpCountryRank>(entry);
    m_onlySelf = onlyShowSelf;
    // An entry without a player gets id 0.
    PlayerId = pvp::NarrowUid(entry.player() ? entry.player()->uid() : 0);
    gameObject()->SetName(ObjectName(entry.rank()));
    // A row that has not woken yet has no parts bound: it shows the entry when it wakes.
    if (m_woken) Show();
}

void PvpMapRank::Show() {
    const SprotoType::pvp::PvpCountryRank& entry = *m_entry;
    const int64_t rank = entry.rank();
    if (Text_Rank) {
        Text_Rank->SetText(RankText(rank));
        EnableRankPart(Text_Rank.get(), true);
        // Read as 32 bits, as the place's picture always was: 0 and below ask for "top<n>" too.
        const auto place = static_cast<int32_t>(rank);
        // Place 3 shows "top3" and hides the number lying at the same spot; place 4 hides the
        // picture. A row built without the picture takes the else branch too, where the helper
        // ignores null.
        if (place <= 3 && Image_Rank) {
            EnableRankPart(Image_Rank.get(), true);
            Image_Rank->SetSpriteName("top" + std::to_string(place));
            EnableRankPart(Text_Rank.get(), false);
        } else {
            EnableRankPart(Image_Rank.get(), false);
        }
    }
    // Overrides the place just drawn: an entry with place 57 shows as first here.
    if (m_onlySelf) {
        if (Text_Rank) Text_Rank->SetText("1");
        if (Image_Rank) {
            EnableRankPart(Image_Rank.get(), true);
            Image_Rank->SetSpriteName("top1");
        }
    }
    // m_entry keeps the player alive during this call. Without one, the row shows icon id 0, an
    // empty name and "0" medals.
    const SprotoType::player::BasicPlayer* player = entry.player().get();
    pvppanels::ShowItemIcon(ImageHead.get(), player ? player->head_portrait() : 0);
    pvppanels::ShowItemIcon(ImageFrame.get(), player ? player->head_frame() : 0);
    if (PlayerName) PlayerName->SetText(player ? player->name() : std::string());
    if (Medal) Medal->SetText(std::to_string(player ? player->medal() : 0));
}

void PvpMapRank::OnclickPlayerInfo() {
    if (!PlayerSystem::Instance) return;
    // Captures nothing of the row and looks the manager up again when called, so a reply arriving
    // after the row is gone does no harm.
    const auto hide = [] {
        if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(false);
    };
    // A reply without the player would leave the overlay up for good: the miss hides it too.
    PlayerSystem::Instance->VisitPlayer(
        PlayerId, [hide](const auto&) { hide(); }, hide);
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(true);
}
