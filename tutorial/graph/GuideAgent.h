#pragma once
// The runner of the node-graph tutorial, meant for the root object: it builds the tutorial graph
// from the packaged "guide.ue", keeps the queue of the graph's guides by priority, decides which
// starts, records the finished ones and saves that progress (in the same stores as the guide
// manager: the settings' `Guide` text with Setting::GuideLocal, else the player's guide progress
// sent to the server). The live tutorial is the guide manager; nothing in the client attaches this
// runner, and it refuses to start once the guide manager has begun loading, since both would
// rewrite one progress store.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "base/OrderedMap.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "tutorial/graph/Graph.h"

namespace XFlow {

struct GuideNode {
    int32_t id = 0;
    std::function<void()> action;
    int32_t priority = 0;
};

class GuideAgent : public GraphOwner {
public:
    // A priority given as 0: the guide never starts from the queue; its action runs at every
    // registration instead.
    static constexpr int32_t kUnqueued = 2147483647;

    std::unique_ptr<XFlow::Graph> graph;
    // The guide-event channel: (event kind, argument).
    base::Event<int32_t, std::any> OnGuideEvent;
    std::vector<GuideNode> guideList;  // sorted by priority, smallest first; equal ones in registration order
    std::vector<int32_t> excuted;      // finished guides in the order saved; duplicates possible
    std::optional<GuideNode> runningNode;
    float moveSpd = 1.0f;
    // The packaged graph text.
    std::string m_graph_path = "guide.ue";

    // Reads "guide.ue" through the resource manager, builds the graph (its NewGuide nodes register
    // their guides), loads the progress and starts the first unfinished guide. Runs at most once,
    // and not once the guide manager has begun loading.
    void LoadAndStartGuide();
    // What LoadAndStartGuide does once it has the text; false when no graph could be made.
    bool StartFromText(std::string_view text, const NodeClassRegistry& classes = BuiltInNodeClasses());

    void NewGuide(int32_t id, int32_t priority, std::function<void()> action);
    // Runs the start action of the first unfinished queued guide. A start asked while one runs
    // (an action that ends its guide at once) is taken after it returns; a guide that would start
    // twice in one pass without its id saved is not restarted.
    void TryToStartGuide();
    // False when a guide is running; an id never registered fails the calling chain.
    bool StartGuide(int32_t guideId);
    void SavePoint(int32_t guideId);
    void EndGuide();
    void LoadGuideProgress();
    void SaveProgress();

    void DispatchGuideEvent(int32_t guideEventType, std::any args);

    // An object by path ("UIRoot/Guide/BlackGround": the first segment's object, then the rest
    // below it), cached; a cached object that was destroyed is looked up again.
    engine::GameObject* FindObjectByPath(const std::string& name);
    // Shows or hides the object of the path; a missing one fails the calling chain.
    void SetUIVisible(const std::string& ui, bool visible);

private:
    base::OrderedMap<std::string, engine::Ref<engine::GameObject>> m_objs;
    bool m_load_asked = false;
    bool m_starting = false;
    bool m_start_again = false;
};

}  // namespace XFlow
