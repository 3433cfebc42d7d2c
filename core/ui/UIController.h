#pragma once
// The base of every panel controller: how the panel was found, how it takes its open arguments
// (core/ui/PanelArgs.h), one-shot open and close callbacks, an optional blurred backdrop, and the
// seven operations through which the panel manager drives it (core/ui/UIManager.h). Its widget
// references are slots (engine/Slot.h), bound by path when the panel object first wakes.
#include <functional>
#include <string>
#include <vector>

#include "core/ui/UIArgs.h"
#include "engine/Component.h"
#include "engine/Slot.h"

namespace engine {
class GameObject;
}

// Callbacks run once by the next Open or Close, in the order added, then cleared.
class OneShotAction {
public:
    OneShotAction& operator+=(std::function<void()> f) {
        if (f) m_actions.push_back(std::move(f));
        return *this;
    }
    bool empty() const { return m_actions.empty(); }
    void Clear() { m_actions.clear(); }
    // Takes the list first, so a callback that adds another leaves it for the next time.
    void RunAndClear() {
        auto actions = std::move(m_actions);
        m_actions.clear();
        for (auto& a : actions) a();
    }

private:
    std::vector<std::function<void()>> m_actions;
};

class UIController : public engine::MonoBehaviour {
public:
    // True when registered under "UIRoot/UIpanel" (brought to the front at each open).
    bool IsAutoSort = false;
    OneShotAction OnOpened;
    OneShotAction OnClosed;
    // Shown only while this is the topmost open panel that has one.
    engine::GameObject* BlurGo = nullptr;

    // Runs OnOpened, then refreshes the backdrops. Subclasses read their arguments here.
    virtual void Open();
    // Runs OnClosed, hides BlurGo, refreshes the backdrops (the panel is still on the stack).
    virtual void Close();
    // Became the top panel again because the one above closed.
    virtual void OnPopUp() {}
    // Another panel opened on top of it.
    virtual void OnPushDown() {}
    // Hides its own object only: no stack, no report. Also the animation event "UI_Close" with
    // which a panel's closing animation ("out", "WinOutLegacy") ends.
    virtual void UI_Close();
    // The back key while on top: closes itself and hides the purchase-waiting overlay.
    virtual void OnClickEscape();
    virtual void CloseSelf();

    // The by-value road's arguments (UIManager::Open(panel, objs)): a panel with arguments takes
    // them into its typed Args (ArgsPanel, core/ui/PanelArgs.h); false, with the reason, when they
    // are not what it declares. A panel without arguments takes none.
    virtual bool TakeArgs(const UIObjects& objs, std::string& why);
    // The typed road's arguments (UIManager::Open(Args{...})): the struct, which a panel with
    // arguments takes when it is its Args; false, with the reason, otherwise. Any other controller
    // (a stand-in) takes the same as loose values, the struct's fields in order.
    virtual bool TakeTypedArgs(const std::any& args, const UIObjects& loose, std::string& why);
};

// A panel with a base behaviour only.
class GameLoadingController : public UIController {};
