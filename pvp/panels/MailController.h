#pragma once
// The mail screen (UIPanel::Mail): a row per mail of the box with its title, text (links open
// through the phone's URL opener: http and https only), age, time left, attachments and the claim
// and delete buttons. Rows are copies of a hidden template row and stay between openings; each
// opening adds the new mails' rows and orders them: mails with attachments first (claimed or
// not), each group newest first. A claim credits the plain items and fixed chests at once and
// leaves random chests to the server's reply (MailSystem::SCMailReceive), which may undo the claim;
// a row whose mail expires goes within 5 s. It is the mail manager's MailView.
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/LinkImageText.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "pvp/MailSystem.h"
#include "pvp/SocialRules.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
class ChestHelper;

class MailIcon : public engine::MonoBehaviour {
public:
    static constexpr float kTimeRefresh = 5.0f;

    MailIcon() = default;
    MailIcon(const MailIcon&) = default;

    engine::Slot<engine::Text> m_text_title{this, "Title"};
    engine::Slot<LinkImageText> m_text_content{this, "Content"};
    engine::Slot<engine::Text> m_text_time_ago{this, "TimeAgo"};
    engine::Slot<engine::Text> m_text_time_after{this, "TimeAfter"};
    engine::Slot<ItemIcon> m_item_icon{this, "Items/ItemIcon"};
    engine::Slot<engine::GameObject> m_obj_get_box{this, "GetBox"};
    engine::Slot<engine::Button> m_button_get{this, "GetBox/ButtonGet"};
    engine::Slot<engine::GameObject> Obj_Get{this, "GetBox/Got"};
    engine::Slot<engine::GameObject> m_obj_new{this, "New"};
    engine::Slot<engine::Button> Button_Del{this, "ButtonDel"};

    // The row's mail as it was last shown; the box's model (same id) is what claims change.
    pvp::MailModel m_mail;
    float m_update_time_left = 0;
    std::vector<ItemIcon*> m_item_icons;

    void InitMail(const pvp::MailModel& mail);
    void UpdateTips();
    // After a claim: the attachments and marks anew.
    void UpdateMail();
    void OnclickGet();
    // Claims first while the claim button shows, then deletes; no confirmation.
    void OnClickDelMail();
    void OnClickHerfText(const std::string& link);
    bool ClaimShowing() const;

    // "Title", "Content" (a LinkImageText), "TimeAgo", "TimeAfter", "Items" with the hidden cell
    // "ItemIcon", "GetBox" with "ButtonGet" and "Got", "New", "ButtonDel".
    static void Build(engine::UINode& row);

protected:
    void Awake() override;
    void Update() override;

private:
    // The box's model of the row's mail, refreshed into m_mail; nullptr once it left the box.
    pvp::MailModel* Live();
    void SetTimes();
    void MakeIcons();
};

class MailController : public UIController, public MailView {
public:
    MailController() = default;
    MailController(const MailController&) = default;

    engine::Slot<engine::Button> m_button_background{this, "Background"};
    engine::Slot<engine::Button> m_button_close{this, "ButtonClose"};
    engine::Slot<engine::GameObject> m_obj_empty{this, "Empty"};
    engine::Slot<MailIcon> m_mail_icon{this, "List/MailIcon"};
    base::OrderedMap<std::string, MailIcon*> m_mails;
    ChestHelper* chestHelper = nullptr;

    void Open() override;
    void Close() override;
    void InitMail();
    // Credits a mail's attachments (random chests left to the server) and claims it; a mail
    // claimed already credits nothing.
    void OnReceiveMail(const std::string& mail_id);
    void OnExprire(MailIcon* icon);
    void DeleteMailIcon(MailIcon* icon);
    void OnclickClose();

    // MailView
    void ShowEmptyHint() override;
    void ShowMailAgain(const std::string& mail_id) override;

    // "Background" and "ButtonClose" (buttons), "Empty", "List" with the hidden row "MailIcon".
    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    OffersView<&MailSystem::m_mailView> m_offersMail{this};
};
