// The node-graph tutorial's file, read as an editing tool reads it: the reader either builds a
// graph or fails with one line; a graph it builds is written and reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "tutorial/graph/Graph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (base::SetLogEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    XFlow::Graph graph;
    graph.ForEditing = true;
    try {
        graph.Load(text);
    } catch (const XFlow::FlowError& e) {
        const std::string_view why = e.what();
        if (why.empty() || why.find('\n') != std::string_view::npos) __builtin_trap();
        return 0;
    }
    const std::string written = graph.Serialize();
    XFlow::Graph again;
    again.ForEditing = true;
    try {
        again.Load(written);
    } catch (const XFlow::FlowError&) {
        __builtin_trap();
    }
    if (again.Serialize() != written) __builtin_trap();
    for (auto it = graph.Nodes().begin(); it != graph.Nodes().end(); ++it) (void)it->second->Name();
    return 0;
}
