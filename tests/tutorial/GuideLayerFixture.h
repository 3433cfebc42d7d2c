#pragma once
// The guide fixture with the guide layer built by its builder, the resource manager on the built
// sample set (its bundles: the opening movie "startmovie/startmovie" and the speaker "leader1";
// its packaged music "StartMovie_EN"), the audio manager, the dialog WinOneButton as a real
// panel, and two more test panels:
//
//   Setting    Solo (a toggle, on), GroupA (on) and GroupB (off) in one toggle group
//   InfoHero   ButtonAdd, whose own action feeds a book of the selected item; the panel is the
//              guide's hero info view while it lives (a double of the hero screens' panel)
//
// A test runs one guide of steps (Run) and drives it by touches through the kit's finger.
#include <functional>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/ResManager.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIPools.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "support/ClientParts.h"
#include "tests/tutorial/GuideFixture.h"
#include "tutorial/GuideHeroInfoView.h"
#include "tutorial/GuideLayer.h"

namespace guidetest {

class TestHeroInfoPanel : public UIController, public GuideHeroInfoView {
public:
    const table::ItemDefine* selected = nullptr;
    int32_t selections = 0;
    std::vector<int32_t> booksFed;  // the item of each book fed
    int32_t refusals = 0;           // "no item selected"

    void SetCurrentSelectItem(const table::ItemDefine* item) override {
        selected = item;
        ++selections;
    }
    void OnClickAdd() override {
        if (selected)
            booksFed.push_back(selected->id);
        else
            ++refusals;
    }

protected:
    void Awake() override {
        if (auto* add = transform()->Find("ButtonAdd")) {
            add->gameObject()->GetComponent<engine::Button>()->onClick.AddListener([this] { OnClickAdd(); }, Life());
        }
    }
    // The guide's hero info view while it lives, reached while it is shown.
    bool IsShown() const override { return gameObject()->activeInHierarchy(); }
    OffersView<&GuideManager::m_heroInfo> m_offersGuide{this};
};

class GuideLayerFixture : public GuideFixture {
protected:
    GuideLayerFixture() {
        tutorial::RegisterGuideAssets();
        engine::Paths::SetStreamingAssetsPath(SAMPLE_DATA_DIR);
        testsupport::MakeManagers<ResManager, AudioManager>(*kit.root());
        res = ResManager::Instance;
        res->LoadAssetBundleMainfest();
        audio = AudioManager::Instance;
        PanelTemplates::Register<WinOneButtonController>();
        PanelTemplates::Register(UIPanel::Setting, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<TestPanel>();
            root.Toggle("Solo", true).Pos(-300, -200);
            engine::UINode groupA = root.Toggle("GroupA", true);
            groupA.Pos(0, -200);
            engine::UINode groupB = root.Toggle("GroupB", false);
            groupB.Pos(300, -200);
            auto* group = root.Add<engine::ToggleGroup>();
            groupA.Get<engine::Toggle>()->SetGroup(group);
            groupB.Get<engine::Toggle>()->SetGroup(group);
        });
        PanelTemplates::Register(UIPanel::InfoHero, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<TestHeroInfoPanel>();
            root.Button("ButtonAdd").Size(120, 60).Pos(0, 100);
        });
        PanelTemplates::PlacePanels();
        kit.ui().LoadPanel();
        EXPECT_TRUE(tutorial::BuildGuideLayer());
        kit.Step();
    }
    ~GuideLayerFixture() override {
        engine::Paths::SetStreamingAssetsPath("");
        engine::Resources::Clear();
    }

    // Runs a guide of the steps `build` adds, from a fresh guide manager, and lets it start.
    void Run(const std::function<void(GuideModel*)>& build) {
        FreshGuide();
        kit.Step();
        GuideConfig config;
        GuideModel* g = Guide(config, 40, {{GuideTrigger::ClickTower, 0}});
        build(g);
        guide->LoadGuideConfig(std::move(config));
        guide->OnClickTower();
    }
    bool MasksOn() const { return kit.IsActive("UIRoot/SortedPanel/Masks"); }
    engine::Toggle* ToggleAt(std::string_view path) const { return kit.Find(path)->GetComponent<engine::Toggle>(); }

    ResManager* res = nullptr;
    AudioManager* audio = nullptr;
};

// The arguments of a Say step for a speaker (empty for none) and its clip.
inline std::vector<GuideValue> SayValues(std::string model, std::string clip, std::string title, std::string text) {
    return {std::move(model),         std::move(clip),        std::move(title),     std::move(text),
            GuideVector3{0, 0, 0.5f}, GuideVector3{0, 10, 0}, GuideVector3{2, 2, 2}};
}

}  // namespace guidetest
