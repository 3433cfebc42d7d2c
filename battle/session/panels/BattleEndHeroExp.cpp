/*
 * Shows one hero's row on the battle's end screen and plays the gain of experience. SetHero fills
 * the row and remembers the hero's experience and level, so it has to run before AddHeroExp.
 * AddHeroExp books the gain with HeroSystem first and then lets ShowExpUp move the bar from the
 * remembered values to the new ones, one level at a time. A hero that cannot gain experience gets
 * a lock text instead. Build sets up the nodes the row is made of.
 */
#include "battle/session/panels/BattleEndHeroExp.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <utility>

#include "base/Format.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskRules.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/HeroModel.h"
#include "player/HeroSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerPanelArgs.h"
#include "player/PlayerSystem.h"

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

const table::HeroDefine* RowOf(int32_t heroId) {
    const PlayerModel* player = accessors::LoadedPlayer();
    return player ? player->Tables().GetHeroByid(heroId) : nullptr;
}

}  // namespace

// Turns a speed in points per second into whole points for one frame and keeps the rest in carry.
// At speed 10 and frames of 0.25 s, the first step is 2.5, giving 2 with 0.5 carried, and the next
// is 3.0, giving 3. Without the carry, a slow bar at a high frame rate would get 0 each frame and
// never move.
int32_t BattleEndHeroExp::Advance(int32_t speed, float frameTime, float& carry) {
    const float step = static_cast<float>(speed) * std::max(frameTime, 0.0f) + carry;
    const float whole = std::floor(step);
    carry = step - whole;
    return static_cast<int32_t>(whole);
}

void BattleEndHeroExp::Awake() {
    // Emptied first, so that a second run does not list the marks twice.
    StarGo.clear();
    if (HeroGo)
        if (engine::Transform* marks = HeroGo->transform()->Find("StarMarks"))
            for (int32_t i = 0; i < marks->childCount(); ++i) StarGo.push_back(marks->GetChild(i)->gameObject());
}

// Without a table row the need is 0, which SetExp shows as a full bar.
int32_t BattleEndHeroExp::NeedAt(int32_t level) const { return heroDef ? heroDef->GetUpgradeExpByLevel(level) : 0; }

void BattleEndHeroExp::SetHero(std::shared_ptr<HeroModel> model) {
    heroModel = std::move(model);
    if (!heroModel) return;
    heroDef = RowOf(heroModel->m_hero_id);
    // Copied because the model changes once the experience is booked; these two values are where
    // the animation starts.
    oldExp = heroModel->m_exp;
    oldLevel = heroModel->m_level;
    if (HeroIcon && heroDef) HeroIcon->SetSpriteName(heroDef->Icon);
    if (LevelText) LevelText->SetText(Corvane::UILocalize::Get("Tech_U_level", oldLevel));
    // Shows the first m_star marks and hides the rest: with 3 stars, marks 0 to 2 are on.
    for (size_t i = 0; i < StarGo.size(); ++i) Show(StarGo[i], static_cast<int32_t>(i) < heroModel->m_star);
    if (HeroStarParent && StarTemplate)
        UIManager::ClonePrefab(HeroStarParent.get(), StarTemplate.get(), std::max(heroModel->m_star, 0));
    Show(ExpLockByStarText ? ExpLockByStarText->gameObject() : nullptr, false);
    Show(UpgradeTips.get(), false);
    SetExp(oldExp, NeedAt(oldLevel));
}

void BattleEndHeroExp::SetHeroVisible(bool visible) {
    Show(HeroGo.get(), visible);
    if (ExpAddText) ExpAddText->gameObject()->SetActive(false);
}

void BattleEndHeroExp::SetExp(int32_t exp, int32_t need) {
    if (ExpText) ExpText->SetText(base::Format("{0}/{1}", exp, need));
    // A need of 0 gives a full bar and avoids a division by zero. The value is set without
    // notifying the slider's listeners.
    if (ExpSlider)
        ExpSlider->SetValueWithoutNotify(need == 0 ? 1.0f : static_cast<float>(exp) / static_cast<float>(need));
}

engine::Routine BattleEndHeroExp::AddHeroExp(int32_t exp, float speed) {
    if (!heroModel) co_return;
    const int32_t heroId = heroModel->m_hero_id;
    HeroSystem* heroes = HeroSystem::Instance;
    // Takes the hero's current model from HeroSystem if it has one; otherwise the one given to
    // SetHero stays.
    if (heroes)
        if (std::shared_ptr<HeroModel> now = heroes->GetHero(heroId)) heroModel = std::move(now);
    heroDef = RowOf(heroId);
    engine::GameObject* lock = ExpLockByStarText ? ExpLockByStarText->gameObject() : nullptr;
    // At the highest level, or without a table row, nothing is booked and the lock text says so.
    if (!heroDef || heroModel->m_level >= heroDef->LevelMax) {
        if (ExpLockByStarText) ExpLockByStarText->SetText(Corvane::UILocalize::Get("UI_NoExp"));
        Show(lock, true);
        co_return;
    }
    int32_t museumLevel = 0;
    // The call also fills museumLevel, which goes into the lock text below.
    const bool locked = heroes && heroes->IsHeroExpLockedByStar(heroId, museumLevel);
    Show(lock, locked);
    if (locked) {
        if (ExpLockByStarText) ExpLockByStarText->SetText(Corvane::UILocalize::Get("Star_Insufficient1", museumLevel));
        co_return;
    }
    addExpAnimSpd = speed;
    // Booked before the animation, so the gain does not depend on the bar reaching its end. The
    // target values are read from the model after this call.
    if (heroes) heroes->AddExp(heroId, exp, false);
    if (ExpAddText) {
        ExpAddText->SetText(std::to_string(exp));
        ExpAddText->gameObject()->SetActive(true);
    }
    co_await ShowExpUp(oldExp, oldLevel, heroModel->m_exp, heroModel->m_level);
}

// Fills the bar level by level. From level 3 with 80 of 100 to level 5 with 30, it runs from 80 to
// 100, then from 0 to the need of level 4, then from 0 to 30, and boundariesPassed ends at 2.
engine::Routine BattleEndHeroExp::ShowExpUp(int32_t fromExp, int32_t fromLevel, int32_t toExp, int32_t toLevel) {
    boundariesPassed = 0;
    int32_t needed = NeedAt(fromLevel);
    int32_t target = toLevel == fromLevel ? toExp : needed;
    int32_t level = fromLevel;
    int32_t value = fromExp;
    SetExp(value, needed);
    Show(UpgradeTips.get(), false);
    if (fromExp == toExp && fromLevel == toLevel) co_return;
    // At least one point a second, so that a bar always gets there.
    const int32_t speed = std::max(1, static_cast<int32_t>(static_cast<float>(needed) * addExpAnimSpd));
    if (Anim) Anim->Play(kAddClip);
    float carry = 0;
    for (;;) {
        value += Advance(speed, engine::Time::deltaTime(), carry);
        if (value >= target) {
            // The end is reached when the last level is showing and its target is the final
            // experience. Level-up notices and tasks come here once, with all levels gained, and
            // not at each boundary.
            if (level >= toLevel && target == toExp) {
                SetExp(target, needed);
                if (toLevel > fromLevel) {
                    const int32_t heroId = heroModel ? heroModel->m_hero_id : 0;
                    if (HeroSystem::Instance && heroDef)
                        HeroSystem::Instance->CheckShowRedTips(fromLevel, toLevel, *heroDef);
                    UIManager::Open(ShowHeroUpArgs{.heroId = heroId, .before = fromLevel, .after = toLevel});
                    const int32_t gained = toLevel - fromLevel;
                    if (TaskSystem::Instance)
                        TaskSystem::Instance->AddDailyTaskPoint(EnumDailyTaskType::UpgradeHero, gained);
                    if (BattlePassSystem::Instance)
                        BattlePassSystem::Instance->AddDailyTaskPoint(EnumBattlePassDailyTask::UpgradeHero, gained);
                    if (LevelText) LevelText->SetText(Corvane::UILocalize::Get("Tech_U_level", toLevel));
                }
                co_return;
            }
            level += 1;
            // Points beyond the boundary are dropped; they affect the animation, not the booked
            // experience.
            value = 0;
            needed = NeedAt(level);
            target = level == toLevel ? toExp : needed;
            ++boundariesPassed;
            Show(UpgradeTips.get(), true);
        }
        SetExp(value, needed);
        // Waits for the next frame.
        co_await nullptr;
    }
}

void BattleEndHeroExp::Build(engine::UINode& node) {
    engine::UINode hero = node.Child("Hero").Size(300, 90);
    hero.Image("Icon").Size(80, 80).Pos(-110, 0);
    hero.Text("Level", "", 20).Size(120, 30).Pos(0, 30).Raycast(false);
    engine::UINode stars = hero.Child("Stars").Size(150, 20).Pos(0, 10);
    stars.Image("Star", "star").Size(20, 20).Active(false);
    // Awake looks this node up by the name StarMarks and takes its children in order, so the name
    // and the order of the marks must stay as they are.
    engine::UINode marks = hero.Child("StarMarks").Size(150, 20).Pos(0, 10);
    for (int32_t i = 0; i < kStarMarks; ++i)
        marks.Image("Mark" + std::to_string(i), "star_mark").Size(20, 20).Pos(-60 + 30 * i, 0).Active(false);
    engine::UINode bar = hero.Slider("Exp").Size(180, 20).Pos(30, -20);
    bar.Text("Value", "", 16).Size(180, 20).Raycast(false);
    hero.Text("ExpAdd", "", 18).Size(100, 24).Pos(110, 30).Raycast(false).Active(false);
    hero.Image("UpgradeTips", "level_up").Size(60, 30).Pos(110, -20).Active(false);
    hero.Text("Lock", "", 16).Size(280, 24).Pos(0, -42).Raycast(false).Active(false);
    node.Add<engine::Animation>();
    // Added last, when the child nodes already exist.
    node.Add<BattleEndHeroExp>();
}
