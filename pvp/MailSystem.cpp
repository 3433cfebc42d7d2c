/*
 * Connects the mailbox with the server and the mail file. A player load reads the file and then
 * asks for the list; the mailbox takes in replies and pushes and hands back the mails to store,
 * which are saved before the unclaimed flag is recomputed and listeners are told. A claim changes
 * the box and the file at once and then waits in a queue. Its reply carries no mail id here and is
 * paired with the front of that queue, so each request sent must add exactly one entry, in sending
 * order.
 */
#include "pvp/MailSystem.h"

#include "base/Log.h"
#include "base/TextEscape.h"
#include "commerce/ChestHelper.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/SaveManager.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/mail.h"

void MailSystem::Awake() {
    BoundManager<MailSystem, netdispatch::MailSystemHandlers>::Awake();
    if (SaveManager::Instance) SaveManager::Instance->mailReceiver = this;
    if (PlayerSystem* players = PlayerSystem::Instance)
        players->m_on_player_loaded.Add([this] { OnPlayerLoad(); }, Life());
}

void MailSystem::OnDestroy() {
    // Only its own registration is cleared, so another mail manager that has registered since then
    // stays the receiver.
    if (SaveManager::Instance && SaveManager::Instance->mailReceiver == this)
        SaveManager::Instance->mailReceiver = nullptr;
    BoundManager<MailSystem, netdispatch::MailSystemHandlers>::OnDestroy();
}

void MailSystem::AppendAndSave(const std::vector<MailSave>& mails) {
    SaveManager* saves = SaveManager::Instance;
    if (!saves) return;
    for (const MailSave& mail : mails) saves->m_mails.mails.push_back(mail);
    saves->SaveMails();
}

void MailSystem::OnPlayerLoad() {
    // The file is read before the request goes out, so that mails stored by the reply are added to
    // the saved ones.
    if (SaveManager::Instance) SaveManager::Instance->LoadMails();
    CSLoadMail(accessors::LoadedPlayerId());
}

void MailSystem::CSLoadMail(int64_t uid) {
    if (!NetManager::Instance) return;
    SprotoType::LoadMail::request request;
    request.uid(uid);
    NetManager::Instance->Send(request);
}

void MailSystem::SCLoadMail(const SprotoType::LoadMail::response& body) {
    // An empty list leaves the file and the unclaimed flag as they were.
    if (body.mails().empty()) {
        OnLoadReply(body.mails());  // clears m_new only
        on_mail_changed.Raise();
        return;
    }
    const std::vector<MailSave> stored = OnLoadReply(body.mails());
    if (!stored.empty()) AppendAndSave(stored);
    UpdateUnreceive();
    on_mail_changed.Raise();
}

void MailSystem::SCMailNotify(const SprotoType::MailNotify::request& body) {
    // A push before the log-in's reading of the file reads it first, so the file's mails are not
    // written over.
    if (SaveManager::Instance) SaveManager::Instance->LoadMails();
    // Each mail to store is appended and saved by itself, so three of them write the file three
    // times.
    for (const MailSave& stored : OnPush(body.mails())) AppendAndSave({stored});
    UpdateUnreceive();
    on_mail_changed.Raise();
}

void MailSystem::ReceiveMail(const std::string& mail_id, MailClaimAhead ahead) {
    // The box decides before anything else happens: a second claim of the same mail gets no record
    // and ends here, before the file and the request are touched.
    std::optional<MailSave> claimed = Claim(mail_id);
    if (!claimed) {
        base::LogWarning("mail " + base::QuoteText(mail_id) +
                         " is not in the box or was claimed already: nothing sent");
        return;
    }
    // The file first: a claim the server never gets is listed again at the next start, and the
    // server's items decide the bag at every load.
    AppendAndSave({*claimed});
    SendClaim({mail_id, std::move(ahead)});
    UpdateUnreceive();
    on_mail_changed.Raise();
}

void MailSystem::CSMailReceive(const std::string& mail_id) { SendClaim({mail_id, {}}); }

void MailSystem::SendClaim(SentClaim claim) {
    // Without a network manager the claim is neither sent nor queued; a queued claim without a
    // request would shift the pairing of all later replies.
    if (!NetManager::Instance) return;
    SprotoType::MailReceive::request request;
    request.mail_id(claim.mail_id);
    NetManager::Instance->Send(request);
    m_sentClaims.push_back(std::move(claim));
}

void MailSystem::SCMailReceive(const SprotoType::MailReceive::response& body) {
    SentClaim claim;
    // With claims A and B sent, the first reply belongs to A. If nothing is waiting, the default
    // claim has randomChests false, so an empty reply undoes nothing.
    if (!m_sentClaims.empty()) {
        claim = std::move(m_sentClaims.front());
        m_sentClaims.pop_front();
    }
    // The random chests among the claimed attachments, opened by the server.
    if (body.chest_items().empty()) {
        if (claim.ahead.randomChests) UndoClaim(claim);
        return;
    }
    engine::GameObject* self = gameObject();
    if (!self) return;
    ChestHelper* helper = XUtility::AddMissingComponent<ChestHelper>(self);
    // The item lists stay empty because the reply brings only the random chests; what the screen
    // credited ahead is not handed out again.
    helper->SetItems({}, {}, Common::ConverToChestList(&body.chest_items()), false);
    helper->OpenChest(true, nullptr, true);
}

void MailSystem::UndoClaim(const SentClaim& claim) {
    const std::string& id = claim.mail_id;
    base::LogWarning("mail " + base::QuoteText(id) + ": the server refused the claim; undone");
    // The box comes first, since the flag recomputed further down depends on it. The screen is
    // told last, when box, file and items have all been put back.
    Unclaim(id);
    // The file reads every mail back as claimed, so the unclaimed one leaves it.
    if (SaveManager* saves = SaveManager::Instance) {
        std::erase_if(saves->m_mails.mails, [&](const MailSave& m) { return m.id == id; });
        saves->SaveMails();
    }
    if (ItemSystem* items = ItemSystem::Instance) {
        // An item that can no longer be taken back is logged, and the remaining ones are still
        // tried.
        for (const ItemModel& item : claim.ahead.credited)
            if (!items->UseItem(item, false))
                base::LogWarning("mail " + base::QuoteText(id) + ": item " + std::to_string(item.m_id) +
                                 " is no longer held to take back");
    }
    UpdateUnreceive();
    if (m_mailView) m_mailView->ShowMailAgain(id);
}

void MailSystem::DeleteMail(const std::string& mail_id) {
    if (SaveManager* saves = SaveManager::Instance) {
        std::vector<MailSave>& list = saves->m_mails.mails;
        // An empty id removes nothing from the file's list, so records that have no id are not
        // wiped together.
        if (!mail_id.empty()) std::erase_if(list, [&](const MailSave& m) { return m.id == mail_id; });
    }
    m_mails.erase(mail_id);
    // Tested after the erase, so deleting the last mail brings up the hint.
    if (m_mails.empty() && m_mailView) m_mailView->ShowEmptyHint();
    if (SaveManager::Instance) SaveManager::Instance->SaveMails();
}

void MailSystem::OnExpireMail() {
    SaveManager* saves = SaveManager::Instance;
    if (!saves) return;
    // The list is replaced as a whole: a saved record that the box does not return for the current
    // time drops out of the file.
    saves->m_mails.mails = ClaimedWithTimeLeft(GameTime::GameSystemTime());
    saves->SaveMails();
}

void MailSystem::UpdateUnreceive() { Mailbox::UpdateUnreceive(GameTime::GameSystemTime()); }
