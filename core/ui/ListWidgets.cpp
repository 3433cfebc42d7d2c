/*
 * Runs a paged list that loads more when pulled up, and holds small independent behaviours for
 * links, visibility, animation and frame rate. In the list, dragging moves loadingTipStatus
 * between None and WaitRelease, and letting go in WaitRelease sets WaitLoad and asks the source
 * for a page. The source's change event then returns the status to None and refreshes the rows.
 * The other behaviours share no state with the list; they hook up in Start or Awake, or act when
 * enabled or on each Update.
 */
#include "core/ui/ListWidgets.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Log.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/DataSourceMgr.h"
#include "core/ui/LinkImageText.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIModelController.h"
#include "engine/Application.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"

using engine::GameObject;

// ---- LoopListView -----------------------------------------------------------------------------

void LoopListView::Init(engine::RecycleListView* listView, DataSourceMgr* source) {
    // Both pointers are stored before anything is hooked up, because the callbacks read them. The
    // callbacks capture this object, so it must stay at its address while the list view or the
    // source can still call it.
    loopListView2 = listView;
    dataSourceMgr = source;
    if (!listView || !source) return;
    m_dataChanged = source->onDataChanged.Subscribe([this] { OnDataChanged(); });
    // The extra row is the load-more row: a page of 10 gives 11 rows.
    listView->InitListView(source->GetOnePageCount() + 1, [this](engine::RecycleListView* view, int32_t index) {
        return OnGetItemByIndex(view, index);
    });
    listView->mOnBeginDragAction = [this] { OnBeginDrag(); };
    listView->mOnDragingAction = [this] { OnDraging(); };
    listView->mOnEndDragAction = [this] { OnEndDrag(); };
}

void LoopListView::InitRank() {
    if (dataSourceMgr) dataSourceMgr->InitRank();
}

engine::ListItem* LoopListView::OnGetItemByIndex(engine::RecycleListView* listView, int32_t index) {
    const int32_t total = dataSourceMgr ? dataSourceMgr->GetTotalItemCount() : 0;
    // The first row count comes from the page size, not from the data. With 3 items and a page of
    // 10, indices 0 to 2 are items, 3 is the load-more row and the rest get nothing.
    if (index < 0 || total == 0 || index > total) return nullptr;
    if (index == total) {
        engine::ListItem* row = listView->NewListViewItem("Load");
        UpdateLoadingTip(row);
        return row;
    }
    engine::ListItem* row = listView->NewListViewItem("Clone");
    if (row) dataSourceMgr->InitItem(index, row);
    return row;
}

void LoopListView::OnDraging() {
    if (!loopListView2 || !dataSourceMgr || loopListView2->ShownItemCount() == 0) return;
    // While a page is on its way, dragging must not change the status, or a second request could
    // start.
    if (loadingTipStatus == LoadingTipStatus::WaitLoad || loadingTipStatus == LoadingTipStatus::Loaded) return;
    const int32_t total = dataSourceMgr->GetTotalItemCount();
    engine::ListItem* loadRow = loopListView2->GetShownItemByItemIndex(total);
    engine::ListItem* lastRow = loopListView2->GetShownItemByItemIndex(total - 1);
    if (!loadRow || !lastRow) return;
    // How far the last item's bottom edge has risen above the view's lower edge: a corner at y =
    // -540 in a view 600 high gives 60.
    const float pull = loopListView2->GetItemCornerPosInViewPort(lastRow, engine::ItemCorner::BottomLeft).y +
                       loopListView2->ViewPortSize();
    const float tip = dataSourceMgr->loadingTipItemHeight;
    // Acting only on a change of status avoids redoing the tip on every drag event while the pull
    // stays on one side of the limit.
    if (pull >= tip && loadingTipStatus == LoadingTipStatus::None) {
        loadingTipStatus = LoadingTipStatus::WaitRelease;
        UpdateLoadingTip(loadRow);
    } else if (pull < tip && loadingTipStatus == LoadingTipStatus::WaitRelease) {
        loadingTipStatus = LoadingTipStatus::None;
        UpdateLoadingTip(loadRow);
    }
}

void LoopListView::OnEndDrag() {
    if (!loopListView2 || !dataSourceMgr || loopListView2->ShownItemCount() == 0) return;
    if (loadingTipStatus == LoadingTipStatus::WaitLoad || loadingTipStatus == LoadingTipStatus::Loaded) return;
    const int32_t total = dataSourceMgr->GetTotalItemCount();
    engine::ListItem* loadRow = loopListView2->GetShownItemByItemIndex(total);
    if (!loadRow) return;
    // UpdateLoadingTip may have changed the row's height during the drag, so the list view is told
    // to take up the new size.
    loopListView2->OnItemSizeChanged(loadRow->ItemIndex);
    if (loadingTipStatus != LoadingTipStatus::WaitRelease || total == dataSourceMgr->maxCount) return;
    const int32_t page = dataSourceMgr->GetOnePageCount();
    // This check also keeps the division below from dividing by zero.
    if (page <= 0) {
        // A source without pages (the base's size 0) has no next page to ask for.
        base::LogWarning("LoopListView: the data source has no page size, no further page asked for");
        loadingTipStatus = LoadingTipStatus::None;
        UpdateLoadingTip(loadRow);
        return;
    }
    // The status is set before the request: if the source reports its change inside PullData,
    // OnDataChanged must find WaitLoad to reset it. Set afterwards, it would stay and block
    // further pulls.
    loadingTipStatus = LoadingTipStatus::WaitLoad;
    UpdateLoadingTip(loadRow);
    // With pages of 10, both 20 and 25 items ask for page 3.
    dataSourceMgr->PullData(total / page + 1);
}

void LoopListView::UpdateLoadingTip(engine::ListItem* row) {
    if (!row || !dataSourceMgr) return;
    auto* tips = row->gameObject()->GetComponent<LoadMoreTips>();
    if (!tips) return;
    auto show = [](GameObject* go, bool on) {
        if (go) go->SetActive(on);
    };
    // With everything loaded the tip is hidden whatever the status, and the row keeps its height.
    if (dataSourceMgr->GetTotalItemCount() == dataSourceMgr->maxCount) {
        show(tips->root, false);
        return;
    }
    switch (loadingTipStatus) {
        case LoadingTipStatus::WaitLoad:
            show(tips->root, true);
            show(tips->arrow, false);
            show(tips->waitingIcon, true);
            if (tips->text) tips->text->SetText(Corvane::UILocalize::Get("UI_Loading_Tips"));
            break;
        case LoadingTipStatus::WaitRelease:
            show(tips->root, true);
            if (tips->text) tips->text->SetText(Corvane::UILocalize::Get("UI_Loading_Tips"));
            show(tips->arrow, true);
            show(tips->waitingIcon, false);
            break;
        // The row shrinks to height 0 on the vertical axis (1), so an idle load-more row takes no
        // space but still exists for OnDraging to find.
        case LoadingTipStatus::None:
            show(tips->root, false);
            if (auto* rect = row->CachedRectTransform()) rect->SetSizeWithCurrentAnchors(1, 0);
            return;
        case LoadingTipStatus::Loaded: return;
    }
    if (auto* rect = row->CachedRectTransform())
        rect->SetSizeWithCurrentAnchors(1, dataSourceMgr->loadingTipItemHeight);
}

void LoopListView::OnDataChanged() {
    if (!loopListView2 || !dataSourceMgr) return;
    // Only WaitLoad is reset; a WaitRelease from a drag still in progress survives a change of
    // data.
    if (loadingTipStatus == LoadingTipStatus::WaitLoad) loadingTipStatus = LoadingTipStatus::None;
    const int32_t total = dataSourceMgr->GetTotalItemCount();
    // The load-more row exists only while more can come: 20 of 50 items give 21 rows, 50 of 50
    // give 50.
    loopListView2->SetListItemCount(total != dataSourceMgr->maxCount ? total + 1 : total, false);
    loopListView2->RefreshAllShownItem();
}

// ---- link widgets -----------------------------------------------------------------------------

void OpenHelp::Start() {
    // Passing Life() ties the listener to this component's lifetime, as in the other Start methods
    // here.
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClickHelp(); }, Life());
}

void OpenHelp::OnClickHelp() {
    if (!HelpKey.empty() && UIManager::Instance) UIManager::Instance->OpenHelp(HelpKey);
}

void OpenUrl::Start() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClickUrl(); }, Life());
}

void OpenUrl::OnClickUrl() {
    if (!URL.empty()) engine::Application::OpenURL(URL);
}

void ImageTextClick::Start() {
    // Text must be set before Start, since the link event is hooked up only once.
    if (Text) Text->onHrefClick().AddListener([this](const std::string& target) { OnClickHref(target); }, Life());
}

void ImageTextClick::OnClickHref(const std::string& target) { engine::Application::OpenURL(target); }

// ---- visibility widgets -----------------------------------------------------------------------

void UIToggleHidden::Start() {
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    // The mark is taken from the toggle's own graphic, replacing whatever the slot held. The
    // listener acts on changes only, so the mark's state at Start is left as it is.
    m_check_mark = toggle->graphic ? toggle->graphic->gameObject() : nullptr;
    toggle->onValueChanged.AddListener(
        [this](bool on) {
            if (m_check_mark) m_check_mark->SetActive(on);
        },
        Life());
}

void ChannelItem::OnEnable() {
    // An empty list matches no channel and hides the object everywhere. The check is repeated at
    // each enabling, and nothing here shows the object again.
    if (std::find(channelTypes.begin(), channelTypes.end(), Setting::ChannelType) == channelTypes.end())
        gameObject()->SetActive(false);
}

void Fireworks::Update() {
    if (!UIManager::Instance || UIManager::Instance->opentable.empty()) return;
    UIController* top = UIManager::Instance->GetUI(UIManager::TopPanel());
    const bool model = dynamic_cast<UIModelController*>(top) != nullptr;
    // The object is moved far aside, not deactivated: an inactive object would get no Update and
    // could not come back once the model panel closes.
    transform()->SetLocalPosition(model ? engine::Vector3{10000, 0, 0} : engine::Vector3::zero());
}

void AutoHide::Update() {
    // OnDisable sets LifeTime to 0, so it must be set anew for each showing; otherwise the first
    // Update hides the object at once.
    LifeTime -= engine::Time::deltaTime();
    if (LifeTime <= 0) gameObject()->SetActive(false);
}

// ---- animation helpers ------------------------------------------------------------------------

void Rotate::Start() { angle = transform()->localEulerAngles(); }

void Rotate::Update() {
    // 100 degrees a second, a full turn in 3.6 seconds. The angle is accumulated in the field, not
    // read back from the transform.
    angle.y += engine::Time::deltaTime() * 100;
    transform()->SetLocalEulerAngles(angle);
}

void AnimationEventCtrl::Awake() {
    // Animation events find their method by this name, so it must match the one written in the
    // clip.
    engine::Messages::Register<AnimationEventCtrl>("HideObj", &AnimationEventCtrl::HideObj);
}

void AnimationEventCtrl::HideObj() {
    if (Obj) Obj->SetActive(false);
}

void AnimationEventReceiver::Awake() {
    engine::Messages::Register<AnimationEventReceiver>("OnPlayEnd", &AnimationEventReceiver::OnPlayEnd);
}

void AnimationEventReceiver::OnPlayEnd() {
    if (on_play_end) on_play_end();
}

void AnimEvent::Awake() { engine::Messages::Register<AnimEvent>("Hide", &AnimEvent::Hide); }

// Unlike AnimationEventCtrl, which hides the object in its slot, this hides the object it sits on.
void AnimEvent::Hide() { gameObject()->SetActive(false); }

void AnimatorMode::Awake() {
    animator = GetComponent<engine::Animator>();
    // The default, UnscaledTime, keeps the animation running while game time is slowed or paused.
    if (animator) animator->updateMode = Mode;
}

void AnimatorMode::OnEnable() {
    // Awake has run before the first enabling, so the animator is already looked up; each later
    // enabling plays the entry again.
    if (animator) animator->SetTrigger(EnableTrigger);
}

// ---- Fps --------------------------------------------------------------------------------------

void Fps::Start() {
    lastInterval = engine::Time::realtimeSinceStartup();
    frames = 0;
}

void Fps::Update() {
    ++frames;
    const double now = engine::Time::realtimeSinceStartup();
    // The figure is an average over a bit more than updateInterval: 31 frames in 0.52 seconds give
    // about 59.6. Until the first interval has passed, value stays 0.
    if (now > lastInterval + updateInterval) {
        value = static_cast<float>(static_cast<double>(frames) / (now - lastInterval));
        frames = 0;
        lastInterval = now;
    }
}

std::string Fps::Label() const { return base::FormatNumber(static_cast<double>(value), "F2"); }

void LoadMoreTips::Build(engine::UINode& load) {
    // The component goes on the row itself, where UpdateLoadingTip looks for it, while the visible
    // parts sit under Root, so switching Root off hides them together.
    auto* tips = load.Add<LoadMoreTips>();
    engine::UINode tip = load.Child("Root");
    tips->root = tip.gameObject();
    tips->text = tip.Text("Text").Get<engine::Text>();
    tips->arrow = tip.Image("Arrow").gameObject();
    tips->waitingIcon = tip.Image("Waiting").gameObject();
}
