/*
 * Draws the mail box as rows and turns their buttons into claims and deletions.
 * MailController::InitMail copies the template row for a mail that has none yet, and the row keeps
 * its own copy of the mail, which Live refreshes from MailSystem. Claims, deletions and expiry go
 * from the row through OpenMailPanel to the controller; a claim changes the box's model first and
 * then has the row redraw from it. m_mails holds plain row pointers by mail id, so a row has to
 * leave that map before its object is destroyed.
 */
#include "pvp/panels/MailController.h"

#include <algorithm>
#include <climits>

#include "base/Log.h"
#include "base/TextEscape.h"
#include "commerce/ChestHelper.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/ItemPicture.h"
#include "core/ui/LinkImageText.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "player/ItemSystem.h"

namespace {

// A duration text of a 64-bit difference, held within the 32 bits the text takes.
std::string Duration(int64_t seconds) {
    // The clamp keeps the sign: a difference of 3000000000 s becomes 2147483647, where a bare cast
    // would wrap it to -1294967296.
    return Common::TimeShow(static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX)), false);
}

// Returns nullptr without a UI manager or while the mail panel is not registered, so callers test
// the result.
MailController* OpenMailPanel() {
    if (!UIManager::Instance || !UIManager::Instance->IsRegistered(UIPanel::Mail)) return nullptr;
    return UIManager::Instance->GetUI<MailController>(UIPanel::Mail);
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// ---- a row ------------------------------------------------------------------------------------

void MailIcon::Build(engine::UINode& row) {
    row.Size(900, 140);
    row.Text("Title").Size(560, 30).Pos(-150, 50).Raycast(false);
    row.Child("Content").Size(560, 40).Pos(-150, 15).Add<LinkImageText>()->fontSize = 20;
    engine::UINode items = row.Child("Items").Size(560, 50).Pos(-150, -30);
    auto* line = items.Add<engine::HorizontalLayoutGroup>();
    line->spacing = 10;
    line->childForceExpandWidth = false;
    line->childForceExpandHeight = false;
    // This hidden cell is the template that MakeIcons copies, one copy per attachment; it is not
    // filled itself.
    engine::UINode icon = items.Image("ItemIcon").Size(50, 50).Active(false);
    icon.Text("Count").Size(50, 20).Pos(0, -20).Raycast(false);
    icon.Add<ItemIcon>();
    row.Text("TimeAgo").Size(280, 20).Pos(-290, -60).Raycast(false);
    row.Text("TimeAfter").Size(280, 20).Pos(-10, -60).Raycast(false);
    engine::UINode get = row.Child("GetBox").Size(180, 60).Pos(330, 30);
    get.Button("ButtonGet", "btn_yellow", "Mail_Get").Size(170, 56);
    get.Image("Got").Size(120, 50).Raycast(false);
    row.Image("New").Size(30, 30).Pos(-430, 50).Raycast(false);
    row.Button("ButtonDel", "btn_red", "Mail_Delete").Size(170, 50).Pos(330, -35);
    row.Add<MailIcon>();
}

void MailIcon::Awake() {
    if (m_button_get) m_button_get->onClick.AddListener([this] { OnclickGet(); }, Life());
    if (Button_Del) Button_Del->onClick.AddListener([this] { OnClickDelMail(); }, Life());
    if (m_text_content)
        m_text_content->onHrefClick().AddListener([this](const std::string& link) { OnClickHerfText(link); }, Life());
    if (m_item_icon) m_item_icon->gameObject()->SetActive(false);
}

// When the mail has left the box, m_mail keeps its last contents, and UpdateTips and UpdateMail,
// which ignore the result, redraw that old state. The pointer leads into the box's own map, so use
// it at once and do not store it.
pvp::MailModel* MailIcon::Live() {
    MailSystem* box = MailSystem::Instance;
    if (!box) return nullptr;
    auto it = box->m_mails.find(m_mail.m_mail_id);
    if (it == box->m_mails.end()) return nullptr;
    m_mail = it->second;
    return &it.value();
}

void MailIcon::SetTimes() {
    const int64_t now = GameTime::GameSystemTime();
    if (m_text_time_ago)
        m_text_time_ago->SetText(Corvane::UILocalize::Get("Mail_Time_Start", {Duration(m_mail.TimeAgo(now))}));
    if (m_text_time_after)
        m_text_time_after->SetText(Corvane::UILocalize::Get("Mail_Time_End", {Duration(m_mail.TimeExpire(now))}));
}

void MailIcon::MakeIcons() {
    if (!m_item_icon) return;
    // Only appends to m_item_icons. UpdateMail therefore clears the list before it calls this, and
    // InitMail is meant for a newly made row.
    for (const auto& [id, count] : m_mail.m_attachment) {
        ItemIcon* icon = UIManager::CloneChildren(m_item_icon.get());
        if (!icon) continue;
        icon->UpdateIcon(id, count);
        m_item_icons.push_back(icon);
    }
}

void MailIcon::InitMail(const pvp::MailModel& mail) {
    m_mail = mail;
    if (m_text_title) m_text_title->SetText(m_mail.m_title);
    if (m_text_content) m_text_content->SetText(m_mail.m_content);
    SetTimes();
    // The attachment line has no slot of its own; it is reached as the parent of the template
    // cell.
    engine::GameObject* items = m_item_icon ? m_item_icon->transform()->parent()->gameObject() : nullptr;
    if (m_mail.m_attachment.empty()) {
        SetActive(items, false);
        SetActive(m_obj_get_box.get(), false);
        // A mail without attachments carries its new mark only until its row is first built.
        if (pvp::MailModel* live = Live()) live->m_tips = false;
        // Has to come after Live(), which has just copied the box's model, mark included, into
        // m_mail. The badge below is thus off for a mail without attachments.
        m_mail.m_tips = false;
    } else {
        SetActive(m_obj_get_box.get(), true);
        SetActive(items, true);
        if (m_button_get) m_button_get->gameObject()->SetActive(!m_mail.m_alreadyget);
        SetActive(Obj_Get.get(), m_mail.m_alreadyget);
        MakeIcons();
    }
    SetActive(m_obj_new.get(), m_mail.m_tips);
}

void MailIcon::UpdateTips() {
    Live();
    SetActive(m_obj_new.get(), m_mail.m_tips);
}

void MailIcon::UpdateMail() {
    Live();
    UIManager::ClearChildren(m_item_icons);
    engine::GameObject* items = m_item_icon ? m_item_icon->transform()->parent()->gameObject() : nullptr;
    if (m_mail.m_attachment.empty()) {
        SetActive(items, false);
    } else {
        SetActive(items, true);
        MakeIcons();
    }
    // Set in both directions from the box's state, so a claim that was undone there brings the
    // button back and hides the claimed mark.
    if (m_button_get) m_button_get->gameObject()->SetActive(!m_mail.m_alreadyget);
    SetActive(Obj_Get.get(), m_mail.m_alreadyget);
    SetActive(m_obj_new.get(), m_mail.m_tips);
}

// Asks for the state in the hierarchy, not the button's own flag: a mail without attachments has
// its whole get box hidden, and its button counts as not showing even when UpdateMail has switched
// it on.
bool MailIcon::ClaimShowing() const { return m_button_get && m_button_get->gameObject()->activeInHierarchy(); }

void MailIcon::OnclickGet() {
    if (MailController* panel = OpenMailPanel()) panel->OnReceiveMail(m_mail.m_mail_id);
}

void MailIcon::OnClickDelMail() {
    MailController* panel = OpenMailPanel();
    // A copy, because the claim below rewrites m_mail through UpdateMail and the id is still
    // needed for the deletion.
    const std::string id = m_mail.m_mail_id;
    if (panel && ClaimShowing()) panel->OnReceiveMail(id);
    if (MailSystem::Instance) MailSystem::Instance->DeleteMail(id);
    // Comes last, since it destroys the row this method runs on; no member may be touched after
    // it.
    if (panel) panel->DeleteMailIcon(this);
}

void MailIcon::OnClickHerfText(const std::string& link) {
    // The opener takes only http and https addresses and logs the rest.
    engine::Application::OpenURL(link);
}

void MailIcon::Update() {
    m_update_time_left -= engine::Time::deltaTime();
    if (m_update_time_left > 0) return;
    // The countdown starts at 0, so the first Update refreshes at once and later ones follow every
    // kTimeRefresh seconds.
    m_update_time_left = kTimeRefresh;
    if (m_mail.m_mail_id.empty()) return;
    SetTimes();
    // A mail with 1 s left stays until a later refresh, one with 0 s goes now. OnExprire destroys
    // this row, so nothing may follow it here.
    if (m_mail.TimeExpire(GameTime::GameSystemTime()) < 1) {
        if (MailController* panel = OpenMailPanel()) panel->OnExprire(this);
    }
}

// ---- the screen -------------------------------------------------------------------------------

void MailController::Build(engine::UINode& root) {
    root.Button("Background").Stretch().Tint({0, 0, 0, 0.7f});
    root.Image("Window").Size(1000, 640);
    root.Button("ButtonClose", "btn_close").Size(80, 80).Pos(460, 290);
    root.Text("Empty", "Mail_Empty").Size(600, 60).Raycast(false);
    engine::UINode list = root.Child("List").Size(960, 600).Pos(0, -20);
    auto* column = list.Add<engine::VerticalLayoutGroup>();
    column->childControlHeight = false;
    column->childControlWidth = false;
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;
    engine::UINode row = list.Child("MailIcon").Active(false);
    MailIcon::Build(row);
}

void MailController::Awake() {
    chestHelper = XUtility::AddMissingComponent<ChestHelper>(gameObject());
    if (m_button_background) m_button_background->onClick.AddListener([this] { OnclickClose(); }, Life());
    if (m_button_close) m_button_close->onClick.AddListener([this] { OnclickClose(); }, Life());
    if (m_mail_icon) m_mail_icon->gameObject()->SetActive(false);
}

void MailController::Open() {
    UIController::Open();
    InitMail();
    if (MailSystem::Instance) {
        // Cleared before the event is raised, so that a listener reading m_new finds the mails
        // already seen.
        MailSystem::Instance->m_new = false;
        MailSystem::Instance->on_mail_changed.Raise();
    }
}

void MailController::Close() { UIController::Close(); }

void MailController::InitMail() {
    MailSystem* box = MailSystem::Instance;
    if (!box) return;
    base::OrderedMap<std::string, int64_t> sent;
    for (const auto& [id, mail] : box->m_mails) {
        if (auto it = m_mails.find(id); it != m_mails.end()) {
            // A row kept from an earlier opening only has its data and new mark refreshed; its
            // icons and claim button are redrawn by UpdateMail.
            it->second->UpdateTips();
        } else if (MailIcon* row = UIManager::CloneChildren(m_mail_icon.get())) {
            row->gameObject()->SetName("MailIcon_" + id);
            row->InitMail(mail);
            m_mails[id] = row;
        }
        // Noted even when no row could be made, which is why both loops below look the id up again
        // before using it.
        sent[id] = mail.m_send_ts;
    }
    const std::vector<std::string> order = Common::Sort(sent, true);
    for (const std::string& id : order)
        if (auto it = m_mails.find(id); it != m_mails.end()) it->second->transform()->SetAsLastSibling();
    // The second pass moves the mails without attachments behind the rest and keeps their order.
    // With A sent at 300 and C at 100, both with attachments, and B at 200 without, the first pass
    // gives A, B, C and the second A, C, B.
    for (const std::string& id : order) {
        auto it = m_mails.find(id);
        if (it != m_mails.end() && it->second->m_mail.m_attachment.empty()) it->second->transform()->SetAsLastSibling();
    }
    if (m_obj_empty) m_obj_empty->SetActive(m_mails.empty());
}

void MailController::OnReceiveMail(const std::string& mail_id) {
    MailSystem* box = MailSystem::Instance;
    if (!box) return;
    auto it = box->m_mails.find(mail_id);
    if (it == box->m_mails.end()) return;
    pvp::MailModel& mail = it.value();
    // Cleared in the box's model, not in the row's copy, and also for a mail claimed before; the
    // UpdateMail at the end carries it to the row.
    mail.m_tips = false;
    // Credited only while unclaimed: a second press, or a claim on a copy the server listed again
    // in this run, gives nothing.
    if (!mail.m_alreadyget && !box->ClaimedThisRun(mail_id)) {
        // Records what is handed out before the server has answered. It travels with the claim, so
        // the reply can be weighed against it.
        MailClaimAhead ahead;
        std::vector<ItemModel> items;
        for (const auto& [id, count] : mail.m_attachment) {
            const table::ItemDefine* row = ItemRowOf(id);
            if (!row) {
                base::LogWarning("mail " + base::QuoteText(mail_id) + ": item " + std::to_string(id) +
                                 " has no row; credited as it is");
            } else if (static_cast<ItemType>(row->item_type) == ItemType::ChestRandom) {
                ahead.randomChests = true;
                continue;  // the server opens it and the claim's reply brings its contents
            }
            // An item without a row comes through here too: only a random chest is held back.
            items.push_back(ItemModel(id, count));
        }
        if (chestHelper) {
            chestHelper->SetItems(std::move(items));
            // Gathered before the two calls below hand the items out, so the record does not
            // depend on what they leave in the helper. A mail with one plain item and one chest of
            // two items records three entries.
            ahead.credited = chestHelper->notInChestItems;
            for (const ::Chest& chest : chestHelper->chests)
                ahead.credited.insert(ahead.credited.end(), chest.items.begin(), chest.items.end());
            chestHelper->UseNotInChestItems(true);
            chestHelper->OpenChest(true, nullptr, true);
        }
        // Set before the request goes out, so a second press finds the mail claimed whether or not
        // the reply has come.
        mail.m_alreadyget = true;
        box->ReceiveMail(mail_id, std::move(ahead));
    }
    if (auto row = m_mails.find(mail_id); row != m_mails.end()) row->second->UpdateMail();
}

void MailController::DeleteMailIcon(MailIcon* icon) {
    if (!icon) return;
    // The id is read from the row, so this precedes the destroy. Taking the row off its parent
    // then frees its place in the list, whenever the destroy itself takes effect.
    m_mails.erase(icon->m_mail.m_mail_id);
    icon->transform()->SetParent(nullptr, true);
    engine::Object::Destroy(icon->gameObject());
}

void MailController::OnExprire(MailIcon* icon) {
    DeleteMailIcon(icon);
    if (MailSystem::Instance) MailSystem::Instance->OnExpireMail();
}

void MailController::OnclickClose() { UIManager::Close(this); }

void MailController::ShowEmptyHint() {
    if (m_obj_empty) m_obj_empty->SetActive(true);
}

void MailController::ShowMailAgain(const std::string& mail_id) {
    // A mail without a row needs nothing here: the next InitMail builds its row from the box.
    if (auto row = m_mails.find(mail_id); row != m_mails.end() && row->second) row->second->UpdateMail();
}
