// The profile as a server keeps it, in the stored player record, so that a reload shows what the
// server kept:
// - a rename (107) is refused with code 1 when another stored player has the name; otherwise the
//   name is stored and the renames counted, code 0, once the price the template's "prices" name
//   for the rename's number is taken (code 1, nothing changed, when the crystals are short);
// - a head portrait (140) or frame (141) is stored when the record owns that item (code 0), else
//   refused with code 1.
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "protocol/meta/profile.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "server/GameAnswers.h"
#include "server/PlayerTemplate.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

// Code 0 with the look stored when the record owns the item, else 1.
template <class Reply>
Reply StoreLook(TestGameServer& server, const Request& request, int64_t itemId, bool head) {
    Reply out;
    int64_t code = 1;
    server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
        if (Held(player, itemId) < 1) return;
        if (head)
            player.mutable_basic().head_portrait(itemId);
        else
            player.mutable_basic().head_frame(itemId);
        code = 0;
    });
    out.code(code);
    return out;
}

// The change named for the rename of that number, or the last one named below it.
const Prices::Change* RenamePrice(const Prices& prices, int64_t number) {
    auto kind = prices.kinds.find("rename");
    if (kind == prices.kinds.end() || kind->second.empty()) return nullptr;
    auto at = kind->second.upper_bound(number);
    if (at == kind->second.begin()) return nullptr;
    return &std::prev(at)->second;
}

}  // namespace

void InstallProfileAnswers(TestGameServer& server) {
    const Prices prices = server.NewPlayerTemplate().answers.prices;
    server.Answer<SprotoType::UseItemRename>(
        [&server, prices](const Request& request, const SprotoType::UseItemRename::request& in) {
            SprotoType::UseItemRename::response out;
            const std::string name = in.name();
            const int64_t self = server.UidOf(request.sid);
            const bool taken = !server
                                    .FindPlayers([&](int64_t uid, const SprotoType::player::Player& player) {
                                        return uid != self && player.basic() && player.basic()->name() == name;
                                    })
                                    .empty();
            if (taken || name.empty()) {
                out.code(1);
                return out;
            }
            bool paid = true;
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                SprotoType::player::Personal& personal = player.mutable_personal();
                // The price of this rename, the last one named for those past it.
                const auto* price = RenamePrice(prices, Plus(personal.rename_count(), 1));
                if (price && !ApplyChange(player, *price)) {
                    paid = false;
                    return;
                }
                player.mutable_basic().name(name);
                personal.rename_count(Plus(personal.rename_count(), 1));
            });
            out.code(paid ? 0 : 1);
            return out;
        });
    server.Answer<SprotoType::UpdateHeadPortrait>(
        [&server](const Request& request, const SprotoType::UpdateHeadPortrait::request& in) {
            return StoreLook<SprotoType::UpdateHeadPortrait::response>(server, request, in.id(), true);
        });
    server.Answer<SprotoType::UpdateHeadFrame>(
        [&server](const Request& request, const SprotoType::UpdateHeadFrame::request& in) {
            return StoreLook<SprotoType::UpdateHeadFrame::response>(server, request, in.id(), false);
        });
}

}  // namespace server
