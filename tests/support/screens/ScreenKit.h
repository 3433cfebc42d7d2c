#pragma once
// The screens' test kit: a whole client booted in the test process to the end of its start-up
// (Finished) against the local test server, as `./scripts/run.sh client` boots it: a copy of the
// built sample set whose server configuration points at the test's web side, saves in a fresh
// folder, channel 1, the enter-game button pressed as a finger would, a new account whose player
// is the sample player. The real managers, the real panels; a test opens a screen, presses, drags
// and reads texts through the UI toolkit (UIFinger, the play mode's finger), and reads the
// requests the server received and the answers it gave.
//
//     ScreenKit kit;
//     ASSERT_TRUE(kit.Boot()) << kit.BootError();
//     kit.Open(UIPanel::LoginNotice);
//     EXPECT_TRUE(kit.Click("LoginNotice/ButtonClose"));
//     EXPECT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(149).size() == 2; }));
//
// Frames run on a manual clock advanced 50 ms a frame (so waits of seconds pass quickly), with a
// short real pause between frames for the network's replies.
//
// The built-in guides are closed while the kit lives (their masks would take the presses meant for
// the screen under test); a guide test asks for them with `ScreenKit kit(ScreenKit::Guides::Run)`.
//
// Another channel than 1 boots as that channel's build (`ScreenKit kit(ScreenKit::Guides::Closed, 5)`);
// a channel that signs in through an SDK needs the test's SDK double installed before the kit is
// made, answering the log-in.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/UIArgs.h"
#include "core/ui/UIFinger.h"
#include "server/TestGameServer.h"
#include "support/TempFolder.h"

namespace engine {
class ManualClock;
}
namespace server {
class TestWebServer;
}
class HeadlessClient;
class UIController;

namespace testsupport {

class ScreenKit : public UIFinger {
public:
    enum class Guides { Closed, Run };

    // `playerTemplate`: the source-relative template of a new account's player (the sample player
    // unless given; "data/sample/player/new.json" for a new player's first entry).
    explicit ScreenKit(Guides guides = Guides::Closed, int32_t channel = 1,
                       const std::string& playerTemplate = "data/sample/player/sample.json");
    ~ScreenKit() override;
    ScreenKit(const ScreenKit&) = delete;
    ScreenKit& operator=(const ScreenKit&) = delete;

    // Runs the start-up to Finished (at most `limit` of real time); false with the reason in
    // BootError().
    // The sample player's unfinished battle would be offered at every fight button: Boot drops the
    // loaded copy unless this is set (a test of the resume itself).
    bool keepUnfinishedBattle = false;
    bool Boot(std::chrono::seconds limit = std::chrono::seconds(30));
    const std::string& BootError() const { return m_bootError; }
    // Ends the client and makes a new one on the same saves, package and servers (the same account,
    // as a player closing and opening the game); Boot runs its start-up.
    void Restart();
    // A restart in play (the UI root and its panels stay, the managers are made anew) run until its
    // start-up is Finished again, at most `limit` of real time.
    bool RestartInPlay(std::chrono::seconds limit = std::chrono::seconds(30));

    HeadlessClient& client() { return *m_client; }
    server::TestGameServer& game() { return *m_game; }
    server::TestWebServer& web() { return *m_web; }

    UIController* Open(UIPanel panel, UIObjects objs = {});
    // Frames until done() holds or `limit` of real time passed.
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

    // What the server received from this client and what it answered it, by tag (0: every tag): the
    // sessions logged in as the client's account, so another program that reached the port counts
    // for nothing.
    std::vector<server::TestGameServer::Request> RequestsOf(int tag = 0) const;
    std::vector<server::TestGameServer::Request> AnswersOf(int tag = 0) const;
    // Frames until the server has answered `count` requests of `tag` and the client has read each
    // response and run its handlers (a response travels after the server notes it, later on a busy
    // machine), or `limit` of real time passed. Pushes have no session to follow: they count once
    // the server sent them.
    bool StepUntilAnswered(int tag, size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5));

protected:
    void StepFrame(double seconds) override;

private:
    bool Mine(const std::string& sid) const;
    void MakeClient();

    TempFolder m_package;
    TempFolder m_saves;
    std::unique_ptr<server::TestGameServer> m_game;
    std::unique_ptr<server::TestWebServer> m_web;
    std::shared_ptr<engine::ManualClock> m_clock;
    std::unique_ptr<HeadlessClient> m_client;
    std::string m_bootError;
    bool m_closeGuideBefore = false;
    int32_t m_channel = 1;
};

}  // namespace testsupport
