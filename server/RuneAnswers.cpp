// The line-ups and the rune weapons as a server keeps them: in the stored player record, so that a
// reload gives back what the client changed.
#include <memory>

#include "protocol/meta/profile.h"
#include "protocol/meta/techs.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "server/GameAnswers.h"
#include "server/PlayerTemplate.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

using Player = SprotoType::player::Player;
using Request = TestGameServer::Request;

// A copy that shares nothing with the stored record (through the wire form).
template <class R>
std::shared_ptr<R> DeepCopy(const R& record) {
    return std::make_shared<R>(record.encode());
}

// The stored record's weapon, nullptr when it has none.
std::shared_ptr<SprotoType::runeWeapon::RuneInWeapon> WeaponOf(const Player& player, int64_t weaponId) {
    if (!player.basic()) return nullptr;
    const auto& weapons = player.basic()->rune_weapons();
    auto it = weapons.find(weaponId);
    return it == weapons.end() ? nullptr : it->second;
}

bool HoldsRune(const Player& player, int64_t runeId) {
    return player.basic() && player.basic()->runes().contains(runeId) && player.basic()->runes().at(runeId);
}

}  // namespace

void InstallRuneAnswers(TestGameServer& server) {
    namespace S = SprotoType;
    // The line-up form replaces the stored line-up of its number; the number form is only recorded.
    server.Answer<S::RefreshCardSet>([&server](const Request& req, const S::RefreshCardSet::request& in) {
        if (!in.card_set()) return;
        auto set = DeepCopy(*in.card_set());
        server.EditPlayerOf(req.sid, [&](Player& player) {
            player.mutable_basic().mutable_card_sets().insert_or_assign(set->number(), set);
        });
    });

    server.Answer<S::GetRuneWeaponInfo>([&server](const Request& req, const S::GetRuneWeaponInfo::request&) {
        S::GetRuneWeaponInfo::response reply;
        server.EditPlayerOf(req.sid, [&](Player& player) {
            if (!player.basic() || !player.basic()->HasRune_weapons()) return;
            for (const auto& [id, weapon] : player.basic()->rune_weapons())
                if (weapon) reply.mutable_rune_weapons().insert_or_assign(id, DeepCopy(*weapon));
        });
        return reply;
    });

    // Code 0 with the slot stored and the rune's status in use (1); 1 for a rune the record does
    // not hold.
    server.Answer<S::EmbedRune>([&server](const Request& req, const S::EmbedRune::request& in) {
        S::EmbedRune::response reply;
        reply.rune_weapon_id(in.rune_weapon_id());
        reply.rune_id(in.rune_id());
        reply.slot_idx(in.slot_idx());
        int64_t code = 1;
        server.EditPlayerOf(req.sid, [&](Player& player) {
            if (!HoldsRune(player, in.rune_id())) return;
            auto weapon = WeaponOf(player, in.rune_weapon_id());
            if (!weapon) {
                weapon = std::make_shared<S::runeWeapon::RuneInWeapon>();
                weapon->weapon_id(in.rune_weapon_id());
                player.mutable_basic().mutable_rune_weapons().insert_or_assign(in.rune_weapon_id(), weapon);
            }
            auto slot = std::make_shared<S::runeWeapon::RuneWeaponInfo>();
            slot->index(in.slot_idx());
            slot->rune_id(in.rune_id());
            weapon->mutable_slots().insert_or_assign(in.slot_idx(), slot);
            // In use from now on, as the client marks it.
            player.mutable_basic().mutable_runes().at(in.rune_id())->status(1);
            code = 0;
        });
        reply.code(code);
        return reply;
    });

    // Code 0 with the slot cleared and the rune's status out of use (0); 1 when the slot does not
    // hold that rune.
    server.Answer<S::RemoveRune>([&server](const Request& req, const S::RemoveRune::request& in) {
        S::RemoveRune::response reply;
        reply.rune_weapon_id(in.rune_weapon_id());
        reply.rune_id(in.rune_id());
        reply.rune_index(in.rune_index());
        int64_t code = 1;
        server.EditPlayerOf(req.sid, [&](Player& player) {
            auto weapon = WeaponOf(player, in.rune_weapon_id());
            if (!weapon) return;
            auto slot = weapon->slots().find(in.rune_index());
            if (slot == weapon->slots().end() || !slot->second || slot->second->rune_id() != in.rune_id()) return;
            weapon->mutable_slots().erase(in.rune_index());
            if (HoldsRune(player, in.rune_id())) player.mutable_basic().mutable_runes().at(in.rune_id())->status(0);
            code = 0;
        });
        reply.code(code);
        return reply;
    });

    // A success for a rune the record holds whose price the stored stacks cover (the template's
    // "runes" prices by rune id x 1000 + its level; a level they do not name is past the top): the
    // price is taken, the level raised and the extra chance spent. Otherwise code 1 with nothing
    // taken, as the client gives back what it paid on a failure. A test's own answer gives a
    // failure of the chance.
    const Prices prices = server.NewPlayerTemplate().answers.prices;
    server.Answer<S::RuneUpgrade>([&server, prices](const Request& req, const S::RuneUpgrade::request& in) {
        S::RuneUpgrade::response reply;
        reply.rune_id(in.rune_id());
        reply.extra_percent(0);
        int64_t code = 1;
        server.EditPlayerOf(req.sid, [&](Player& player) {
            if (!HoldsRune(player, in.rune_id())) return;
            const auto rune = player.basic()->runes().at(in.rune_id());
            const Prices::Change* price = prices.Of("runes", Plus(Times(in.rune_id(), 1000), rune->level()));
            if (prices.Names("runes") && (!price || !ApplyChange(player, *price))) return;
            rune->level(Plus(rune->level(), 1));
            rune->extra_percent(0);
            code = 0;
        });
        reply.code(code);
        return reply;
    });
}

}  // namespace server
