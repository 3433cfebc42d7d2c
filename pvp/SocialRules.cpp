#include "pvp/SocialRules.h"

#include "base/IntParse.h"
#include "base/Log.h"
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
        if (i < 3) {
            c.quality[i] = statues[i];
        }
    }
    return c;
}

std::optional<int64_t> CardSetTowerLevel(const SprotoType::player::VisiPlayer& player, int64_t towerType,
                                         const table::Config& config) {
    for (const auto& [type, tech] : player.techs()) {
        std::optional<int32_t> key = tech ? ::player::TableKey(tech->tech_type()) : std::nullopt;
        const table::TechDefine* row = key ? config.GetTechByTechType(*key) : nullptr;
        if (row != nullptr && row->TowerType == towerType) {
            return tech->tech_level();
        }
    }
    return std::nullopt;
}

std::optional<int64_t> NextInviteReward(int64_t progress) {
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

MailEntry ToMailEntry(const SprotoType::player::Mail& mail) {
    MailEntry e;
    e.id = mail.mail_id();
    e.sender = mail.sender();
    e.title = mail.title();
    e.content = mail.content();
    e.sendts = static_cast<int32_t>(mail.send_ts());
    e.expirets = static_cast<int32_t>(mail.expire_ts());
    for (const auto& item : mail.attachment()) {
        if (item) {
            // Summed in 64 bits and kept as 32: the entry's counts are 32-bit values.
            int32_t id = static_cast<int32_t>(item->id());
            int64_t sum = int64_t{e.rewards[id]} + static_cast<int32_t>(item->count());
            e.rewards[id] = static_cast<int32_t>(static_cast<uint32_t>(sum));
        }
    }
    e.collected = e.rewards.empty();
    return e;
}

std::string RewardsText(const base::OrderedMap<int32_t, int32_t>& rewards) {
    std::string s;
    for (const auto& [id, count] : rewards) {
        if (!s.empty()) {
            s += ',';
        }
        s += std::to_string(id) + "," + std::to_string(count);
    }
    return s;
}

base::OrderedMap<int32_t, int32_t> ParseRewardsText(std::string_view text) {
    base::OrderedMap<int32_t, int32_t> rewards;
    if (text.empty()) {
        return rewards;
    }
    std::vector<int32_t> numbers;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        int32_t value = 0;
        if (base::ParseInt32(part, value) != base::IntParse::Ok) {
            base::LogWarning("mail rewards text is broken: " + std::string(text));
            return {};
        }
        numbers.push_back(value);
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    if (numbers.size() % 2 != 0) {
        base::LogWarning("mail rewards text is broken: " + std::string(text));
        return {};
    }
    for (size_t i = 0; i < numbers.size(); i += 2) {
        rewards[numbers[i]] = numbers[i + 1];
    }
    return rewards;
}

std::vector<MailEntry> Mailbox::OnLoadReply(const sproto::RecordMap<std::string, SprotoType::player::Mail>& mails) {
    std::vector<MailEntry> forFile;
    if (mails.empty()) {
        m_new = false;
        return forFile;
    }
    for (const auto& [id, mail] : mails) {
        if (!mail) {
            continue;
        }
        Enter(*mail, forFile);
    }
    return forFile;
}

void Mailbox::Enter(const SprotoType::player::Mail& mail, std::vector<MailEntry>& forFile) {
    MailEntry e = ToMailEntry(mail);
    e.isNew = true;
    if (e.rewards.empty()) {
        forFile.push_back(e);
    }
    m_entries[e.id] = std::move(e);
}

std::vector<MailEntry> Mailbox::OnPush(const sproto::RecordMap<std::string, SprotoType::player::Mail>& mails) {
    std::vector<MailEntry> forFile;
    for (const auto& [id, mail] : mails) {
        if (!mail) {
            continue;
        }
        if (m_entries.contains(mail->mail_id())) {
            base::LogWarning("重复的邮件id");
            continue;
        }
        Enter(*mail, forFile);
    }
    m_new = true;
    return forFile;
}

void Mailbox::LoadLocal(const std::vector<MailEntry>& fileEntries, int64_t now) {
    base::OrderedMap<std::string, MailEntry> last;
    for (const auto& e : fileEntries) {
        if (!e.Expired(now)) {
            last[e.id] = e;  // the later entry of one id replaces the earlier
        }
    }
    for (auto& [id, e] : last) {
        if (m_entries.contains(id)) {
            continue;
        }
        MailEntry entry = e;
        entry.collected = true;
        entry.isNew = false;
        m_entries[id] = std::move(entry);
    }
}

}  // namespace pvp
