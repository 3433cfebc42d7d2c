#pragma once
// The manager's side of a view that a panel offers (core/ui/PanelLinks.h): the manager holds a
// `PanelView<View>` (one panel) or a `PanelViews<View>` (one per `UIPanel` value) and asks it for
// the view; the panel's declaration fills it while the panel lives and empties it when the panel
// goes. A view read through here is never a freed panel: each entry carries its panel's life token.
// A manager skips its step when no view is there.
#include <map>
#include <utility>

#include "base/LifeToken.h"
#include "core/ui/UIPanel.h"

namespace panelviews {

// One offered view and the life of the object that offers it; an empty token is a view without a
// life of its own (a test's fake), read as alive until it is replaced.
template <class View>
struct Entry {
    View* view = nullptr;
    base::LifeToken life;
    View* Get() const { return view && (life.Empty() || life.Alive()) ? view : nullptr; }
};

}  // namespace panelviews

template <class View>
class PanelView {
public:
    using ViewType = View;

    View* get() const { return m_entry.Get(); }
    View* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const View* view) const { return get() == view; }

    // The declaration's (and a test's) way in; nullptr empties it.
    void Set(View* view, base::LifeToken life = {}) { m_entry = {view, std::move(life)}; }
    // Empties it only while it still holds that view.
    void Drop(const View* view) {
        if (m_entry.view == view) m_entry = {};
    }

private:
    panelviews::Entry<View> m_entry;
};

template <class View>
class PanelViews {
public:
    using ViewType = View;

    // nullptr removes the panel's view.
    void Set(UIPanel panel, View* view, base::LifeToken life = {}) {
        if (view) {
            m_views[panel] = {view, std::move(life)};
        } else {
            m_views.erase(panel);
        }
    }
    // Removes the panel's view only while it is that one.
    void Drop(UIPanel panel, const View* view) {
        auto it = m_views.find(panel);
        if (it != m_views.end() && it->second.view == view) m_views.erase(it);
    }
    // Each offered view in the order of the panel values.
    template <class F>
    void Each(F&& f) const {
        for (const auto& [panel, entry] : m_views)
            if (View* view = entry.Get()) f(*view);
    }
    // nullptr when the panel has offered none (or is gone).
    View* Get(UIPanel panel) const {
        auto it = m_views.find(panel);
        return it == m_views.end() ? nullptr : it->second.Get();
    }

private:
    std::map<UIPanel, panelviews::Entry<View>> m_views;
};
