/*
 * Turns the server's player and mail records into what the screens and the mail file use. The free
 * functions are lookups over a player record and the conversion between a mail model and its saved
 * form, with attachments as comma-separated text. Mailbox keeps the models by id and a separate
 * set of the ids claimed in this run; a server copy passes through FromServer, which checks that
 * set. The box does no input or output itself: it hands back MailSave records, and the caller has
 * to write them.
 */
#include "pvp/SocialRules.h"

#include "base/IntParse.h"
#include "base/Log.h"
#include "base/TextEscape.h"
#include "player/ItemSystem.h"
#include "player/RecordAccess.h"
#include "protocol/player/possessions.h"

namespace pvp {

std::optional<StatueCounts> VisiStatueCounts(const SprotoType::player::VisiPlayer& player) {
    const auto& statues = player.statues();
    if (statues.size() < 3) {
        return std::nullopt;
    }
    StatueCounts c;
    for (size_t i = 0; i < statues.size(); ++i) {
        c.total += statues[i];
        // All elements count toward the total, only the first three get their own figure: {4, 2,
        // 1, 5} gives total 12 and quality 4, 2, 1.
        if (i < 3) {
            c.quality[i] = statues[i];
        }
    }
    return c;
}

std::optional<int64_t> CardSetTowerLevel(const SprotoType::player::VisiPlayer& player, int64_t towerType,
                                         const table::Config& config) {
    for (const auto& [type, tech] : player.techs()) {
        // A null entry gives no key and so no row, which skips it. A non-null row therefore
        // implies a non-null tech, and the return below can read it without another check.
        std::optional<int32_t> key = tech ? ::player::TableKey(tech->tech_type()) : std::nullopt;
        const table::TechDefine* row = key ? config.GetTechByTechType(*key) : nullptr;
        if (row != nullptr && row->TowerType == towerType) {
            return tech->tech_level();
        }
    }
    return std::nullopt;
}

std::optional<int64_t> NextInviteReward(int64_t progress) {
    // Progress 0 to 3 is itself the position of the next reward; 4 and up means all are claimed,
    // and a negative value is answered the same way.
    if (progress < 0 || progress >= kInviteRewardCount) {
        return std::nullopt;
    }
    return progress;
}

std::shared_ptr<SprotoType::player::VisiPlayer> FindDetails(
    const sproto::RecordMap<int64_t, SprotoType::player::VisiPlayer>& players, int64_t uid) {
    auto it = players.find(uid);
    return it == players.end() ? nullptr : it->second;
}

MailModel::MailModel(const SprotoType::player::Mail& mail)
    : m_mail_id(mail.mail_id()),
      m_sender(mail.sender()),
      m_title(mail.title()),
      m_content(mail.content()),
      m_send_ts(mail.send_ts()),
      m_expire_ts(mail.expire_ts()) {
    for (const auto& item : mail.attachment()) {
        if (!item) continue;
        // Summed in 64 bits and held at the ends of the model's 32-bit counts, so that a large
        // attachment never wraps into a loss.
        const int32_t id = static_cast<int32_t>(item->id());
        const int32_t count = ItemSystem::HeldCount(item->count(), "a mail attachment's count");
        // A repeated id adds to the count already held: two entries of 2,000,000,000 make
        // 4,000,000,000 in 64 bits and are held at 2,147,483,647.
        m_attachment[id] = ItemSystem::HeldCount(int64_t{m_attachment[id]} + count, "a mail attachment's count");
    }
    // A mail without items needs no claim, so it counts as done and goes to the file at once. One
    // with items has both flags false and waits for Mailbox::Claim.
    m_save = m_attachment.empty();
    m_alreadyget = m_save;
    m_tips = true;
}

// The three flags are not set here, so the member defaults decide them: m_alreadyget true, m_tips
// and m_save false. Changing a default in the struct changes how mails from the file are read.
MailModel::MailModel(const MailSave& save)
    : m_mail_id(save.id),
      m_sender(save.sender),
      m_title(save.title),
      m_content(save.content),
      m_send_ts(save.sendts),
      m_expire_ts(save.expirets),
      m_attachment(ParseRewardsText(save.rewards)) {}

// The flags are not part of the record. A stored mail therefore comes back as claimed, whatever
// m_alreadyget was when it was written.
MailSave GetMailSave(const MailModel& mail) {
    MailSave save;
    save.id = mail.m_mail_id;
    save.sender = mail.m_sender;
    save.title = mail.m_title;
    save.content = mail.m_content;
    save.sendts = mail.m_send_ts;
    save.expirets = mail.m_expire_ts;
    save.rewards = RewardsText(mail.m_attachment);
    return save;
}

// Item 1 with count 5 and item 2 with count 10 become "1,5,2,10". ParseRewardsText reads exactly
// this form, so the two must change together.
std::string RewardsText(const base::OrderedMap<int32_t, int32_t>& rewards) {
    std::string s;
    for (const auto& [id, count] : rewards) {
        if (!s.empty()) s += ',';
        s += std::to_string(id) + "," + std::to_string(count);
    }
    return s;
}

base::OrderedMap<int32_t, int32_t> ParseRewardsText(std::string_view text) {
    base::OrderedMap<int32_t, int32_t> rewards;
    if (text.empty()) return rewards;
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        // Splits without trimming or dropping empty parts: "1,5," gives "1", "5" and "", where the
        // last has no partner and is ignored below.
        const size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // Testing i + 1 against the size leaves out an unpaired last part: of "1,5,7" only the pair 1
    // and 5 is read.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        int32_t id = 0;
        int32_t count = 0;
        if (base::ParseInt32(parts[i], id) != base::IntParse::Ok ||
            base::ParseInt32(parts[i + 1], count) != base::IntParse::Ok) {
            base::LogWarning("mail rewards text is broken: " + base::QuoteText(text));
            return {};
        }
        // The client never writes an id twice; a damaged text that does is summed as an arrival is.
        rewards[id] = ItemSystem::HeldCount(int64_t{rewards[id]} + count, "a mail attachment's count");
    }
    return rewards;
}

MailModel Mailbox::FromServer(const SprotoType::player::Mail& mail) const {
    MailModel model(mail);
    // A mail with nothing to claim is already marked as got and skips this test, so it keeps its
    // new mark even when it is listed again.
    if (!model.m_alreadyget && m_claimed.contains(model.m_mail_id)) {
        model.m_alreadyget = true;
        model.m_tips = false;
    }
    return model;
}

std::vector<MailSave> Mailbox::OnLoadReply(const sproto::RecordMap<std::string, SprotoType::player::Mail>& mails) {
    std::vector<MailSave> forFile;
    // An empty reply leaves the mails already in the box where they are.
    if (mails.empty()) {
        m_new = false;
        return forFile;
    }
    for (const auto& [key, mail] : mails) {
        if (!mail) continue;
        MailModel model = FromServer(*mail);
        if (model.m_save) forFile.push_back(GetMailSave(model));
        // The id is copied out first because the model is moved into the map below. The erase lets
        // the newer copy replace the older one and take its place at the end.
        const std::string id = model.m_mail_id;
        m_mails.erase(id);
        m_mails.emplace(id, std::move(model));
    }
    return forFile;
}

std::vector<MailSave> Mailbox::OnPush(const sproto::RecordMap<std::string, SprotoType::player::Mail>& mails) {
    std::vector<MailSave> forFile;
    for (const auto& [key, mail] : mails) {
        if (!mail) continue;
        // Mails are added as the loop goes, so this also catches an id that appears twice within
        // one push. The first copy stays.
        if (m_mails.contains(mail->mail_id())) {
            base::LogWarning("重复的邮件id");
            continue;
        }
        MailModel model = FromServer(*mail);
        if (model.m_save) forFile.push_back(GetMailSave(model));
        const std::string id = model.m_mail_id;
        m_mails.emplace(id, std::move(model));
    }
    // Set for every push, even one whose mails were all skipped.
    m_new = true;
    return forFile;
}

std::optional<MailSave> Mailbox::Claim(const std::string& mailId) {
    auto it = m_mails.find(mailId);
    if (it == m_mails.end() || m_claimed.contains(mailId)) return std::nullopt;
    // The id goes into the set as well as the flag onto the model: a later log-in list replaces
    // the model, and FromServer restores the flag from the set.
    m_claimed.insert(mailId);
    it.value().m_alreadyget = true;
    return GetMailSave(it->second);
}

void Mailbox::Unclaim(const std::string& mailId) {
    // Both marks of Claim are undone. The id leaves the set even when the mail is no longer in the
    // box, otherwise a later copy from the server would arrive as claimed.
    m_claimed.erase(mailId);
    if (auto it = m_mails.find(mailId); it != m_mails.end()) it.value().m_alreadyget = false;
}

std::vector<MailSave> Mailbox::ClaimedWithTimeLeft(int64_t now) const {
    std::vector<MailSave> out;
    for (const auto& [id, mail] : m_mails)
        if (mail.m_alreadyget && mail.TimeExpire(now) > 0) out.push_back(GetMailSave(mail));
    return out;
}

// Worked out afresh from all mails, and only here. Claims, arrivals and passing time change the
// answer but not the flag until this is called again. A mail expiring at 100 counts at 99 and no
// longer at 100.
void Mailbox::UpdateUnreceive(int64_t now) {
    m_unreceive = false;
    for (const auto& [id, mail] : m_mails)
        if (!mail.m_attachment.empty() && mail.TimeExpire(now) >= 1 && !mail.m_alreadyget) m_unreceive = true;
}

void Mailbox::AddSavedMail(const MailSave& mail) {
    // The copy in the box wins. A file record reads as claimed, so letting it replace a server's
    // unclaimed mail would hide items still to be collected.
    if (m_mails.contains(mail.id)) return;
    m_mails.emplace(mail.id, MailModel(mail));
}

}  // namespace pvp
