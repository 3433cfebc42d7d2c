/*
 * Turns the JSON text of a player template into a PlayerTemplate and back. Parsing walks the
 * document top down: the player and the mails go to recordjson, while ReadAnswers picks a reader
 * for the shape of each "answers" member (plain list, keyed list, single record or a form of its
 * own). The readers report a bad value by throwing JsonError with its path; ParsePlayerTemplate
 * turns that into a failed Result, so a template is taken whole or not at all.
 * PlayerTemplateToJson mirrors the readers, so a member's name and shape must change on both sides
 * together.
 */
#include "server/PlayerTemplate.h"

#include "base/FileRead.h"
// Every record the player's JSON form reaches must be complete here.
#include "protocol/battle/battle_log.h"
#include "protocol/battle/rep.h"
#include "protocol/player/markets.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "protocol/player/possessions.h"
#include "protocol/player/purchases.h"
#include "protocol/player/social.h"
#include "protocol/player/tasks.h"
#include "protocol/player/zones.h"
#include "server/RecordJson.h"

namespace server {

namespace {

using recordjson::JsonError;

// One list of "answers": each element is the rewards record with its key member beside them.
template <class R>
void ParseRewards(const nlohmann::json& list, const std::string& path, const char* keyName, std::map<int64_t, R>& out) {
    // Splits each element into map key and record: {"pve_id": 1011, "items": [...]} with keyName
    // "pve_id" stores the record read from {"items": [...]} under 1011. Elements may come in any
    // order, as the map sorts them by key.
    if (!list.is_array()) throw JsonError(path + ": an array expected");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const nlohmann::json& entry = list[i];
        if (!entry.is_object()) throw JsonError(at + ": an object expected");
        // The contains() test has to come first: entry is const, and operator[] on a const JSON
        // object must not be asked for a member that is not there.
        if (!entry.contains(keyName) || !entry[keyName].is_number_integer())
            throw JsonError(at + "." + keyName + ": an integer expected");
        // Works on a copy, since the list is const and the key is still read from entry below. The
        // key member goes because it belongs to the map, not to the record R.
        nlohmann::json rewards = entry;
        rewards.erase(keyName);
        // Refused by name here, before the record is read, so that a file cannot set a reply's
        // code through its rewards.
        if (rewards.contains("code")) throw JsonError(at + ".code: no such field");
        const int64_t key = entry[keyName].get<int64_t>();
        // Must run before out[key], which creates the element: afterwards every key would look
        // like a duplicate. Without the check a second entry would be read into the first one's
        // record.
        if (out.contains(key)) throw JsonError(at + "." + keyName + ": " + std::to_string(key) + " given twice");
        recordjson::FromJson(rewards, out[key], at);
    }
}

// The inverse of ParseRewards: puts the key back beside the record's own members. The entries come
// out in ascending key order, whatever order the file had them in.
template <class R>
nlohmann::json RewardsToJson(const std::map<int64_t, R>& rewards, const char* keyName) {
    // Starts as an explicit array because a default JSON value is null, which is what an empty map
    // would otherwise give.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [key, r] : rewards) {
        nlohmann::json entry = recordjson::ToJson(r);
        entry[keyName] = key;
        list.push_back(std::move(entry));
    }
    return list;
}

template <class R>
void ReadList(const nlohmann::json& list, std::vector<R>& out, const std::string& path) {
    // Appends to out in file order and does not clear it first. Repeated elements are kept: unlike
    // ParseRewards, this reader knows no key to compare them by.
    if (!list.is_array())
        throw recordjson::JsonError(path + ": an array expected, got " + std::string(list.type_name()));
    for (size_t i = 0; i < list.size(); ++i)
        recordjson::FromJson(list[i], out.emplace_back(), path + "[" + std::to_string(i) + "]");
}

// {"buy": n, "advert": n}, each optional.
void ReadEnergy(const nlohmann::json& energy, TemplateAnswers::Energy& out) {
    // A member left out keeps the value out already has, which is 0 for a fresh template: {"buy":
    // 30} gives buy 30 and advert 0.
    if (!energy.is_object())
        throw JsonError("answers.energy: an object expected, got " + std::string(energy.type_name()));
    for (auto it = energy.begin(); it != energy.end(); ++it) {
        const std::string at = "answers.energy." + it.key();
        if (it.key() != "buy" && it.key() != "advert") throw JsonError(at + ": no such member");
        if (!it.value().is_number_integer()) throw JsonError(at + ": an integer expected");
        (it.key() == "buy" ? out.buy : out.advert) = it.value().get<int64_t>();
    }
    // Set even for an empty object, so "energy": {} counts as given and is written back as two
    // zeros. The numbers alone could not tell that from an absent member.
    out.named = true;
}

// {"dungen": [n...], "climb": [n...]}, each optional; a price is a whole number of crystals, 0 or more.
void ReadTickets(const nlohmann::json& tickets, TemplateAnswers::Tickets& out) {
    if (!tickets.is_object())
        throw JsonError("answers.tickets: an object expected, got " + std::string(tickets.type_name()));
    for (auto it = tickets.begin(); it != tickets.end(); ++it) {
        const std::string at = "answers.tickets." + it.key();
        if (it.key() != "dungen" && it.key() != "climb") throw JsonError(at + ": no such member");
        if (!it.value().is_array()) throw JsonError(at + ": an array expected");
        // The key test above leaves just two names, so whatever is not "dungen" here is "climb". A
        // third list would need both this choice and that test extended.
        std::vector<int64_t>& prices = it.key() == "dungen" ? out.dungen : out.climb;
        // The list read replaces what the vector held, where ReadList would append to it.
        prices.clear();
        for (size_t i = 0; i < it.value().size(); ++i) {
            const nlohmann::json& price = it.value()[i];
            // The type is tested before get(), which throws an error without this path when the
            // value is not a number. 0 passes, -1 does not, and 10.0 is refused too because JSON
            // parsing makes it a floating-point number.
            if (!price.is_number_integer() || price.get<int64_t>() < 0)
                throw JsonError(at + "[" + std::to_string(i) + "]: a whole number of 0 or more expected");
            prices.push_back(price.get<int64_t>());
        }
    }
    // Reached only after both lists passed. An empty object also counts as given, with no prices
    // in either list.
    out.named = true;
}

// [{"cdkey": text, "code": n}]: each code once.
void ReadCdkeys(const nlohmann::json& list, std::vector<std::pair<std::string, int64_t>>& out) {
    if (!list.is_array()) throw JsonError("answers.cdkeys: an array expected");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "answers.cdkeys[" + std::to_string(i) + "]";
        const nlohmann::json& entry = list[i];
        if (!entry.is_object()) throw JsonError(at + ": an object expected");
        // Unknown members are looked for before the required ones, so a misspelt "cdKey" is
        // reported under its own name and not as a missing "cdkey".
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "cdkey" && it.key() != "code") throw JsonError(at + "." + it.key() + ": no such member");
        if (!entry.contains("cdkey") || !entry["cdkey"].is_string()) throw JsonError(at + ".cdkey: a text expected");
        if (!entry.contains("code") || !entry["code"].is_number_integer())
            throw JsonError(at + ".code: an integer expected");
        const std::string key = entry["cdkey"].get<std::string>();
        // A linear search, because the codes are kept as a vector of pairs to preserve the file's
        // order. The comparison is exact: "WELCOME" and "welcome" are two different codes.
        for (const auto& [known, code] : out)
            if (known == key) throw JsonError(at + ".cdkey: \"" + key + "\" given twice");
        out.emplace_back(key, entry["code"].get<int64_t>());
    }
}

// {"<kind>": [{"id": n, "items": [...], "exp": n, "limit": n, "counters": [n...], "values": {name: n}}...]...}, each
// kind one of Prices::kKinds, each number once.
void ReadPrices(const nlohmann::json& prices, Prices& out) {
    // Fills out.kinds kind by kind. Ids need to be unique within one kind only, so "goods" and
    // "coin" may both have an entry with id 1.
    if (!prices.is_object())
        throw JsonError("answers.prices: an object expected, got " + std::string(prices.type_name()));
    for (auto it = prices.begin(); it != prices.end(); ++it) {
        const std::string at = "answers.prices." + it.key();
        bool known = false;
        // A new kind has to be added to kKinds before a file may name it; otherwise the next line
        // refuses the template.
        for (const char* kind : Prices::kKinds) known = known || it.key() == kind;
        if (!known) throw JsonError(at + ": no such member");
        if (!it.value().is_array()) throw JsonError(at + ": an array expected");
        // Creates the kind even when its list is empty. Names() is then still false for it, but
        // the kind is in the map and is written back as an empty list. The reference stays valid
        // throughout, since a std::map does not move its elements.
        Prices::Changes& changes = out.kinds[it.key()];
        for (size_t i = 0; i < it.value().size(); ++i) {
            const std::string here = at + "[" + std::to_string(i) + "]";
            const nlohmann::json& entry = it.value()[i];
            if (!entry.is_object()) throw JsonError(here + ": an object expected");
            for (auto m = entry.begin(); m != entry.end(); ++m)
                if (m.key() != "id" && m.key() != "items" && m.key() != "exp" && m.key() != "limit" &&
                    m.key() != "counters" && m.key() != "values")
                    throw JsonError(here + "." + m.key() + ": no such member");
            if (!entry.contains("id") || !entry["id"].is_number_integer())
                throw JsonError(here + ".id: an integer expected");
            const int64_t id = entry["id"].get<int64_t>();
            // Asked before changes[id] below, which would create the entry and so make each id
            // look taken.
            if (changes.contains(id)) throw JsonError(here + ".id: " + std::to_string(id) + " given twice");
            Prices::Change& change = changes[id];
            if (entry.contains("items")) {
                // ReadList fills a vector of plain items, while a Change holds shared pointers;
                // each item is therefore copied into an object of its own.
                std::vector<SprotoType::player::Item> items;
                ReadList(entry["items"], items, here + ".items");
                for (const auto& item : items) change.items.push_back(std::make_shared<SprotoType::player::Item>(item));
            }
            // An absent "exp" or "limit" leaves the 0 of a new Change, so a reader of the template
            // cannot tell it from a written 0.
            if (entry.contains("exp")) {
                if (!entry["exp"].is_number_integer()) throw JsonError(here + ".exp: an integer expected");
                change.exp = entry["exp"].get<int64_t>();
            }
            if (entry.contains("limit")) {
                if (!entry["limit"].is_number_integer()) throw JsonError(here + ".limit: an integer expected");
                change.limit = entry["limit"].get<int64_t>();
            }
            if (entry.contains("values")) {
                const nlohmann::json& values = entry["values"];
                if (!values.is_object()) throw JsonError(here + ".values: an object expected");
                // The names are free here, only the numbers are checked. A misspelt name is thus
                // stored as it stands, and Change::Value() answers 0 for the intended one.
                for (auto v = values.begin(); v != values.end(); ++v) {
                    if (!v.value().is_number_integer())
                        throw JsonError(here + ".values." + v.key() + ": an integer expected");
                    change.values[v.key()] = v.value().get<int64_t>();
                }
            }
            if (entry.contains("counters")) {
                const nlohmann::json& counters = entry["counters"];
                if (!counters.is_array()) throw JsonError(here + ".counters: an array expected");
                // Order and repeats are kept as the file has them; the index serves the error
                // path.
                for (size_t k = 0; k < counters.size(); ++k) {
                    if (!counters[k].is_number_integer())
                        throw JsonError(here + ".counters[" + std::to_string(k) + "]: an integer expected");
                    change.counters.push_back(counters[k].get<int64_t>());
                }
            }
        }
    }
}

// Sends each member to the reader for its shape; the path passed along is what error messages
// start with. A new member needs a branch here, its line in PlayerTemplateToJson and its term in
// TemplateAnswers::empty(): without the last, a template holding nothing else would be written
// without its answers.
void ReadAnswers(const nlohmann::json& answers, TemplateAnswers& out) {
    using recordjson::JsonError;
    if (!answers.is_object()) throw JsonError("answers: an object expected, got " + std::string(answers.type_name()));
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        if (it.key() == "chests") {
            ReadList(it.value(), out.chests, "answers.chests");
        } else if (it.key() == "goods") {
            ReadList(it.value(), out.goods, "answers.goods");
        } else if (it.key() == "forges") {
            ReadList(it.value(), out.forges, "answers.forges");
        } else if (it.key() == "pve_end") {
            ParseRewards(it.value(), "answers.pve_end", "pve_id", out.pveEnd);
        } else if (it.key() == "pve_sweep") {
            ParseRewards(it.value(), "answers.pve_sweep", "pve_level", out.pveSweep);
        } else if (it.key() == "energy") {
            ReadEnergy(it.value(), out.energy);
        } else if (it.key() == "bind") {
            ReadList(it.value(), out.bind, "answers.bind");
        } else if (it.key() == "bindReward") {
            ParseRewards(it.value(), "answers.bindReward", "rewardGrade", out.bindReward);
        } else if (it.key() == "share") {
            ReadList(it.value(), out.share, "answers.share");
        } else if (it.key() == "museumChests") {
            // A plain list although its elements carry an `id`: the id stays inside the record,
            // and no duplicate check is made.
            ReadList(it.value(), out.museumChests, "answers.museumChests");
        } else if (it.key() == "products") {
            ReadList(it.value(), out.products, "answers.products");
        } else if (it.key() == "payments") {
            ReadList(it.value(), out.payments, "answers.payments");
        } else if (it.key() == "invade_end") {
            ParseRewards(it.value(), "answers.invade_end", "invade_id", out.invadeEnd);
        } else if (it.key() == "climb_end") {
            ParseRewards(it.value(), "answers.climb_end", "id", out.climbEnd);
        } else if (it.key() == "dungen_end") {
            ParseRewards(it.value(), "answers.dungen_end", "wave", out.dungenEnd);
        } else if (it.key() == "tasks") {
            ParseRewards(it.value(), "answers.tasks", "task_id", out.tasks);
        } else if (it.key() == "pve_ranks") {
            ParseRewards(it.value(), "answers.pve_ranks", "pve_id", out.pveRanks);
        } else if (it.key() == "climb_ranks") {
            ParseRewards(it.value(), "answers.climb_ranks", "id", out.climbRanks);
        } else if (it.key() == "branch_ranks") {
            ParseRewards(it.value(), "answers.branch_ranks", "pve_level", out.branchRanks);
        } else if (it.key() == "dungen_ranks") {
            ReadList(it.value(), out.dungenRanks, "answers.dungen_ranks");
        } else if (it.key() == "daily_zones") {
            // The `id` becomes the map key alone, since ParseRewards removes it before the record
            // is read. Code that needs the zone's id has to take it from the key.
            ParseRewards(it.value(), "answers.daily_zones", "id", out.dailyZones);
        } else if (it.key() == "daily_zone_end") {
            ParseRewards(it.value(), "answers.daily_zone_end", "instance_zone_id", out.dailyZoneEnd);
        } else if (it.key() == "signs") {
            ParseRewards(it.value(), "answers.signs", "day", out.signs);
        } else if (it.key() == "cdkeys") {
            ReadCdkeys(it.value(), out.cdkeys);
        } else if (it.key() == "cumulative") {
            // emplace() sets the optional before the record is read, so the member's presence
            // counts, not its values. A failure halfway leaves no trace outside, as the whole
            // template is then dropped.
            recordjson::FromJson(it.value(), out.cumulative.emplace(), "answers.cumulative");
        } else if (it.key() == "cards") {
            ReadList(it.value(), out.cards, "answers.cards");
        } else if (it.key() == "tickets") {
            ReadTickets(it.value(), out.tickets);
        } else if (it.key() == "battle_pass") {
            recordjson::FromJson(it.value(), out.battlePass.emplace(), "answers.battle_pass");
        } else if (it.key() == "pvp_result") {
            recordjson::FromJson(it.value(), out.pvpResult.emplace(), "answers.pvp_result");
        } else if (it.key() == "pvpRank") {
            ReadList(it.value(), out.pvpRank, "answers.pvpRank");
        } else if (it.key() == "pvpLastSeason") {
            ReadList(it.value(), out.pvpLastSeason, "answers.pvpLastSeason");
        } else if (it.key() == "prices") {
            ReadPrices(it.value(), out.prices);
        } else {
            // An unknown name fails the whole template instead of being skipped, so a typing error
            // in a member's name shows at load time.
            throw JsonError("answers." + it.key() + ": no such member");
        }
    }
}

// The inverse of ReadList. Keeps the vector's order and gives [] for an empty one.
template <class R>
nlohmann::json ListToJson(const std::vector<R>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const R& r : list) out.push_back(recordjson::ToJson(r));
    return out;
}

}  // namespace

// Looks up by find() at both levels, so asking for an unknown kind or number adds nothing to the
// maps. The pointer leads into this Prices: it must not be used after the entry or the object is
// gone.
const Prices::Change* Prices::Of(const std::string& kind, int64_t number) const {
    auto changes = kinds.find(kind);
    if (changes == kinds.end()) return nullptr;
    auto change = changes->second.find(number);
    return change == changes->second.end() ? nullptr : &change->second;
}

// Checks the top level first, then reads player, mails and answers in that order, and the first
// error ends the reading. The name serves the error message only; LoadPlayerTemplate passes the
// path for it.
base::Result<PlayerTemplate> ParsePlayerTemplate(const std::string& text, const std::string& name) {
    try {
        nlohmann::json doc;
        // The inner try marks syntax errors as "not JSON", apart from the errors of a well-formed
        // document with wrong content. Both end in the outer catch.
        try {
            doc = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {  // also a number beyond any number type
            throw JsonError(std::string("not JSON: ") + e.what());
        }
        if (!doc.is_object()) throw JsonError("an object expected");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "player" && it.key() != "mails" && it.key() != "answers")
                throw JsonError(it.key() + ": no such member");
        // Only "player" is required. The test also keeps doc["player"] below from inserting a null
        // member, which operator[] does on a non-const object.
        if (!doc.contains("player")) throw JsonError("player: missing");
        PlayerTemplate t;
        recordjson::FromJson(doc["player"], t.player, "player");
        // The file holds the bare list, but t.mails is a whole reply record with the list as one
        // member, so the list is wrapped as {"mails": [...]} to fit it.
        if (doc.contains("mails")) recordjson::FromJson(nlohmann::json{{"mails", doc["mails"]}}, t.mails, "");
        if (doc.contains("answers")) ReadAnswers(doc["answers"], t.answers);
        return t;
    } catch (const std::exception& e) {
        // Copied into a string because e.what() cannot be edited in place.
        std::string what = e.what();
        if (what.starts_with(".")) what.erase(0, 1);  // the mails' root has no name of its own
        return base::Result<PlayerTemplate>::Fail("Player template \"" + name + "\": " + what);
    }
}

// A file that cannot be read fails with the reader's own error text, unchanged; a file with wrong
// content fails with ParsePlayerTemplate's message, which names the path.
base::Result<PlayerTemplate> LoadPlayerTemplate(const std::string& path) {
    auto text = base::ReadFileText(path);
    if (!text) return base::Result<PlayerTemplate>::Fail(text.Error());
    return ParsePlayerTemplate(*text, path);
}

// Writes the form ParsePlayerTemplate accepts. Optional parts without content are left out, and
// reading the text again gives them their empty defaults.
std::string PlayerTemplateToJson(const PlayerTemplate& t) {
    nlohmann::json doc = nlohmann::json::object();
    doc["player"] = recordjson::ToJson(t.player);
    // Takes just the list out of the reply record, undoing the wrapping done on reading; any other
    // member of the record is not written.
    if (t.mails.HasMails()) doc["mails"] = recordjson::ToJson(t.mails)["mails"];
    if (!t.answers.empty()) {
        nlohmann::json answers = nlohmann::json::object();
        if (!t.answers.chests.empty()) answers["chests"] = ListToJson(t.answers.chests);
        if (!t.answers.goods.empty()) answers["goods"] = ListToJson(t.answers.goods);
        if (!t.answers.forges.empty()) answers["forges"] = ListToJson(t.answers.forges);
        if (!t.answers.pveEnd.empty()) answers["pve_end"] = RewardsToJson(t.answers.pveEnd, "pve_id");
        if (!t.answers.pveSweep.empty()) answers["pve_sweep"] = RewardsToJson(t.answers.pveSweep, "pve_level");
        // Decided by the flag, not by the numbers, so a given energy of 0 and 0 survives. Both
        // members are written even if the file named one: {"buy": 30} comes back with "advert": 0
        // added.
        if (t.answers.energy.named)
            answers["energy"] = {{"buy", t.answers.energy.buy}, {"advert", t.answers.energy.advert}};
        if (!t.answers.bind.empty()) answers["bind"] = ListToJson(t.answers.bind);
        if (!t.answers.bindReward.empty()) answers["bindReward"] = RewardsToJson(t.answers.bindReward, "rewardGrade");
        if (!t.answers.share.empty()) answers["share"] = ListToJson(t.answers.share);
        if (!t.answers.museumChests.empty()) answers["museumChests"] = ListToJson(t.answers.museumChests);
        if (!t.answers.products.empty()) answers["products"] = ListToJson(t.answers.products);
        if (!t.answers.payments.empty()) answers["payments"] = ListToJson(t.answers.payments);
        if (!t.answers.invadeEnd.empty()) answers["invade_end"] = RewardsToJson(t.answers.invadeEnd, "invade_id");
        if (!t.answers.climbEnd.empty()) answers["climb_end"] = RewardsToJson(t.answers.climbEnd, "id");
        if (!t.answers.dungenEnd.empty()) answers["dungen_end"] = RewardsToJson(t.answers.dungenEnd, "wave");
        if (!t.answers.tasks.empty()) answers["tasks"] = RewardsToJson(t.answers.tasks, "task_id");
        if (!t.answers.pveRanks.empty()) answers["pve_ranks"] = RewardsToJson(t.answers.pveRanks, "pve_id");
        if (!t.answers.climbRanks.empty()) answers["climb_ranks"] = RewardsToJson(t.answers.climbRanks, "id");
        if (!t.answers.branchRanks.empty()) answers["branch_ranks"] = RewardsToJson(t.answers.branchRanks, "pve_level");
        if (!t.answers.dungenRanks.empty()) answers["dungen_ranks"] = ListToJson(t.answers.dungenRanks);
        if (!t.answers.dailyZones.empty()) answers["daily_zones"] = RewardsToJson(t.answers.dailyZones, "id");
        if (!t.answers.dailyZoneEnd.empty())
            answers["daily_zone_end"] = RewardsToJson(t.answers.dailyZoneEnd, "instance_zone_id");
        if (!t.answers.signs.empty()) answers["signs"] = RewardsToJson(t.answers.signs, "day");
        if (!t.answers.cdkeys.empty()) {
            nlohmann::json codes = nlohmann::json::array();
            // Each inner pair begins with a string, which makes the JSON library build an object
            // from the braces and not an array of arrays.
            for (const auto& [key, code] : t.answers.cdkeys) codes.push_back({{"cdkey", key}, {"code", code}});
            answers["cdkeys"] = codes;
        }
        if (t.answers.cumulative) answers["cumulative"] = recordjson::ToJson(*t.answers.cumulative);
        if (t.answers.battlePass) answers["battle_pass"] = recordjson::ToJson(*t.answers.battlePass);
        if (!t.answers.cards.empty()) answers["cards"] = ListToJson(t.answers.cards);
        // As with energy, the flag decides and both lists are written: one the file did not name
        // comes out as [].
        if (t.answers.tickets.named)
            answers["tickets"] = {{"dungen", t.answers.tickets.dungen}, {"climb", t.answers.tickets.climb}};
        if (t.answers.pvpResult) answers["pvp_result"] = recordjson::ToJson(*t.answers.pvpResult);
        if (!t.answers.pvpRank.empty()) answers["pvpRank"] = ListToJson(t.answers.pvpRank);
        if (!t.answers.pvpLastSeason.empty()) answers["pvpLastSeason"] = ListToJson(t.answers.pvpLastSeason);
        if (!t.answers.prices.kinds.empty()) {
            nlohmann::json prices = nlohmann::json::object();
            for (const auto& [kind, changes] : t.answers.prices.kinds) {
                nlohmann::json list = nlohmann::json::array();
                for (const auto& [id, change] : changes) {
                    // The double braces matter: {"id", id} alone would make an array of two
                    // values, not an object with one member.
                    nlohmann::json entry = {{"id", id}};
                    nlohmann::json items = nlohmann::json::array();
                    // Null pointers are passed over, as the item is dereferenced to be written. If
                    // nothing is left, "items" is omitted.
                    for (const auto& item : change.items)
                        if (item) items.push_back(recordjson::ToJson(*item));
                    if (!items.empty()) entry["items"] = items;
                    // Zeros and empty containers are what a missing member reads as, so leaving
                    // them out loses no meaning: an entry that is all defaults shrinks to {"id":
                    // 201}.
                    if (change.exp != 0) entry["exp"] = change.exp;
                    if (change.limit != 0) entry["limit"] = change.limit;
                    if (!change.counters.empty()) entry["counters"] = change.counters;
                    if (!change.values.empty()) entry["values"] = change.values;
                    list.push_back(std::move(entry));
                }
                // Stored even when the list is empty, so a kind that was named without changes
                // stays named.
                prices[kind] = list;
            }
            answers["prices"] = prices;
        }
        doc["answers"] = answers;
    }
    // The library keeps object members sorted by name, so the order of the assignments above does
    // not show in the text. dump() throws on a string that is not valid UTF-8, and nothing here
    // catches it: a caller that fills a template by hand must reckon with that.
    return doc.dump(2) + "\n";
}

}  // namespace server
