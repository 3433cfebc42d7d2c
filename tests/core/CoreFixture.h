/*
 * Gives core tests an engine whose time moves only when a test moves it, and helpers to run frames
 * and to write and read files in temporary folders. A test adds its managers to the root with
 * Add(), then steps time with Tick() or loops with one of the two RunUntil forms until a condition
 * holds. Paths, settings and several core classes keep process-wide state, so the constructor
 * points that state at this test's folders and the destructor puts it back.
 */
#pragma once
// A fresh engine on a manual clock with empty persistent, package and key-store folders, and a
// root object for the managers. Process-wide settings go back to their defaults around each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "config/Lzf.h"
#include "core/Debuger.h"
#include "core/GameTime.h"
#include "core/ProtectedText.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/SystemInfo.h"
#include "engine/Web.h"
#include "support/TempFolder.h"

class CoreTest : public ::testing::Test {
protected:
    CoreTest() : clock(std::make_shared<engine::ManualClock>()), eng(std::make_unique<engine::Engine>(clock)) {
        engine::Paths::SetPersistentDataPath(persistent.Path());
        engine::Paths::SetStreamingAssetsPath(package.Path());
        engine::Paths::SetProtectedStoragePath(keys.Path() + "/store");
        Setting::ResetDefaults();
        engine::SystemInfo::Reset();
        GameTime::Reset();
        Debuger::DebugOn = true;
        root = engine::GameObject::Create("GameApp");
    }
    ~CoreTest() override {
        // The engine goes first, while paths and resources are still in place for components that
        // are being destroyed. The web layer is shut down before the queue is drained, so that
        // what was queued up to then runs here and not in the next test.
        eng.reset();
        engine::Web::Shutdown();
        engine::MainThreadQueue::RunPending();
        engine::Resources::Clear();
        engine::Paths::SetPersistentDataPath("");
        engine::Paths::SetStreamingAssetsPath("");
        KeyStore::Reset();
        engine::Paths::SetProtectedStoragePath("");
        Setting::ResetDefaults();
        engine::SystemInfo::Reset();
        // Static members would otherwise carry one test's loaded configuration into the next.
        ResManager::Config = nullptr;
        ResManager::ConfigMD5.clear();
        Debuger::DebugOn = true;
    }

    // The component belongs to the root object; a test keeps the plain pointer and must not delete
    // it.
    template <class T, class... Args>
    T* Add(Args&&... args) {
        return root->AddComponent<T>(std::forward<Args>(args)...);
    }

    void Tick(double seconds = 0.05) {
        // The clock moves before the frame, so the frame already sees the new time.
        clock->Advance(seconds);
        eng->RunFrame();
    }
    // Runs frames (the clock moving 50 ms each) until done() holds; fetches run on real threads.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        // The limit is measured in real time because the manual clock gains 50 ms per pass however
        // long the pass takes. With a sleep of about 1 ms, game time can run far ahead of the
        // threads being waited for.
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Frames whose clock follows real time (a millisecond at least per frame), for tests where
    // servers' answers and the client's waits have to be on one time line; afterFrame, when
    // given, runs after each frame.
    bool RunRealTimeUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                          const std::function<void()>& afterFrame = {}) {
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now - start > timeout) return false;
            Tick(std::max(0.001, std::chrono::duration<double>(now - last).count()));
            // Taken before the frame ran, so the time spent in the frame, the sleep and afterFrame
            // counts towards the next step.
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (afterFrame) afterFrame();
        }
        return true;
    }

    static std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }
    static std::vector<uint8_t> Packed(std::string_view text) {
        return table::LzfCompress(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    static void WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
        // ASSERT_TRUE leaves just this helper; the calling test is marked as failed but goes on.
        ASSERT_TRUE(engine::Files::WriteBytes(path, bytes, engine::MissingFolders::Create)) << path;
    }
    static void WriteFile(const std::string& path, std::string_view text) { WriteFile(path, Bytes(text)); }
    static std::string ReadFile(const std::string& path) {
        // An unreadable file gives an empty string, which a caller cannot tell from an empty file.
        auto text = engine::Files::ReadText(path);
        return text ? *text : std::string();
    }

    // The folders are declared ahead of the engine, so they exist before it and are destroyed
    // after it.
    testsupport::TempFolder persistent;
    testsupport::TempFolder package;
    testsupport::TempFolder keys;
    // Has to stay above eng: members are initialised in declaration order, and the engine is built
    // from this clock.
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    engine::GameObject* root = nullptr;
};
