/*
 * Carries out play commands on the running client through m_finger and prints what came of them.
 * RunScript and RunInteractive feed lines to RunLine, which parses them and hands the command to
 * Run. Run notes the open panels, does the work and reports which panels closed or opened since;
 * what cannot be done goes through Fail, which prints the screen along with the reason.
 * RunInteractive lets frames pass while it waits for input, whereas RunScript adds none between
 * its lines, so a script has to ask for the frames it needs.
 */
#include "app/PlayDriver.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "app/CampaignBattleRoad.h"
#include "app/GuidePlayer.h"
#include "app/PlayScreen.h"
#include "base/Format.h"
#include "base/TextEscape.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleReplayLoadController.h"
#include "core/ClientRoot.h"
#include "core/ui/UIFinger.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/WorldTaps.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tutorial/GuideManager.h"

namespace clientapp {
namespace {

using Kind = PlayCommand::Kind;

// In bytes, 65536: how much RunInteractive gathers without a line end before it stops waiting for
// one.
constexpr size_t kLongestLine = 1 << 16;
// Real seconds the guides may take to be followed to one guide's end: guides with a battle in them
// run for minutes at a phone's frame rate.
constexpr int32_t kGuideRealSeconds = 1800;

std::string Point(engine::Vector2 p) {
    return "(" + base::Format("{0:0.#}", p.x) + ", " + base::Format("{0:0.#}", p.y) + ")";
}

// The object's path from its root object ("UIRoot/UIpanel/Shop/ButtonBuy").
std::string PathOf(const engine::GameObject* go) {
    // Built from the object upwards, each parent put in front: ButtonBuy, then Shop/ButtonBuy, and
    // so on to the root. A null object gives an empty path.
    std::string path;
    for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

std::string Quoted(std::string_view text) { return base::QuoteText(text); }

// Shown, reached by a press at its centre, and interactable when it is a widget that can be
// switched off.
bool Ready(const UIFinger& finger, const engine::GameObject& go) {
    // The object is tested as it stands in this frame; WaitFor calls this again after each step.
    // An object without a Selectable only has to be shown and reached.
    if (!go.activeInHierarchy() || !finger.Reaches(go)) return false;
    const auto* selectable = go.GetComponent<engine::Selectable>();
    return !selectable || selectable->IsInteractable();
}

}  // namespace

// A match's first frames and a resumed log run behind the replay loading's cover, which slows the
// battle down as it fades out and brings the speed back up to 1 afterwards, even after it has
// closed: a fast-forward set before that is over would be taken back.
int32_t PlayDriver::WaitOutReplayCover() {
    // Bounds the wait, so a cover that does not finish holds the caller up for 600 frames at most.
    constexpr int32_t kLimit = 600;
    int32_t frames = 0;
    for (; frames < kLimit; ++frames) {
        // Looked up anew each time round, since the step below may have closed the panel. No
        // cover, or one that is done, ends the wait, so without a cover the result is 0 and no
        // frame passes.
        const auto* cover = UIManager::Panel<BattleReplayLoadController>();
        if (!cover || !cover->HandingBack()) break;
        m_finger.Step();
    }
    return frames;
}

// The screen is printed before the reason, so the reason is the last thing a person reads. The
// outcome is not marked as a bad line, which lets RunScript tell a failed command from a mistyped
// one.
PlayDriver::Outcome PlayDriver::Fail(std::string reason) {
    for (const std::string& line : DescribeScreen()) m_print(line);
    Say("failed: " + reason);
    Outcome out;
    out.ok = false;
    out.reason = std::move(reason);
    return out;
}

std::vector<UIPanel> PlayDriver::StackNow() const { return m_finger.Stack(); }

// Compares by membership, not by order: from A, B to B, C it prints that A closed and C opened. A
// panel that opened and closed again between two calls goes unnoticed. The result is the list to
// compare with next time.
std::vector<UIPanel> PlayDriver::ReportStack(const std::vector<UIPanel>& before) {
    std::vector<UIPanel> now = StackNow();
    for (UIPanel panel : before)
        if (std::find(now.begin(), now.end(), panel) == now.end()) Say("closed " + std::string(UIPanelName(panel)));
    for (UIPanel panel : now)
        if (std::find(before.begin(), before.end(), panel) == before.end())
            Say("opened " + std::string(UIPanelName(panel)));
    return now;
}

// Echoes the line before parsing it, so the output shows what was asked even when the line is no
// command.
PlayDriver::Outcome PlayDriver::RunLine(std::string_view line) {
    m_print("play> " + base::EscapeText(line));
    base::Result<PlayCommand> parsed = ParsePlayCommand(line);
    if (!parsed) {
        Say("not a command: " + base::EscapeText(parsed.Error()));
        Outcome out;
        out.ok = false;
        out.badLine = true;
        out.reason = parsed.Error();
        return out;
    }
    return Run(*parsed);
}

// A case that ends in break goes on to the panel report at the bottom. A case that returns has
// made its own report, had nothing to report or failed. The command is expected as
// ParsePlayCommand fills it; the fields are not checked again here.
PlayDriver::Outcome PlayDriver::Run(const PlayCommand& c) {
    const std::vector<UIPanel> before = StackNow();
    Outcome done;
    // A place of a drag: a screen point, a UI object's centre, else a world object's point.
    const auto place = [&](const PlayPlace& p, engine::Vector2& at, std::string& why) {
        if (p.point) {
            at = *p.point;
            return true;
        }
        // A UI object wins over a world object of the same name. If it is hidden the place fails
        // at once and does not fall back to the world object. An object without a RectTransform is
        // looked for among the world's tappable objects instead.
        if (engine::GameObject* go = m_finger.Find(p.path); go && go->GetComponent<engine::RectTransform>()) {
            if (!go->activeInHierarchy()) {
                why = Quoted(p.path) + " is not shown";
                return false;
            }
            at = m_finger.ScreenCenter(*go);
            return true;
        }
        const std::vector<engine::WorldTap> taps = engine::TappableObjects();
        if (const engine::WorldTap* tap = engine::FindTap(taps, p.path)) {
            at = tap->screen;
            return true;
        }
        why = "no object at " + Quoted(p.path);
        return false;
    };
    switch (c.kind) {
        case Kind::None: return done;
        case Kind::Quit: done.quit = true; return done;
        case Kind::Show:
            for (const std::string& line : DescribeScreen()) m_print(line);
            return done;
        case Kind::Press: {
            engine::GameObject* go = m_finger.Find(c.path);
            if (!go) return Fail("no object at " + Quoted(c.path));
            // ScreenCenter is asked for only after this test and the next, so each cause of
            // failure gets its own message.
            if (!go->GetComponent<engine::RectTransform>()) return Fail(Quoted(c.path) + " has no place on the screen");
            if (!go->activeInHierarchy()) return Fail(Quoted(c.path) + " is not shown");
            const engine::Vector2 at = m_finger.ScreenCenter(*go);
            const engine::GameObject* top = m_finger.TopAt(at);
            // Taken as text before the click, so that the message does not have to read the
            // object's name and parents after the click has had its effect.
            const std::string topPath = top ? PathOf(top) : std::string();
            if (!m_finger.Click(*go))
                return Fail("the press at " + Point(at) + " reached " +
                            (top ? Quoted(topPath) : std::string("nothing")) + ", not " + Quoted(c.path));
            Say("pressed " + Quoted(c.path) + " at " + Point(at));
            break;
        }
        case Kind::Tap: {
            // The parser sets the point for each tap it accepts; a command built by other means
            // must set it too, since reading an empty optional is undefined.
            const engine::Vector2 at = *c.from.point;
            const engine::GameObject* top = m_finger.TopAt(at);
            const std::string topPath = top ? PathOf(top) : std::string();
            m_finger.ClickAt(at);
            Say("tapped " + Point(at) + (top ? " on " + Quoted(topPath) : std::string(" behind the panels")));
            break;
        }
        case Kind::TapObject: {
            if (!m_finger.TapObject(c.path)) return Fail("no world object " + Quoted(c.path) + " that a tap reaches");
            Say("tapped " + Quoted(c.path));
            break;
        }
        case Kind::Drag: {
            engine::Vector2 from, to;
            std::string why;
            // Both places are found before the finger moves, so a wrong TO does not leave half a
            // drag behind.
            if (!place(c.from, from, why) || !place(c.to, to, why)) return Fail(why);
            m_finger.DragBetween(from, to, c.frames);
            Say("dragged from " + Point(from) + " to " + Point(to));
            break;
        }
        case Kind::Type: {
            engine::GameObject* go = m_finger.Find(c.path);
            if (!go) return Fail("no object at " + Quoted(c.path));
            if (!go->GetComponent<engine::InputField>()) return Fail(Quoted(c.path) + " is no input field");
            if (!go->activeInHierarchy()) return Fail(Quoted(c.path) + " is not shown");
            const int32_t taken = m_finger.Type(*go, c.text);
            Say("typed " + std::to_string(taken) + " characters into " + Quoted(c.path));
            break;
        }
        case Kind::Back:
            m_finger.BackKey();
            Say("back");
            break;
        case Kind::Wait: m_finger.Step(c.frames); break;
        case Kind::Frames: {
            // Compared after each frame, unlike wait: a panel that opens in frame 2 and closes in
            // frame 5 is reported twice here, while wait sees the same stack before and after and
            // prints nothing.
            std::vector<UIPanel> seen = before;
            for (int32_t i = 0; i < c.frames; ++i) {
                m_finger.Step();
                seen = ReportStack(seen);
            }
            return done;
        }
        case Kind::Guide: {
            // Past its save point a guide counts as executed while its last steps still run.
            const auto executed = [&] {
                // Asked for on each call, because frames pass between calls. A missing manager
                // counts as not executed.
                const GuideManager* guides = GuideManager::Instance;
                return guides && guides->Executed(c.guide) && guides->excute_id != c.guide;
            };
            if (!GuideManager::Instance) return Fail("no guides in this client");
            if (executed()) {
                Say("guide " + std::to_string(c.guide) + " has run already");
                break;
            }
            GuidePlayer player(m_finger);
            // Two limits apply: c.frames for a single wait, and real seconds for the whole run,
            // since many short waits could add up without end.
            player.waitLimit = c.frames;
            player.realLimit = kGuideRealSeconds;
            std::vector<UIPanel> seen = before;
            // These live outside the callback because PlayUntil calls it repeatedly: told marks
            // the touches already printed, so each is told once, and running holds the last guide
            // announced.
            size_t told = 0;
            int32_t running = 0;
            const bool followed = player.PlayUntil([&] {
                for (; told < player.touches.size(); ++told) {
                    const GuidePlayer::Touch& t = player.touches[told];
                    Say("guide " + std::to_string(t.guide) + " step " + std::to_string(t.step) + ": tapped " +
                        base::EscapeText(t.what));
                }
                seen = ReportStack(seen);
                // An id of 0 is taken as no guide running: it is remembered but not announced, so
                // the same guide starting again later is announced again.
                const int32_t now = GuideManager::Instance ? GuideManager::Instance->excute_id : 0;
                if (now != running && now != 0) Say("guide " + std::to_string(now) + " runs");
                running = now;
                return executed();
            });
            // Catches panels that changed after the callback's last look, and comes before the
            // failure check so that they are reported either way.
            ReportStack(seen);
            if (!followed) return Fail(player.Failure());
            Say("guide " + std::to_string(c.guide) + " has run");
            return done;
        }
        case Kind::Console:
            // No screen of the client opens the console: a developer's build gives it a control of
            // its own, which this stands for.
            UIManager::Open(UIPanel::Gm);
            Say("console");
            break;
        case Kind::Restart:
            // The client's own restart (the one a language change or a long pause makes): the
            // connection goes, the first scene loads again and the log-in runs anew.
            ClientRoot::ReloadLevel();
            // One frame passes before the panel report, so the report compares the old stack with
            // the one after the restart has begun.
            m_finger.Step();
            Say("the client starts again");
            break;
        case Kind::Auto: {
            Battle* side = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
            if (!side) return Fail("no battle for the automatic player");
            if (c.on) {
                const int32_t waited = WaitOutReplayCover();
                if (waited > 0)
                    Say("the replay loading's cover handed the battle back after " + std::to_string(waited) +
                        " frames");
            }
            SetAutomaticPlayer(*side, c.on);
            Say(c.on ? "the automatic player plays the battle, fast-forward" : "the battle is the finger's again");
            break;
        }
        case Kind::WaitFor: {
            // The object is found afresh in each round, since a step may create or destroy it. The
            // look comes before the step: with a limit of 1 there is a look, one frame, a second
            // look, then failure. An object that is ready already costs no frame.
            for (int32_t waited = 0;; ++waited) {
                engine::GameObject* go = m_finger.Find(c.path);
                if (go && Ready(m_finger, *go)) {
                    Say(Quoted(c.path) + " is ready after " + std::to_string(waited) + " frames");
                    break;
                }
                if (waited >= c.frames) {
                    // Fail returns past the report at the bottom, so the panels that changed
                    // during the wait are told here.
                    ReportStack(before);
                    std::string why = go ? std::string() : " (no such object)";
                    if (go && go->activeInHierarchy() && !m_finger.Reaches(*go))
                        if (const engine::GameObject* top = m_finger.TopAt(m_finger.ScreenCenter(*go)))
                            why = " (covered by " + Quoted(PathOf(top)) + ")";
                    return Fail(Quoted(c.path) + " was not shown and ready within " + std::to_string(c.frames) +
                                " frames" + why);
                }
                m_finger.Step();
            }
            break;
        }
    }
    // Reached by the cases that ended in break; it compares with the stack taken before the
    // command.
    ReportStack(before);
    return done;
}

// Stops at the first line that does not succeed. The result is 0 at the end or on quit, 1 when a
// command failed and 2 when a line could not be parsed.
int PlayDriver::RunScript(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const Outcome out = RunLine(line);
        if (out.quit) return 0;
        if (!out.ok) return out.badLine ? 2 : 1;
    }
    return 0;
}

// Unlike a script, a failed or mistyped line does not end the play; only quit or the end of the
// input does, and both give 0.
int PlayDriver::RunInteractive(int fd) {
    std::string pending;
    bool open = true;
    while (true) {
        // Lines already gathered run before anything more is read, so commands that arrived
        // together with the end of the input are still carried out.
        if (const size_t end = pending.find('\n'); end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (RunLine(line).quit) return 0;
            continue;
        }
        // A line past any command's length without its end: taken as it is.
        if (pending.size() > kLongestLine) {
            // A read brings at most 4096 bytes, so the cut falls between 65537 and 69632 bytes.
            // The added line end makes the next round run them as one line; bytes that come later
            // start a new one.
            pending += '\n';
            continue;
        }
        if (!open) {
            // The last line may have no end.
            if (!pending.empty()) RunLine(pending);
            return 0;
        }
        // Nothing typed yet: a frame passes (the connection and the panels go on) and the input
        // is looked at again.
        pollfd in{fd, POLLIN, 0};
        // The timeout of 0 makes poll return at once, so waiting for a person never holds up the
        // client's frames.
        const int ready = ::poll(&in, 1, 0);
        if (ready > 0) {
            char buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // Zero bytes mean the end of the input. An interrupted read is tried again, while any
            // other error closes the input.
            if (n > 0)
                pending.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                open = false;
            continue;
        }
        if (ready < 0 && errno != EINTR) open = false;
        m_finger.Step();
    }
}

}  // namespace clientapp
