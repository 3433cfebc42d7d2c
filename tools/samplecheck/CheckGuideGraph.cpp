#include "tools/samplecheck/SampleCheck.h"
#include "tutorial/graph/Graph.h"

namespace samplecheck {

std::vector<Refusal> CheckGuideGraph(const std::string& path, const std::string& text) {
    XFlow::Graph graph;
    // Read as an editing tool reads it: nothing registers, nothing runs.
    graph.ForEditing = true;
    try {
        graph.Load(text);
    } catch (const XFlow::FlowError& e) {
        return {{path, "graph", "guide-graph", e.what()}};
    }
    return {};
}

}  // namespace samplecheck
