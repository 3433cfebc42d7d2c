#pragma once
// A fresh engine on a manual clock for each test: time moves only through Tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : clock(std::make_shared<engine::ManualClock>()), eng(std::make_unique<engine::Engine>(clock)) {}

    // Advances the clock and runs one frame.
    void Tick(double seconds = 0.1) {
        clock->Advance(seconds);
        eng->RunFrame();
    }

    // Declared before the engine: components may still write to it while the engine shuts down.
    std::vector<std::string> trace;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
};

// Writes every life-cycle call as "<object>.<Callback>" into a shared trace.
class Tracer : public engine::MonoBehaviour {
public:
    explicit Tracer(std::vector<std::string>* trace) : m_trace(trace) {}
    Tracer(const Tracer&) = default;

    std::vector<std::string>* m_trace;

protected:
    void Log(const char* what) { m_trace->push_back(name() + "." + what); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};
