/*
 * Builds the events panel's node tree, pairs tabs with the pages they show, and turns the notice
 * system's calls into tabs, pages and goods cells. Awake wires the fixed tabs, Start hides the
 * templates and every page whose tab is off, and each Open asks the sign-in and notice systems for
 * data. Tabs come in through EnterTab, which fills ToggleSortDic and Toggles together; InitSortDic
 * then orders the row and ends by choosing the open tab. Pages for single notices are clones of
 * templates, kept by notice id for the Find methods.
 */
#include "commerce/panels/EventController.h"

#include <string>

#include "commerce/SignSystem.h"
#include "commerce/TaskSystem.h"
#include "commerce/panels/InvitationController.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/notice.h"
#include "screens/main/MainController.h"

namespace {

// The fixed tabs by the notice type that shows them.
enum NoticeType : int32_t { kInvite = 1, kFacebook = 2, kSign = 3, kExchange = 5, kScore = 6 };

}  // namespace

// The node names form the paths that the header's slots and the Find calls in Awake, Start and
// MakeSellPage look up, so a node renamed or moved here must be changed there too.
void EventController::Build(engine::UINode& root) {
    root.Image("Background").Stretch().Tint({0, 0, 0, 0.7f});
    root.Image("Window").Size(1280, 720);
    root.Button("ButtonBack", "btn_back").Size(100, 80).Pos(-580, 300);
    engine::UINode tabs = root.Child("Tabs").Size(220, 600).Pos(-520, -40);
    // With child control off, each tab keeps its own 200 by 70. Seven shown tabs take 7 * 70 + 6 *
    // 8 = 538 of the column's 600, while eight would take 616.
    auto* column = tabs.Add<engine::VerticalLayoutGroup>();
    column->spacing = 8;
    column->childControlHeight = false;
    column->childControlWidth = false;
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;
    tabs.Add<engine::ToggleGroup>();
    const char* tabNames[][2] = {{"Invite", "Event_Invite"},
                                 {"FB", "Event_Facebook"},
                                 {"Sign", "Event_Sign"},
                                 {"Exchange", "Event_Exchange"},
                                 {"Score", "Event_Score"}};
    for (const auto& [name, label] : tabNames) {
        // The fixed tabs start inactive. ShowFixedTab turns them on; the score tab is also
        // switched by the two Update methods that watch its end time.
        engine::UINode tab = tabs.Toggle(name).Size(200, 70).Active(false);
        tab.Text("Label", label).Size(180, 60).Raycast(false);
    }
    engine::UINode pages = root.Child("Pages").Size(1000, 640).Pos(110, -20);
    // The pages start shown, so that each wakes with the panel; Start hides those whose tab is off.
    engine::UINode sign = pages.Child("Sign");
    SignController::Build(sign);
    engine::UINode invite = pages.Child("Invite");
    InvitationController::Build(invite);
    engine::UINode fb = pages.Child("FB").Size(1000, 640);
    fb.Button("ButtonFacebook", "btn_facebook", "Event_Facebook_Go").Size(300, 90);
    engine::UINode exchange = pages.Child("Exchange");
    EventExchange::Build(exchange);
    engine::UINode score = pages.Child("Score");
    CumulativeController::Build(score);
    {
        engine::UINode tab = tabs.Toggle("NoticeTab").Size(200, 70).Active(false);
        NoticePageBase::BuildTab(tab);
    }
    engine::UINode notice = pages.Child("Notice");
    NoticeItem::Build(notice);
    engine::UINode sellNotice = pages.Child("SellNotice");
    NoticeSellItem::Build(sellNotice);
    engine::UINode sell = pages.Child("NoticeSell").Size(1000, 640);
    engine::UINode goods = sell.Child("Goods").Size(980, 600);
    auto* grid = goods.Add<engine::HorizontalLayoutGroup>();
    grid->spacing = 10;
    grid->childForceExpandWidth = false;
    grid->childForceExpandHeight = false;
    // Shown at first so that it wakes with the panel; hidden once every part woke.
    engine::UINode cell = goods.Child("SellItemIcon");
    SellItemIcon::Build(cell);
}

void EventController::Awake() {
    UIController::Awake();
    if (Button_Back) Button_Back->onClick.AddListener([this] { OnClickBack(); }, Life());
    if (m_button_facebook) m_button_facebook->onClick.AddListener([this] { OnclickFB(); }, Life());
    // Yields null for a path that does not exist, which WirePage then skips, so a page left out of
    // the tree costs only its own tab wiring.
    auto page = [this](const char* path) {
        engine::GameObject* self = gameObject();
        engine::Transform* found = self ? self->transform()->Find(path) : nullptr;
        return found ? found->gameObject() : nullptr;
    };
    WirePage(Toggle_Invite.get(), page("Pages/Invite"));
    WirePage(Toggle_FB.get(), page("Pages/FB"));
    WirePage(Toggle_Sign.get(), page("Pages/Sign"));
    WirePage(Toggle_Exchange.get(), page("Pages/Exchange"));
    WirePage(Toggle_Score.get(), page("Pages/Score"));
    // Set last, so that Woken() answers true only when the fixed tabs are already wired to their
    // pages.
    m_woken = true;
}

void EventController::OnDestroy() { UIController::OnDestroy(); }

void EventController::Start() {
    if (Model) Model->gameObject()->SetActive(false);
    // The templates woke with the panel; only their copies are shown.
    if (NoticeModel) NoticeModel->gameObject()->SetActive(false);
    if (NoticeSellModel) NoticeSellModel->gameObject()->SetActive(false);
    // The notice shop's page is the notices' own, shown by its tab.
    if (engine::Transform* sell = transform()->Find("Pages/NoticeSell")) sell->gameObject()->SetActive(false);
    // The listeners added by WirePage react to changes only, so the starting state of each page
    // has to be taken from its tab once here.
    for (const auto& [tab, page] : m_pages) page->SetActive(tab->isOn());
}

// Joins the tab to the group and makes the page follow it. A tab may be wired to more than one
// page, as MakeSellPage does. Both m_pages and the listener hold bare pointers, so a wired page
// must live as long as its tab.
void EventController::WirePage(engine::Toggle* tab, engine::GameObject* page) {
    if (!tab || !page) return;
    m_pages.emplace_back(tab, page);
    if (ToggleGroup) tab->SetGroup(ToggleGroup.get());
    tab->onValueChanged.AddListener([page](bool on) { page->SetActive(on); }, Life());
}

void EventController::Open() {
    UIController::Open();
    if (InvitationController* invite = BindFriendView ? BindFriendView->GetComponent<InvitationController>() : nullptr)
        invite->UpdateInfo();
    if (SignSystem* sign = SignSystem::Instance) {
        // The sign-in page is filled from the id already held, before the next sign-in time is
        // asked for.
        if (SignView) SignView->UpdateSignView(sign->CurrentSignId);
        sign->CS_GetNextSignTime();
    }
    if (NoticeSystem* notices = NoticeSystem::Instance) {
        // Two separate requests: one for the notices, one for the score event. Their results reach
        // the panel through the EventNoticeView methods, such as EnterTab and
        // UpdateCumulativeInfo.
        notices->OnCSGetNoticeInfo();
        notices->OnCSGetCumulativeInfo();
    }
}

void EventController::Close() {
    if (gameObject()) gameObject()->SetActive(false);
    UIController::Close();
}

void EventController::OnClickEscape() { OnClickBack(); }

void EventController::OnClickBack() {
    // Whether this opening came with the sign-in tab as its argument.
    const bool fromSign = args.tab != nullptr && args.tab == Toggle_Sign.get();
    // Comes after fromSign is worked out, so that answer holds whatever closing does to args.
    UIManager::Close(this);
    if (MainController* main = UIManager::Panel<MainController>()) main->CheckTipsStatus();
    const PlayerModel* player = accessors::LoadedPlayer();
    // Leaving a panel that was opened on the sign-in tab leads on to the package panel while the
    // player has introduce gifts. OnceSymbol is set here so that leaving again the same way does
    // not open it a second time.
    if (player && !player->IntroduceGiftList.empty() && fromSign && !OnceSymbol) {
        UIManager::Open(UIPanel::Package);
        OnceSymbol = true;
    }
    // Remembers the tab for the next OpenToggle. With no tab on, the earlier Toggle_Leave stays as
    // it was.
    for (engine::Toggle* tab : Toggles)
        if (tab && tab->isOn()) Toggle_Leave = tab;
}

bool EventController::IsNoticeHaveNew() const {
    // activeSelf reads the mark's own flag, so a notice whose page is hidden behind another tab
    // still counts.
    for (const NoticeItem* item : NoticeList)
        if (item && item->Obj_New && item->Obj_New->activeSelf()) return true;
    return false;
}

void EventController::OpenToggle() {
    engine::Toggle* chosen = args.tab ? args.tab : (Toggles.empty() ? nullptr : Toggles.front());
    // The remembered tab beats both the argument and the first entered tab. With all three absent,
    // nothing is turned on.
    if (Toggle_Leave) chosen = Toggle_Leave;
    // Everything goes off first, so that turning the chosen tab on is a real change even if it was
    // on before, and its listener shows the page. The loop below also covers tabs when there is no
    // group.
    if (ToggleGroup) ToggleGroup->SetAllTogglesOff();
    for (engine::Toggle* tab : Toggles)
        if (tab) tab->SetIsOn(false);
    if (chosen) chosen->SetIsOn(true);
}

void EventController::OnclickFB() {
    // The point is added for the click itself, before the address is opened, so it does not depend
    // on whether a page comes up.
    if (TaskSystem::Instance) TaskSystem::Instance->AddPoint(TaskType::JoinFB);
    // The opener takes only http and https addresses and logs the rest.
    engine::Application::OpenURL(Corvane::UILocalize::Get("UI_Facebook_HomePage"));
}

// Maps a notice type to its fixed tab, shows the tab and enters it in the sort table. A type with
// no fixed tab, such as 4, changes nothing.
void EventController::ShowFixedTab(int32_t noticeType, int32_t sortId) {
    engine::Toggle* tab = nullptr;
    switch (noticeType) {
        case kInvite: tab = Toggle_Invite.get(); break;
        case kFacebook: tab = Toggle_FB.get(); break;
        case kSign: tab = Toggle_Sign.get(); break;
        case kExchange: tab = Toggle_Exchange.get(); break;
        case kScore: tab = Toggle_Score.get(); break;
        default: return;
    }
    if (!tab) return;
    tab->gameObject()->SetActive(true);
    EnterTab(tab, sortId);
}

void EventController::EnterTab(engine::Toggle* tab, int32_t sortId) {
    // The first entry wins: a tab entered with sort 3 and later with 7 keeps 3 and its place in
    // Toggles. This also keeps the lists free of duplicates when the same notice arrives again.
    if (!tab || ToggleSortDic.contains(tab)) return;
    ToggleSortDic[tab] = sortId;
    Toggles.push_back(tab);
    // Whatever is not one of the five fixed tabs belongs to a server page, so sale tabs land in
    // NoticeTabs as well.
    if (tab != Toggle_Invite.get() && tab != Toggle_FB.get() && tab != Toggle_Sign.get() &&
        tab != Toggle_Exchange.get() && tab != Toggle_Score.get())
        NoticeTabs.push_back(tab);
}

void EventController::InitSortDic() {
    // By entry position, so that equal sort values keep the order the tabs were entered in.
    base::OrderedMap<int32_t, int32_t> byEntry;
    std::vector<engine::Toggle*> entered;
    for (const auto& [tab, sort] : ToggleSortDic) {
        // Tabs entered with sort values 20, 10 and 20 give {0: 20, 1: 10, 2: 20}, and each key
        // doubles as the index into entered.
        byEntry[static_cast<int32_t>(entered.size())] = sort;
        entered.push_back(tab);
    }
    // Each call moves one tab to the end of the row, so after the loop the entered tabs stand in
    // the order Sort returned, behind the template and any tab not entered.
    for (int32_t index : Common::Sort(byEntry, false))
        entered[static_cast<size_t>(index)]->transform()->SetAsLastSibling();
    // Runs on every sort, so each call also chooses the open tab afresh.
    OpenToggle();
}

void EventController::UpdateSellInfo(int32_t noticeId,
                                     const std::vector<std::shared_ptr<SprotoType::notice::NoticeSell>>& sellInfoList) {
    // The cells belong to the panel and not to one notice, so each call replaces the goods shown
    // before. Hiding all of them first means that five cells with three offers leave two hidden.
    for (SellItemIcon* icon : SellItemList) icon->gameObject()->SetActive(false);
    if (SellItemList.size() < sellInfoList.size() && Model) {
        Model->gameObject()->SetActive(false);
        while (SellItemList.size() < sellInfoList.size()) {
            SellItemIcon* icon = UIManager::CloneChildren(Model.get());
            // Without this exit a failing clone would never let the list grow and the loop would
            // not end.
            if (!icon) break;
            SellItemList.push_back(icon);
        }
    }
    // The second bound matters when cloning stopped early: offers beyond the last cell are not
    // shown. A null offer leaves its cell hidden.
    for (size_t i = 0; i < sellInfoList.size() && i < SellItemList.size(); ++i) {
        const auto& goods = sellInfoList[i];
        if (!goods) continue;
        SellItemIcon* icon = SellItemList[i];
        icon->gameObject()->SetActive(true);
        // The third value is what can still be bought: 5 sell times with 2 bought gives 3.
        icon->UpdateItemInfo(noticeId, static_cast<int32_t>(goods->id()),
                             static_cast<int32_t>(goods->sell_times() - goods->bought_times()),
                             static_cast<int32_t>(goods->item_id()), static_cast<int32_t>(goods->item_count()),
                             static_cast<int32_t>(goods->cost_type()), static_cast<int32_t>(goods->item_price()));
    }
}

void EventController::UpdateCumulativeInfo(
    int32_t endtime, int32_t score,
    const std::vector<std::shared_ptr<SprotoType::notice::CumulativePayInfo>>& infoList) {
    if (CumulativeView) CumulativeView->UpdateInfo(endtime, score, infoList);
}

void EventController::Update() {
    if (!Toggle_Score || !NoticeSystem::Instance) return;
    // Judged each frame by the notice system's EndTime, whatever ShowFixedTab did before. A
    // difference of 30 keeps the tab shown, and -1 hides it.
    const bool over = static_cast<int64_t>(NoticeSystem::Instance->EndTime) - GameTime::GameSystemTime() < 0;
    Toggle_Score->gameObject()->SetActive(!over);
}

// Clones the tab and ties it to the page. The tab is turned off before WirePage adds the listener,
// and the page is hidden by hand to match. The caller still has to pass the tab to EnterTab for it
// to be sorted and opened.
engine::Toggle* EventController::MakeTab(NoticePageBase* page) {
    if (!NoticeTabModel || !page) return nullptr;
    engine::Toggle* tab = UIManager::CloneChildren(NoticeTabModel.get());
    if (!tab) return nullptr;
    tab->SetIsOn(false);
    page->SetTab(tab);
    WirePage(tab, page->gameObject());
    page->gameObject()->SetActive(false);
    return tab;
}

NoticePageView* EventController::FindNoticePage(int64_t noticeId) {
    auto found = NoticeDic.find(noticeId);
    return found == NoticeDic.end() ? nullptr : found->second;
}

// The page is recorded only once it has its tab, so FindNoticePage does not return one whose tab
// could not be made. Look the id up first: a second make for the same id replaces the entry in
// NoticeDic while NoticeList keeps both.
NoticePageView* EventController::MakeNoticePage(int64_t noticeId) {
    if (!NoticeModel) return nullptr;
    NoticeItem* page = UIManager::CloneChildren(NoticeModel.get());
    if (!page || !MakeTab(page)) return nullptr;
    NoticeList.push_back(page);
    NoticeDic[noticeId] = page;
    return page;
}

NoticePageView* EventController::FindSellPage(int64_t noticeId) {
    auto found = NoticeSellDic.find(noticeId);
    return found == NoticeSellDic.end() ? nullptr : found->second;
}

// Works like MakeNoticePage, but the tab is wired twice, once to the page itself in MakeTab and
// once to the goods page, which all sale tabs share.
NoticePageView* EventController::MakeSellPage(int64_t noticeId) {
    if (!NoticeSellModel) return nullptr;
    NoticeSellItem* page = UIManager::CloneChildren(NoticeSellModel.get());
    if (!page) return nullptr;
    engine::Toggle* tab = MakeTab(page);
    if (!tab) return nullptr;
    // The offers are the panel's cells, shown with the sale page.
    if (engine::Transform* goods = transform()->Find("Pages/NoticeSell")) WirePage(tab, goods->gameObject());
    NoticeSellList.push_back(page);
    NoticeSellDic[noticeId] = page;
    return page;
}
