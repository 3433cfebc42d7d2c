#pragma once
// The commands a person (or a script) plays the client with, one a line:
//
//     show                      print the screen (app/PlayScreen.h)
//     press PATH                press and release at the centre of the object at PATH
//     tap X Y                   press and release at a screen point
//     tap-object NAME           tap the world object NAME that a camera shows (a level, a statue)
//     drag FROM TO [FRAMES]     drag between two places (a PATH or a point X,Y) in FRAMES moves (4)
//     type PATH TEXT            focus the input field at PATH and type the rest of the line
//     back                      the back key
//     wait FRAMES               let that many frames pass
//     wait-for PATH [FRAMES]    frames until PATH is shown and a press would reach it (300 at most)
//     frames N                  let N frames pass, printing each panel that opens or closes
//     guide N [FRAMES]          follow the guides' pointers (app/GuidePlayer.h): tap what each
//                               waiting step points at until guide N has run (FRAMES a wait at most)
//     auto on|off               the battle's automatic player, and the fast-forward with it
//     console                   open the developer console's panel, as a developer's build does
//                               (its lines are typed into it and submitted with its button)
//     restart                   the client starts again, as when a person closes the game and opens
//                               it: the loading screen comes back and the entry is made anew
//     quit                      end the play
//
// Words are separated by spaces; a PATH or a TEXT with spaces is written in double quotes. An
// empty line or one starting with '#' is no command.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "engine/Vector2.h"

namespace clientapp {

// A place on the screen: an object's path or a screen point.
struct PlayPlace {
    std::string path;
    std::optional<engine::Vector2> point;
};

struct PlayCommand {
    enum class Kind {
        None,
        Show,
        Press,
        Tap,
        TapObject,
        Drag,
        Type,
        Back,
        Wait,
        WaitFor,
        Frames,
        Guide,
        Auto,
        Console,
        Restart,
        Quit
    };
    Kind kind = Kind::None;
    // press, type, wait-for: the path; tap-object: the name; type: the text.
    std::string path;
    std::string text;
    // tap: the point; drag: from and to.
    PlayPlace from;
    PlayPlace to;
    // wait, frames: the frames; drag: the moves; wait-for, guide: the limit.
    int32_t frames = 0;
    // guide: the guide to follow to its end.
    int32_t guide = 0;
    // auto: on or off.
    bool on = false;
};

// One line; the error says what is wrong with it ("press needs a PATH").
base::Result<PlayCommand> ParsePlayCommand(std::string_view line);

}  // namespace clientapp
