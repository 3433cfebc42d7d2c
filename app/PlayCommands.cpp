/*
 * Turns one typed line into a PlayCommand, or into an error text for the person who typed it.
 * ParsePlayCommand trims the line, has SplitWords cut it into words, and picks a branch by the
 * first word. The branch checks the number of words before it reads them, fills the fields its
 * kind uses and leaves a complaint in one shared string, which decides the result at the end.
 * Nothing is carried out here and no state is kept between lines.
 */
#include "app/PlayCommands.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "base/IntParse.h"

namespace clientapp {
namespace {

using Kind = PlayCommand::Kind;

// The two vectors run in step: starts[i] belongs to words[i]. For a quoted word it is the place of
// the opening quote, while the word itself has lost its quotes.
struct Words {
    std::vector<std::string> words;
    // Where each word starts in the line (for the rest of a line taken as a text).
    std::vector<size_t> starts;
};

// Cuts at blanks, except inside double quotes: press "A B" gives the words press and A B, starting
// at 0 and 6. A quote in the middle of an unquoted word is an ordinary character.
base::Result<Words> SplitWords(std::string_view line) {
    Words out;
    size_t i = 0;
    while (true) {
        while (i < line.size() && base::IsBlank(line[i])) ++i;
        if (i >= line.size()) break;
        out.starts.push_back(i);
        std::string word;
        if (line[i] == '"') {
            // The word ends at the very next quote, as there is no escape for one. Two quotes side
            // by side give an empty word, which still counts as an argument.
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return base::Result<Words>::Fail("a quote is not closed");
            word = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
            if (i < line.size() && !base::IsBlank(line[i]))
                return base::Result<Words>::Fail("a quoted word runs into the next one");
        } else {
            while (i < line.size() && !base::IsBlank(line[i])) word += line[i++];
        }
        out.words.push_back(std::move(word));
    }
    return out;
}

// The whole text must be one number, so 12px fails, as does a leading space or plus sign.
// from_chars also reads inf and nan, which the finite check turns away. On failure out keeps its
// old value.
bool ParseCoordinate(std::string_view text, float& out) {
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// "X,Y" is a point, anything else a path.
PlayPlace ParsePlace(const std::string& word) {
    PlayPlace place;
    // Split at the first comma: 10,20 is a point, but 1,2,3 leaves 2,3 as the second half, which
    // is no number, so the word is taken as a path. A path with a comma in it therefore still
    // works.
    const size_t comma = word.find(',');
    engine::Vector2 p;
    if (comma != std::string::npos && ParseCoordinate(std::string_view(word).substr(0, comma), p.x) &&
        ParseCoordinate(std::string_view(word).substr(comma + 1), p.y))
        place.point = p;
    else
        place.path = word;
    return place;
}

// The upper bound handed to ParseCount for all numbers read through count, the guide's number
// included.
constexpr int32_t kMaxFrames = 1000000;
// A guide's wait can last a whole battle.
constexpr int32_t kGuideWait = 9000;

}  // namespace

// The defaults for frames are set before the optional word is read, so they stand when it is left
// out.
base::Result<PlayCommand> ParsePlayCommand(std::string_view line) {
    using R = base::Result<PlayCommand>;
    PlayCommand command;
    const std::string_view trimmed = base::TrimBlanks(line);
    // A blank line or a remark succeeds with Kind::None, so a script may hold both. A # further
    // along is part of its word.
    if (trimmed.empty() || trimmed.front() == '#') return command;
    base::Result<Words> split = SplitWords(trimmed);
    if (!split) return R::Fail(split.Error());
    const std::vector<std::string>& w = split->words;
    const std::string& name = w.front();
    const size_t args = w.size() - 1;
    // Reads w[at] without a check of its own, so the arity has to be settled first; hence the
    // tests of wrong.empty() or args before the calls.
    const auto count = [&](size_t at, int32_t& out) { return base::ParseCount(w[at], kMaxFrames, out); };
    // An empty string means that the number of arguments fits; otherwise it is the complaint.
    const auto arity = [&](size_t least, size_t most, const char* form) -> std::string {
        if (args < least || args > most) return name + " takes " + form;
        return std::string();
    };
    std::string wrong;
    if (name == "show" || name == "back" || name == "console" || name == "restart" || name == "quit") {
        wrong = arity(0, 0, "nothing more");
        command.kind = name == "show"      ? Kind::Show
                       : name == "back"    ? Kind::Back
                       : name == "console" ? Kind::Console
                       : name == "restart" ? Kind::Restart
                                           : Kind::Quit;
    } else if (name == "press" || name == "tap-object") {
        wrong = arity(1, 1, name == "press" ? "one PATH" : "one NAME");
        command.kind = name == "press" ? Kind::Press : Kind::TapObject;
        if (wrong.empty()) command.path = w[1];
    } else if (name == "tap") {
        wrong = arity(2, 2, "a point: X Y");
        command.kind = Kind::Tap;
        engine::Vector2 p;
        if (wrong.empty() && !(ParseCoordinate(w[1], p.x) && ParseCoordinate(w[2], p.y)))
            wrong = "tap needs a point of two numbers, not " + w[1] + " " + w[2];
        command.from.point = p;
    } else if (name == "drag") {
        wrong = arity(2, 3, "FROM TO [FRAMES], each place a PATH or a point X,Y");
        command.kind = Kind::Drag;
        command.frames = 4;
        if (wrong.empty()) {
            command.from = ParsePlace(w[1]);
            command.to = ParsePlace(w[2]);
            if (args == 3 && (!count(3, command.frames) || command.frames < 1))
                wrong = "drag needs its moves as a whole number from 1, not " + w[3];
        }
    } else if (name == "type") {
        command.kind = Kind::Type;
        // The text may have any number of words, so there is only a lower limit and arity is not
        // used.
        if (args < 2) {
            wrong = "type takes a PATH and the TEXT to type";
        } else {
            // With type Box "a b" there are two arguments and the text is a b without quotes. With
            // type Box say "hi" there are three, so the text is cut from starts[2] and keeps its
            // quotes. The starts count from the trimmed line, so the cut must be made there too.
            command.path = w[1];
            // The rest of the line as it is, unless it is one quoted word.
            command.text = args == 2 ? w[2] : std::string(trimmed.substr(split->starts[2]));
        }
    } else if (name == "wait" || name == "frames") {
        wrong = arity(1, 1, "a number of FRAMES");
        command.kind = name == "wait" ? Kind::Wait : Kind::Frames;
        if (wrong.empty() && !count(1, command.frames)) wrong = name + " needs a whole number of frames, not " + w[1];
    } else if (name == "wait-for") {
        wrong = arity(1, 2, "a PATH and at most a number of FRAMES");
        command.kind = Kind::WaitFor;
        command.frames = 300;
        if (wrong.empty()) {
            command.path = w[1];
            if (args == 2 && (!count(2, command.frames) || command.frames < 1))
                wrong = "wait-for needs its limit as a whole number of frames from 1, not " + w[2];
        }
    } else if (name == "guide") {
        wrong = arity(1, 2, "a guide's number and at most a number of FRAMES");
        command.kind = Kind::Guide;
        command.frames = kGuideWait;
        if (wrong.empty() && (!count(1, command.guide) || command.guide < 1))
            wrong = "guide needs a guide's number from 1, not " + w[1];
        // Looked at only when the guide's number was right, so that the first complaint is the one
        // reported.
        if (wrong.empty() && args == 2 && (!count(2, command.frames) || command.frames < 1))
            wrong = "guide needs its limit as a whole number of frames from 1, not " + w[2];
    } else if (name == "auto") {
        wrong = arity(1, 1, "on or off");
        command.kind = Kind::Auto;
        if (wrong.empty() && w[1] != "on" && w[1] != "off") wrong = "auto takes on or off, not " + w[1];
        command.on = wrong.empty() && w[1] == "on";
    } else {
        // The names in this message are written out by hand: a new command needs its name here,
        // its own branch and kind, and a case in PlayDriver::Run.
        return R::Fail("no such command: " + name +
                       " (show, press, tap, tap-object, drag, type, back, wait, wait-for, frames, guide, auto, "
                       "console, restart, quit)");
    }
    // A half-filled command is dropped here; the caller gets either a complete one or the
    // complaint.
    if (!wrong.empty()) return R::Fail(wrong);
    return command;
}

}  // namespace clientapp
