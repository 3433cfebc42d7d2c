/*
 * Lays out and fills the rows of the rank and reward lists: recorded runs, season ranks, wave
 * rewards and season reward ranges. The static Build functions create the named nodes, Awake or
 * Start attaches listeners and hides templates, and the Init functions put data in. Filling may be
 * repeated on the same row, so copies made from a template are destroyed before new ones are made.
 * Rank rows keep their record by shared pointer, and a later click on the head or replay button
 * passes that record's data to the rankrow helpers. A season row also writes its expanded state
 * back to its list entry, from which the next fill restores it.
 */
#include "modes/windows/RankRows.h"

#include <string>
#include <utility>

#include "config/Config.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "modes/PveViews.h"
#include "modes/windows/RankRowParts.h"
#include "net/login/AccountSystem.h"
#include "player/Accessors.h"

namespace {

using accessors::Tables;

// Takes the component and switches its whole object, so child nodes disappear with it; a null
// component is skipped.
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Builds the parts every rank row has: head button with head and frame, skin, quality, name.
void BuildPlayerParts(engine::UINode& row) {
    // PveBranchRank::Build finds this button again by its name in order to move it, so the two
    // names must stay the same.
    engine::UINode head = row.Button("ButtonHead").Size(90, 90).Pos(-330, 0);
    head.Image("Head").Size(80, 80);
    head.Image("Frame").Size(90, 90);
    row.Image("HeroSkin").Size(100, 120).Pos(-200, 0);
    row.Image("Quality").Size(100, 120).Pos(-200, 0);
    row.Text("Name").Size(220, 36).Pos(-20, 30);
}

}  // namespace

// ---- a recorded run ----------------------------------------------------------------------------

void PveRank::Build(engine::UINode& row) {
    row.Size(760, 143);
    row.Add<PveRank>();
    BuildPlayerParts(row);
    row.Text("LoginTime").Size(220, 30).Pos(-20, -20);
    row.Toggle("ShowDetail").Size(120, 60).Pos(200, 0);
    row.Button("ButtonReplay", "btn_blue").Size(100, 60).Pos(320, 0);
}

void PveRank::Awake() {
    // The listeners capture this, and Life() ties them to the component so that they do not
    // outlast it.
    if (ShowDetailToggle)
        ShowDetailToggle->onValueChanged.AddListener(
            [this](bool on) {
                // Only switching on is passed on. When SelectFirstRank turns the other rows off,
                // the owner therefore hears nothing from them.
                if (on) ShowDetail();
            },
            Life());
    if (m_button_head) m_button_head->onClick.AddListener([this] { OnclickIcon(); }, Life());
    if (m_button_replay) m_button_replay->onClick.AddListener([this] { ReplayVideo(); }, Life());
}

void PveRank::InitIcon(std::shared_ptr<SprotoType::pvp::PveRank> rank, int32_t type, ShowDetailCallback onShowDetail) {
    m_rank = std::move(rank);
    battleType = type;
    ShowDetailAction = std::move(onShowDetail);
    // The fields are replaced before this return, so after a null record the replay and head
    // buttons do nothing instead of acting on the previous run.
    if (!m_rank) return;
    const SprotoType::player::BasicPlayer* player = m_rank->player().get();
    rankrow::ShowItemIcon(ImageHead.get(), player ? player->head_portrait() : 0);
    rankrow::ShowItemIcon(ImageFrame.get(), player ? player->head_frame() : 0);
    const SprotoType::rep::Hero* hero = rankrow::MainHero(m_rank->battle_log().get());
    rankrow::ShowHeroSkin(ImageHeroSkin.get(), hero);
    rankrow::ShowQuality(heroQualityImage.get(), hero);
    SetText(m_text_name.get(), player ? player->name() : "");
    // The age is worked out once, at fill time; nothing in this row advances it afterwards.
    SetText(m_text_login_time.get(), rankrow::AgoText(GameTime::GameSystemTime(), m_rank->ts()));
}

void PveRank::ReplayVideo() {
    // A record without a log still reaches Replay, which answers it with the version tip.
    if (m_rank) rankrow::Replay(m_rank->battle_log().get(), battleType);
}

void PveRank::ShowDetail() {
    if (ShowDetailAction) ShowDetailAction(this);
}

void PveRank::OnclickIcon() {
    if (m_rank) rankrow::Visit(m_rank->player().get());
}

// ---- a season rank row -------------------------------------------------------------------------

void PveBranchRank::Build(engine::UINode& row) {
    row.Size(760, Height);
    row.Add<PveBranchRank>();
    row.Image("Top").Size(70, 70).Pos(-330, 0);
    row.Text("Rank").Size(70, 40).Pos(-330, 0);
    BuildPlayerParts(row);
    // The shared layout puts the head at -330, where this row has its place number and top
    // picture, so the head moves right to -240.
    row.Find("ButtonHead").Pos(-240, 0);
    row.Text("Wave").Size(100, 36).Pos(120, 20);
    row.Text("Score").Size(120, 36).Pos(120, -20);
    row.Child("Stars").Size(150, 30).Pos(-20, -30).Image("Star").Size(24, 24).Active(false);
    row.Button("ButtonReplay", "btn_blue").Size(100, 60).Pos(250, 0);
    row.Toggle("Expand").Size(60, 60).Pos(340, 0);
    // Level is a child of HeroIcon: its position is relative to the icon, and it vanishes with the
    // icon when ShowLineUp hides that.
    row.Image("HeroIcon").Size(70, 70).Pos(-120, -40).Text("Level", "", 18).Size(70, 20).Pos(0, -30);
    engine::UINode unit = row.Child("LineUp").Size(400, 60).Pos(0, -100).Child("Unit");
    RankUnit::Build(unit);
    unit.Active(false);
}

void PveBranchRank::Awake() {
    if (ButtonImage) ButtonImage->onClick.AddListener([this] { OnclickIcon(); }, Life());
    if (m_button_rep) m_button_rep->onClick.AddListener([this] { OnclickReplay(); }, Life());
    // Unlike the detail toggle of PveRank, both directions matter here, since closing the row has
    // to shrink it again.
    if (ExpandToggle) ExpandToggle->onValueChanged.AddListener([this](bool on) { OnExpandToggleChanged(on); }, Life());
    Show(m_obj_star_model.get(), false);
    Show(rankUnit.get(), false);
}

void PveBranchRank::InitIcon(std::shared_ptr<SprotoType::pvp::PveBranchRank> row, int32_t type) {
    m_rank = std::move(row);
    battleType = type;
    if (!m_rank) return;
    // Places 1 to 3 show a picture and an empty number; all others show the number alone. Place 2
    // gives the sprite "top2" and no text, place 4 gives no sprite and the text "4".
    const std::string top = rankrow::TopSprite(m_rank->rank());
    if (m_image_top) m_image_top->SetSpriteName(top);
    Show(m_image_top.get(), !top.empty());
    SetText(m_text_rank.get(), top.empty() ? std::to_string(m_rank->rank()) : "");
    const SprotoType::player::BasicPlayer* player = m_rank->player().get();
    SetText(m_text_name.get(), player ? player->name() : "");
    rankrow::ShowItemIcon(Image_Head.get(), player ? player->head_portrait() : 0);
    rankrow::ShowItemIcon(Image_Frame.get(), player ? player->head_frame() : 0);
    const SprotoType::rep::Hero* hero = rankrow::MainHero(m_rank->battle_log().get());
    rankrow::ShowHeroSkin(Image_HeroSkin.get(), hero);
    rankrow::ShowQuality(Image_Quility.get(), hero);
    SetText(m_text_wave.get(), std::to_string(m_rank->wave()));
    SetText(m_text_score.get(), std::to_string(m_rank->score()));
    for (engine::GameObject* star : m_stars) engine::Object::Destroy(star);
    m_stars.clear();
    if (m_obj_star_model && hero)
        for (int64_t i = 0; i < hero->star() && i < 10; ++i)
            if (engine::Image* star = UIManager::CloneChildren(m_obj_star_model.get()))
                m_stars.push_back(star->gameObject());
    // The row owns m_units between fills; ShowLineUp destroys what it holds and puts the new
    // copies in.
    rankrow::ShowLineUp(m_rank->battle_log().get(), m_icon_hero.get(), m_text_hero_level.get(), rankUnit.get(),
                        m_units);
    // Without an account the id is 0, which is never taken as a match, so a record whose uid is 0
    // does not pass for the user's own. The replay button is shown only on the user's own row.
    const int64_t self = AccountSystem::Instance ? AccountSystem::Instance->m_user_id : 0;
    Show(m_button_rep.get(), player && self != 0 && player->uid() == self);
}

void PveBranchRank::InitIcon(EndlessRankData* data, int32_t type) {
    // A plain pointer to the list's entry, through which OnExpandToggleChanged stores the choice.
    // The entry must live as long as this row may still use it.
    rankData = data;
    if (!data) return;
    InitIcon(data->data, type);
    // Set without notifying, because the listener would run OnExpandToggleChanged and report a
    // size change to the list while the row is only being filled.
    if (ExpandToggle) ExpandToggle->SetIsOnWithoutNotify(data->IsExpand);
    // The height follows the entry's state on each fill, so a row that showed an expanded entry
    // before does not keep that height for a closed one.
    if (engine::ListItem* item = GetComponent<engine::ListItem>())
        if (engine::RectTransform* rect = item->CachedRectTransform())
            rect->SetSizeWithCurrentAnchors(1, data->IsExpand ? ExpandHeight : Height);
}

void PveBranchRank::OnclickReplay() {
    if (m_rank) rankrow::Replay(m_rank->battle_log().get(), battleType);
}

void PveBranchRank::OnclickIcon() {
    if (m_rank) rankrow::Visit(m_rank->player().get());
}

void PveBranchRank::OnExpandToggleChanged(bool on) {
    engine::ListItem* item = GetComponent<engine::ListItem>();
    // Without an entry to store the state in, or a list to tell, the row keeps its size.
    if (!rankData || !item || !item->ParentListView) return;
    // The state is stored and the new height set before the list is told, so whatever the list
    // does in response, including a refill through InitIcon, finds both up to date.
    rankData->IsExpand = on;
    if (engine::RectTransform* rect = item->CachedRectTransform())
        rect->SetSizeWithCurrentAnchors(1, on ? ExpandHeight : Height);
    item->ParentListView->OnItemSizeChanged(item->ItemIndex);
}

// ---- a ladder wave reward ----------------------------------------------------------------------

void EndLessRankRewardIcon::Build(engine::UINode& icon) {
    icon.Size(120, 160);
    icon.Add<EndLessRankRewardIcon>();
    icon.Text("Wave").Size(120, 30).Pos(0, 60);
    icon.Image("Icon").Size(80, 80);
    icon.Text("Number").Size(120, 30).Pos(0, -60);
    icon.Image("Reach").Size(40, 40).Pos(40, 40);
}

// The values are kept in fields so that UpdateData can redraw the icon later without being given
// them again, for instance after the reached wave has changed.
void EndLessRankRewardIcon::Init(int32_t itemId, int32_t number, int32_t waveNumber) {
    ItemId = itemId;
    Number = number;
    WaveNumber = waveNumber;
    UpdateData();
}

void EndLessRankRewardIcon::UpdateData() {
    SetText(Text_Wave.get(), Corvane::UILocalize::Get("Pve_Endless_Wave", WaveNumber));
    rankrow::ShowItemIcon(Image_Icon.get(), ItemId);
    SetText(Text_Number.get(), std::to_string(Number));
    const PveLadderView* ladder = PveSystem::Instance ? PveSystem::Instance->LadderView() : nullptr;
    // The mark includes the wave itself: with a SelfWaveNum of 30, the icons for waves 20 and 30
    // are marked and the one for 40 is not. Without a ladder view it is hidden.
    Show(Obj_Reach.get(), ladder && ladder->SelfWaveNum() >= WaveNumber);
}

// ---- a season reward range ---------------------------------------------------------------------

void EndLessRewardIcon::Build(engine::UINode& icon) {
    icon.Size(700, 120);
    icon.Add<EndLessRewardIcon>();
    icon.Text("Name").Size(200, 40).Pos(-240, 0);
    engine::UINode item = icon.Child("Items").Size(440, 100).Pos(100, 0).Image("Item").Size(80, 80).Active(false);
    item.Text("Count").Size(80, 24).Pos(0, -30);
    item.Add<ItemIcon>();
}

void EndLessRewardIcon::Init(int32_t rewardId) {
    RewardId = rewardId;
    Show();
}

// Inside this class the name Show means this member, which hides the helper function of the same
// name above.
void EndLessRewardIcon::Show() {
    for (engine::GameObject* item : m_items) engine::Object::Destroy(item);
    m_items.clear();
    const table::Config* config = Tables();
    const table::EndLessRewardDefine* row = config ? config->GetEndLessRewardByid(RewardId) : nullptr;
    // The old icons are already gone here, so an unknown reward id leaves an empty row, not the
    // previous content.
    if (!row) {
        SetText(Text_Name.get(), "");
        return;
    }
    // Reward is a flat list of item id and count in turn. Testing i + 1 drops an odd last value
    // and also copes with an empty list: five values give two icons.
    for (size_t i = 0; i + 1 < row->Reward.size(); i += 2) {
        ItemIcon* icon = m_item_model ? UIManager::CloneChildren(m_item_model.get()) : nullptr;
        if (!icon) continue;
        icon->gameObject()->SetActive(true);
        icon->UpdateIcon(row->Reward[i], row->Reward[i + 1]);
        m_items.push_back(icon->gameObject());
    }
    // A range of a single place, where both ends are equal, uses the text with one number; a wider
    // range uses the one with two.
    SetText(Text_Name.get(), row->RankMin == row->RankMax
                                 ? Corvane::UILocalize::Get("UI_Ranking_1", row->RankMin)
                                 : Corvane::UILocalize::Get("UI_Ranking_2", row->RankMax, row->RankMin));
}

// ---- a branch level's wave reward --------------------------------------------------------------

void PveBranchRewardIcon::Build(engine::UINode& icon) {
    icon.Size(100, 140);
    icon.Add<PveBranchRewardIcon>();
    icon.Button("Button").Size(90, 90);
    icon.Text("Wave").Size(100, 30).Pos(0, 55);
    icon.Text("RewardName").Size(200, 30).Pos(0, -55);
    engine::UINode item = icon.Child("Items").Size(200, 90).Pos(0, -100).Image("Item").Size(60, 60);
    item.Text("Count").Size(60, 24).Pos(0, -24);
    item.Add<ItemIcon>();
    icon.Image("Unget").Size(90, 90);
    icon.Image("Get").Size(90, 90);
    icon.Image("Get1").Size(40, 40).Pos(30, 30);
}

// Build leaves the item template active, so it is hidden here. Copies that Init has already made
// are separate objects and stay as they are.
void PveBranchRewardIcon::Start() { Show(m_reward_item_model.get(), false); }

void PveBranchRewardIcon::Init(int32_t wave, bool get, const table::CheckPointDefine& checkPoint) {
    m_wave = wave;
    SetText(m_text_wave.get(), std::to_string(wave));
    SetText(m_text_reward_name.get(), Corvane::UILocalize::Get("Pve_Endless_PrizeWave", wave));
    // Unget and the pair Get and Get1 exclude each other, so all three are set on each call and a
    // repeated Init can go either way.
    Show(m_obj_unget.get(), !get);
    Show(m_obj_get.get(), get);
    Show(m_obj_get_1.get(), get);
    // The old icons are removed before the lookup, so a wave without rewards ends up with none and
    // not with those of the wave shown before.
    for (ItemIcon* icon : m_rewards)
        if (icon) engine::Object::Destroy(icon->gameObject());
    m_rewards.clear();
    const auto& rewards = checkPoint.reward_branch();
    // The lookup needs the exact wave: a reward listed for wave 10 is not found for wave 11.
    auto it = rewards.find(wave);
    if (it == rewards.end() || !m_reward_item_model) return;
    for (const table::ItemStack& item : it->second) {
        ItemIcon* icon = UIManager::CloneChildren(m_reward_item_model.get());
        if (!icon) continue;
        icon->gameObject()->SetActive(true);
        icon->UpdateIcon(item.id, item.count);
        m_rewards.push_back(icon);
    }
}
