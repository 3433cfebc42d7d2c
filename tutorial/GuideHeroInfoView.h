#pragma once
// The hero info panel as the guide's press step reaches it: the panel implements this and
// registers itself with GuideManager::SetHeroInfoView (nullptr when it goes), so the guide never
// includes a panel's header.
namespace table {
struct ItemDefine;
}

class GuideHeroInfoView {
public:
    virtual ~GuideHeroInfoView() = default;
    // The item row the panel's add button feeds from (its CurrentSelectItemDefine).
    virtual void SetCurrentSelectItem(const table::ItemDefine* item) = 0;
    // What the panel's add button does: one book of the selected item fed to the shown hero, or
    // the panel's red tip why not.
    virtual void OnClickAdd() = 0;
};
