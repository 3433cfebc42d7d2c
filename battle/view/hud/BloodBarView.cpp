/*
 * UpdateBar stores the new life and restarts two countdowns, and Advance runs them down frame by
 * frame, one to level the red fill, the other to hide the object. Awake has to find the two images
 * first; without one of them, its fill is skipped.
 */
#include "battle/view/hud/BloodBarView.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

namespace {

// A maximum of 0 or less would divide by zero: such a bar reads empty.
float Share(float life, float max) { return max > 0 ? life / max : 0.0f; }

}  // namespace

void BloodBarView::Awake() {
    if (engine::Transform* green = transform()->Find("green"))
        m_green = green->gameObject()->GetComponent<engine::Image>();
    if (engine::Transform* red = transform()->Find("red")) m_red = red->gameObject()->GetComponent<engine::Image>();
}

void BloodBarView::Init(bool alwaysShow) {
    m_isShow = m_alwaysShow = alwaysShow;
    if (engine::Image* green = m_green.Get()) green->SetFillAmount(1);
}

// With 30 of 120 life, green goes to 0.25 now, while red keeps its old fill until Advance applies
// the stored pair.
void BloodBarView::UpdateBar(float hp, int32_t maxHp) {
    if (!m_isShow) {
        m_isShow = true;
        gameObject()->SetActive(true);
    }
    if (hp <= 0) gameObject()->SetActive(false);
    const float max = static_cast<float>(maxHp);
    if (engine::Image* green = m_green.Get()) green->SetFillAmount(Share(hp, max));
    m_beforeBlood = hp;
    m_beforeBloodMax = max;
    m_redBloodTimeLeft = RedBloodTimeShow;
    m_hiddenTimeLeft = HiddenTime;
    m_isCountRed = true;
}

void BloodBarView::Show() { gameObject()->SetActive(true); }

void BloodBarView::Hide() { gameObject()->SetActive(false); }

void BloodBarView::Update() { Advance(engine::Time::deltaTime()); }

void BloodBarView::Advance(float dt) {
    if (m_redBloodTimeLeft > 0) m_redBloodTimeLeft -= dt;
    // Red moves in one step, and the flag stops it from being set again on later frames.
    if (m_isCountRed && m_redBloodTimeLeft <= 0) {
        if (engine::Image* red = m_red.Get()) red->SetFillAmount(Share(m_beforeBlood, m_beforeBloodMax));
        m_isCountRed = false;
    }
    if (m_hiddenTimeLeft > 0) {
        m_hiddenTimeLeft -= dt;
        // Clearing m_isShow here is what lets the next UpdateBar activate the object again.
        if (m_hiddenTimeLeft <= 0 && m_isShow && !m_alwaysShow) {
            gameObject()->SetActive(false);
            m_isShow = false;
        }
    }
}
