// A routine waits for a web request that only its own frame holds.
#include "engine/WebWait.h"

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Files.h"
#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "engine/Web.h"
#include "support/TempFolder.h"

namespace {

// Sends a request for a file's URI from a coroutine, suspends until the request is done, and then
// stores the text, or "failed" when the request reports an error. The test starts one routine for
// a file that exists and one for a file that doesn't, then ticks the engine until both have a
// result.
class Fetcher : public engine::MonoBehaviour {
public:
    std::string result;
    int frames = 0;
    engine::Routine Fetch(std::string address) {
        auto request = engine::WebRequest::Get(std::move(address));
        request->Send();
        const int64_t start = engine::Time::frameCount();
        // The request is passed by reference, so the local pointer above must live across this
        // suspension; the coroutine's frame keeps it.
        co_await engine::WaitForRequest(*request);
        frames = static_cast<int>(engine::Time::frameCount() - start);
        result = request->Error().empty() ? request->Text() : "failed";
    }
};

TEST_F(EngineTest, ARoutineWaitsForItsRequestAcrossFrames) {
    testsupport::TempFolder folder;
    ASSERT_TRUE(engine::Files::WriteText(folder.File("a.txt"), "hello"));
    auto* found = engine::GameObject::Create("A")->AddComponent<Fetcher>();
    auto* missing = engine::GameObject::Create("B")->AddComponent<Fetcher>();
    found->StartCoroutine(found->Fetch(engine::Paths::ToFileUri(folder.File("a.txt"))));
    missing->StartCoroutine(missing->Fetch(engine::Paths::ToFileUri(folder.File("none.txt"))));
    EXPECT_EQ(found->result, "") << "never done in the frame it was sent";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // An empty result means a routine is still waiting, so the loop needs both to be non-empty,
    // and the deadline ends it if one never finishes.
    while ((found->result.empty() || missing->result.empty()) && std::chrono::steady_clock::now() < end) {
        Tick(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(found->result, "hello");
    EXPECT_EQ(missing->result, "failed");
    EXPECT_GE(found->frames, 1);
    engine::Web::Shutdown();
    engine::MainThreadQueue::RunPending();
}

}  // namespace
