#pragma once
// What one client keeps across its restarts but shares with no other client: the engine's service
// of that type (engine/Service.h), made at its first use and gone with the client's engine. A
// restart loads the scenes again and makes the managers anew; the engine, and so this, stays.
// Each use names a type of its own (a small struct of the feature), which keys the service.
#include "engine/Engine.h"
#include "engine/Service.h"

template <class T>
T& ClientKept() {
    struct Kept : engine::EngineService {
        T value{};
    };
    return engine::Engine::Get().GetService<Kept>().value;
}
