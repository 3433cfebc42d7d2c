// The play mode's command lines: each command with its words, and the lines that are none with
// the reason.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/PlayCommands.h"

namespace {

using clientapp::ParsePlayCommand;
using clientapp::PlayCommand;
using Kind = PlayCommand::Kind;

// Table-driven checks of ParsePlayCommand, which turns one line of text into a PlayCommand or an
// error text. Lines that differ only in kind, path, text or frames run through one loop over these
// rows. Taps, drags, guides and the automatic player fill other fields of the command, so they are
// checked on their own below that loop. The refused lines have their own table, compared by the
// start of the error.
struct Good {
    const char* line;
    Kind kind;
    std::string path;
    std::string text;
    int32_t frames;
};

TEST(PlayCommandsTest, ReadsEachCommandWithItsWords) {
    // The rows also fix how words are split: quotes let a path hold a space, as in "Shop/Item
    // One", while the text of type runs to the end of the line and keeps its inner double space. A
    // quoted empty text is accepted and clears to "", whereas type with no text at all is refused
    // in the second test.
    for (const Good& c : {
             // An empty line or a comment is a success of kind None, not an error, so a script may
             // hold such lines without stopping.
             Good{"", Kind::None, "", "", 0},
             Good{"   # a comment", Kind::None, "", "", 0},
             Good{"show", Kind::Show, "", "", 0},
             Good{"  back  ", Kind::Back, "", "", 0},
             Good{"quit", Kind::Quit, "", "", 0},
             Good{"restart", Kind::Restart, "", "", 0},
             Good{"console", Kind::Console, "", "", 0},
             Good{"press Main/BottomRight/ButtonShop", Kind::Press, "Main/BottomRight/ButtonShop", "", 0},
             Good{"press \"Shop/Item One\"", Kind::Press, "Shop/Item One", "", 0},
             Good{"tap-object 101", Kind::TapObject, "101", "", 0},
             Good{"type Rename/Name Old Ranger  two", Kind::Type, "Rename/Name", "Old Ranger  two", 0},
             Good{"type Rename/Name \"\"", Kind::Type, "Rename/Name", "", 0},
             Good{"wait 0", Kind::Wait, "", "", 0},
             Good{"frames 90", Kind::Frames, "", "", 90},
             Good{"wait-for Shop/ButtonClose", Kind::WaitFor, "Shop/ButtonClose", "", 300},
             Good{"wait-for Shop/ButtonClose 45", Kind::WaitFor, "Shop/ButtonClose", "", 45},
         }) {
        // The ASSERT must come before any parsed-> below, since a refused line has no command to
        // read; it ends the whole test, so later rows are not tried.
        auto parsed = ParsePlayCommand(c.line);
        ASSERT_TRUE(parsed.Ok()) << c.line << ": " << parsed.Error();
        EXPECT_EQ(parsed->kind, c.kind) << c.line;
        EXPECT_EQ(parsed->path, c.path) << c.line;
        EXPECT_EQ(parsed->text, c.text) << c.line;
        // Frames are compared for these two kinds alone; the 0 in the other rows just fills the
        // field. For wait-for, a missing limit gives 300 and "45" replaces it.
        if (c.kind == Kind::Frames || c.kind == Kind::WaitFor) {
            EXPECT_EQ(parsed->frames, c.frames) << c.line;
        }
    }

    auto tap = ParsePlayCommand("tap 640 360.5");
    ASSERT_TRUE(tap.Ok()) << tap.Error();
    ASSERT_TRUE(tap->from.point.has_value());
    EXPECT_EQ(tap->from.point->x, 640);
    // Exact comparison holds because 360.5, like -12.5 below, has an exact binary float value.
    EXPECT_EQ(tap->from.point->y, 360.5f);

    // A place is a point "X,Y" or a path; the moves default to 4.
    auto drag = ParsePlayCommand("drag Battle/Cards/Card1 320,-12.5");
    ASSERT_TRUE(drag.Ok()) << drag.Error();
    EXPECT_EQ(drag->from.path, "Battle/Cards/Card1");
    // An empty point is what tells a path from a point, so a path must leave it unset.
    EXPECT_FALSE(drag->from.point.has_value());
    ASSERT_TRUE(drag->to.point.has_value());
    EXPECT_EQ(drag->to.point->x, 320);
    EXPECT_EQ(drag->to.point->y, -12.5f);
    EXPECT_EQ(drag->frames, 4);
    auto slow = ParsePlayCommand("drag 1,2 Map/Level 12");
    ASSERT_TRUE(slow.Ok()) << slow.Error();
    // The places swapped round: "1,2" is read as a point and "Map/Level" as a path, with 12
    // replacing the default moves.
    EXPECT_TRUE(slow->from.point.has_value());
    EXPECT_EQ(slow->to.path, "Map/Level");
    EXPECT_EQ(slow->frames, 12);

    // A guide to follow to its end, a wait as long as a battle unless limited; the automatic player.
    for (const auto& [line, guide, frames] : {std::tuple{"guide 5", 5, 9000}, std::tuple{"guide 2 600", 2, 600}}) {
        auto parsed = ParsePlayCommand(line);
        ASSERT_TRUE(parsed.Ok()) << line << ": " << parsed.Error();
        EXPECT_EQ(parsed->kind, Kind::Guide) << line;
        EXPECT_EQ(parsed->guide, guide) << line;
        EXPECT_EQ(parsed->frames, frames) << line;
    }
    // std::pair deduces const char* for both lines, so the two elements share one type although
    // the literals differ in length.
    for (const auto& [line, on] : {std::pair{"auto on", true}, std::pair{"auto off", false}}) {
        auto parsed = ParsePlayCommand(line);
        ASSERT_TRUE(parsed.Ok()) << line << ": " << parsed.Error();
        EXPECT_EQ(parsed->kind, Kind::Auto) << line;
        EXPECT_EQ(parsed->on, on) << line;
    }
}

TEST(PlayCommandsTest, RefusesALineThatIsNoCommandAndSaysWhy) {
    struct Bad {
        const char* line;
        // The start of the expected error, not necessarily all of it.
        const char* why;
    };
    // Command names are case-sensitive, and "inf" is refused as a coordinate. Zero is refused for
    // a drag's moves, a guide's number and the limits, though "wait 0" is accepted above.
    for (const Bad& c : {
             Bad{"jump", "no such command: jump"},
             Bad{"Show", "no such command: Show"},
             Bad{"show now", "show takes nothing more"},
             Bad{"press", "press takes one PATH"},
             Bad{"press A B", "press takes one PATH"},
             Bad{"press \"A B", "a quote is not closed"},
             Bad{"press \"A\"B", "a quoted word runs into the next one"},
             Bad{"tap 10", "tap takes a point: X Y"},
             Bad{"tap ten 10", "tap needs a point of two numbers, not ten 10"},
             Bad{"tap 10 inf", "tap needs a point of two numbers, not 10 inf"},
             Bad{"tap-object", "tap-object takes one NAME"},
             Bad{"drag A", "drag takes FROM TO [FRAMES]"},
             Bad{"drag A B 0", "drag needs its moves as a whole number from 1, not 0"},
             Bad{"type Name", "type takes a PATH and the TEXT to type"},
             Bad{"wait", "wait takes a number of FRAMES"},
             Bad{"wait -3", "wait needs a whole number of frames, not -3"},
             Bad{"frames 2000000", "frames needs a whole number of frames, not 2000000"},
             Bad{"wait-for", "wait-for takes a PATH and at most a number of FRAMES"},
             Bad{"wait-for A 0", "wait-for needs its limit as a whole number of frames from 1, not 0"},
             Bad{"guide", "guide takes a guide's number and at most a number of FRAMES"},
             Bad{"guide 0", "guide needs a guide's number from 1, not 0"},
             Bad{"guide 5 0", "guide needs its limit as a whole number of frames from 1, not 0"},
             Bad{"auto", "auto takes on or off"},
             Bad{"auto fast", "auto takes on or off, not fast"},
         }) {
        auto parsed = ParsePlayCommand(c.line);
        ASSERT_FALSE(parsed.Ok()) << c.line;
        // rfind from position 0 matches at the start only, so an error may go on after the reason:
        // "no such command: jump" is followed by the list of commands.
        EXPECT_EQ(parsed.Error().rfind(c.why, 0), 0u) << c.line << ": " << parsed.Error();
    }
}

}  // namespace
