#pragma once
// Small behaviours the screens place on UI objects: the paged rank list with its pull-up load-more
// row (LoopListView over the toolkit's recycling list view), link widgets (OpenHelp, OpenUrl,
// ImageTextClick; addresses go through the phone's URL opener, which opens http and https only),
// visibility widgets (UIToggleHidden, ChannelItem, Fireworks, AutoHide), animation helpers
// (Rotate, AnimationEventCtrl, AnimationEventReceiver, AnimEvent, AnimatorMode) and the
// frame-rate counter Fps.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ChannelType.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Slot.h"
#include "engine/Vector3.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class ListItem;
class RecycleListView;
class Text;
class UINode;
}  // namespace engine

class DataSourceMgr;
class LinkImageText;

// On the load-more row's template.
class LoadMoreTips : public engine::MonoBehaviour {
public:
    LoadMoreTips() = default;
    LoadMoreTips(const LoadMoreTips&) = default;

    engine::Slot<engine::GameObject> root{this};
    engine::Slot<engine::Text> text{this};
    engine::Slot<engine::GameObject> arrow{this};
    engine::Slot<engine::GameObject> waitingIcon{this};

    // The row's parts under `load` (the list's "Load" template), which gets the component.
    static void Build(engine::UINode& load);
};

class LoopListView {
public:
    enum class LoadingTipStatus : int32_t { None = 0, WaitRelease = 1, WaitLoad = 2, Loaded = 3 };

    DataSourceMgr* dataSourceMgr = nullptr;
    engine::RecycleListView* loopListView2 = nullptr;
    LoadingTipStatus loadingTipStatus = LoadingTipStatus::None;

    // Binds the list view (page size + 1 rows, rows from "Clone" and the load-more row "Load")
    // and the source; both must outlive this object's use.
    void Init(engine::RecycleListView* listView, DataSourceMgr* source);
    void InitRank();
    void OnBeginDrag() {}
    void OnDraging();
    void OnEndDrag();
    engine::ListItem* OnGetItemByIndex(engine::RecycleListView* listView, int32_t index);
    void OnDataChanged();
    void UpdateLoadingTip(engine::ListItem* row);

private:
    base::Subscription m_dataChanged;
};

class OpenHelp : public engine::MonoBehaviour {
public:
    OpenHelp() = default;
    OpenHelp(const OpenHelp&) = default;
    std::string HelpKey;
    void OnClickHelp();

protected:
    void Start() override;
};

class OpenUrl : public engine::MonoBehaviour {
public:
    OpenUrl() = default;
    OpenUrl(const OpenUrl&) = default;
    std::string URL;
    // Only http and https addresses are opened (engine::Application::OpenURL).
    void OnClickUrl();

protected:
    void Start() override;
};

class ImageTextClick : public engine::MonoBehaviour {
public:
    ImageTextClick() = default;
    ImageTextClick(const ImageTextClick&) = default;
    LinkImageText* Text = nullptr;
    // A link's target, unchanged, to the URL opener (which refuses what is not http or https).
    void OnClickHref(const std::string& target);

protected:
    void Start() override;
};

class UIToggleHidden : public engine::MonoBehaviour {
public:
    UIToggleHidden() = default;
    UIToggleHidden(const UIToggleHidden&) = default;
    engine::Slot<engine::GameObject> m_check_mark{this};

protected:
    void Start() override;
};

class ChannelItem : public engine::MonoBehaviour {
public:
    ChannelItem() = default;
    ChannelItem(const ChannelItem&) = default;
    std::vector<ChannelType> channelTypes;

protected:
    void OnEnable() override;
};

class Fireworks : public engine::MonoBehaviour {
public:
    Fireworks() = default;
    Fireworks(const Fireworks&) = default;

protected:
    void Update() override;
};

class AutoHide : public engine::MonoBehaviour {
public:
    AutoHide() = default;
    AutoHide(const AutoHide&) = default;
    float LifeTime = 0;

protected:
    void Update() override;
    void OnDisable() override { LifeTime = 0; }
};

class Rotate : public engine::MonoBehaviour {
public:
    Rotate() = default;
    Rotate(const Rotate&) = default;
    engine::Vector3 angle;

protected:
    void Start() override;
    void Update() override;
};

class AnimationEventCtrl : public engine::MonoBehaviour {
public:
    AnimationEventCtrl() = default;
    AnimationEventCtrl(const AnimationEventCtrl&) = default;
    engine::Slot<engine::GameObject> Obj{this};
    void HideObj();

protected:
    void Awake() override;
};

class AnimationEventReceiver : public engine::MonoBehaviour {
public:
    AnimationEventReceiver() = default;
    AnimationEventReceiver(const AnimationEventReceiver&) = default;
    std::function<void()> on_play_end;
    void OnPlayEnd();

protected:
    void Awake() override;
};

class AnimEvent : public engine::MonoBehaviour {
public:
    AnimEvent() = default;
    AnimEvent(const AnimEvent&) = default;
    void Hide();

protected:
    void Awake() override;
};

class AnimatorMode : public engine::MonoBehaviour {
public:
    AnimatorMode() = default;
    AnimatorMode(const AnimatorMode&) = default;
    engine::AnimatorUpdateMode Mode = engine::AnimatorUpdateMode::UnscaledTime;
    std::string EnableTrigger = "in";
    engine::Animator* animator = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
};

class Fps : public engine::MonoBehaviour {
public:
    Fps() = default;
    Fps(const Fps&) = default;

    float updateInterval = 0.5f;
    double lastInterval = 0;
    int32_t frames = 0;
    float value = 0;
    bool ShowFps = false;

    // The label the debug overlay draws at the top-left: the figure with two decimals.
    std::string Label() const;
    // One pass of the debug overlay: the label when ShowFps, else nothing.
    std::string OverlayText() const { return ShowFps ? Label() : std::string(); }

protected:
    void Start() override;
    void Update() override;
};
