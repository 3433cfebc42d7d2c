/*
 * Builds mail records and feeds them straight into the mail manager's handlers, then reads back
 * what it wrote to disk. A test calls Start first: it seeds the mail file, creates the managers
 * and loads the player. LoginReply and Push then stand for the server, while FileText, File and
 * Sent observe the stored file and the outgoing requests. The persistent path is global, so the
 * fixture's constructor and destructor bracket its use.
 */
#pragma once
// The mail manager among the player managers (tests/player/PlayerFixture.h) with the save manager
// over a real, empty persistent folder: the mail file is read and written as on a phone.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveManager.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "player/PlayerFixture.h"
#include "protocol/meta/mail.h"
#include "pvp/MailSystem.h"
#include "support/ClientParts.h"
#include "support/TempFolder.h"

namespace mailtest {

using Items = std::vector<std::pair<int64_t, int64_t>>;

// Each pair becomes its own attachment entry, so a repeated item id reaches the manager unsummed.
// The default expiry lies after the fixture's game clock of 1714571107, so a default mail has not
// expired.
inline std::shared_ptr<SprotoType::player::Mail> Mail(const std::string& id, Items items = {},
                                                      int64_t sent = 1714000000, int64_t expires = 1715000000) {
    auto m = std::make_shared<SprotoType::player::Mail>();
    m->mail_id(id);
    m->sender("Keeper");
    m->title("title " + id);
    m->content("text " + id);
    m->send_ts(sent);
    m->expire_ts(expires);
    for (auto [item, count] : items) {
        auto i = std::make_shared<SprotoType::player::Item>();
        i->id(item);
        i->count(count);
        m->mutable_attachment().push_back(i);
    }
    return m;
}

// Keyed by mail id: of two mails with one id the later stays. The records are shared with the
// caller, not copied.
inline sproto::RecordMap<std::string, SprotoType::player::Mail> Mails(
    const std::vector<std::shared_ptr<SprotoType::player::Mail>>& mails) {
    sproto::RecordMap<std::string, SprotoType::player::Mail> out;
    for (const auto& m : mails) out[m->mail_id()] = m;
    return out;
}

class MailFixture : public playertest::PlayerFixture {
protected:
    // The file as the previous run left it ("" for none); the player is loaded by Start().
    MailFixture() { engine::Paths::SetPersistentDataPath(folder.Path()); }
    // This body runs before the members are destroyed, so the global path stops naming the folder
    // while it still exists.
    ~MailFixture() override { engine::Paths::SetPersistentDataPath(""); }

    void Start(const std::string& file = "") {
        // Written before the managers exist, because the file is read once; an empty argument
        // leaves no file at all.
        if (!file.empty()) engine::Files::WriteText(folder.File("Mail0.data"), file);
        testsupport::MakeManagers<SaveManager, MailSystem>(*kit.root());
        saves = SaveManager::Instance;
        mail = MailSystem::Instance;
        Load(Record());
    }
    void LoginReply(const std::vector<std::shared_ptr<SprotoType::player::Mail>>& mails) {
        SprotoType::LoadMail::response reply;
        reply.mails(Mails(mails));
        mail->SCLoadMail(reply);
    }
    void Push(const std::vector<std::shared_ptr<SprotoType::player::Mail>>& mails) {
        SprotoType::MailNotify::request push;
        push.mails(Mails(mails));
        mail->SCMailNotify(push);
    }
    std::string FileText() const {
        auto text = engine::Files::ReadText(folder.File("Mail0.data"));
        return text ? *text : std::string();
    }
    // The ids and rewards texts of the file, in its order.
    std::vector<std::pair<std::string, std::string>> File() const {
        std::vector<std::pair<std::string, std::string>> out;
        const std::string text = FileText();
        // Whatever stands before the first brace is skipped. Text without a brace gives an empty
        // list, while malformed JSON after it throws and fails the test.
        const size_t start = text.find('{');
        if (start == std::string::npos) return out;
        const nlohmann::json doc = nlohmann::json::parse(text.substr(start));
        for (const auto& m : doc["mails"]) out.emplace_back(m["id"], m["rewards"]);
        return out;
    }
    size_t Sent(int32_t tag) const {
        size_t n = 0;
        for (const auto& s : sink.sent) n += s.tag == tag;
        return n;
    }

    testsupport::TempFolder folder;
    SaveManager* saves = nullptr;
    MailSystem* mail = nullptr;
};

}  // namespace mailtest
