/*
 * Builds and fills one row of the dungeon ranking list. Build lays out the widgets, Awake wires
 * the buttons and hides the templates, and InitIcon fills the row from a record, possibly many
 * times for one row. The expanded flag lives in the list's data and not in the row, so it survives
 * when the row shows another entry. The clicks work on the record stored last.
 */
#include "modes/dungeon/DungenRank.h"

#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UIBuilder.h"
#include "modes/windows/RankRowParts.h"

namespace {

// Accepts null, so widgets a row lacks need no test at the call.
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

void DungenRank::Build(engine::UINode& row) {
    row.Size(760, Height);
    row.Add<DungenRank>();
    // Icon and number share one spot because InitIcon shows only one of them.
    row.Image("RankIcon").Size(70, 70).Pos(-330, 0);
    row.Text("RankText").Size(70, 40).Pos(-330, 0);
    engine::UINode head = row.Button("ButtonHead").Size(90, 90).Pos(-240, 0);
    head.Image("Head").Size(80, 80);
    head.Image("Frame").Size(90, 90);
    row.Image("HeroSkin").Size(100, 120).Pos(-120, 0);
    row.Image("Quality").Size(100, 120).Pos(-120, 0);
    row.Text("Name").Size(220, 36).Pos(40, 30);
    row.Text("Wave").Size(100, 36).Pos(200, 20);
    row.Text("Score").Size(120, 36).Pos(200, -20);
    row.Child("Stars").Size(150, 30).Pos(40, -30).Image("Star").Size(24, 24).Active(false);
    row.Button("ButtonReplay", "btn_blue").Size(100, 60).Pos(300, 0);
    row.Toggle("Expand").Size(60, 60).Pos(360, 0);
    row.Image("HeroIcon").Size(70, 70).Pos(40, -40).Text("Level", "", 18).Size(70, 20).Pos(0, -30);
    engine::UINode unit = row.Child("LineUp").Size(400, 60).Pos(40, -100).Child("Unit");
    RankUnit::Build(unit);
    unit.Active(false);
}

void DungenRank::Awake() {
    if (m_button_replay) m_button_replay->onClick.AddListener([this] { OnclickReplay(); }, Life());
    if (ExpandToggle) ExpandToggle->onValueChanged.AddListener([this](bool on) { OnExpandToggleChanged(on); }, Life());
    if (playerInfoBtn) playerInfoBtn->onClick.AddListener([this] { OnclickIcon(); }, Life());
    Show(m_obj_star_model.get(), false);
    Show(rankUnit.get(), false);
}

// Fills the row from list data, then restores its expanded state. Null data leaves the old
// contents standing, but the expand toggle then no longer acts.
void DungenRank::InitIcon(DungenRankData* data, int32_t type, int32_t place, BattleScreenView* battle) {
    rankData = data;
    if (!data) return;
    InitIcon(data->data, type, place, battle);
    // Set without notifying, since a notification would run OnExpandToggleChanged and make the
    // list measure again while the row is only being filled.
    if (ExpandToggle) ExpandToggle->SetIsOnWithoutNotify(data->IsExpand);
    // Both heights are set explicitly because a reused row may still have the size of its previous
    // entry. Axis 1 is the vertical one.
    if (engine::ListItem* item = GetComponent<engine::ListItem>())
        if (engine::RectTransform* rect = item->CachedRectTransform())
            rect->SetSizeWithCurrentAnchors(1, data->IsExpand ? ExpandHeight : Height);
}

void DungenRank::InitIcon(std::shared_ptr<SprotoType::pvp::DungenRank> record, int32_t type, int32_t place,
                          BattleScreenView* battle) {
    m_rank = std::move(record);
    battleType = type;
    battleCtrl = battle;
    // With no record the old texts stay, while the replay and head buttons do nothing because they
    // test m_rank.
    if (!m_rank) return;
    const SprotoType::player::BasicPlayer* player = m_rank->player().get();
    rankrow::ShowItemIcon(ImageHead.get(), player ? player->head_portrait() : 0);
    rankrow::ShowItemIcon(ImageFrame.get(), player ? player->head_frame() : 0);
    const SprotoType::rep::Hero* hero = rankrow::MainHero(m_rank->battle_log().get());
    rankrow::ShowHeroSkin(ImageHeroSkin.get(), hero);
    base::LogInfo(base::Format("dungen rank heroid{0} skinid{1}", hero ? hero->id() : 0, hero ? hero->skin() : 0));
    rankrow::ShowQuality(Image_Quility.get(), hero);
    if (m_text_name) m_text_name->SetText(player ? player->name() : "");
    if (m_wave_text) m_wave_text->SetText(std::to_string(m_rank->wave()));
    if (m_score_text) m_score_text->SetText(std::to_string(m_rank->score()));
    // The stars of the previous entry go first, otherwise a refilled row would add its own to
    // them.
    for (engine::GameObject* star : m_stars) engine::Object::Destroy(star);
    m_stars.clear();
    // At most ten stars are cloned: a hero with 12 shows 10, one with 0 shows none.
    if (m_obj_star_model && hero)
        for (int64_t i = 0; i < hero->star() && i < 10; ++i)
            if (engine::Image* star = UIManager::CloneChildren(m_obj_star_model.get()))
                m_stars.push_back(star->gameObject());
    rankrow::ShowLineUp(m_rank->battle_log().get(), m_icon_hero.get(), m_text_hero_level.get(), rankUnit.get(),
                        m_units);
    // An empty sprite name means the place has no icon of its own, and the number is shown
    // instead.
    const std::string top = rankrow::TopSprite(place);
    if (RankIcon) RankIcon->SetSpriteName(top);
    Show(RankIcon.get(), !top.empty());
    if (RankText) RankText->SetText(std::to_string(place));
    Show(RankText.get(), top.empty());
}

void DungenRank::OnExpandToggleChanged(bool on) {
    engine::ListItem* item = GetComponent<engine::ListItem>();
    if (!rankData || !item || !item->ParentListView) return;
    rankData->IsExpand = on;
    if (engine::RectTransform* rect = item->CachedRectTransform())
        rect->SetSizeWithCurrentAnchors(1, on ? ExpandHeight : Height);
    // The list is told last, when the flag and the row's height already have their new values.
    item->ParentListView->OnItemSizeChanged(item->ItemIndex);
}

void DungenRank::OnclickReplay() {
    if (!m_rank) return;
    // The running battle is cleaned only if the log's version matches, so a log of another version
    // does not cost the player the current battle. Replay is called in both cases.
    const SprotoType::battle::BattleLog* log = m_rank->battle_log().get();
    // Inside a battle the running one is torn down before the replay's starts.
    if (rankrow::SameReplayVersion(log) && battleCtrl) battleCtrl->CleanBattle(true);
    rankrow::Replay(log, battleType);
}

void DungenRank::OnclickIcon() {
    if (m_rank) rankrow::Visit(m_rank->player().get());
}
