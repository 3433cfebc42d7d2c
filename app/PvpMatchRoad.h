#pragma once
// The client program's PvP match after its start-up (--pvp): a match asked for through the PvP
// manager once the start-up has ended, the Default line-up readied when the match is found (as the
// prepare panel readies it), the battlefield, loading and start as the server pushes them, and the
// own side played by the automatic player, switched on once the battle screen shows as the battle
// runner switches it on. With a quit frame the own side's input log records a Quit at that logic
// frame, which the relay brings back to both sides. It ends when both sides have their result.
// The match runs in real time: the relay's net frames pace it.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Event.h"

class Battle;

namespace clientapp {

class PvpMatchRoad {
public:
    // False, with the reason, when no match can be asked for.
    bool Start(int32_t quitAt, std::string& why);
    // After every engine frame.
    void AfterFrame();
    // Both sides have their result.
    bool Ended() const;
    // The own side (none before loading made it) and its opponent.
    Battle* Side() const;
    Battle* OpponentSide() const;
    // The result text and each side's state hash, lower uid first: "uid U hash H frame N match M".
    // M is the state hash as the match's result came (the first result of either side), without
    // the three end fields (pause, over, game state) that the end sets differently on the two
    // clients: the own battle's handlers run first, and the side that the result leaves running
    // may still step once in the engine frame of the result. Two clients that played the same
    // match agree on M; on the final hash H as well unless the match ended that way.
    std::string ResultLine() const;
    std::vector<std::string> HashLines() const;
    // Each side's full state lines (Battle::StateDump) under a line "uid U", lower uid first.
    std::string StateLines() const;
    // Where the road is, for a report when it stops early.
    std::string State() const;

private:
    std::vector<const Battle*> SidesByUid() const;
    std::vector<std::string> MatchHashes() const;

    int32_t m_quitAt = 0;
    bool m_matched = false;
    bool m_playing = false;
    bool m_quit = false;
    // The own side's last frame seen: the battle was made, and played this far (a restart after a
    // lost server takes the battle away).
    int32_t m_lastFrame = -1;
    // The match hashes at the first result, lower uid first.
    std::vector<std::string> m_matchAtResult;
    std::vector<base::Subscription> m_results;
};

}  // namespace clientapp
