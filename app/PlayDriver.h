#pragma once
// Runs the play commands (app/PlayCommands.h) with a finger on the client's panels: every press,
// tap, drag, typing and back key goes through the engine's touches and keys as a person's would
// (engine/ui/Finger.h), never through a panel's own methods. Each line is echoed ("play> LINE");
// what a command did, and each panel that opened or closed meanwhile, is a "play: ..." line. A
// press that reaches nothing, a tap on no world object, a wait-for that times out or a line that
// is no command is a failure: the screen is printed (app/PlayScreen.h) with the reason.
//
// A script stops at its first failure (exit code 1; 2 for a line that is no command); a person
// typing on the standard input sees the failure and goes on, while the frames keep running
// between lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/PlayCommands.h"
#include "core/ui/UIPanel.h"

class UIFinger;

namespace clientapp {

class PlayDriver {
public:
    using Print = std::function<void(const std::string&)>;

    struct Outcome {
        bool ok = true;
        // The line was no command (ok is false).
        bool badLine = false;
        bool quit = false;
        std::string reason;
    };

    PlayDriver(UIFinger& finger, Print print) : m_finger(finger), m_print(std::move(print)) {}

    // Echoes, parses and runs one line.
    Outcome RunLine(std::string_view line);
    Outcome Run(const PlayCommand& command);

    // The lines of a script in order, up to the first failure or quit: 0, 1 at a failure, 2 at a
    // line that is no command.
    int RunScript(const std::vector<std::string>& lines);
    // Lines from a file descriptor (the standard input) as they come, frames running while none
    // is there, until its end or quit: 0.
    int RunInteractive(int fd);

private:
    void Say(const std::string& line) { m_print("play: " + line); }
    Outcome Fail(std::string reason);
    // Frames run until the replay loading's cover has handed the battle back; 0 without one.
    int32_t WaitOutReplayCover();
    // Prints the panels opened and closed since `before`; returns the stack now.
    std::vector<UIPanel> ReportStack(const std::vector<UIPanel>& before);
    std::vector<UIPanel> StackNow() const;

    UIFinger& m_finger;
    Print m_print;
};

}  // namespace clientapp
