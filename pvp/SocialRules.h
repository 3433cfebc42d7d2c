#pragma once
// Rules over the other-player, friend and mail records.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "config/Config.h"
#include "protocol/SprotoMap.h"
#include "protocol/player/social.h"

namespace pvp {

// Player ids are kept as their low 32 bits, sign-extended (ids stay below 2^31).
inline int32_t NarrowUid(int64_t uid) { return static_cast<int32_t>(static_cast<uint32_t>(uid)); }

// ---- player details ----

struct StatueCounts {
    int64_t total = 0;
    int64_t quality[3] = {0, 0, 0};
};
// The details screen's statue texts: the sum of all elements and the first three; fewer than
// three elements fill none.
std::optional<StatueCounts> VisiStatueCounts(const SprotoType::player::VisiPlayer& player);
// A card set tower is shown with the tech_level of the first tech whose Tech row has that
// TowerType; a tower without such a tech is left out.
std::optional<int64_t> CardSetTowerLevel(const SprotoType::player::VisiPlayer& player, int64_t towerType,
                                         const table::Config& config);
// The entry of the asked uid, if the details reply holds it.
std::shared_ptr<SprotoType::player::VisiPlayer> FindDetails(
    const sproto::RecordMap<int64_t, SprotoType::player::VisiPlayer>& players, int64_t uid);

// ---- invitations ----

// The social-network invite reward to claim next: its 0-based position among the Type 6 rows,
// or nothing once all four (progress above 3) are claimed.
inline constexpr int64_t kInviteRewardCount = 4;
std::optional<int64_t> NextInviteReward(int64_t facebook_invite_award_progress);

// ---- mail ----

// A mailbox entry, with the mail's times and items as 32-bit values.
struct MailEntry {
    std::string id;
    std::string sender, title, content;
    int32_t sendts = 0;
    int32_t expirets = 0;
    base::OrderedMap<int32_t, int32_t> rewards;  // item id -> count, same ids summed
    bool collected = false;
    bool isNew = false;
    bool Expired(int64_t now) const { return now >= expirets; }
};
MailEntry ToMailEntry(const SprotoType::player::Mail& mail);
// The local file's rewards text: item id, comma, count, with a comma between pairs; "" for none.
std::string RewardsText(const base::OrderedMap<int32_t, int32_t>& rewards);
// Reads it back; a text that is not pairs of whole numbers gives no rewards and is logged.
base::OrderedMap<int32_t, int32_t> ParseRewardsText(std::string_view text);

class Mailbox {
public:
    // Mail load reply: each mail replaces the entry with its id (new badge set); mails without
    // attachment are returned for the local file. A reply without mails only clears the new mark.
    std::vector<MailEntry> OnLoadReply(const sproto::RecordMap<std::string, SprotoType::player::Mail>& mails);
    // Mail push: a known id is skipped and logged "重复的邮件id"; the mailbox is marked new.
    std::vector<MailEntry> OnPush(const sproto::RecordMap<std::string, SprotoType::player::Mail>& mails);
    // The local file at load: expired entries dropped, of one id only the last survives; the rest
    // enter as collected entries without badge unless the mailbox holds their id.
    void LoadLocal(const std::vector<MailEntry>& fileEntries, int64_t now);
    const base::OrderedMap<std::string, MailEntry>& Entries() const { return m_entries; }
    bool IsNew() const { return m_new; }

private:
    // A mail arrives: it replaces the entry of its id with the new badge; a mail without
    // attachment goes to the local file too.
    void Enter(const SprotoType::player::Mail& mail, std::vector<MailEntry>& forFile);

    base::OrderedMap<std::string, MailEntry> m_entries;
    bool m_new = false;
};

}  // namespace pvp
