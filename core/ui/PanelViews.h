#pragma once
// The views a manager refreshes directly, each registered by the panel that implements it for the
// panel object's whole life (panels exist while closed). A manager asks for the view of the panel
// it refreshes and skips the step when that panel has registered none.
#include <map>

#include "core/ui/UIPanel.h"

template <class View>
class PanelViews {
public:
    // nullptr removes the panel's view.
    void Set(UIPanel panel, View* view) {
        if (view) {
            m_views[panel] = view;
        } else {
            m_views.erase(panel);
        }
    }
    // nullptr when the panel has registered none.
    View* Get(UIPanel panel) const {
        auto it = m_views.find(panel);
        return it == m_views.end() ? nullptr : it->second;
    }

private:
    std::map<UIPanel, View*> m_views;
};
