#pragma once
// Rules over the other-player, friend and mail records.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "config/Config.h"
#include "core/SaveManager.h"
#include "core/SaveRecords.h"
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

// One mail of the box. Times are the records' 64-bit seconds, as the mail file keeps them.
struct MailModel {
    std::string m_mail_id;
    std::string m_sender;
    std::string m_title;
    std::string m_content;
    int64_t m_send_ts = 0;
    int64_t m_expire_ts = 0;
    // Item id -> count; a repeated id is summed and held at the ends of the 32-bit range.
    base::OrderedMap<int32_t, int32_t> m_attachment;
    bool m_tips = false;
    // Arrived without attachments and stored in the mail file at arrival.
    bool m_save = false;
    // Claimed, or nothing to claim.
    bool m_alreadyget = true;

    // Empty: nothing attached, nothing to claim.
    MailModel() = default;
    // From the server: counts held to 32 bits; marked new; claimable when it has items.
    explicit MailModel(const SprotoType::player::Mail& mail);
    // From the mail file: read as claimed, without the new mark.
    explicit MailModel(const MailSave& save);

    // Seconds since sending and until expiry, from `now`.
    int64_t TimeAgo(int64_t now) const { return now - m_send_ts; }
    int64_t TimeExpire(int64_t now) const { return m_expire_ts - now; }
    bool Expired(int64_t now) const { return TimeExpire(now) < 1; }
};

// The mail file's record of a mail, field by field, its attachments as the rewards text.
MailSave GetMailSave(const MailModel& mail);
// The rewards text: item id, comma, count, a comma between pairs, in the map's order; "" for none.
std::string RewardsText(const base::OrderedMap<int32_t, int32_t>& rewards);
// Reads it back: the text split at every comma into n parts, the first n/2 pairs taken (a last
// unpaired part ignored). A part that is not a 32-bit decimal gives no rewards at all, logged:
// the file is written only by this client, so such a text is damage, not data.
base::OrderedMap<int32_t, int32_t> ParseRewardsText(std::string_view text);

// The mail box: the mails by id in arrival order and its two flags, without the file or the
// network (MailSystem adds those). It is the save manager's receiver of the mails the file keeps.
class Mailbox : public SavedMailReceiver {
public:
    base::OrderedMap<std::string, MailModel> m_mails;
    // A mail arrived by push since the mail screen was last opened.
    bool m_new = false;
    // Some mail has attachments, time left and is not claimed.
    bool m_unreceive = false;

    // The log-in list: each mail replaces the one of its id (moving to the end). Returns the
    // records to append to the file (the mails without attachments). A list without mails only
    // clears m_new; the caller then recomputes nothing.
    std::vector<MailSave> OnLoadReply(const sproto::RecordMap<std::string, SprotoType::player::Mail>& mails);
    // A push: a known id is logged "重复的邮件id" and skipped, the others added; m_new set.
    // Returns the records to append to the file, one per stored mail.
    std::vector<MailSave> OnPush(const sproto::RecordMap<std::string, SprotoType::player::Mail>& mails);
    // Marks the mail claimed for the rest of this run; its record for the file, or nothing for
    // an id the box does not hold or one already claimed in this run (a second claim sends and
    // stores nothing).
    std::optional<MailSave> Claim(const std::string& mailId);
    bool ClaimedThisRun(const std::string& mailId) const { return m_claimed.contains(mailId); }
    // A claim the server refused: the mail is claimable again (when the box still holds it).
    void Unclaim(const std::string& mailId);
    // The records of the mails with time left that are claimed or have nothing to claim: the
    // file reads every mail back as claimed, so an unclaimed one stays out of it (the server
    // lists it again).
    std::vector<MailSave> ClaimedWithTimeLeft(int64_t now) const;
    void UpdateUnreceive(int64_t now);

    // SavedMailReceiver: a mail read from the file enters as claimed, unless its id is here.
    bool HasMail(const std::string& mailId) const override { return m_mails.contains(mailId); }
    void AddSavedMail(const MailSave& mail) override;

private:
    // A server's copy of a mail; an id claimed in this run stays claimed (the server may not have
    // the claim yet), so no repeated list makes it claimable twice before the next start.
    MailModel FromServer(const SprotoType::player::Mail& mail) const;

    std::set<std::string> m_claimed;
};

}  // namespace pvp
