#pragma once
// The player's mail box: asked of the server at every log-in (108), pushed mails (109), claims
// (116) and the per-server mail file, in which every mail that needs no further claiming is kept
// so that it stays readable until it expires after the server has dropped it. The box and its
// flags are pvp::Mailbox's (pvp/SocialRules.h); this adds the file (SaveManager's "Mail<server>.data")
// and the network.
//
// Credited exactly once: the mail screen credits a mail's plain items and fixed chests only while
// it is unclaimed, and an id claimed in this run stays claimed when a later list or push names it
// again, so a repeated reply cannot make it claimable twice before the next start. The server's
// random chests arrive with the claim's reply.
//
// The claim's reply has no code. A claim of a mail holding random chests always brings them back,
// so such a reply without chests is a refusal: the claim is undone (the mail claimable again and
// out of the file, what the screen credited ahead taken back). A claim without random chests gets
// the same empty reply granted or refused; it stays as claimed, and the next log-in's list decides.
#include <deque>
#include <string>
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/PanelViews.h"
#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/MailSystemHandlers.h"
#include "pvp/SocialRules.h"

// The mail screen (UIPanel::Mail) as the mail manager refreshes it; the screen implements it.
class MailView {
public:
    virtual ~MailView() = default;
    // The box became empty: the hint that there is no mail shows.
    virtual void ShowEmptyHint() = 0;
    // The mail's claim was undone: its row shows the claim button again.
    virtual void ShowMailAgain(const std::string& mail_id) = 0;
};

// What the mail screen handed out ahead of a claim's reply, for a refusal to take back.
struct MailClaimAhead {
    // The plain items and the fixed chests' contents credited.
    std::vector<ItemModel> credited;
    // Some attachment is a random chest, which the server opens: its reply then carries chests.
    bool randomChests = false;
};

class MailSystem : public BoundManager<MailSystem, netdispatch::MailSystemHandlers>, public pvp::Mailbox {
public:
    // Raised after every change of the new and unclaimed flags.
    engine::Event<> on_mail_changed;
    // The mail screen, offered by it while it lives.
    PanelView<MailView> m_mailView;

    // The player was loaded: the mail file read once, then the server's list asked for.
    void OnPlayerLoad();
    void CSLoadMail(int64_t uid);
    // Claims the mail (after the screen has credited its attachments, `ahead`): the file, the
    // request, the flag. A mail the box does not hold, or one claimed already in this run, sends
    // nothing.
    void ReceiveMail(const std::string& mail_id, MailClaimAhead ahead = {});
    // The request alone: its reply undoes nothing.
    void CSMailReceive(const std::string& mail_id);
    // Out of the box and the file; nothing goes to the server.
    void DeleteMail(const std::string& mail_id);
    // The file rewritten with the claimed mails (and those without attachments) that have time
    // left; an unclaimed one stays out, since the file reads back every mail as claimed.
    void OnExpireMail();
    // Recomputed only at a log-in reply, a push and a claim: an unclaimed mail that expires keeps
    // the flag (and the main screen's dot) until then, as the game has it.
    void UpdateUnreceive();

    // ---- replies and pushes (protocol/dispatch.txt) ----
    void SCLoadMail(const SprotoType::LoadMail::response& body) override;
    void SCMailNotify(const SprotoType::MailNotify::request& body) override;
    void SCMailReceive(const SprotoType::MailReceive::response& body) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct SentClaim {
        std::string mail_id;
        MailClaimAhead ahead;
    };
    // Appends to SaveManager's list and writes the file once.
    static void AppendAndSave(const std::vector<MailSave>& mails);
    void SendClaim(SentClaim claim);
    void UndoClaim(const SentClaim& claim);

    // The claims waiting for their replies, in request order (replies come in that order).
    std::deque<SentClaim> m_sentClaims;
};
