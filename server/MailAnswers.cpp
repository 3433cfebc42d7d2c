// The mail answers, as a plausible server gives them: each account's box starts as a copy of the
// template's mails; the list gives the mails not claimed yet; the first claim of a listed mail
// credits its attachments to the stored record (a random chest the template's "chests" answers
// name opened into its contents, which the reply carries) and marks it claimed; a claim of a
// claimed or unknown mail answers no chests and credits nothing.
#include "server/MailAnswers.h"

#include <memory>
#include <vector>

#include "protocol/meta/mail.h"
#include "protocol/player/markets.h"
#include "protocol/player/possessions.h"
#include "server/GameAnswers.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

namespace S = SprotoType;

}  // namespace

void InstallMailAnswers(TestGameServer& server) {
    const TemplateAnswers answers = server.NewPlayerTemplate().answers;

    server.Answer<S::LoadMail>([&server](const Request& request, const S::LoadMail::request&) {
        S::LoadMail::response out;
        server.EditMailboxOf(request.sid, [&](S::player::Player&, ServerMailbox& box) {
            for (const auto& [id, mail] : box.mails.mails())
                if (mail && !box.claimed.contains(id))
                    out.mutable_mails()[id] = std::make_shared<S::player::Mail>(mail->encode());
        });
        return out;
    });

    server.Answer<S::MailReceive>([&server, answers](const Request& request, const S::MailReceive::request& in) {
        S::MailReceive::response out;
        std::vector<std::shared_ptr<S::player::Chest>> chests;
        server.EditMailboxOf(request.sid, [&](S::player::Player& player, ServerMailbox& box) {
            auto it = box.mails.mails().find(in.mail_id());
            if (it == box.mails.mails().end() || !it->second || box.claimed.contains(in.mail_id())) return;
            box.claimed.insert(in.mail_id());
            for (const auto& item : it->second->attachment()) {
                if (!item) continue;
                const S::UseItemChestRandom::response* random = nullptr;
                for (const auto& c : answers.chests)
                    if (c.item_id() == item->id()) random = &c;
                if (!random) {
                    Credit(player, item->id(), item->count());
                    continue;
                }
                auto chest = std::make_shared<S::player::Chest>();
                chest->id(item->id());
                for (const auto& content : random->items()) {
                    if (!content) continue;
                    const int64_t n = Times(content->count(), item->count());
                    Credit(player, content->id(), n);
                    chest->mutable_items().push_back(MakeItem(content->id(), n));
                }
                chests.push_back(std::move(chest));
            }
        });
        if (!chests.empty()) out.chest_items(std::move(chests));
        return out;
    });
}

bool PushMail(TestGameServer& server, int64_t uid, const S::player::Mail& mail) {
    const bool stored = server.EditMailbox(uid, [&mail](S::player::Player&, ServerMailbox& box) {
        box.mails.mutable_mails()[mail.mail_id()] = std::make_shared<S::player::Mail>(mail.encode());
    });
    if (!stored) return false;
    S::MailNotify::request push;
    push.mutable_mails()[mail.mail_id()] = std::make_shared<S::player::Mail>(mail.encode());
    for (const std::string& sid : server.SessionsOf(uid)) server.Push(sid, S::MailNotify::Tag, &push);
    return true;
}

}  // namespace server
