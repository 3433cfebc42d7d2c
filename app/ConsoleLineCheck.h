#pragma once
// The client program's word on a console line that does nothing: the console's commands return
// quietly where they find nothing to act on (a battle command outside a battle, a level that is
// not there), as a tester at the phone sees at once; a run of --gm lines says why and stops
// instead of going on as if the line had worked.
#include <string>
#include <string_view>

namespace clientapp {

class ConsoleLineCheck {
public:
    // Before the line runs: why it can do nothing now (a battle command while no battle runs), or
    // empty.
    std::string Before(std::string_view line);
    // After it ran: why a line that starts a battle started none, or empty.
    std::string After() const;

private:
    std::string m_line;
    bool m_startsBattle = false;
    bool m_wasInBattle = false;
};

// Whether a battle is loading or shown.
bool BattleUnderWay();

}  // namespace clientapp
