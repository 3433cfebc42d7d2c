/*
 * Runs the floating tip lines, the loading tip with its picture, and a tip shown while a button is
 * held. For a floating line, the controller clones the template, one of the Init methods fills the
 * clone and starts its animation, and the controller then lists it and shifts the older lines. The
 * animation's end event destroys the line, and its list entry is dropped at the next position
 * update.
 */
#include "core/ui/Tips.h"

#include "base/Log.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/CloneMap.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

void Show(engine::Graphic* g, bool show) {
    if (g) g->gameObject()->SetActive(show);
}

void SetText(engine::Text* t, std::string_view text) {
    if (t) t->SetText(std::string(text));
}

}  // namespace

// ---- TipsInfo ---------------------------------------------------------------------------------

void TipsInfo::Awake() { engine::Messages::Register<TipsInfo>("OnPlayEnd", &TipsInfo::OnPlayEnd); }

// The trigger also sets the line's lifetime, since the clip it starts ends in the event that calls
// OnPlayEnd.
void TipsInfo::FireIn() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("in");
}

// Each Init method sets the visibility of all three texts, so the result does not depend on which
// ones the template left on.
void TipsInfo::InitRed(std::string_view text) {
    Show(m_text_red, true);
    Show(m_text_normal, false);
    Show(m_text_get_value, false);
    SetText(m_text_red, text);
    FireIn();
}

void TipsInfo::InitNormal(std::string_view text) {
    Show(m_text_normal, true);
    Show(m_text_red, false);
    Show(m_text_get_value, false);
    SetText(m_text_normal, text);
    FireIn();
}

// Only the plus sign has to be added, as to_string writes the minus itself: 5 gives "+5", 0 gives
// "+0" and -3 gives "-3".
std::string TipsInfo::GetValueText(int32_t count) {
    return count >= 0 ? "+" + std::to_string(count) : std::to_string(count);
}

void TipsInfo::InitGet(int32_t item_id, int32_t count) {
    Show(m_text_red, false);
    Show(m_text_normal, false);
    Show(m_text_get_value, true);
    SetText(m_text_get_value, GetValueText(count));
    if (m_image_get) {
        const table::Config* config = ResManager::Config.get();
        const table::ItemDefine* item = config ? config->GetItemByid(item_id) : nullptr;
        // A server reward may name an item the table does not have: no picture then.
        if (!item) {
            base::LogWarning("tips: item " + std::to_string(item_id) + " has no row, shown without a picture");
            m_image_get->SetSprite(nullptr);
        } else {
            m_image_get->SetSprite(UIManager::Instance ? UIManager::Instance->GetSprite(item->Icon) : nullptr);
        }
    }
    FireIn();
}

void TipsInfo::OnPlayEnd() { engine::Object::Destroy(gameObject()); }

// ---- TipsController ---------------------------------------------------------------------------

TipsInfo* TipsController::NewLine() { return UIManager::CloneChildren(m_tips_info_model.get()); }

void TipsController::TipsRed(std::string_view text) {
    TipsInfo* line = NewLine();
    if (!line) return;
    line->InitRed(text);
    m_list_tips.emplace_back(line);
    UpdatePosition();
}

void TipsController::TipsNormal(std::string_view text) {
    TipsInfo* line = NewLine();
    if (!line) return;
    line->InitNormal(text);
    m_list_tips.emplace_back(line);
    UpdatePosition();
}

// Num counts the rewards still waiting, so a burst is spread out: with none waiting, three calls
// in a row wait one, two and three times kGetStagger.
void TipsController::TipsGet(int32_t item_id, int32_t count) {
    ++Num;
    StartCoroutine(ShowGet(item_id, count, static_cast<float>(Num) * kGetStagger));
}

// The arguments are taken by value, so the coroutine keeps its own copies across the wait.
engine::Routine TipsController::ShowGet(int32_t item_id, int32_t count, float delay) {
    co_await engine::WaitForSeconds(delay);
    // Given back before the clone is checked, so a line that cannot be made does not lengthen the
    // delay of later rewards.
    --Num;
    TipsInfo* line = NewLine();
    if (!line) co_return;
    line->InitGet(item_id, count);
    m_list_tips.emplace_back(line);
    UpdatePosition();
}

// Expects the new line to be at the end of the list already, and to be called once for each added
// line.
void TipsController::UpdatePosition() {
    // Goes backwards because erasing moves the later entries down; a forward walk would skip the
    // one after each erased entry.
    for (size_t i = m_list_tips.size(); i-- > 0;) {
        if (!m_list_tips[i]) m_list_tips.erase(m_list_tips.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Stops before the newest line, which keeps its starting place. After three additions with
    // none gone, the oldest has been raised by two steps, the middle one by one and the newest by
    // none. Writing the bound as i + 1 also keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < m_list_tips.size(); ++i) {
        engine::Transform* t = m_list_tips[i]->transform();
        engine::Vector3 p = t->localPosition();
        p.y += kLineStep;
        t->SetLocalPosition(p);
    }
}

// ---- TipsImage --------------------------------------------------------------------------------

namespace {

// Writes through the loading tips source when the manager has one, and otherwise falls back to the
// engine's log, where the error flag picks the level.
void BattleLog(std::string_view line, bool error) {
    UILoadingTipsSource* source = UIManager::Instance ? UIManager::Instance->loadingTipsSource() : nullptr;
    if (source)
        source->WriteBattleLog(line, error);
    else if (error)
        engine::Debug::LogError(line);
    else
        engine::Debug::Log(line);
}

UILoadingTipsSource* TipsSource() { return UIManager::Instance ? UIManager::Instance->loadingTipsSource() : nullptr; }

}  // namespace

void TipsImage::Load() {
    UILoadingTipsSource* source = TipsSource();
    Load(source ? source->GetTips() : nullptr);
}

void TipsImage::Load(int32_t type) {
    UILoadingTipsSource* source = TipsSource();
    Load(source ? source->GetTips(type) : nullptr);
}

// Both other overloads end here, passing null when there is no source. In that case tipsDefine
// becomes null, while the text and picture stay as they were.
void TipsImage::Load(const table::TipsDefine* define) {
    tipsDefine = define;
    if (!define) {
        base::LogWarning("tips: no loading tip to show");
        return;
    }
    SetText(Text_Tips, Corvane::UILocalize::Get(define->Content));
    auto picture = engine::Resources::Load<engine::Texture2D>(define->LocalFile);
    BattleLog("tips " + define->LocalFile, false);
    if (!picture)
        BattleLog("tips load faild " + define->LocalFile, true);
    else
        BattleLog("tips load success ", false);
    if (Image) {
        Image->texture = picture;
        Image->gameObject()->SetActive(true);
    }
}

// ---- UIButtonPress ----------------------------------------------------------------------------

void UIButtonPress::Awake() {
    EventTriggerListener* relay = EventTriggerListener::Get(gameObject());
    // The target is looked up at the press, not captured here, so a later change of m_obj_tips by
    // OnCloned still takes effect.
    relay->onDown += [this](engine::GameObject*) {
        if (engine::GameObject* tips = m_obj_tips.Get()) tips->SetActive(true);
    };
    relay->onUp += [this](engine::GameObject*) {
        if (engine::GameObject* tips = m_obj_tips.Get()) tips->SetActive(false);
    };
}

// Points the copy at its own tip object when that was cloned along with it; otherwise pressing the
// copy would act on the original's tip.
void UIButtonPress::OnCloned(const engine::CloneMap& map) { m_obj_tips = map.Map(m_obj_tips); }
