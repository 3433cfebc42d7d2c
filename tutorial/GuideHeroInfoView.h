#pragma once
// The hero info panel as the guide's press step reaches it: the panel implements this and offers
// it by declaration while it lives (GuideManager::m_heroInfo), so the guide never includes a
// panel's header; the step reaches it while it is shown.
namespace table {
struct ItemDefine;
}

class GuideHeroInfoView {
public:
    virtual ~GuideHeroInfoView() = default;
    // While the panel is shown: what it takes only then is not handed to it otherwise (a view that
    // is no panel, a test's, is always shown).
    virtual bool IsShown() const { return true; }
    // The item row the panel's add button feeds from (its CurrentSelectItemDefine).
    virtual void SetCurrentSelectItem(const table::ItemDefine* item) = 0;
    // What the panel's add button does: one book of the selected item fed to the shown hero, or
    // the panel's red tip why not.
    virtual void OnClickAdd() = 0;
};
