// A burst of received frames taken as the per-frame update takes them: cut from the stream, read
// through the tag table, the clock checked, the Receive line formatted, and handed through the
// generated dispatch to the managers' typed handlers (the client's managers, registered as the
// client registers them; most of their handlers are the empty defaults so far).
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <vector>

#include "app/ClientApp.h"
#include "base/Log.h"
#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/connection/Frames.h"
#include "net/dispatch/DispatchTable.h"
#include "protocol/SprotoFrame.h"
#include "protocol/SprotoMessages.h"

namespace {

constexpr uint8_t kEmptyRecord[2] = {0, 0};

// Pushes of every row whose message is a push, in turn (or of the one tag given), each with its
// record (every field absent) as the body.
std::vector<uint8_t> PushBurst(int frames, int onlyTag = 0) {
    std::vector<const sproto::MessageInfo*> pushes;
    for (const auto& row : netdispatch::DispatchTable()) {
        const sproto::MessageInfo* info = sproto::FindMessage(protocol::MessageTable(), row.tag);
        if (!info || !info->request.exists) continue;
        if (!onlyTag && row.part == netdispatch::Part::Push) pushes.push_back(info);
    }
    if (onlyTag) pushes.push_back(sproto::FindMessage(protocol::MessageTable(), onlyTag));
    std::vector<uint8_t> stream;
    for (int i = 0; i < frames; ++i) {
        const sproto::MessageInfo* info = pushes[static_cast<size_t>(i) % pushes.size()];
        SprotoType::package h;
        h.type(info->tag);
        h.timestamp(1700000000 + i / 10);
        std::unique_ptr<sproto::SprotoTypeBase> body;
        if (info->request.hasFields) body = info->request.make(std::span<const uint8_t>(kEmptyRecord));
        netconn::AppendFrame(stream, sproto::EncodeFrame(h, body.get()));
    }
    return stream;
}

// One frame's worth of received bytes: cut, decoded and dispatched through the whole table.
// range(1) = 149: every frame the panel report (not written to the message log, no row), which
// shows the log's share. range(2) = 1: a log listener is there, so the Receive lines are built;
// without one (and with the echo off) nobody reads them and they are not.
void BM_DecodeAndDispatchBurst(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const int onlyTag = static_cast<int>(state.range(1));
    const bool listening = state.range(2) != 0;
    base::SetLogEcho(false);
    const int64_t sink = listening ? base::AddLogSink([](base::LogLevel, std::string_view) {}) : 0;
    engine::Engine eng(std::make_shared<engine::ManualClock>());
    clientapp::RegisterComponents();
    auto* root = engine::GameObject::Create("GameApp");
    auto* net = root->AddComponent<NetManager>();
    std::set<std::string_view> added;
    for (const auto& row : netdispatch::DispatchTable())
        if (added.insert(row.manager).second) engine::ComponentRegistry::Add(*root, row.manager);
    NetConnection conn;
    net->InitMsgHandler(conn);
    const std::vector<uint8_t> stream = PushBurst(frames, onlyTag);
    for (auto _ : state) {
        netconn::FrameCutter cutter;
        cutter.Append(stream);
        std::span<const uint8_t> p;
        while (cutter.Next(p)) conn.DispatchPayload(p);
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
    engine::Object::DestroyImmediate(root);
    if (listening) base::RemoveLogSink(sink);
    base::SetLogEcho(true);
}
BENCHMARK(BM_DecodeAndDispatchBurst)->Args({100, 0, 0})->Args({1000, 0, 0})->Args({1000, 149, 0})->Args({1000, 0, 1});

}  // namespace
