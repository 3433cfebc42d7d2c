/*
 * Converts battles between their wire records and the BattleInfo set-up. A stored battle log goes
 * through ConvertLog, which both the object and the byte entry points share, and
 * SerializeBattleInfo writes such a log back. A Pvp battlefield becomes two set-ups, one per side,
 * each filled with user data, version and mode, and then inputs; FileRelayedPvpFrame adds further
 * frames to such a pair. Pvp records count network frames, which are multiplied by NetFrame() to
 * give the logic frames that key BattleRecord->Inputs, while battle logs use their keys unscaled.
 * A conversion that fails returns an empty result with a reason, not a partly filled set-up.
 */
#include "battle/convert/BattleConvert.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleFunc.h"
#include "config/Config.h"
#include "protocol/SprotoError.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/rep.h"
#include "protocol/player/social.h"

namespace {

namespace S = SprotoType;

// The number of logic frames in one network frame: callers multiply a network frame number by it
// to get the key under which inputs are filed.
int32_t NetFrame() { return BattleDefine::NetFrame(); }

// A network frame number whose logic frame fits the set-up and whose empty lists stay bounded.
bool NetFrameInBounds(int64_t netFrame) {
    // Must hold before a frame number is cast and multiplied. The division rounds toward zero, so
    // the product cannot pass below INT32_MIN: with a step of 3 the lowest number is -715827882,
    // which gives -2147483646.
    return netFrame <= BattleConvert::kMaxNetFrame && netFrame >= INT32_MIN / NetFrame();
}

std::vector<int32_t> Args(const std::vector<int64_t>& args) {
    std::vector<int32_t> out;
    out.reserve(args.size());
    for (int64_t a : args) out.push_back(BattleConvert::Cut32(a));
    return out;
}

BattleRecord::Input MakeInput(int64_t type, const std::vector<int64_t>& args) {
    BattleRecord::Input input;
    input.type = static_cast<InputType>(BattleConvert::Cut32(type));
    input.args = Args(args);
    return input;
}

BattleInfo::Hero MakeHero(const S::rep::Hero& h, bool mainHero, const table::Config& config) {
    using C = BattleConvert;
    return BattleInfo::Hero(C::Cut32(h.id()), C::Cut32(h.level()), C::Cut32(h.star()), C::Cut32(h.skin()), mainHero,
                            &config);
}

// Lets a null list element read as a hero with default fields. The fallback is static, so the
// returned reference stays valid after the call.
const S::rep::Hero& OrEmpty(const std::shared_ptr<S::rep::Hero>& h) {
    static const S::rep::Hero empty;
    return h ? *h : empty;
}

void Refuse(std::string_view what, const std::string& id, std::string_view why) {
    base::LogError(base::Format("{0} {1}: {2}; no battle opens", what, id, why));
}

// The inputs of one side in a relayed frame: its own player's, in ascending `index` order. Equal
// indexes keep their wire order, so every peer files the same list.
std::vector<BattleRecord::Input> SideInputs(const std::vector<std::shared_ptr<S::rep::PvpOneInput>>& all, int64_t uid) {
    // Points into the caller's list instead of copying the inputs; the entries are used only
    // within this call, while that list is alive.
    struct Entry {
        const S::rep::PvpOneInput* input;
        int32_t position;  // on the wire: breaks ties, which makes the sort stable
    };
    std::vector<Entry> mine;
    for (const auto& one : all)
        if (one && one->uid() == uid) mine.push_back(Entry{one.get(), static_cast<int32_t>(mine.size())});
    BattleFunc::XSort<Entry>(mine, [](const Entry& a, const Entry& b) -> int32_t {
        // The 64-bit indexes are compared, not subtracted, as a difference might not fit the
        // int32_t result. Indexes 2, 1, 1 at positions 0, 1, 2 come out in the position order 1,
        // 2, 0.
        if (a.input->index() != b.input->index()) return a.input->index() < b.input->index() ? -1 : 1;
        return a.position < b.position ? -1 : (a.position > b.position ? 1 : 0);
    });
    std::vector<BattleRecord::Input> out;
    out.reserve(mine.size());
    for (const Entry& e : mine) out.push_back(MakeInput(e.input->type(), e.input->args()));
    return out;
}

}  // namespace

// Gives the tower ids as they were before replacement. With towers 10, 21, 30 and 20 replaced by
// 21, the result is 10, 30, 20. A pair whose replacing tower is not in the list is skipped, so it
// adds nothing.
std::vector<int64_t> BattleConvert::LineUpIds(const BattleInfo& battleInfo) {
    // Each replacing tower is taken out and the tower it replaced goes to the end, so reading the
    // log and setting up again replaces it again.
    std::vector<int64_t> towers;
    for (const BattleInfo::Tower& t : battleInfo.towerList) towers.push_back(t.ID);
    for (const auto& [replaced, replacing] : battleInfo.ReplaceTowerDict) {
        const auto it = std::find(towers.begin(), towers.end(), static_cast<int64_t>(replacing));
        if (it == towers.end()) continue;
        towers.erase(it);
        towers.push_back(replaced);
    }
    return towers;
}

// Returns null after logging the reason when the log cannot be converted. The log is not const
// because a successful conversion reorders its hero list.
std::unique_ptr<BattleInfo> BattleConvert::ConvertToBattleInfo(S::battle::BattleLog& log, const table::Config& config) {
    std::string why;
    std::unique_ptr<BattleInfo> info = ConvertLog(log, config, why);
    if (!info) Refuse("ConvertToBattleInfo: battle log", log.log_id(), why);
    return info;
}

// Fills a new set-up, or returns null with the reason in why. It logs nothing itself, which leaves
// the caller to report or hand on the reason. The refusals all come before the hero sort, so a
// refused log keeps its hero order.
std::unique_ptr<BattleInfo> BattleConvert::ConvertLog(S::battle::BattleLog& log, const table::Config& config,
                                                      std::string& why) {
    auto refuse = [&why](std::string reason) {
        why = std::move(reason);
        return std::unique_ptr<BattleInfo>();
    };
    if (log.heros().empty()) {
        return refuse("no hero entry");
    }
    auto info = std::make_unique<BattleInfo>();
    if (log.HasPlayer() && log.player()) {
        const S::player::BasicPlayer& p = *log.player();
        // Two forms of the id are kept: uid is the one SetupUid derives, serverUid the unchanged
        // 64-bit number from the wire.
        info->Playerinfo.uid = SetupUid(p.uid());
        info->Playerinfo.serverUid = p.uid();
        info->Playerinfo.name = p.name();
        info->Playerinfo.headId = Cut32(p.head_portrait());
        info->Playerinfo.frameId = Cut32(p.head_frame());
    }
    info->LogID = log.log_id();
    info->Mode = Cut32(log.mode());
    info->BattleType = BattleFunc::GetModeBattleType(info->Mode);
    info->LastFrameID(Cut32(log.frame_id()));
    info->Version = log.version();
    info->RandomSeed = Cut32(log.random_seed());
    info->MapID = log.map_id();
    // A log without a map id takes the map from the table row that the mode's argument names, so
    // Mode and BattleType must be set before this point. Types other than ClimbingTower and Pve
    // keep the empty id.
    if (info->MapID.empty()) {
        const int32_t arg = BattleFunc::GetModeArg(info->Mode);
        if (info->BattleType == table::BattleType::ClimbingTower) {
            const table::ClimbingTowerDefine* row = config.GetClimbingTowerByid(arg);
            if (!row) {
                return refuse(base::Format("no climbing tower level {0} for its map", arg));
            }
            info->MapID = row->MapMap;
        } else if (info->BattleType == table::BattleType::Pve) {
            const table::CheckPointDefine* row = config.GetCheckPointByid(arg);
            if (!row) {
                return refuse(base::Format("no check point {0} for its map", arg));
            }
            info->MapID = row->MapInfo;
        }
    }
    for (int64_t id : log.towers()) {
        // The numbers here are tower row ids, unlike in a Pvp record, where FillWithPvpUserInfo
        // gets tower types and looks up their base rows.
        const table::TowerDefine* row = config.GetTowerByid(Cut32(id));
        if (!row) {
            return refuse(base::Format("no tower row {0}", id));
        }
        BattleInfo::Tower tower;
        tower.ID = Cut32(id);
        tower.Type = row->TowerType;
        info->towerList.push_back(tower);
    }

    // Main hero first: the record's own list is reordered, as the rank screens read it afterwards.
    auto& heros = log.mutable_heros();
    BattleFunc::XSort<std::shared_ptr<S::rep::Hero>>(
        heros, [](const std::shared_ptr<S::rep::Hero>& a, const std::shared_ptr<S::rep::Hero>& b) -> int32_t {
            // Sorts by main in descending order: flags 0, 1, 0 put the second entry first. A null
            // entry counts with the default hero's flag.
            const int64_t ma = OrEmpty(a).main(), mb = OrEmpty(b).main();
            return ma > mb ? -1 : (ma < mb ? 1 : 0);
        });
    // The first entry after the sort becomes the main hero whatever its flag says. The check for
    // an empty list at the top makes index 0 valid.
    info->hero = MakeHero(OrEmpty(heros[0]), true, config);
    for (size_t i = 1; i < heros.size(); ++i) info->godTowers.push_back(MakeHero(OrEmpty(heros[i]), false, config));

    for (const auto& r : log.runes()) {
        if (!r) continue;
        info->RuneList.push_back(BattleInfo::Rune{Cut32(r->id()), Cut32(r->level())});
    }
    for (const auto& t : log.techs()) {
        if (!t) continue;
        BattleInfo::Tech tech;
        tech.ID = Cut32(t->type());
        tech.Level = Cut32(t->level());
        tech.Value = Cut32(t->weapon_extra_pct());
        if (t->HasDetail_weapon_value()) tech.Values = Args(t->detail_weapon_value());
        info->techs.push_back(std::move(tech));
    }
    info->Result = log.result();
    // By the map key, not the element's frame_id; an entry without one_input is an empty list.
    for (const auto& [key, entry] : log.inputs()) {
        std::vector<BattleRecord::Input> list;
        if (entry)
            for (const auto& one : entry->one_input()) {
                if (one) list.push_back(MakeInput(one->type(), one->args()));
            }
        // The key is taken as the logic frame as it stands, with no NetFrame() factor. Should two
        // keys become equal after Cut32, the later list replaces the earlier one.
        info->BattleRecord->Inputs[Cut32(key)] = std::move(list);
    }
    // SerializeBattleInfo casts this pointer back to the DetailScore record without a check, so
    // nothing of another type may be stored here.
    info->DetailScore = log.detail_score();
    return info;
}

// Writes the log form that DeserializeBattleInfo reads. The player's data and the last frame
// number are not written, so they do not survive a round trip.
std::vector<uint8_t> BattleConvert::SerializeBattleInfo(const BattleInfo& battleInfo) {
    // Every 32-bit number is sign-extended to the wire's 64 bits.
    S::battle::BattleLog log;
    log.version(battleInfo.Version);
    log.map_id(battleInfo.MapID);
    log.mode(battleInfo.Mode);
    auto hero = [](const BattleInfo::Hero& h, bool mainHero) {
        auto out = std::make_shared<S::rep::Hero>();
        out->id(h.ID);
        out->level(h.Level);
        out->star(h.Star);
        out->skin(h.Skin);
        // The flag is what lets ConvertLog find the main hero again, since it sorts by main and
        // takes the first entry.
        out->main(mainHero ? 1 : 0);
        return out;
    };
    log.mutable_heros().push_back(hero(battleInfo.hero, true));
    for (const BattleInfo::Hero& god : battleInfo.godTowers) log.mutable_heros().push_back(hero(god, false));
    auto& runes = log.mutable_runes();
    for (const BattleInfo::Rune& r : battleInfo.RuneList) {
        auto rune = std::make_shared<S::rep::Rune>();
        rune->id(r.Id);
        rune->level(r.Level);
        runes.push_back(std::move(rune));
    }
    log.towers(LineUpIds(battleInfo));
    auto& techs = log.mutable_techs();
    for (const BattleInfo::Tech& t : battleInfo.techs) {
        auto tech = std::make_shared<S::rep::Tech>();
        tech->type(t.ID);
        tech->level(t.Level);
        tech->weapon_extra_pct(t.Value);
        tech->detail_weapon_value(std::vector<int64_t>(t.Values.begin(), t.Values.end()));
        techs.push_back(std::move(tech));
    }
    log.random_seed(battleInfo.RandomSeed);
    log.result(battleInfo.Result);
    log.log_id(battleInfo.LogID);
    // A set-up without a record still serializes; its log just has no inputs.
    if (battleInfo.BattleRecord)
        for (const auto& [frame, list] : battleInfo.BattleRecord->Inputs) {
            auto entry = std::make_shared<S::rep::Input>();
            entry->frame_id(frame);
            auto& ones = entry->mutable_one_input();
            for (const BattleRecord::Input& input : list) {
                auto one = std::make_shared<S::rep::OneInput>();
                one->type(static_cast<int64_t>(input.type));
                one->args(std::vector<int64_t>(input.args.begin(), input.args.end()));
                ones.push_back(std::move(one));
            }
            // The frame goes out twice, as the map key and as frame_id. ConvertLog goes by the
            // key, so the two must stay the same number.
            log.mutable_inputs().insert_or_assign(frame, std::move(entry));
        }
    // Only a log conversion fills the detail score, always with this record.
    if (battleInfo.DetailScore) log.detail_score(std::static_pointer_cast<S::rep::DetailScore>(battleInfo.DetailScore));
    return log.encode();
}

// Returns null both for bytes that do not decode and for a log that ConvertLog refuses. With why
// given, the reason goes there and is not logged here; without it, Refuse logs it. On success why
// is left untouched.
std::unique_ptr<BattleInfo> BattleConvert::DeserializeBattleInfo(const std::vector<uint8_t>& data,
                                                                 const table::Config& config, std::string* why) {
    std::string reason;
    std::unique_ptr<BattleInfo> info;
    // Declared outside the try block because the error report below reads its id. If decoding
    // throws, the assignment does not happen and the log keeps its default fields.
    S::battle::BattleLog log;
    try {
        log = S::battle::BattleLog(data);
        info = ConvertLog(log, config, reason);
    } catch (const sproto::DecodeError& e) {
        reason = std::string("the bytes do not decode: ") + e.what();
    }
    if (!info) {
        if (why)
            *why = reason;
        else
            Refuse("DeserializeBattleInfo: battle log", log.log_id(), reason);
    }
    return info;
}

// Builds both sides' set-ups, or returns an empty pair if either side fails. A nonzero selfId
// names the own side and must have an entry; with 0 the side is chosen from the first two entries.
BattleConvert::PvpSetups BattleConvert::ConverToBattleInfo(const S::pvp::BattleField& battleField, int64_t selfId,
                                                           const table::Config& config) {
    static constexpr std::string_view kWhat = "ConverToBattleInfo: battlefield";
    const auto& users = battleField.user_info();
    int64_t self = 0, opponent = 0;
    if (selfId != 0) {
        if (!users.contains(selfId)) {
            Refuse(kWhat, battleField.bf_id(), base::Format("no entry for player {0}", selfId));
            return {};
        }
        const auto other = std::find_if(users.begin(), users.end(), [&](const auto& e) { return e.first != selfId; });
        if (other == users.end()) {
            Refuse(kWhat, battleField.bf_id(), "no second entry");
            return {};
        }
        self = selfId;
        opponent = other->first;
    } else {
        if (users.size() < 2) {
            Refuse(kWhat, battleField.bf_id(), "no second entry");
            return {};
        }
        const int64_t k0 = users.begin()->first;
        const int64_t k1 = std::next(users.begin())->first;
        const auto& second = std::next(users.begin())->second;
        // The first entry is the own side unless the second has a result. With players 7 and 9 in
        // that order, a result on 9 makes 9 self and 7 the opponent; without one, 7 is self.
        const bool secondFinished = second && !second->result().empty();
        self = secondFinished ? k1 : k0;
        opponent = secondFinished ? k0 : k1;
    }
    PvpSetups setups{std::make_unique<BattleInfo>(), std::make_unique<BattleInfo>()};
    setups.self->BattleType = table::BattleType::Pvp;
    setups.opponent->BattleType = table::BattleType::Pvp;
    // The || stops at the first failure, so the opponent is not converted once the own side is
    // refused; both set-ups are then dropped, including what was already filled in.
    if (!FillWithPvpBattleField(*setups.self, battleField, self, config) ||
        !FillWithPvpBattleField(*setups.opponent, battleField, opponent, config))
        return {};
    return setups;
}

// Fills one side's set-up from the shared battlefield. BattleType is not set here or derived from
// the mode; ConverToBattleInfo sets it to Pvp beforehand.
bool BattleConvert::FillWithPvpBattleField(BattleInfo& info, const S::pvp::BattleField& battleField, int64_t uid,
                                           const table::Config& config) {
    info.MapID = battleField.map_id();
    info.LogID = battleField.bf_id();
    const auto found = battleField.user_info().find(uid);
    if (found == battleField.user_info().end()) {
        Refuse("ConverToBattleInfo: battlefield", battleField.bf_id(), base::Format("no entry for player {0}", uid));
        return false;
    }
    // Stands in for a null map entry. As it has no heroes, FillWithPvpUserInfo refuses it like a
    // real entry with an empty hero list.
    static const S::pvp::PvpUserInfo kNoUser;
    if (!FillWithPvpUserInfo(info, found->second ? *found->second : kNoUser, config)) return false;
    if (battleField.battle_basic()) FillWithPvpBattleBasic(info, *battleField.battle_basic());
    // This is still the network frame number; FillWithPvpInputs checks it and replaces it with the
    // logic frame, so it has to run afterwards.
    info.LastFrameID(Cut32(battleField.frame_id()));
    return FillWithPvpInputs(info, battleField, uid);
}

// Copies one player's data into the set-up. On false the set-up may be partly filled, as with a
// tower type that has no base row after several good ones, so the caller must discard it.
bool BattleConvert::FillWithPvpUserInfo(BattleInfo& info, const S::pvp::PvpUserInfo& user,
                                        const table::Config& config) {
    static constexpr std::string_view kWhat = "ConverToBattleInfo: side";
    const std::string who = std::to_string(user.uid());
    if (user.heros().empty()) {
        Refuse(kWhat, who, "no hero entry");
        return false;
    }
    info.Playerinfo.uid = SetupUid(user.uid());
    info.Playerinfo.serverUid = user.uid();
    info.Playerinfo.name = user.name();
    info.Playerinfo.flag = Cut32(user.flag());
    info.Playerinfo.medal = Cut32(user.medal());
    info.Playerinfo.medalChange = Cut32(user.medal_change());
    info.Playerinfo.headId = Cut32(user.head_portrait());
    info.Playerinfo.frameId = Cut32(user.head_frame());
    info.RandomSeed = Cut32(user.random_seed());
    info.Result = user.result();
    // A robot's side is marked for the automatic player as well; for other values both fields keep
    // their defaults.
    if (user.robot() == 1) {
        info.IsRobot = true;
        info.UseDefenseAI = true;
    }
    info.Side = Cut32(user.map_left());
    for (int64_t type : user.towers()) {
        const int32_t base = config.GetBaseTowerByType(Cut32(type));
        if (base == 0) {
            Refuse(kWhat, who, base::Format("tower type {0} has no base row", type));
            return false;
        }
        BattleInfo::Tower tower;
        tower.ID = base;
        tower.Type = Cut32(type);
        info.towerList.push_back(tower);
    }
    // Only the first entry with main 1 is the main hero; a later one is neither (the server puts
    // the main hero first).
    bool haveMain = false;
    for (const auto& h : user.heros()) {
        const S::rep::Hero& hero = OrEmpty(h);
        if (hero.main() == 1) {
            if (!haveMain) info.hero = MakeHero(hero, true, config);
            haveMain = true;
        } else {
            info.godTowers.push_back(MakeHero(hero, false, config));
        }
    }
    for (const auto& t : user.techs()) {
        if (!t) continue;
        BattleInfo::Tech tech;
        tech.ID = Cut32(t->type());
        tech.Level = Cut32(t->level());
        tech.Value = Cut32(t->weapon_extra_pct());
        info.techs.push_back(std::move(tech));
    }
    for (const auto& p : user.props()) {
        if (!p) continue;
        BattleInfo::Prop prop;
        prop.ID = Cut32(p->id());
        prop.Level = Cut32(p->level());
        info.PropList.push_back(prop);
    }
    for (const auto& r : user.runes()) {
        if (!r) continue;
        info.RuneList.push_back(BattleInfo::Rune{Cut32(r->id()), Cut32(r->level())});
    }
    return true;
}

void BattleConvert::FillWithPvpBattleBasic(BattleInfo& info, const S::pvp::BattleBasic& basic) {
    info.Version = basic.version();
    info.Mode = Cut32(basic.mode());
}

// Files this side's inputs by logic frame and closes the gaps with empty lists. Both bounds checks
// run before anything is filed, so a bad key late in the map leaves the record as it was.
bool BattleConvert::FillWithPvpInputs(BattleInfo& info, const S::pvp::BattleField& battleField, int64_t uid) {
    static constexpr std::string_view kWhat = "ConverToBattleInfo: battlefield";
    if (!NetFrameInBounds(battleField.frame_id())) {
        Refuse(kWhat, battleField.bf_id(),
               base::Format("last network frame {0} out of bounds", battleField.frame_id()));
        return false;
    }
    for (const auto& [key, entry] : battleField.inputs()) {
        if (!NetFrameInBounds(key)) {
            Refuse(kWhat, battleField.bf_id(), base::Format("input frame {0} out of bounds", key));
            return false;
        }
    }
    const int32_t step = NetFrame();
    // Starts from the battlefield's own last frame, but an input filed beyond it moves the end
    // further on.
    int32_t last = static_cast<int32_t>(battleField.frame_id()) * step;
    auto& log = info.BattleRecord->Inputs;
    static const std::vector<std::shared_ptr<S::rep::PvpOneInput>> kNone;
    for (const auto& [key, entry] : battleField.inputs()) {
        const int32_t frame = static_cast<int32_t>(key) * step;
        log[frame] = SideInputs(entry ? entry->one_input() : kNone, uid);
        last = std::max(last, frame);
    }
    // Gives each earlier step without inputs an empty list; try_emplace leaves existing lists
    // alone. With a step of 5, a last network frame of 3 and inputs at 1 and 4, last is 20: frames
    // 0, 10 and 15 become empty lists, while 5 and 20 keep theirs.
    for (int32_t frame = 0; frame < last; frame += step) log.try_emplace(frame);
    info.LastFrameID(last);
    return true;
}

// Files one relayed network frame for both sides, each getting its own player's inputs. It returns
// false only for a frame number out of bounds; a frame filed before counts as success.
bool BattleConvert::FileRelayedPvpFrame(const S::rep::PvpInput& inputs, BattleInfo& self, BattleInfo& opponent) {
    if (!NetFrameInBounds(inputs.frame_id())) {
        base::LogError(
            base::Format("PvpBattleUpdateNotify: network frame {0} out of bounds; dropped", inputs.frame_id()));
        return false;
    }
    const int32_t key = static_cast<int32_t>(inputs.frame_id()) * NetFrame();
    self.LastFrameID(key);
    opponent.LastFrameID(key);
    auto& own = self.BattleRecord->Inputs;
    auto& other = opponent.BattleRecord->Inputs;
    // One side having the frame is enough to keep both unchanged. Empty lists count as filed too,
    // including those FillWithPvpInputs put into gaps.
    if (own.contains(key) || other.contains(key)) {
        base::LogWarning(base::Format("PvpBattleUpdateNotify: frame {0} already filed; the first lists stay", key));
        return true;
    }
    // SideInputs compares with the ids on the wire, so it is given WireUid() and not the set-up's
    // own uid. A side without inputs still gets an empty list, which marks the frame as filed.
    own[key] = SideInputs(inputs.one_input(), self.Playerinfo.WireUid());
    other[key] = SideInputs(inputs.one_input(), opponent.Playerinfo.WireUid());
    return true;
}
