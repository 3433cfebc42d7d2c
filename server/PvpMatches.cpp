/*
 * Pairs players who ask for a PvP match, or sets a lone asker against a robot copy of itself, and
 * keeps the battlefield of each match. A match moves through flags: ready reports or a timer push
 * the battlefield, load reports start the relay, ticks then send numbered frames of inputs, and
 * results or departures set it over. Finished battlefields with a result go to a kept list that
 * the replay answers read. One mutex guards the queue, the matches, the kept list and the options;
 * pushes and record edits are made after it is released. A method whose name ends in Locked needs
 * the caller to hold it.
 */
#include "server/PvpMatches.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "base/Log.h"
#include "net/connection/Frames.h"
#include "protocol/SprotoFrame.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "server/TestGameServer.h"

namespace server {

namespace S = SprotoType;

namespace {

// The PvP mode number of the battle basics.
constexpr int64_t kPvpMode = 400001;
// A robot is its player's copy under this uid offset.
constexpr int64_t kRobotUidOffset = 1000000;
// The line-up a match starts from: the Default card set.
constexpr int64_t kDefaultCardSet = 1;
// What a kept net frame with inputs adds to the battlefield beside them (its number, its list and
// its map entry), charged to the match when the frame is kept.
constexpr size_t kFrameBytes = 24;

bool Contains(const std::vector<int64_t>& list, int64_t uid) {
    return std::find(list.begin(), list.end(), uid) != list.end();
}

}  // namespace

// The new options also reach matches in progress, whose tick and input limits are read afresh at
// each use. The map id is the exception: it is copied into the battlefield when the match is made.
void PvpMatches::SetOptions(const Options& options) {
    std::lock_guard lock(m_mutex);
    m_options = options;
}

// Builds a player's side of the battlefield from the stored record, with ready 0. Null when there
// is no record or it has no basic part, so callers test it before making a match. It reads the
// record through the server and is called without the mutex.
std::shared_ptr<S::pvp::PvpUserInfo> PvpMatches::EntryOf(int64_t uid) {
    std::optional<S::player::Player> player = m_server.PlayerOf(uid);
    if (!player || !player->basic()) return nullptr;
    const S::player::Basic& basic = *player->basic();
    auto entry = std::make_shared<S::pvp::PvpUserInfo>();
    entry->uid(uid);
    entry->name(basic.name());
    entry->flag(basic.flag());
    entry->medal(basic.medal());
    // Adds up the star values and not the entries: three entries with the values 1, 0 and 1 give
    // 2.
    int64_t stars = 0;
    for (const auto& [id, star] : basic.star())
        if (star) stars += star->star();
    entry->star_cnt(stars);
    entry->head_portrait(basic.head_portrait());
    entry->head_frame(basic.head_frame());
    // Without a Default card set the entry stays without towers and heros; a ready report can
    // still fill them in.
    if (const auto set = basic.card_sets().find(kDefaultCardSet); set != basic.card_sets().end() && set->second) {
        entry->towers(set->second->towers());
        std::vector<std::shared_ptr<S::rep::Hero>> heros;
        for (int64_t heroId : set->second->heros()) {
            const auto owned = basic.heroes().find(heroId);
            // A hero named by the line-up but not held in the record is left out, as there is no
            // level, star or skin to copy.
            if (owned == basic.heroes().end() || !owned->second) continue;
            auto hero = std::make_shared<S::rep::Hero>();
            hero->id(heroId);
            hero->level(owned->second->level());
            hero->star(owned->second->star());
            hero->skin(owned->second->skin());
            // The first hero that is really added becomes the main one. For a line-up of 7, 8, 9
            // where 7 is not owned, 8 gets main 1 and 9 gets 0.
            hero->main(heros.empty() ? 1 : 0);
            heros.push_back(std::move(hero));
        }
        entry->heros(std::move(heros));
    }
    std::vector<std::shared_ptr<S::rep::Tech>> techs;
    for (const auto& [type, tech] : basic.techs()) {
        if (!tech) continue;
        auto rep = std::make_shared<S::rep::Tech>();
        rep->type(tech->tech_type());
        rep->level(tech->tech_level());
        rep->weapon_extra_pct(tech->weapon_extra_pct());
        techs.push_back(std::move(rep));
    }
    entry->techs(std::move(techs));
    entry->ready(0);
    return entry;
}

// Finds the one running match of a player by a walk over the matches. Finished matches stay in the
// map and are skipped by their over flag. Robots and scripted peers are not in humans, so their
// uids find nothing. A player who has sent a result is still found until the whole match is over.
PvpMatches::MatchPtr PvpMatches::MatchOfLocked(int64_t uid) const {
    for (const auto& [id, match] : m_matches)
        if (!match->over && Contains(match->humans, uid)) return match;
    return nullptr;
}

// Makes the match and enters it under a fresh id. Only the first player is put into humans; when
// the second is a person too, the caller must add that uid under the same lock. Both entries are
// changed here and then shared with the battlefield.
PvpMatches::MatchPtr PvpMatches::NewMatchLocked(int64_t firstUid, std::shared_ptr<S::pvp::PvpUserInfo> first,
                                                std::shared_ptr<S::pvp::PvpUserInfo> second) {
    auto match = std::make_shared<Match>();
    match->field = std::make_shared<S::pvp::BattleField>();
    S::pvp::BattleField& field = *match->field;
    field.bf_id("pvp-" + std::to_string(++m_matchCounter));
    field.map_id(m_options.mapId);
    auto basic = std::make_shared<S::pvp::BattleBasic>();
    basic->start_ts(m_server.Now());
    basic->mode(kPvpMode);
    field.battle_basic(basic);
    field.frame_id(1);
    // The first player plays the first half of the map, the second the other.
    first->map_left(0);
    second->map_left(1);
    // One running counter feeds both seeds, so the two sides get different values. A seed that the
    // entry brought along, as a scripted peer's may, is overwritten.
    first->random_seed(++m_seedCounter);
    second->random_seed(++m_seedCounter);
    match->humans.push_back(firstUid);
    field.mutable_user_info().insert_or_assign(first->uid(), first);
    field.mutable_user_info().insert_or_assign(second->uid(), second);
    m_matches[field.bf_id()] = match;
    return match;
}

// Sends one record to each session of each human. A failed push is logged and the rest still get
// theirs. The list of humans is read without the lock, which works because it does not change once
// the match has been set up.
void PvpMatches::PushToHumans(const Match& match, int tag, const sproto::SprotoTypeBase& record) {
    for (int64_t uid : match.humans)
        for (const std::string& sid : m_server.SessionsOf(uid))
            if (!m_server.Push(sid, tag, &record))
                base::LogWarning("testserver: the push " + std::to_string(tag) + " of a PvP match could not be sent");
}

// A human is done after sending a result, or after leaving with no session open. Someone who left
// and logged in again therefore counts as still playing: if A has ended and B is back, the match
// waits for B.
bool PvpMatches::AllDoneLocked(const Match& match) const {
    for (int64_t human : match.humans)
        if (!Contains(match.ended, human) && !(Contains(match.left, human) && m_server.SessionsOf(human).empty()))
            return false;
    return true;
}

// Measures an input by its encoded size and charges it to the match when both limits allow it. The
// limits themselves still pass: with 990 of 1000 bytes used, an input of 20 is refused and a later
// one of 10 is admitted. A refusal leaves the total as it was.
bool PvpMatches::AdmitInputLocked(Match& match, const S::rep::PvpOneInput& input, int64_t uid) {
    const size_t bytes = input.encode().size();
    if (bytes > m_options.maxInputBytes) {
        // The exchange sets the flag and returns its old value, so the first refusal of this kind
        // in a match is logged and later ones are silent.
        if (!std::exchange(match.loggedTooBig, true))
            base::LogWarning("testserver: a PvP input of " + std::to_string(bytes) + " bytes from " +
                             std::to_string(uid) + " is refused: one input takes at most " +
                             std::to_string(m_options.maxInputBytes) + " bytes");
        return false;
    }
    if (match.inputBytes + bytes > m_options.maxMatchInputBytes) {
        if (!std::exchange(match.loggedFull, true))
            base::LogWarning("testserver: a PvP input from " + std::to_string(uid) +
                             " is refused: the match's inputs " + "have reached their limit of " +
                             std::to_string(m_options.maxMatchInputBytes) + " bytes");
        return false;
    }
    match.inputBytes += bytes;
    return true;
}

// Called both by the last ready report and by the timer set when the match was made. The pushed
// flag lets whichever comes first send the battlefield, and the over flag keeps a cancelled match
// from being sent.
void PvpMatches::PushField(const MatchPtr& match) {
    S::PvpBattleFieldNotify::request push;
    {
        std::lock_guard lock(m_mutex);
        if (match->pushed || match->over) return;
        match->pushed = true;
        push.battlefield(std::make_shared<S::pvp::BattleField>(*match->field));
    }
    PushToHumans(*match, S::PvpBattleFieldNotify::Tag, push);
}

// Starts the frames once per match. Load reports can repeat, and without the relaying flag each
// repeat would start another chain of ticks and speed the battle up. A robot match gets no ticks:
// its client uploads the inputs of its own battle instead.
void PvpMatches::StartRelay(const MatchPtr& match, bool announce) {
    S::PvpBattleStartNotify::request push;
    {
        std::lock_guard lock(m_mutex);
        if (match->relaying) return;
        match->relaying = true;
        push.bf_id(match->field->bf_id());
    }
    if (announce) PushToHumans(*match, S::PvpBattleStartNotify::Tag, push);
    if (!match->robot) ScheduleTick(match);
}

// Sets a single timer for the next tick. The timer holds the match by shared pointer, so the match
// lives until it fires. This takes the mutex itself, so callers release it first.
void PvpMatches::ScheduleTick(const MatchPtr& match) {
    std::chrono::milliseconds tick;
    {
        std::lock_guard lock(m_mutex);
        tick = m_options.tick;
    }
    m_server.raw().RunAfter(tick, [this, match] { Tick(match); });
}

// One step of the relay: takes the next frame number, gathers its inputs, stores them in the
// battlefield, pushes them and sets the next timer. Returning without a new timer ends the chain,
// which is how a finished match stops.
void PvpMatches::Tick(const MatchPtr& match) {
    S::PvpBattleUpdateNotify::request push;
    {
        std::lock_guard lock(m_mutex);
        if (match->over) return;
        // A player whose every session is gone has left.
        bool anyone = false;
        for (int64_t uid : match->humans)
            if (!Contains(match->ended, uid) && !m_server.SessionsOf(uid).empty()) anyone = true;
        // With every human either done or without a session there is nobody to send to. The match
        // ends here without going to the kept list.
        if (!anyone) {
            match->over = true;
            return;
        }
        // While held, the timer goes on but the frame number stands still and arriving inputs stay
        // pending. After the release the frames continue with the next number, without a gap.
        if (match->held) {
            m_server.raw().RunAfter(m_options.tick, [this, match] { Tick(match); });
            return;
        }
        const int64_t frame = match->nextFrame++;
        auto inputs = std::make_shared<S::rep::PvpInput>();
        inputs->frame_id(frame);
        // At most a frame's worth, in arrival order; the rest go out with the next frames.
        const size_t take = std::min(match->pending.size(), m_options.maxInputsPerFrame);
        std::vector<std::shared_ptr<S::rep::PvpOneInput>> one(
            match->pending.begin(), match->pending.begin() + static_cast<std::ptrdiff_t>(take));
        match->pending.erase(match->pending.begin(), match->pending.begin() + static_cast<std::ptrdiff_t>(take));
        // Scripted inputs of this frame follow the players' own. They count neither towards the
        // limit per frame nor towards the match's input bytes.
        if (auto scripted = match->script.find(frame); scripted != match->script.end())
            for (const S::rep::PvpOneInput& input : scripted->second)
                one.push_back(std::make_shared<S::rep::PvpOneInput>(input));
        inputs->one_input(std::move(one));
        // An empty frame is kept only while it is the last: the client's conversion fills every
        // key frame below the last, so the battlefield grows with the inputs alone.
        auto& kept = match->field->mutable_inputs();
        // emptyKept is the number of the empty frame stored last, or 0 when the last frame had
        // inputs. If frames 5 and 6 are empty, 7 has inputs and 8 is empty, then 6 removes 5, 7
        // removes 6, and the battlefield holds 7 and 8.
        if (match->emptyKept != 0) kept.erase(match->emptyKept);
        match->emptyKept = inputs->one_input().empty() ? frame : 0;
        if (match->emptyKept == 0) match->inputBytes += kFrameBytes;
        kept.insert_or_assign(frame, inputs);
        // The battlefield's frame number moves on with empty frames too, so a player who loads it
        // later knows how far the battle has run.
        match->field->frame_id(frame);
        push.inputs(std::make_shared<S::rep::PvpInput>(*inputs));
    }
    PushToHumans(*match, S::PvpBattleUpdateNotify::Tag, push);
    // The next timer is set after the push, so a match has one tick at a time and its frames are
    // pushed in number order.
    ScheduleTick(match);
}

// Registers the answers of matching, battle, replays and chest grooves. The handlers and timers
// keep a bare pointer to this object, so it must outlive their last call.
void PvpMatches::Install() {
    TestGameServer& srv = m_server;
    srv.Answer<S::PvpMatch>([this](const Request& req, const S::PvpMatch::request& in) {
        S::PvpMatch::response reply;
        const int64_t uid = m_server.UidOf(req.sid);
        std::shared_ptr<S::pvp::PvpUserInfo> entry = uid != 0 ? EntryOf(uid) : nullptr;
        if (!entry) {
            reply.code(1);
            return reply;
        }
        MatchPtr match;
        // The uid of the player taken from the queue. It stays 0 for a robot match, and the later
        // steps use that to tell the two cases apart.
        int64_t waiting = 0;
        std::chrono::milliseconds wait;
        {
            std::lock_guard lock(m_mutex);
            wait = m_options.readyWait;
            if (MatchOfLocked(uid) || Contains(m_queue, uid)) {
                // Asked again while waiting or playing: still waiting.
                reply.code(2);
                return reply;
            }
            // The robot is a copy of the asker's entry with its own uid, so that both fit in the
            // map keyed by uid: player 42 meets 1000042. It is ready from the start, so the
            // player's own ready report is enough to push the battlefield.
            if (m_options.robot) {
                auto robot = std::make_shared<S::pvp::PvpUserInfo>(*entry);
                robot->uid(uid + kRobotUidOffset);
                robot->robot(1);
                robot->ready(1);
                match = NewMatchLocked(uid, entry, robot);
                match->robot = true;
            } else if (m_queue.empty()) {
                m_queue.push_back(uid);
                reply.code(2);
                return reply;
            } else {
                waiting = m_queue.front();
                m_queue.erase(m_queue.begin());
            }
        }
        if (waiting != 0) {
            std::shared_ptr<S::pvp::PvpUserInfo> first = EntryOf(waiting);
            if (!first) {
                reply.code(1);
                return reply;
            }
            std::lock_guard lock(m_mutex);
            match = NewMatchLocked(waiting, first, entry);
            // The second human is added under the same lock that made the match, so no other
            // handler can see it with one player missing.
            match->humans.push_back(uid);
        }
        {
            std::lock_guard lock(m_mutex);
            // The version is that of the request that completes the match; the one sent earlier by
            // the waiting player is not used.
            if (match->field->battle_basic()) match->field->battle_basic()->version(in.version());
        }
        reply.code(0);
        reply.battlefield(std::make_shared<S::pvp::BattleField>(*match->field));
        // The asker learns of the match from this reply. The player who waited got code 2 long
        // before, so the match has to reach it as a push.
        if (waiting != 0) {
            S::PvpMatchNotify::request push;
            push.code(0);
            push.battlefield(std::make_shared<S::pvp::BattleField>(*match->field));
            for (const std::string& sid : m_server.SessionsOf(waiting))
                m_server.Push(sid, S::PvpMatchNotify::Tag, &push);
        }
        // Limits how long an unready player can hold up the battle: after this wait the
        // battlefield goes out with the line-ups known by then. If everyone was ready sooner, the
        // late call does nothing.
        m_server.raw().RunAfter(wait, [this, match] { PushField(match); });
        return reply;
    });
    // Cancels waiting only. A player who has already been matched is no longer in the queue and
    // gets code 1, and the match goes on.
    srv.Answer<S::CancelPvpMatch>([this](const Request& req, const S::CancelPvpMatch::request&) {
        S::CancelPvpMatch::response reply;
        const int64_t uid = m_server.UidOf(req.sid);
        std::lock_guard lock(m_mutex);
        const auto it = std::find(m_queue.begin(), m_queue.end(), uid);
        if (it == m_queue.end()) {
            reply.code(1);
        } else {
            m_queue.erase(it);
            reply.code(0);
        }
        return reply;
    });
    srv.Answer<S::ReadyForBattle>([this](const Request& req, const S::ReadyForBattle::request& in) {
        const int64_t uid = m_server.UidOf(req.sid);
        MatchPtr match;
        bool allReady = true;
        {
            std::lock_guard lock(m_mutex);
            match = MatchOfLocked(uid);
            // Once the battlefield has been pushed the clients hold its line-ups, so a later ready
            // report must not change them.
            if (!match || match->pushed) return;
            auto& users = match->field->mutable_user_info();
            const auto own = users.find(uid);
            if (own == users.end() || !own->second) return;
            S::pvp::PvpUserInfo& entry = *own->second;
            entry.towers(in.towers());
            entry.heros(in.heros());
            entry.techs(in.techs());
            entry.runes(in.runes());
            entry.props(in.props());
            entry.ready(1);
            // Looks at every entry of the battlefield and not just the humans, which is why a
            // robot has to be made ready beforehand.
            for (const auto& [id, user] : users)
                if (!user || user->ready() == 0) allReady = false;
        }
        S::PvpReadyNotify::request push;
        push.uid(uid);
        PushToHumans(*match, S::PvpReadyNotify::Tag, push);
        if (allReady) PushField(match);
    });
    // Counts the players who have loaded the pushed battlefield and starts the relay with the last
    // of them. A repeated report is not counted twice. A robot or scripted match has one human, so
    // a single report is enough.
    srv.Answer<S::PvpLoadUpdate>([this](const Request& req, const S::PvpLoadUpdate::request&) {
        const int64_t uid = m_server.UidOf(req.sid);
        MatchPtr match;
        bool all = true;
        {
            std::lock_guard lock(m_mutex);
            match = MatchOfLocked(uid);
            if (!match || !match->pushed) return;
            if (!Contains(match->loaded, uid)) match->loaded.push_back(uid);
            for (int64_t human : match->humans)
                if (!Contains(match->loaded, human)) all = false;
        }
        if (all) StartRelay(match, true);
    });
    srv.Answer<S::PvpBattleUpdate>([this](const Request& req, const S::PvpBattleUpdate::request& in) {
        const int64_t uid = m_server.UidOf(req.sid);
        std::lock_guard lock(m_mutex);
        MatchPtr match = MatchOfLocked(uid);
        if (!match || !match->relaying || match->robot || !in.one_input()) return;
        auto input = std::make_shared<S::rep::PvpOneInput>(*in.one_input());
        // The sender is the logged-in player, whatever the record says.
        input->uid(uid);
        // The number is set before the size is measured, as it is part of what is encoded, but the
        // counter moves only after admission. With the counter at 7, a refused input would have
        // been 8 and the next admitted one is 8, so the numbers have no gap.
        input->index(match->counter + 1);
        if (!AdmitInputLocked(*match, *input, uid)) return;
        ++match->counter;
        match->pending.push_back(std::move(input));
    });
    srv.Answer<S::SendEmoji>([this](const Request& req, const S::SendEmoji::request& in) {
        const int64_t uid = m_server.UidOf(req.sid);
        std::vector<int64_t> others;
        {
            std::lock_guard lock(m_mutex);
            const MatchPtr match = MatchOfLocked(uid);
            if (!match || !match->pushed || match->over) return;
            for (int64_t human : match->humans)
                if (human != uid) others.push_back(human);
        }
        // The sender sees its own emoji at once; only the other side hears of it.
        S::EmojiNotify::request push;
        push.emoji(in.emoji());
        for (int64_t other : others)
            for (const std::string& sid : m_server.SessionsOf(other))
                if (!m_server.Push(sid, S::EmojiNotify::Tag, &push))
                    base::LogWarning("testserver: an emoji of a PvP match could not be sent");
    });
    srv.Answer<S::PvpBattleResult>([this](const Request& req, const S::PvpBattleResult::request& in) {
        const int64_t uid = m_server.UidOf(req.sid);
        {
            // Only the result of a match the sender played, once.
            std::lock_guard lock(m_mutex);
            const MatchPtr match = MatchOfLocked(uid);
            if (!match || !match->relaying || Contains(match->ended, uid)) {
                base::LogWarning("testserver: a PvP result without a match being played is refused");
                S::PvpBattleResult::response refused;
                refused.code(1);
                return refused;
            }
        }
        // Runs after the lock above is released, since it takes the mutex itself. It must come
        // before RecordResult, which stores the medal change found here and marks the sender as
        // done, so that a later result is refused.
        S::PvpBattleResult::response reply = AnswerResult(req.sid, in.winner());
        if (reply.code() == 0) RecordResult(uid, in.result(), in.winner(), reply.medal());
        return reply;
    });
    InstallReplays();
    InstallGrooves();
    // The input path of robot matches, where the client runs the battle and sends in whole frames
    // to be kept for the replay. Matches between humans go through the relay and are turned away
    // here.
    srv.Answer<S::PvpBattleSaveInput>([this](const Request& req, const S::PvpBattleSaveInput::request& in) {
        const int64_t uid = m_server.UidOf(req.sid);
        std::lock_guard lock(m_mutex);
        MatchPtr match = MatchOfLocked(uid);
        if (!match || !match->robot || !in.inputs()) return;
        const int64_t frame = in.inputs()->frame_id();
        // Each input whole or not at all, within the match's limits.
        std::vector<std::shared_ptr<S::rep::PvpOneInput>> admitted;
        for (const auto& one : in.inputs()->one_input())
            if (one && AdmitInputLocked(*match, *one, uid)) admitted.push_back(one);
        auto& kept = match->field->mutable_inputs();
        auto found = kept.find(frame);
        if (found == kept.end() || !found->second) {
            auto inputs = std::make_shared<S::rep::PvpInput>(*in.inputs());
            inputs->one_input(std::move(admitted));
            kept.insert_or_assign(frame, std::move(inputs));
        } else {
            // A frame sent in several parts grows: the new inputs are added behind those already
            // stored for that number.
            for (const auto& one : admitted) found->second->mutable_one_input().push_back(one);
        }
        // An upload for an older frame does not move the battlefield back: with 30 reached, inputs
        // for frame 12 leave it at 30.
        match->field->frame_id(std::max(match->field->frame_id(), frame));
    });
}

// Writes one player's result into the battlefield and closes the match when everyone is done. The
// match is looked up anew because the lock was released since the caller's check, and it may be
// over by now.
void PvpMatches::RecordResult(int64_t uid, const std::string& result, int64_t winner, int64_t change) {
    std::lock_guard lock(m_mutex);
    MatchPtr match = MatchOfLocked(uid);
    if (!match) return;
    S::pvp::BattleField& field = *match->field;
    if (const auto own = field.mutable_user_info().find(uid); own != field.mutable_user_info().end() && own->second) {
        own->second->result(result);
        own->second->medal_change(change);
    }
    S::pvp::BattleBasic& basic = field.mutable_battle_basic();
    // The battle names the winner by the low 32 bits of its uid: the entry's full uid is kept.
    int64_t named = 0;
    // For a uid of 4294967301 the low 32 bits are 5, so a winner of 5 names that entry; 3000000000
    // becomes -1294967296. A draw, or a number that fits no entry, leaves 0.
    for (const auto& [id, user] : field.user_info())
        if (winner != 0 && (winner == id || winner == static_cast<int64_t>(static_cast<int32_t>(id)))) named = id;
    // The first winner other than 0 stays. A later report can only fill in a winner that is unset
    // or 0.
    if (!basic.HasWinner() || basic.winner() == 0) basic.winner(named);
    basic.end_ts(m_server.Now());
    if (!Contains(match->ended, uid)) match->ended.push_back(uid);
    // The battlefield is kept once the last player is done, so the stored replay has the results
    // of all who sent one.
    if (!AllDoneLocked(*match)) return;
    match->over = true;
    m_kept.push_back(std::make_shared<S::pvp::BattleField>(field));
}

// Takes a player without a session out of the queue and settles the running match. Before the
// battlefield push the match is cancelled; after it the player is noted as left, which may end the
// match or, if the others have loaded, start it. The pushes wait until the lock is released.
void PvpMatches::OnPlayerGone(int64_t uid) {
    S::PvpMatchNotify::request cancel;
    cancel.code(1);
    MatchPtr cancelled;
    MatchPtr toStart;
    {
        std::lock_guard lock(m_mutex);
        std::erase(m_queue, uid);
        MatchPtr match = MatchOfLocked(uid);
        if (!match) return;
        if (!match->pushed) {
            // Nothing was played: the others learn that the match failed and may ask again.
            match->over = true;
            cancelled = match;
        } else {
            if (!Contains(match->left, uid)) match->left.push_back(uid);
            if (AllDoneLocked(*match)) {
                match->over = true;
                // A match that everyone left without sending a result ends without a replay.
                if (!match->ended.empty()) m_kept.push_back(std::make_shared<S::pvp::BattleField>(*match->field));
            } else if (!match->relaying) {
                // The others wait for every player's load report: the one gone will send none.
                bool othersLoaded = true;
                for (int64_t human : match->humans)
                    if (human != uid && !Contains(match->loaded, human)) othersLoaded = false;
                if (othersLoaded) toStart = match;
            }
        }
    }
    base::LogInfo("testserver: PvP player " + std::to_string(uid) + " left (no session)" +
                  (cancelled ? std::string("; the match is cancelled") : std::string()));
    if (cancelled) {
        for (int64_t human : cancelled->humans)
            if (human != uid)
                for (const std::string& sid : m_server.SessionsOf(human))
                    m_server.Push(sid, S::PvpMatchNotify::Tag, &cancel);
    }
    // The others have loaded and would otherwise wait for good, so the battle starts without the
    // player who left.
    if (toStart) StartRelay(toStart, true);
}

void PvpMatches::KeepBattleField(const S::pvp::BattleField& field) {
    std::lock_guard lock(m_mutex);
    m_kept.push_back(std::make_shared<S::pvp::BattleField>(field));
}

// Copies of the kept battles that have this uid among their entries. The list is walked backwards,
// so the newest comes first, and the replay answer relies on that order when it has to cut.
std::vector<S::pvp::BattleField> PvpMatches::KeptBattleFields(int64_t uid) const {
    std::lock_guard lock(m_mutex);
    std::vector<S::pvp::BattleField> out;
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it)
        if ((*it)->user_info().contains(uid)) out.push_back(**it);
    return out;
}

void PvpMatches::InstallReplays() {
    TestGameServer& srv = m_server;
    srv.Answer<S::PvpReplay>([this](const Request& req, const S::PvpReplay::request&) {
        // The asker's own battles, whatever uid the request names.
        // The newest that fit one frame: a list past the limit would never be answered at all.
        S::PvpReplay::response reply;
        SprotoType::package header;
        header.type(S::PvpReplay::Tag);
        // The largest session and time stand in for the real ones, which are not known here, so
        // that the trial frame is not smaller than the one sent.
        header.session(INT32_MAX);
        header.timestamp(INT64_MAX);
        std::vector<std::shared_ptr<S::pvp::BattleField>> fields;
        for (S::pvp::BattleField& field : KeptBattleFields(m_server.UidOf(req.sid))) {
            fields.push_back(std::make_shared<S::pvp::BattleField>(std::move(field)));
            // The whole reply is encoded again after each battle added. The first one that does
            // not fit is taken back and ends the list, even if an older, smaller one would fit. If
            // the newest alone is too large, the list is empty.
            reply.replayinfo(fields);
            if (sproto::EncodeFrame(header, &reply).size() > netconn::kMaxPayload) {
                fields.pop_back();
                reply.replayinfo(fields);
                break;
            }
        }
        return reply;
    });
    // Searches from the newest battle back. An id that is not kept gets a reply without a
    // battlefield.
    srv.Answer<S::GetPvpBattleLog>([this](const Request&, const S::GetPvpBattleLog::request& in) {
        S::GetPvpBattleLog::response reply;
        std::lock_guard lock(m_mutex);
        for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it)
            if ((*it)->bf_id() == in.log_id()) {
                reply.battlefield(std::make_shared<S::pvp::BattleField>(**it));
                break;
            }
        return reply;
    });
}

// Works out what a result does to the player, stores it in the record and returns it. Medals,
// daily wins and code are set here; it does not check that a match exists, which the handler does
// first.
S::PvpBattleResult::response PvpMatches::AnswerResult(const std::string& sid, int64_t winner) {
    S::PvpBattleResult::response reply;
    const int64_t uid = m_server.UidOf(sid);
    if (uid == 0) {
        reply.code(1);
        return reply;
    }
    // The template's reply is the base. The code, medal, hero experience and daily wins are
    // overwritten below, while its other values go out as they are.
    if (const auto& named = m_server.NewPlayerTemplate().answers.pvpResult) reply = *named;
    // The winner as the battle names it: the low 32 bits of the uid, sign-extended.
    const bool won = winner != 0 && (winner == uid || winner == static_cast<int64_t>(static_cast<int32_t>(uid)));
    int64_t change = 0;
    int64_t wins = 0;
    std::vector<int64_t> floors;
    {
        std::lock_guard lock(m_mutex);
        floors = m_options.gradeMedals;
        change = winner == 0 ? m_options.drawMedal : won ? m_options.winMedal : m_options.loseMedal;
        // Days are counted in blocks of 86400 seconds, so the win count starts again at the
        // block's edge: 172799 is still day 1 and 172800 is day 2. The count is read on a loss as
        // well, so the reply shows today's wins either way.
        const int64_t day = m_server.Now() / 86400;
        auto& [countedDay, count] = m_dailyWins[uid];
        if (countedDay != day) {
            countedDay = day;
            count = 0;
        }
        if (won) ++count;
        wins = count;
    }
    m_server.EditPlayerOf(sid, [&](S::player::Player& player) {
        S::player::Basic& basic = player.mutable_basic();
        // Medals stop at 0: a record with 10 and a change of -25 ends at 0.
        const int64_t medal = std::max<int64_t>(0, basic.medal() + change);
        // The grade is the number of floors at or below the medals, which needs the floors in
        // ascending order. With floors 0, 100 and 200, 99 medals give 1, 100 give 2 and 250 give
        // 3.
        const auto grade = [&floors](int64_t m) {
            return std::upper_bound(floors.begin(), floors.end(), m) - floors.begin();
        };
        // Has to run before the new medals are stored, as it compares against the old ones. A
        // value named by the template is left alone.
        if (!reply.HasGrade_level_up() && grade(medal) > grade(basic.medal())) reply.grade_level_up(1);
        basic.medal(medal);
        if (!basic.HasMedal_max() || basic.medal_max() < medal) basic.medal_max(medal);
        if (!won) return;
        // As the client does: the open groove with the lowest idx takes the chest.
        std::shared_ptr<S::player::PvpChestGroove> lowest;
        for (const auto& g : player.mutable_personal().mutable_pvp_chest_groove())
            if (g && g->status() == 0 && (!lowest || g->idx() < lowest->idx())) lowest = g;
        // Status 1 marks a groove that holds a chest. When no groove is open, the win changes
        // none.
        if (lowest) lowest->status(1);
    });
    reply.code(0);
    reply.medal(change);
    reply.hero_exp(0);
    reply.daily_victory_count(wins);
    return reply;
}

void PvpMatches::InstallGrooves() {
    TestGameServer& srv = m_server;
    // Every groove of the stored record, after the edit.
    auto answerGrooves =
        [this](const std::string& sid,
               const std::function<void(std::vector<std::shared_ptr<S::player::PvpChestGroove>>&)>& edit) {
            // The grooves are edited in the record and copied for the reply in the same edit, so
            // the answer shows the stored state. The list stays empty if the edit does not run.
            std::vector<std::shared_ptr<S::player::PvpChestGroove>> out;
            m_server.EditPlayerOf(sid, [&](S::player::Player& player) {
                auto& grooves = player.mutable_personal().mutable_pvp_chest_groove();
                edit(grooves);
                for (const auto& g : grooves)
                    if (g) out.push_back(std::make_shared<S::player::PvpChestGroove>(*g));
            });
            return out;
        };
    srv.Answer<S::PvpResetTreasurebox>([answerGrooves](const Request& req, const S::PvpResetTreasurebox::request&) {
        S::PvpResetTreasurebox::response reply;
        // Empties the grooves that hold a chest, turning status 1 back to 0; other states stay as
        // they are.
        reply.pvp_chest_groove(answerGrooves(req.sid, [](auto& grooves) {
            for (const auto& g : grooves)
                if (g && g->status() == 1) g->status(0);
        }));
        return reply;
    });
    srv.Answer<S::PvpTreasureboxCdtime>([this](const Request&, const S::PvpTreasureboxCdtime::request&) {
        S::PvpTreasureboxCdtime::response reply;
        int64_t after = 0;
        {
            std::lock_guard lock(m_mutex);
            after = m_options.cdTime;
        }
        // A point in time and not a duration: at 1000 with a cdTime of 60 the reply says 1060.
        reply.service_cdtime(m_server.Now() + after);
        return reply;
    });
    srv.Answer<S::PvpBuySlot>([answerGrooves](const Request& req, const S::PvpBuySlot::request& in) {
        const int64_t index = in.index();
        S::PvpBuySlot::response reply;
        // Opens the groove with this index if the record has it, whatever its state, and adds an
        // open one otherwise. An index is therefore not added twice.
        reply.pvp_chest_groove(answerGrooves(req.sid, [index](auto& grooves) {
            for (const auto& g : grooves)
                if (g && g->idx() == index) {
                    g->status(0);
                    return;
                }
            grooves.push_back(
                std::make_shared<S::player::PvpChestGroove>(S::player::PvpChestGroove({.idx = index, .status = 0})));
        }));
        return reply;
    });
}

// Brings a player who loads during a match back into it: this session alone gets the battlefield
// with the frames stored so far. Before the first push there is nothing to send.
void PvpMatches::OnLoaded(const std::string& sid) {
    const int64_t uid = m_server.UidOf(sid);
    S::PvpBattleFieldNotify::request push;
    {
        std::lock_guard lock(m_mutex);
        MatchPtr match = MatchOfLocked(uid);
        if (!match || !match->pushed) return;
        push.battlefield(std::make_shared<S::pvp::BattleField>(*match->field));
    }
    m_server.Push(sid, S::PvpBattleFieldNotify::Tag, &push);
}

// Sets up a match against a scripted peer, whose inputs the ticks add at their frames. Returns the
// battlefield's id, or an empty string when the player has no usable record. A startFrame above 1
// makes a battle that is already running.
std::string PvpMatches::SetPvpScript(int64_t uid, const S::pvp::PvpUserInfo& peer, const Script& frames,
                                     int64_t startFrame, const std::string& version) {
    std::shared_ptr<S::pvp::PvpUserInfo> entry = EntryOf(uid);
    if (!entry) return {};
    entry->ready(1);
    auto other = std::make_shared<S::pvp::PvpUserInfo>(peer);
    other->ready(1);
    MatchPtr match;
    {
        std::lock_guard lock(m_mutex);
        match = NewMatchLocked(uid, entry, other);
        if (match->field->battle_basic()) match->field->battle_basic()->version(version);
        match->script = frames;
        // The script's peer sends no load report: the player's alone starts the relay.
        match->pushed = true;
        if (startFrame > 1) {
            // With a startFrame of 5, frames 1 to 5 are stored, empty ones included, and the first
            // tick sends frame 6. The player counts as loaded, so no report is waited for.
            for (int64_t frame = 1; frame <= startFrame; ++frame) {
                auto inputs = std::make_shared<S::rep::PvpInput>();
                inputs->frame_id(frame);
                std::vector<std::shared_ptr<S::rep::PvpOneInput>> one;
                if (auto scripted = frames.find(frame); scripted != frames.end())
                    for (const S::rep::PvpOneInput& input : scripted->second)
                        one.push_back(std::make_shared<S::rep::PvpOneInput>(input));
                inputs->one_input(std::move(one));
                match->field->mutable_inputs().insert_or_assign(frame, inputs);
            }
            match->field->frame_id(startFrame);
            match->nextFrame = startFrame + 1;
            match->loaded.push_back(uid);
        }
    }
    if (startFrame > 1) {
        // Already running: no start push, the player joins when it loads again.
        StartRelay(match, false);
    } else {
        // Sent from here because pushed is already set, and PushField would return without
        // sending.
        S::PvpBattleFieldNotify::request push;
        {
            std::lock_guard lock(m_mutex);
            push.battlefield(std::make_shared<S::pvp::BattleField>(*match->field));
        }
        PushToHumans(*match, S::PvpBattleFieldNotify::Tag, push);
    }
    return match->field->bf_id();
}

// Takes effect at the next tick; an id that names no match is ignored.
void PvpMatches::HoldRelay(const std::string& bfId, bool hold) {
    std::lock_guard lock(m_mutex);
    if (auto it = m_matches.find(bfId); it != m_matches.end()) it->second->held = hold;
}

// The battlefield as it stands now. Matches that are over are found too, as they stay in the map.
std::optional<S::pvp::BattleField> PvpMatches::PvpMatch(const std::string& bfId) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_matches.find(bfId);
    if (it == m_matches.end()) return std::nullopt;
    return *it->second->field;
}

// The last frame sent by the relay, or 0 for an unknown id. In a robot match it does not move,
// since no ticks run there.
int64_t PvpMatches::RelayedFrame(const std::string& bfId) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_matches.find(bfId);
    return it == m_matches.end() ? 0 : it->second->nextFrame - 1;
}

}  // namespace server
