/*
 * Shows one arena battle as a list entry: the result, the player's medal change, how long ago it
 * was, and both sides with heroes, towers and stars. Init keeps a copy of the battle and Show
 * draws it, at once or from Awake if the entry had not woken yet. Show puts the player on side 1
 * and the opponent on side 2, and FillSide draws either one through the Side that PartsOf returns.
 * The copies made for a side are listed in m_made1 or m_made2 and destroyed before the next fill.
 * An id without a table row costs a picture or a cell and logs a warning, but the rest is still
 * drawn.
 */
#include "pvp/panels/PvpBattleLog.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/sim/setup/BattleInfo.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/PvpController.h"
#include "pvp/panels/PvpPanelParts.h"
#include "screens/heroes/ScreenParts.h"

namespace {

namespace S = SprotoType;

// More marks than any hero has stars: a count from the server past it is cut, not drawn.
constexpr int64_t kMaxStarMarks = 20;

// Clamps because a bare cast could turn a bad id into another that exists: 5000000000 would wrap
// to 705032704, while here it becomes 2147483647.
int32_t LogCut(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void LogPicture(engine::Image* image, const std::string& name) {
    if (image) image->SetSpriteName(name);
}

}  // namespace

// ---- the tower cell ----------------------------------------------------------------------------

void BattleUnitIcon::Build(engine::UINode& cell) {
    cell.Image("Icon").Size(70, 70).Raycast(false);
    cell.Text("Level", "", 18).Size(70, 24).Pos(0, -30);
    cell.Add<BattleUnitIcon>();
}

void BattleUnitIcon::Init(int32_t towerid, const std::vector<std::shared_ptr<S::rep::Tech>>& techList) {
    const table::Config* config = pvppanels::Tables();
    const table::TowerDefine* row = config ? config->GetTowerByid(towerid) : nullptr;
    if (!row) {
        base::LogWarning(base::Format("battle log: tower {0} has no row, its picture left empty", towerid));
        LogPicture(Image_Monster.get(), "");
        // The level text is left as it was, since the row's tower type is needed to pick the tech.
        return;
    }
    // config is not null from here on, as a null one gives no row above. The list holds the side's
    // techs for all its towers, so both the action type and the tower type have to match; without
    // a match the level stays as Build left it, empty.
    for (const auto& tech : techList) {
        if (!tech) continue;
        const table::TechDefine* techRow = config->GetTechByTechType(LogCut(tech->type()));
        if (!techRow) {
            base::LogWarning(base::Format("battle log: tech type {0} has no row, skipped", tech->type()));
            continue;
        }
        // The last one of the tower's type wins.
        if (techRow->TechActionType == table::TechActionType::UpgradeTowerLevel && techRow->TowerType == row->TowerType)
            screenparts::SetText(Text_Level.get(), std::to_string(tech->level()));
    }
    LogPicture(Image_Monster.get(), row->Icon);
}

// ---- the entry ---------------------------------------------------------------------------------

struct PvpBattleLog::Side {
    // PartsOf fills this struct by position, so the order of the fields has to match both of its
    // lists. The pointers are borrowed from the entry's slots and can be null.
    engine::Image* head;
    engine::Image* frame;
    engine::Text* name;
    engine::Text* medal;
    engine::Text* heroLevel;
    engine::Image* hero;
    engine::Image* skin;
    engine::Image* quality;
    engine::Image* qualityIn;
    engine::GameObject* star;
    BattleUnitIcon* tower;
    BattleHeroIcon* god;
    // Points at the entry's own list for this side, so what FillSide adds is still known at the
    // next fill.
    std::vector<engine::GameObject*>* made;
};

void PvpBattleLog::Build(engine::UINode& entry) {
    entry.Image("Bg").Size(1000, 160).Tint({0, 0, 0, 0.5f}).Raycast(false);
    entry.Image("Win", "pvp_win").Size(80, 80).Pos(-450, 0).Raycast(false);
    entry.Image("Lose", "pvp_lose").Size(80, 80).Pos(-450, 0).Raycast(false);
    entry.Text("MedalChange").Size(100, 30).Pos(-450, -55);
    entry.Text("StartTime").Size(160, 30).Pos(0, 60);
    entry.Button("ButtonShare", "btn_share").Size(60, 60).Pos(440, 30);
    entry.Button("ButtonReplay", "btn_replay").Size(60, 60).Pos(440, -40);
    // Both sides get the same children under "Player1" and "Player2", 220 to the left and right of
    // the middle. FillSide relies on this likeness to serve both.
    for (int32_t side : {1, 2}) {
        const float x = side == 1 ? -220.0f : 220.0f;
        engine::UINode player = entry.Child("Player" + std::to_string(side)).Size(400, 150).Pos(x, 0);
        player.Image("Frame").Size(70, 70).Pos(-160, 30).Raycast(false);
        player.Image("Head").Size(60, 60).Pos(-160, 30).Raycast(false);
        player.Text("Name").Size(200, 30).Pos(-20, 50);
        player.Text("Medal").Size(200, 30).Pos(-20, 20);
        player.Image("Quality").Size(70, 70).Pos(-160, -40).Raycast(false);
        player.Image("QualityIn").Size(64, 64).Pos(-160, -40).Raycast(false);
        player.Image("Hero").Size(60, 60).Pos(-160, -40).Raycast(false);
        player.Image("HeroSkin").Size(60, 60).Pos(-160, -40).Raycast(false);
        player.Text("HeroLevel", "", 18).Size(60, 24).Pos(-160, -70);
        engine::UINode stars = player.Child("Stars").Size(120, 16).Pos(-160, -5);
        stars.Add<engine::HorizontalLayoutGroup>();
        // Star, Tower and God are hidden templates; FillSide copies them and keeps the originals
        // hidden.
        stars.Image("Star", "star").Size(16, 16).Active(false);
        engine::UINode towers = player.Child("Towers").Size(240, 70).Pos(60, -45);
        towers.Add<engine::HorizontalLayoutGroup>();
        engine::UINode tower = towers.Child("Tower").Size(60, 60).Active(false);
        BattleUnitIcon::Build(tower);
        engine::UINode gods = player.Child("Gods").Size(240, 70).Pos(60, -10);
        gods.Add<engine::HorizontalLayoutGroup>();
        engine::UINode god = gods.Child("God").Size(60, 60).Active(false);
        god.Image("Icon").Size(56, 56);
        god.Image("Image_Quality").Size(60, 60);
        god.Child("Stars").Size(56, 12).Pos(0, 24).Child("Star").Size(12, 12);
        god.Text("Level", "", 16).Size(56, 20).Pos(0, -24);
        god.Add<BattleHeroIcon>();
    }
    entry.Add<PvpBattleLog>();
}

void PvpBattleLog::Awake() {
    m_woken = true;
    if (Button_Share) Button_Share->onClick.AddListener([this] { OnClickShare(); }, Life());
    if (Button_Replay) Button_Replay->onClick.AddListener([this] { OnClickReplay(); }, Life());
    // A battle is already held only when Init came before the entry woke; Init left the drawing to
    // this call.
    if (m_field) Show();
}

PvpBattleLog::Side PvpBattleLog::PartsOf(int32_t side) {
    if (side == 1)
        return {Image_Player1Head.get(),
                Image_Player1Frame.get(),
                Text_Name1.get(),
                Text_Medal1.get(),
                Text_HeroLevel1.get(),
                Image_Hero1.get(),
                HeroSkinImage1.get(),
                Image_Quality1.get(),
                Image_QualityIn1.get(),
                Obj_Player1WakeClone.get(),
                ModelIcon1.get(),
                HeroModelIcon1.get(),
                &m_made1};
    return {Image_Player2Head.get(),
            Image_Player2Frame.get(),
            Text_Name2.get(),
            Text_Medal2.get(),
            Text_HeroLevel2.get(),
            Image_Hero2.get(),
            HeroSkinImage2.get(),
            Image_Quality2.get(),
            Image_QualityIn2.get(),
            Obj_Player2WakeClone.get(),
            ModelIcon2.get(),
            HeroModelIcon2.get(),
            &m_made2};
}

// 1200 medals with a change of 15 give "1200+15", with -8 "1200-8" and with 0 "1200+0". Only the
// plus is added by hand, as a negative number brings its own sign.
std::string PvpBattleLog::MedalText(int64_t medal, int64_t change) {
    return std::to_string(medal) + (change < 0 ? std::to_string(change) : "+" + std::to_string(change));
}

void PvpBattleLog::Init(const S::pvp::BattleField& battlefield) {
    // An own copy, because the drawing may wait until Awake, by which time the caller's battle can
    // be gone.
    m_field = std::make_shared<S::pvp::BattleField>(battlefield);
    ReplayInfo = battlefield.bf_id();
    // An entry that has not woken yet has no parts bound: it shows the battle when it wakes.
    if (m_woken) Show();
}

void PvpBattleLog::Show() {
    const S::pvp::BattleField& field = *m_field;
    SelfUId = pvppanels::LoadedPlayerId();
    // A battle without its basic part counts as winner 0 and so takes the same path as a draw.
    const int64_t winner = field.battle_basic() ? field.battle_basic()->winner() : 0;
    // A draw (winner 0) is shown as a loss.
    screenparts::SetShown(Obj_Win.get(), winner == SelfUId);
    screenparts::SetShown(Obj_Lose.get(), winner != SelfUId);
    const auto own = field.user_info().find(SelfUId);
    if (own != field.user_info().end() && own->second)
        screenparts::SetText(Text_MedalChange.get(), std::to_string(own->second->medal_change()));
    else
        base::LogWarning("battle log: the battle holds no entry of the player: no medal change shown");
    const int64_t end = field.battle_basic() ? field.battle_basic()->end_ts() : 0;
    // Despite the name of the slot, this is the time since the battle's end, not its start.
    screenparts::SetText(Text_StartTime.get(),
                         Common::TimeShow(rankrow::SecondsSince(GameTime::GameSystemTime(), end)));
    for (const auto& [uid, user] : field.user_info()) {
        if (!user) continue;
        // The side follows the uid inside the entry, not its place in the map, so the player is on
        // side 1 whichever entry comes first.
        FillSide(PartsOf(user->uid() == SelfUId ? 1 : 2), *user);
    }
}

void PvpBattleLog::FillSide(const Side& side, const S::pvp::PvpUserInfo& user) {
    // Without this a second fill would add to the first: three stars drawn twice would show six.
    for (engine::GameObject* copy : *side.made) engine::Object::Destroy(copy);
    side.made->clear();
    const table::Config* config = pvppanels::Tables();
    screenparts::SetText(side.name, user.name());
    screenparts::SetText(side.medal, MedalText(user.medal(), user.medal_change()));
    pvppanels::ShowItemIcon(side.head, user.head_portrait());
    pvppanels::ShowItemIcon(side.frame, user.head_frame());

    // The first hero is the main one, with its own pictures and stars; those after it are drawn as
    // god towers further down.
    const S::rep::Hero* main = user.heros().empty() ? nullptr : user.heros()[0].get();
    // An entry without heroes (or a null first one) shows no hero at all.
    screenparts::SetText(side.heroLevel, main ? std::to_string(main->level()) : std::string());
    // Without tables heroRow is null as well, so the warning below also appears then.
    const table::HeroDefine* heroRow = main && config ? config->GetHeroByid(LogCut(main->id())) : nullptr;
    if (main && !heroRow)
        base::LogWarning(base::Format("battle log: hero {0} has no row, its picture left empty", main->id()));
    LogPicture(side.hero, heroRow ? heroRow->Icon : std::string());
    const table::HeroSkinDefine* skin = main && config ? config->GetHeroSkinByItemId(LogCut(main->skin())) : nullptr;
    // Skin 0 means that none is worn, so an empty picture is expected and not logged.
    if (main && main->skin() != 0 && !skin)
        base::LogWarning(base::Format("battle log: skin {0} has no row, its picture left empty", main->skin()));
    LogPicture(side.skin, skin ? skin->Picture : std::string());
    // Held between 0 and kMaxStarMarks, so 25 stars count as 20 and -1 as 0. The same number goes
    // into the quality below and into the marks at the end.
    const int32_t stars = main ? static_cast<int32_t>(std::clamp<int64_t>(main->star(), 0, kMaxStarMarks)) : 0;
    std::string quality;
    // Worked out only when a picture can show it. Without a main hero the name stays empty, which
    // clears both quality pictures of what an earlier battle left there.
    if (main && config && (side.quality || side.qualityIn))
        quality = BattleInfo::Hero(LogCut(main->id()), LogCut(main->level()), stars, LogCut(main->skin()), true, config)
                      .GetHeroQuality(*config);
    LogPicture(side.quality, quality);
    LogPicture(side.qualityIn, quality);

    if (side.god) {
        screenparts::SetShown(side.god->gameObject(), false);
        // Stands in for a missing row, so the god tower still gets its cell with level and stars.
        // It is static so that it outlives this call.
        static const table::HeroDefine kNoRow{};
        // Starts at 1 to leave out the main hero: a list of four gives at most three cells. Null
        // heroes are skipped, and without tables no cell is made.
        for (size_t i = 1; i < user.heros().size(); ++i) {
            const S::rep::Hero* hero = user.heros()[i].get();
            if (!hero || !config) continue;
            const table::HeroDefine* row = config->GetHeroByid(LogCut(hero->id()));
            if (!row)
                base::LogWarning(
                    base::Format("battle log: god tower {0} has no row, its picture left empty", hero->id()));
            engine::GameObject* copy = pvppanels::ShownCopy(side.god->gameObject());
            if (!copy) continue;
            // Listed before it is filled, so the copy is destroyed at the next fill even if it
            // carries no BattleHeroIcon.
            side.made->push_back(copy);
            const int32_t godStars = static_cast<int32_t>(std::clamp<int64_t>(hero->star(), 0, kMaxStarMarks));
            if (auto* icon = copy->GetComponent<BattleHeroIcon>())
                icon->Init(
                    BattleInfo::Hero(LogCut(hero->id()), LogCut(hero->level()), godStars, LogCut(hero->skin()), false),
                    row ? *row : kNoRow, *config);
        }
    }
    if (side.tower) {
        screenparts::SetShown(side.tower->gameObject(), false);
        for (int64_t type : user.towers()) {
            // The battle lists tower types, while the cell needs a tower id, so the type is first
            // turned into its base tower. 0 stands for no such tower and is also what missing
            // tables give.
            const int32_t base = config ? config->GetBaseTowerByType(LogCut(type)) : 0;
            if (base == 0) {
                base::LogWarning(base::Format("battle log: tower type {0} has no base row, no cell", type));
                continue;
            }
            engine::GameObject* copy = pvppanels::ShownCopy(side.tower->gameObject());
            if (!copy) continue;
            side.made->push_back(copy);
            // The base tower supplies only the picture and the type; the level shown comes from
            // the side's techs.
            if (auto* cell = copy->GetComponent<BattleUnitIcon>()) cell->Init(base, user.techs());
        }
    }
    if (side.star) {
        screenparts::SetShown(side.star, false);
        // Compares the uncut number, because stars has already been clamped and could never exceed
        // the limit.
        if (main && main->star() > kMaxStarMarks)
            base::LogWarning(base::Format("battle log: {0} stars, {1} marks drawn", main->star(), kMaxStarMarks));
        for (int32_t s = 0; s < stars; ++s)
            if (engine::GameObject* copy = pvppanels::ShownCopy(side.star)) side.made->push_back(copy);
    }
}

void PvpBattleLog::OnClickShare() { base::LogDebug("battle log: share " + ReplayInfo); }

void PvpBattleLog::OnClickReplay() {
    // ReplayInfo is the battle id that Init stored. The request goes out first; only then is the
    // arena panel, if there is one, told to close its replay view, and the entry uses none of its
    // members after that.
    if (PvpSystem::Instance) PvpSystem::Instance->CSGetPvpBattleLog(ReplayInfo);
    if (PvpController* arena = UIManager::Instance ? UIManager::Instance->GetUI<PvpController>(UIPanel::Pvp) : nullptr)
        arena->OnClickCloseReplay();
}
