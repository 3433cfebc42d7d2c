/*
 * Turns the text of a shared record id into the request that fetches the battle, choosing by the
 * first character alone: '&', a digit, or something else. The result carries either a request with
 * its tag or a tip, and empty text leaves both unset.
 */
#include "battle/convert/RecordId.h"

#include <vector>

#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "battle/convert/BattleRequests.h"

RecordIdRequest RecordId::Parse(std::string_view text) {
    RecordIdRequest out;
    if (text.empty()) return out;
    const char first = text.front();
    const std::string_view rest = text.substr(1);
    if (first == '&') {
        // For "&77&abc" the parts are "77" and "abc", giving uid 77 and log id "abc"; parts past
        // the second are not read.
        const std::vector<std::string_view> parts = base::Split(rest, '&');
        int32_t uid = 0;
        if (parts.size() < 2 || parts[1].empty() || base::ParseInt32(parts[0], uid) != base::IntParse::Ok) {
            out.tip = kBadIdTip;
            return out;
        }
        out.tag = BattleRequests::kGetPveabnormalLog;
        out.request = std::make_shared<SprotoType::GetPveabnormalLog::request>(
            SprotoType::GetPveabnormalLog::request::Values{.uid = uid, .log_id = std::string(parts[1])});
        return out;
    }
    if (first >= '0' && first <= '9') {
        if (first == '4') {
            out.tag = BattleRequests::kGetPvpBattleLog;
            out.request = std::make_shared<SprotoType::GetPvpBattleLog::request>(
                SprotoType::GetPvpBattleLog::request::Values{.log_id = std::string(rest)});
        } else {
            out.tag = BattleRequests::kGetBattleLog;
            // "1abc" gives battle type 1 and log id "abc".
            out.request = std::make_shared<SprotoType::GetBattleLog::request>(SprotoType::GetBattleLog::request::Values{
                .log_id = std::string(rest), .battle_type = first - '0', .is_share = true});
        }
        return out;
    }
    out.tip = kBadIdTip;
    return out;
}
