#pragma once
// The test server's PvP match-maker and lock-step relay (tags 200 to 209 and 221, and the
// battlefield pushed again to a player of a running match who loads again), the results' medals
// and the chest grooves (209, 217, 219, 220) over the stored records.
//
// Matching pairs players in the order they ask: a lone player waits (reply code 2, its callback
// stays pending) until the next one, whose reply is code 0 with the battlefield, the waiting one
// getting the push 201 code 0. With `robot` set a lone player is matched at once against a copy of
// itself. Readiness (203, pushes 204) or the ready wait pushes the battlefield (206); every human
// player's load report (205) pushes the start (211) and starts the relay: each tick one net frame
// (208) holds the actions (207) received since the last one, in arrival order, numbered by the
// match's arrival counter and stamped with the sender's logged-in uid. Pushed frames are kept in
// the battlefield. An emoji (213) goes to the match's other players as the push 214. A robot match has no relay; its
// saved frames (221) are kept instead. A match whose every human player has sent its result is finished: its
// battlefield, with each sender's result text and medal change, the winner and the end time, is kept for the
// recent-battle list (218) and the replay (212), beside the ones a test seeds.
//
// Everything runs on the server's network thread, except the hooks, which a test calls from its
// own; one lock guards the matches.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/battle/battlefield.h"
#include "protocol/battle/rep.h"

namespace server {

class TestGameServer;

class PvpMatches {
public:
    struct Options {
        // The map of every match: the sample PvP map.
        std::string mapId = "map3001.Text";
        // How long a match waits for both players' readiness before its battlefield goes out anyway.
        std::chrono::milliseconds readyWait{10000};
        // The length of one net frame of the relay.
        std::chrono::milliseconds tick{200};
        // A lone player is matched against a robot at once.
        bool robot = false;
        // The medal change a result (209) answers for the sender's win, loss and draw.
        int64_t winMedal = 30;
        int64_t loseMedal = -20;
        int64_t drawMedal = 0;
        // The medal floors of the arena's grades, lowest first (the sample arena table's
        // LimitMedalNumber): a result that lifts the medal into a higher grade than the one it
        // stood in answers grade_level_up 1, unless the template's "pvp_result" names it.
        std::vector<int64_t> gradeMedals{0, 400, 1000};
        // The chest cool-down (219) ends this many seconds after the answer.
        int64_t cdTime = 3600;
        // One player's input (207, 221) takes at most this many bytes encoded: a bigger one is
        // refused whole, never split, so that live play and its replay see the same inputs.
        size_t maxInputBytes = 1024;
        // The most inputs one net frame carries; the rest wait for the next frames in arrival
        // order, so that a frame's push always fits the frame limit.
        size_t maxInputsPerFrame = 32;
        // What a match's inputs take in all (with the frames that hold them), so that its
        // battlefield always fits one frame beside the players' entries: the rejoin push (206)
        // and the replay (212). Past it a player's inputs are refused.
        size_t maxMatchInputBytes = 48 * 1024;
    };
    // The scripted peer's actions by net frame, each as it will stand in the relayed frame (its
    // own index and uid).
    using Script = std::map<int64_t, std::vector<SprotoType::rep::PvpOneInput>>;

    explicit PvpMatches(TestGameServer& server) : m_server(server) {}
    PvpMatches(const PvpMatches&) = delete;
    PvpMatches& operator=(const PvpMatches&) = delete;

    // Sets the handlers of 200, 202, 203, 205, 207, 209, 212, 213, 217 to 221 on the server.
    void Install();
    // After every LoadPlayer reply: a player of a running match gets its battlefield (206) again.
    void OnLoaded(const std::string& sid);
    // The player's last session is gone: it leaves the queue; a match of its that has not pushed
    // its battlefield is cancelled (the others get the push 201 code 1, the match failure), one
    // that has goes on for the others (the relay starts if it waited for the player's load) and
    // ends with their results.
    void OnPlayerGone(int64_t uid);

    // ---- hooks ----
    void SetOptions(const Options& options);
    // A match of the player `uid` (its entry from its stored record, ready) against a scripted
    // peer `peer` (sending nothing itself), its relay adding the script's actions to their net
    // frames. With `startFrame` 1 or less the battlefield is pushed at once and the relay starts
    // with the player's load report; above 1 the match already runs at that net frame (the
    // script's frames up to it kept as relayed) and the player joins when it loads again. The
    // battlefield id, or empty when the player has no stored record.
    // `version` is the battlefield's replay version (a live match takes the match request's).
    std::string SetPvpScript(int64_t uid, const SprotoType::pvp::PvpUserInfo& peer, const Script& frames,
                             int64_t startFrame, const std::string& version = "");
    // A finished match's battlefield as if it had been played (the newest kept so far).
    void KeepBattleField(const SprotoType::pvp::BattleField& field);
    // The kept battlefields in which the player has an entry, newest first.
    std::vector<SprotoType::pvp::BattleField> KeptBattleFields(int64_t uid) const;
    // Holds the match's relay (no frame goes out, none is counted) until released.
    void HoldRelay(const std::string& bfId, bool hold);
    // A copy of the match's battlefield as kept (its frames so far); none for an unknown id.
    std::optional<SprotoType::pvp::BattleField> PvpMatch(const std::string& bfId) const;
    // The last net frame the match relayed (0 before its first).
    int64_t RelayedFrame(const std::string& bfId) const;

private:
    struct Match {
        std::shared_ptr<SprotoType::pvp::BattleField> field;
        // The human players (a robot or scripted peer is not one).
        std::vector<int64_t> humans;
        bool robot = false;
        Script script;
        bool pushed = false;    // 206 went out
        bool relaying = false;  // 211 went out; ticks run unless a robot plays
        bool held = false;
        bool over = false;
        std::vector<int64_t> loaded;
        std::vector<int64_t> ended;
        std::vector<int64_t> left;  // players whose every session went away
        int64_t counter = 0;
        int64_t nextFrame = 1;
        std::vector<std::shared_ptr<SprotoType::rep::PvpOneInput>> pending;
        size_t inputBytes = 0;  // charged by the inputs taken so far (pending included)
        int64_t emptyKept = 0;  // the last relayed frame when it held nothing (kept only while last)
        // A hostile peer's refusals log once a match for each reason, not once an input.
        bool loggedTooBig = false;
        bool loggedFull = false;
    };
    using MatchPtr = std::shared_ptr<Match>;

    // The player's entry from its stored record; none without one.
    std::shared_ptr<SprotoType::pvp::PvpUserInfo> EntryOf(int64_t uid);
    MatchPtr MatchOfLocked(int64_t uid) const;
    // Whether every human player has sent its result or left (m_mutex held).
    bool AllDoneLocked(const Match& match) const;
    // Takes a player's input into the match if it fits the limits, else logs why not (m_mutex held).
    bool AdmitInputLocked(Match& match, const SprotoType::rep::PvpOneInput& input, int64_t uid);
    MatchPtr NewMatchLocked(int64_t firstUid, std::shared_ptr<SprotoType::pvp::PvpUserInfo> first,
                            std::shared_ptr<SprotoType::pvp::PvpUserInfo> second);
    void PushToHumans(const Match& match, int tag, const sproto::SprotoTypeBase& record);
    // Pushes the battlefield (once).
    void PushField(const MatchPtr& match);
    // The relay starts; with `announce` the start push (211) goes to the players.
    void StartRelay(const MatchPtr& match, bool announce);
    void Tick(const MatchPtr& match);
    void ScheduleTick(const MatchPtr& match);
    // The result's reply for the sender (its medals and grooves changed in its stored record).
    SprotoType::PvpBattleResult::response AnswerResult(const std::string& sid, int64_t winner);
    void InstallGrooves();

    TestGameServer& m_server;
    mutable std::mutex m_mutex;
    Options m_options;
    std::vector<int64_t> m_queue;
    std::map<std::string, MatchPtr> m_matches;  // by bf_id
    int64_t m_matchCounter = 0;
    int64_t m_seedCounter = 0;
    // The finished and seeded battlefields, oldest first.
    std::vector<std::shared_ptr<SprotoType::pvp::BattleField>> m_kept;
    // The sender's result written into its match's battlefield; a finished match's kept.
    void RecordResult(int64_t uid, const std::string& result, int64_t winner, int64_t change);
    void InstallReplays();
    // Wins by uid on the day (server clock / 86400) they were counted.
    std::map<int64_t, std::pair<int64_t, int64_t>> m_dailyWins;
};

}  // namespace server
