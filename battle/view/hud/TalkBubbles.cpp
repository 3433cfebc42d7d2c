/*
 * Shows spoken lines and player badges over the battle. The bubble and the badge hang on a hero's
 * view through a follow component fed with the battle camera, so both need their Init before they
 * are shown. The full-screen message instead stops game time and queues further requests until the
 * player has closed them all. The badge runs its own timed sequence and hides itself at the end.
 */
#include "battle/view/hud/TalkBubbles.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/UnitProperty.h"
#include "battle/view/BattleScene.h"
#include "battle/view/hud/HudParts.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/UILocalize.h"
#include "core/ui/TouchWidgets.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "player/Accessors.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"

namespace {

engine::Camera* BattleCamera() {
    const auto& scene = BattleScene::Latest();
    return scene ? scene->GameCamera : nullptr;
}

// Null at every missing step (side, hero), so callers need to test only the result.
UnitViewComponent* HeroView(const Battle* side) {
    return side && side->Hero ? UnitViewComponent::Of(side->Hero->View) : nullptr;
}

}  // namespace

// ---- the hero's bubble ----------------------------------------------------------------------

void HeroTalk::Init(BattleController& screen) {
    battle = screen.battle;
    ::Hero* hero = battle ? battle->Hero : nullptr;
    heroDef = hero ? hero->Prop->HeroDefine : nullptr;
    if (auto* follow = GetComponent<UIFollowTarget>()) {
        follow->Camera = BattleCamera();
        if (UnitViewComponent* view = HeroView(battle)) follow->Target = view->transform();
        // The offset adds the hero's height on the map, its model's head height and half a unit of
        // space: 0.2 + 1.5 + 0.5 puts the bubble at 2.2. Without a model row the head part is left
        // out.
        float h = hero ? static_cast<float>(hero->Prop->Pos().y) : 0.0f;
        if (hero && hero->Prop->ModelDefine) h += static_cast<float>(hero->Prop->ModelDefine->Head);
        follow->AdjustModelPos = engine::Vector3{0, h + 0.5f, 0};
    }
    gameObject()->SetActive(false);
}

void HeroTalk::Talk(std::string_view key) {
    m_lastKey = std::string(key);
    if (Content) Content->SetText(Corvane::UILocalize::Get(key));
    // The object is made active before the animation is started, because an animator on an
    // inactive object does not play.
    gameObject()->SetActive(true);
    if (auto* anim = GetComponent<engine::Animator>()) anim->Play(TalkState, 0);
}

bool HeroTalk::RoutePending() const {
    const BattleScene* scene = BattleScene::Latest().get();
    // The input's planned move counts only if that input drives this same battle. Otherwise the
    // answer comes from the temporary move on the battle's own map.
    if (const BattleInput* input = scene && scene->RootGo ? scene->RootGo->GetComponent<BattleInput>() : nullptr)
        if (input->battle == battle) return input->HasPlannedMove();
    const ::Map* map = battle && battle->Map ? battle->Map->Logical() : nullptr;
    return map && map->HasTempMove();
}

void HeroTalk::OnMovePointChanged(int32_t before, int32_t after) {
    // The limit looks at the new value only: going from 5 to 4 may bring a line, from 4 to 3 does
    // not, and a rise from 2 to 5 may again.
    if (before == after || after <= 3 || RoutePending()) return;
    // An empty list has nothing to say (picking from it would read past its end).
    if (!heroDef || heroDef->MovePointTips.empty()) return;
    const auto count = static_cast<int32_t>(heroDef->MovePointTips.size());
    // The upper bound is exclusive for whole numbers, so three lines give an index from 0 to 2.
    Talk(heroDef->MovePointTips[static_cast<size_t>(engine::Random::Range(0, count))]);
}

// ---- the full-screen message ----------------------------------------------------------------

void BgTalk::Awake() {
    if (CloseButton) CloseButton->onClick.AddListener([this] { OnClose(); });
}

void BgTalk::ShowTalk(std::string_view key) {
    if (m_open) {
        m_waiting.emplace_back(key);
        return;
    }
    // Saved only for the first message. A queued one would save the 0 set below, and closing it
    // would leave the game stopped.
    timeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    m_open = true;
    ShowText(key);
}

void BgTalk::ShowText(std::string_view key) {
    // Shown first: a template made hidden binds its parts when it wakes.
    gameObject()->SetActive(true);
    if (InfoText) InfoText->SetText(Corvane::UILocalize::Get(key));
}

void BgTalk::OnClose() {
    if (!m_open) return;
    if (!m_waiting.empty()) {
        // The text is moved out before the pop, which destroys the queue's own element. With one
        // message waiting, the first press shows it with time still at 0, and the second press
        // restores the saved scale.
        const std::string next = std::move(m_waiting.front());
        m_waiting.pop_front();
        ShowText(next);
        return;
    }
    m_open = false;
    engine::Time::SetTimeScale(timeScale);
    gameObject()->SetActive(false);
}

// ---- the PvP badge --------------------------------------------------------------------------

namespace {

// An item row's picture; an id the server sent without a row leaves it empty, and the badge goes on.
void ShowItemPicture(engine::Image* image, const table::Config& config, int32_t itemId, const char* what) {
    if (!image) return;
    const table::ItemDefine* row = config.GetItemByid(itemId, nullptr);
    if (!row) {
        // An id of 0 clears the picture without a log; any other id without a row is logged as
        // well. Clearing keeps a picture from an earlier setup from staying on the badge.
        if (itemId != 0)
            base::LogWarning(base::Format("the PvP badge's {0} {1} has no item row: no picture", what, itemId));
        image->SetSprite(nullptr);
        return;
    }
    battlehud::ShowSprite(image, row->Icon);
}

}  // namespace

void BattleTipsMeInPvp::Init(Battle& side) {
    battle = &side;
    // Awake first, so that a badge made hidden has its parts bound; it is hidden again below when
    // it has no hero to follow.
    gameObject()->SetActive(true);
    const BattleInfo::PlayerInfo& player = side.BattleInfo->Playerinfo;
    ShowItemPicture(Icon.get(), side.Config(), player.headId, "head");
    ShowItemPicture(IconFrame.get(), side.Config(), player.frameId, "frame");
    if (Name) Name->SetText(player.name);
    auto* follow = GetComponent<UIFollowTarget>();
    if (follow) follow->Camera = BattleCamera();
    UnitViewComponent* view = HeroView(&side);
    if (!view) {
        BattleLog::LogError("battle.Hero.View is null");
        gameObject()->SetActive(false);
        return;
    }
    if (follow) follow->Target = view->transform();
    // The tips part stays hidden until ShowMe has waited out its delay. The badge itself must
    // already be active here, as the coroutine runs on it.
    if (TipsNode) TipsNode->SetActive(false);
    StartCoroutine(ShowMe());
}

// Runs 2 s of delay, 18 s of showing and 2 s for the way out. The waits follow the time scale, so
// they stand still while a full-screen message holds it at 0.
engine::Routine BattleTipsMeInPvp::ShowMe() {
    co_await engine::WaitForSeconds(ShowDelay);
    if (TipsNode) TipsNode->SetActive(true);
    const PlayerModel* local = accessors::LoadedPlayer();
    // Only the badge whose player id matches the loaded local player makes its hero blink. The
    // view is looked up again, since it may have gone during the wait.
    if (battle && local && battle->BattleInfo->Playerinfo.uid == local->m_player_id)
        if (UnitViewComponent* view = HeroView(battle)) view->BlinkColor();
    co_await engine::WaitForSeconds(ShowTime);
    if (auto* anim = gameObject()->GetComponentInChildren<engine::Animator>(true)) anim->Play("Out", 0);
    co_await engine::WaitForSeconds(OutTime);
    gameObject()->SetActive(false);
}
