// The platform's messages to named objects: posted from any thread, delivered on the main thread.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "base/Log.h"
#include "engine/Messages.h"

using namespace engine;

namespace {

// Keeps what it receives in arrival order, plus the thread of the latest onAnswer call, so a test
// can check both content and place of delivery.
struct Listener : MonoBehaviour {
    std::vector<std::string> got;
    std::thread::id thread;
    void onAnswer(const std::string& text) {
        got.push_back(text);
        thread = std::this_thread::get_id();
    }
    // Records nothing in got, so its only trace is the exception text that the log is searched
    // for.
    void onBroken(const std::string&) { throw std::runtime_error("broken answer"); }
};

class MessagesTest : public EngineTest {
protected:
    // Binds each text name to a member function; posts find a handler by exactly these strings.
    // gtest builds a new fixture for each test, so this runs before every one.
    MessagesTest() {
        Messages::Register<Listener>("onAnswer", &Listener::onAnswer);
        Messages::Register<Listener>("onBroken", &Listener::onBroken);
    }
    // The comparison adds 1 for a line of the given level and 0 for any other.
    size_t Lines(base::LogLevel level) const {
        size_t n = 0;
        for (const base::LogCapture::Line& l : log.Lines()) n += l.level == level;
        return n;
    }
    base::LogCapture log;
};

TEST_F(MessagesTest, APostFromAnotherThreadRunsOnTheMainThreadAtTheNextFrame) {
    auto* listener = GameObject::Create("SdkListener")->AddComponent<Listener>();
    std::thread sdk([] { Messages::Post("SdkListener", "onAnswer", "{\"userId\":\"7\"}"); });
    // Joining first proves the post has already been made, so an empty list below means it is
    // queued, not that the thread was slow.
    sdk.join();
    EXPECT_TRUE(listener->got.empty()) << "not inside the poster's call";
    Tick();
    EXPECT_EQ(listener->got, std::vector<std::string>{"{\"userId\":\"7\"}"});
    EXPECT_EQ(listener->thread, std::this_thread::get_id());
}

TEST_F(MessagesTest, AnUnknownObjectOrEntryPointIsOneWarningAndAThrowingHandlerOneError) {
    auto* listener = GameObject::Create("SdkListener")->AddComponent<Listener>();
    // Nobody and onMissing give the two warnings, onBroken gives the one error, and only "d"
    // reaches got.
    Messages::Post("Nobody", "onAnswer", "a");
    Messages::Post("SdkListener", "onMissing", "b");
    Messages::Post("SdkListener", "onBroken", "c");
    Messages::Post("SdkListener", "onAnswer", "d");
    Tick();
    EXPECT_EQ(Lines(base::LogLevel::Warning), 2u);
    EXPECT_EQ(Lines(base::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("broken answer"));
    EXPECT_EQ(listener->got, std::vector<std::string>{"d"}) << "the next message still runs";
    // A text entry point is not a method without arguments, and the other way round.
    EXPECT_EQ(Messages::SendMessage(listener->gameObject(), "onAnswer"), 0);
}

TEST_F(MessagesTest, OfTwoLiveObjectsOfOneNameTheOneMadeFirstReceives) {
    auto* first = GameObject::Create("SdkListener")->AddComponent<Listener>();
    auto* second = GameObject::Create("SdkListener")->AddComponent<Listener>();
    // Found later in the tree's order, yet made first.
    first->transform()->SetParent(GameObject::Create("Holder")->transform());
    // Holder was created third, so first, now its child, comes after second in the tree.
    Messages::Post("SdkListener", "onAnswer", "one");
    Tick();
    EXPECT_EQ(first->got, std::vector<std::string>{"one"});
    EXPECT_TRUE(second->got.empty());
    // Gone or hidden, it leaves the messages to the other.
    first->gameObject()->SetActive(false);
    // Deliver runs the handler inside the call, so got is checked without a Tick.
    EXPECT_EQ(Messages::Deliver("SdkListener", "onAnswer", "two"), 1);
    EXPECT_EQ(second->got, std::vector<std::string>{"two"});
}

}  // namespace
