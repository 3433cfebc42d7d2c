/*
 * Runs the notice pages of the event panel, each tied to one tab. Filling a page stores the notice
 * in its members, and drawing happens later from those members, either when the tab is switched on
 * or from Update if it is already on. SetTab has to come before the fill and before Start, since
 * both reach the tab through it. Update also counts down to the notice's end and then hides the
 * page. NoticeItem adds a jump button and activity rows to the shared base; NoticeSellItem adds a
 * bar of held currencies and passes its offers to the event panel.
 */
#include "commerce/panels/NoticePages.h"

#include <algorithm>
#include <climits>
#include <string>

#include "base/Log.h"
#include "commerce/panels/EventController.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/UILocalize.h"
#include "core/XCopyStr.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "protocol/meta/notice.h"

namespace {

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The one icon that later icons are cloned from, both for the gifts of an activity row and for the
// currencies of the sale page.
engine::UINode IconTemplate(engine::UINode& parent) {
    engine::UINode icon = parent.Image("ItemIcon").Size(80, 80);
    icon.Text("Count").Size(80, 24).Pos(0, -30).Raycast(false);
    icon.Add<ItemIcon>();
    return icon;
}

}  // namespace

// ---- an activity row ---------------------------------------------------------------------------

void NoticeRewardItem::Build(engine::UINode& row) {
    row.Size(900, 110);
    row.Text("Info").Size(400, 30).Pos(-240, 20).Raycast(false);
    row.Text("Progress").Size(200, 30).Pos(-240, -25).Raycast(false);
    engine::UINode gifts = row.Child("Gifts").Size(420, 90).Pos(220, 0);
    auto* line = gifts.Add<engine::HorizontalLayoutGroup>();
    line->spacing = 10;
    line->childForceExpandWidth = false;
    line->childForceExpandHeight = false;
    IconTemplate(gifts);
    row.Add<NoticeRewardItem>();
}

void NoticeRewardItem::UpdateInfo(const SprotoType::notice::ActivityInfo& info) {
    // Icons of the previous filling go first, since a row is used again for other activities with
    // other gifts.
    UIManager::ClearChildren(IconList);
    if (IconModel) {
        // The model is never a gift itself; left visible, it would stand in the row as an extra
        // icon.
        IconModel->gameObject()->SetActive(false);
        for (const auto& gift : info.gifts()) {
            if (!gift) continue;
            ItemIcon* icon = UIManager::CloneChildren(IconModel.get());
            if (!icon) continue;
            icon->transform()->SetLocalScale(IconModel->transform()->localScale());
            icon->UpdateIcon(static_cast<int32_t>(gift->id()), static_cast<int32_t>(gift->count()));
            IconList.push_back(icon);
        }
    }
    // The description is a localization key, not the text to show.
    SetText(Text_Info.get(), Corvane::UILocalize::Get(info.description()));
    // Progress 3 of 5 shows "3/5"; 5 of 5 and anything beyond show the completion text, so a count
    // above the target never appears.
    SetText(Text_Progress.get(),
            info.cur_progress() >= info.target_progress()
                ? Corvane::UILocalize::Get("UI_Complete")
                : std::to_string(info.cur_progress()) + "/" + std::to_string(info.target_progress()));
}

// ---- what both pages share ---------------------------------------------------------------------

void NoticePageBase::BuildTab(engine::UINode& tab) {
    // SetTab and Store find these nodes by name, so a name changed here must change there too.
    tab.Text("Label").Size(180, 60).Raycast(false);
    tab.Child("Small").Size(60, 60).Pos(-70, 0).Add<engine::RawImage>();
    tab.Child("SmallGray").Size(60, 60).Pos(-70, 0).Add<engine::RawImage>();
    tab.Image("New", "icon_new").Size(30, 30).Pos(85, 25).Raycast(false).Active(false);
}

// Collects the tab's parts by the names BuildTab gave them. Store, InitImageSmall and Update write
// to the tab through what is found here, and a part the tab lacks is simply not drawn.
void NoticePageBase::SetTab(engine::Toggle* tab) {
    ToggleSelf = tab;
    if (!tab) return;
    auto child = [tab](const char* name) -> engine::GameObject* {
        engine::Transform* found = tab->transform()->Find(name);
        return found ? found->gameObject() : nullptr;
    };
    Obj_New = child("New");
    if (engine::GameObject* small = child("Small")) Image_Small = small->GetComponent<engine::RawImage>();
    if (engine::GameObject* gray = child("SmallGray")) Image_SmallGray = gray->GetComponent<engine::RawImage>();
}

// Both states of the tab, normal and grey, use the same picture.
void NoticePageBase::InitImageSmall(std::shared_ptr<engine::Texture2D> picture) {
    Texture_Small = picture;
    if (Image_Small) Image_Small->texture = picture;
    if (Image_SmallGray) Image_SmallGray->texture = picture;
}

// Takes over a notice: the title goes to the page and to the tab's label, and everything drawn
// later is kept in members. An endTime of -1 means no end: the time text is hidden here and Update
// does not count down. Calling this again replaces the notice and makes Update draw once more.
void NoticePageBase::Store(const std::string& title, const std::string& content, const std::string& buttonTitle,
                           const std::string& link, int64_t endTime, int32_t index,
                           const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, bool noTipsRed) {
    NoticeInfo = info;
    SetText(Text_Title.get(), title);
    SetText(Text_Content.get(), content);
    if (ToggleSelf)
        if (engine::Transform* label = ToggleSelf->transform()->Find("Label"))
            if (auto* text = label->gameObject()->GetComponent<engine::Text>()) text->SetText(title);
    // With an end of 1000 and a current time of 940, the text starts at 60 seconds.
    const int64_t left = endTime - GameTime::GameSystemTime();
    if (left > 0) {
        Show(Text_Time ? Text_Time->gameObject() : nullptr, true);
        ShowTimeLeft(left);
    }
    if (endTime == -1) Show(Text_Time ? Text_Time->gameObject() : nullptr, false);
    Str_Link = link;
    Str_Title = title;
    Str_Content = content;
    Str_Button = buttonTitle;
    EndTime = endTime;
    Index = index;
    // With noTipsRed the mark keeps its present state; it is not switched off.
    if (!noTipsRed) Show(Obj_New, true);
    // Lets Update draw the new content if the tab is already on, since no toggle event would come
    // in that case.
    DoOnceSymbol = false;
}

// Draws from the stored strings, so it can run each time the tab is opened. The big picture's node
// is built hidden and appears only once a texture has been set, so no empty frame shows before
// that.
void NoticePageBase::ShowStored() {
    SetText(Text_Title.get(), Str_Title);
    SetText(Text_Content.get(), Str_Content);
    const int64_t left = EndTime - GameTime::GameSystemTime();
    if (left > 0) ShowTimeLeft(left);
    if (Image_Big && Texture_Big) {
        Image_Big->texture = Texture_Big;
        Image_Big->gameObject()->SetActive(true);
    }
}

void NoticePageBase::ShowTimeLeft(int64_t left) {
    // Remembered so that Update writes the text only when the number of seconds changes, not in
    // every frame.
    m_shownLeft = left;
    // Clamped, never cut: a far end shows the longest time rather than a wrapped one.
    SetText(Text_Time.get(),
            Common::TimeShow(static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)), false));
}

void NoticePageBase::Start() {
    // The first activation forgets the end, so that a page made and filled in one frame counts
    // down again only after its next fill.
    EndTime = 0;
    DoOnceSymbol = false;
    // A tab that is already on at this point sends no event for it; the check at the end of Update
    // draws that page.
    if (ToggleSelf) ToggleSelf->onValueChanged.AddListener([this](bool on) { OnClickToggle(on); }, Life());
}

void NoticePageBase::Update() {
    // Both 0 and -1 switch the countdown off: 0 is the value Start leaves, -1 a notice without an
    // end.
    if (EndTime != 0 && EndTime != -1) {
        const int64_t left = EndTime - GameTime::GameSystemTime();
        // The page closes as soon as the end is reached, at 0 seconds left. The new mark goes with
        // it, and the early return keeps an ended notice from being drawn again.
        if (left < 1) {
            gameObject()->SetActive(false);
            Show(Obj_New, false);
            return;
        }
        if (left != m_shownLeft) ShowTimeLeft(left);
    }
    // Draws once per fill while the tab is on; Store and Start clear the flag again.
    if (ToggleSelf && ToggleSelf->isOn() && !DoOnceSymbol) {
        UpdateNotice();
        DoOnceSymbol = true;
    }
}

void NoticePageBase::OnClickToggle(bool value) {
    base::LogInfo(std::string("notice tab ") + (value ? "on" : "off"));
    // Switching the tab in either direction counts as seen and removes the mark; only switching it
    // on draws the page.
    Show(Obj_New, false);
    if (!value) return;
    base::LogInfo("UpdateNotice");
    UpdateNotice();
}

// ---- the notice page ---------------------------------------------------------------------------

namespace {

// The nodes common to both kinds of page, under the names that the shared drawing code relies on.
void BuildPageTexts(engine::UINode& page) {
    page.Size(1000, 640);
    page.Text("Title", "", 32).Size(800, 50).Pos(0, 280).Raycast(false);
    page.Text("Content").Size(560, 300).Pos(-200, 60).Raycast(false);
    page.Text("Time").Size(400, 30).Pos(300, 280).Raycast(false);
    page.Child("ImageBig").Size(400, 300).Pos(280, 60).Active(false).Add<engine::RawImage>();
}

}  // namespace

void NoticeItem::Build(engine::UINode& page) {
    BuildPageTexts(page);
    engine::UINode jump = page.Button("ButtonJump", "btn_yellow").Size(220, 70).Pos(300, -120);
    jump.Text("Label").Size(200, 60).Raycast(false);
    engine::UINode rewards = page.Child("Rewards").Size(960, 240).Pos(0, -200);
    auto* column = rewards.Add<engine::VerticalLayoutGroup>();
    column->spacing = 6;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    // Shown at first so that it wakes with the page; hidden at its first use.
    engine::UINode row = rewards.Child("NoticeRewardItem");
    NoticeRewardItem::Build(row);
    page.Add<NoticeItem>();
}

void NoticeItem::Start() {
    NoticePageBase::Start();
    if (Button_Jump) Button_Jump->onClick.AddListener([this] { JumpToView(); }, Life());
    // If rows already exist, UpdateRewardInfo has run and has hidden the template itself.
    if (RewardModel && RewardList.empty()) RewardModel->gameObject()->SetActive(false);
}

void NoticeItem::InitNotice(const std::string& title, const std::string& content, const std::string& buttonTitle,
                            int32_t jumpId, const std::string& link, int64_t endTime, int32_t index,
                            const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, bool noTipsRed) {
    // The button's label is written at once, while the title and content are written again at each
    // drawing.
    SetText(Text_Button.get(), buttonTitle);
    JumpId = jumpId;
    Store(title, content, buttonTitle, link, endTime, index, info, noTipsRed);
}

void NoticeItem::Fill(const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, int32_t index, bool noTipsRed) {
    // A null notice leaves the page with its previous content.
    if (!info) return;
    InitNotice(info->notice_title(), info->notice_content(), info->notice_button(),
               static_cast<int32_t>(info->notice_jumpId()), info->notice_link(), info->notice_endTime(), index, info,
               noTipsRed);
}

void NoticeItem::UpdateNotice() {
    // A JumpId of -1 marks a notice that leads nowhere, so its button is hidden.
    Show(Button_Jump ? Button_Jump->gameObject() : nullptr, JumpId != -1);
    ShowStored();
    if (NoticeInfo && NoticeInfo->HasActivity_info()) UpdateRewardInfo(NoticeInfo->activity_info());
}

// Rows are kept and used again. All are hidden first, then one is shown and filled for each
// activity, and a new one is cloned only when the existing rows run out. With 3 rows from before
// and a list of 5 entries, one of them null, the 3 rows are refilled and 1 is added. A shorter
// list leaves the surplus rows hidden.
void NoticeItem::UpdateRewardInfo(const std::vector<std::shared_ptr<SprotoType::notice::ActivityInfo>>& list) {
    for (NoticeRewardItem* row : RewardList) row->gameObject()->SetActive(false);
    if (!RewardModel) return;
    RewardModel->gameObject()->SetActive(false);
    size_t shown = 0;
    for (const auto& activity : list) {
        // A null entry uses up no row, so no gap appears in the column.
        if (!activity) continue;
        if (shown == RewardList.size()) {
            NoticeRewardItem* row = UIManager::CloneChildren(RewardModel.get());
            // If cloning fails the list ends here; the rows filled so far stay visible.
            if (!row) return;
            RewardList.push_back(row);
        }
        NoticeRewardItem* row = RewardList[shown++];
        row->gameObject()->SetActive(true);
        row->UpdateInfo(*activity);
    }
}

void NoticeItem::JumpToView() {
    // Only the page whose tab is on may jump.
    if (!ToggleSelf || !ToggleSelf->isOn()) return;
    base::LogInfo("跳转到界面ID：" + std::to_string(JumpId));
    switch (JumpId) {
        case 2:
            // The event panel closes only after the check has passed, so a player who is still
            // locked out stays on the page and sees the tip.
            if (PveSystem::Instance && PveSystem::Instance->IsPassPve(205, 1)) {
                UIManager::Close(UIPanel::Event);
                UIManager::Open(UIPanel::DailyEvent);
            } else {
                playersystem::TipsRed("DailyWar_Lock");
            }
            break;
        case 3: {
            const PlayerModel* player = accessors::LoadedPlayer();
            // Without introduction gifts the tap has no effect and the event panel stays open.
            if (player && !player->IntroduceGiftList.empty()) {
                UIManager::Close(UIPanel::Event);
                UIManager::Open(UIPanel::Package);
            }
            break;
        }
        case 5:
            // The opener takes only http and https addresses and logs the rest.
            if (!Str_Link.empty())
                engine::Application::OpenURL(Str_Link);
            else
                base::LogError("沒有配置链接");
            break;
        case 6: {
            // The number and the key both come from the notice itself, so nothing can be joined
            // without one.
            if (!NoticeInfo) break;
            // Each platform has its own key; everything other than Android uses the iOS one.
            const bool android = engine::SystemInfo::Current().platform == engine::RuntimePlatform::Android;
            const std::string& key = android ? NoticeInfo->notice_qq_andkey() : NoticeInfo->notice_qq_ioskey();
            base::LogInfo(NoticeInfo->notice_qqnum() + " " + key);
            if (!XCopyStr::JoinQQ(NoticeInfo->notice_qqnum(), key)) playersystem::TipsRed("FailOpenQQ");
            break;
        }
        // Unknown ids, including -1, do nothing.
        default: break;
    }
}

// ---- the sale page -----------------------------------------------------------------------------

void NoticeSellItem::Build(engine::UINode& page) {
    BuildPageTexts(page);
    // Both buttons get the same label in InitNotice.
    engine::UINode button = page.Button("Button", "btn_yellow").Size(220, 70).Pos(-300, -120);
    button.Text("Label").Size(200, 60).Raycast(false);
    engine::UINode button2 = page.Button("Button2", "btn_yellow").Size(220, 70).Pos(300, -120);
    button2.Text("Label").Size(200, 60).Raycast(false);
    engine::UINode bar = page.Child("ResBar").Size(600, 90).Pos(0, 220);
    auto* line = bar.Add<engine::HorizontalLayoutGroup>();
    line->spacing = 10;
    line->childForceExpandWidth = false;
    line->childForceExpandHeight = false;
    IconTemplate(bar);
    page.Add<NoticeSellItem>();
}

void NoticeSellItem::Start() {
    NoticePageBase::Start();
    if (ItemSystem::Instance)
        ItemSystem::Instance->m_item_change_event.Add([this](int32_t) { UpdateResBar(); }, Life());
}

void NoticeSellItem::InitNotice(const std::string& title, const std::string& content, const std::string& buttonTitle,
                                const std::string& link, int32_t endTime, int32_t index,
                                const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, bool noTipsRed) {
    SetText(Text_Button.get(), buttonTitle);
    SetText(Text_Button2.get(), buttonTitle);
    // The base takes the notice first; the offers and the currency bar follow only if the notice
    // carries a sale.
    Store(title, content, buttonTitle, link, endTime, index, info, noTipsRed);
    if (info && info->HasNotice_sell()) {
        UpdateSellInfo(static_cast<int32_t>(info->notice_id()), info->notice_sell());
        InitResBar(info->notice_sell());
    }
}

void NoticeSellItem::Fill(const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, int32_t index, bool noTipsRed) {
    if (!info) return;
    // The sale page keeps the server's end in 32 bits.
    InitNotice(info->notice_title(), info->notice_content(), info->notice_button(), info->notice_link(),
               static_cast<int32_t>(info->notice_endTime()), index, info, noTipsRed);
}

// Only the stored texts are redrawn here; the offers and the bar are filled by InitNotice and
// OnClickToggle.
void NoticeSellItem::UpdateNotice() { ShowStored(); }

// The offers are shown by the event panel and not by this page. If the panel is not there, the
// call does nothing, and switching the tab on passes them again.
void NoticeSellItem::UpdateSellInfo(int32_t noticeId,
                                    const std::vector<std::shared_ptr<SprotoType::notice::NoticeSell>>& sellInfoList) {
    if (!UIManager::Instance) return;
    if (auto* panel = UIManager::Instance->GetUI<EventController>(UIPanel::Event))
        panel->UpdateSellInfo(noticeId, sellInfoList);
}

// Shows one icon with the held amount for each currency the offers ask for. Cost types 2, 5, 2
// give the list {2, 5} and so two icons: duplicates are dropped and the order of first appearance
// is kept.
void NoticeSellItem::InitResBar(const std::vector<std::shared_ptr<SprotoType::notice::NoticeSell>>& noticeSells) {
    if (!ResIcon) return;
    std::vector<int32_t> currencies;
    for (const auto& offer : noticeSells) {
        if (!offer) continue;
        const auto cost = static_cast<int32_t>(offer->cost_type());
        if (std::find(currencies.begin(), currencies.end(), cost) == currencies.end()) currencies.push_back(cost);
    }
    UIManager::ClonePrefab(ResIcon->gameObject(), static_cast<int32_t>(currencies.size()));
    engine::Transform* bar = ResIcon->transform()->parent();
    // Limited by the currencies and by the children present, and a child without an ItemIcon is
    // passed over.
    for (int32_t k = 0; bar && k < static_cast<int32_t>(currencies.size()) && k < bar->childCount(); ++k) {
        auto* icon = bar->GetChild(k)->gameObject()->GetComponent<ItemIcon>();
        const int32_t have = accessors::Held(currencies[static_cast<size_t>(k)]);
        if (icon) icon->UpdateIcon(currencies[static_cast<size_t>(k)], have);
    }
}

// Refreshes the amounts without building the bar anew. Each icon's own m_item_id tells which
// currency it stands for, so no separate list is needed. Hidden icons and those not yet filled (id
// 0) are skipped.
void NoticeSellItem::UpdateResBar() {
    engine::Transform* bar = ResIcon ? ResIcon->transform()->parent() : nullptr;
    if (!bar || !ItemSystem::Instance) return;
    for (int32_t k = 0; k < bar->childCount(); ++k) {
        engine::GameObject* child = bar->GetChild(k)->gameObject();
        auto* icon = child->GetComponent<ItemIcon>();
        if (icon && child->activeSelf() && icon->m_item_id != 0)
            icon->UpdateIcon(icon->m_item_id, ItemSystem::Instance->GetItemCount(icon->m_item_id));
    }
}

void NoticeSellItem::OnClickToggle(bool value) {
    // The base clears the mark and redraws the texts first. The panel then gets this notice's
    // offers again, together with its id, and the bar is rebuilt with the amounts held now.
    // Switching off stops after the base's part.
    NoticePageBase::OnClickToggle(value);
    if (!value || !NoticeInfo) return;
    UpdateSellInfo(static_cast<int32_t>(NoticeInfo->notice_id()), NoticeInfo->notice_sell());
    InitResBar(NoticeInfo->notice_sell());
}
