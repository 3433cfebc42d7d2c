#pragma once
// The runner of the node-graph tutorial, meant for the root object: it builds the tutorial graph
// from the packaged "guide.ue", keeps the queue of the graph's guides by priority, decides which
// starts, records the finished ones and saves that progress (in the same stores as the guide
// manager: the settings' `Guide` text with Setting::GuideLocal, else the player's guide progress
// sent to the server). The root object carries it, unstarted: the live tutorial is the guide
// manager, and it refuses to start once the guide manager has begun loading, since both would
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
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "tutorial/GuideScene.h"
#include "tutorial/graph/Graph.h"
#include "tutorial/graph/GuideNodes.h"

namespace XFlow {

struct GuideNode {
    int32_t id = 0;
    std::function<void()> action;
    int32_t priority = 0;
};

// The opening scene's objects and the characters' walking speed (`moveSpd`, 1) are the
// GuideSceneObjects fields this runner carries.
class GuideAgent : public GraphOwner, public GuideSceneObjects {
public:
    // A priority given as 0: the guide never starts from the queue; its action runs at every
    // registration instead.
    static constexpr int32_t kUnqueued = 2147483647;

    std::unique_ptr<XFlow::Graph> graph;
    // The guide-event channel: (event kind, argument).
    base::Event<int32_t, std::any> OnGuideEvent;
    std::vector<GuideNode> guideList;  // sorted by priority, smallest first; equal ones in registration order
    std::vector<int64_t> excuted;      // finished guides in the order saved (64-bit as the record); duplicates possible
    std::optional<GuideNode> runningNode;
    // The packaged graph text.
    std::string m_graph_path = "guide.ue";
    // The dialogue and scene routines this agent's nodes call.
    AgentRoutines routines = AgentRoutines::OfTheAgent();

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

    // ---- dialogue ---------------------------------------------------------------------------
    // The line goes to the short-form Say of the box "UIRoot/Guide/Dialogue_Left" for `dir` 0,
    // else of "UIRoot/Guide/Dialogue_right"; the box only shows, so `done` (which takes the
    // answer) is not run by it. False, logged, when the box is missing.
    bool Say(const std::string& who, int32_t dir, const std::string& word, std::function<void(int32_t)> done);

    // ---- the scripted opening scene (GuideScene), to be started on this component --------------
    // Each routine runs its `done` when given: Step 9 s after its start, Step1 one frame later,
    // Step2 without waiting for the goblin's fall, Step3 at its end, AssistMove on the last point
    // (an empty path ends at once). The fade holds nothing here.
    engine::Routine Step(std::function<void()> done = {}) { return Scene().Step(std::move(done)); }
    engine::Routine Step1(std::function<void()> done = {}) { return Scene().Step1(std::move(done)); }
    engine::Routine Step2(std::function<void()> done = {}) { return Scene().Step2(std::move(done)); }
    engine::Routine Step3(std::function<void()> done = {}) { return Scene().Step3(std::move(done)); }
    // Each point (x, y) is the ground point (x, 0, y).
    engine::Routine AssistMove(std::vector<engine::Vector2> path, std::function<void()> done = {}) {
        return Scene().AssistMove(std::move(path), std::move(done));
    }
    engine::Routine HeroMove() { return Scene().HeroMove(); }
    engine::Routine FadeIn() { return Scene().FadeIn(); }
    static void SetHeroVisible(engine::GameObject* go, bool visible) { GuideScene::SetHeroVisible(go, visible); }
    static void FaceToPos(engine::GameObject* go, engine::Vector3 pos, bool immediately) {
        GuideScene::FaceToPos(go, pos, immediately);
    }
    GuideScene& Scene();

private:
    std::unique_ptr<GuideScene> m_scene;
    base::OrderedMap<std::string, engine::Ref<engine::GameObject>> m_objs;
    bool m_load_asked = false;
    bool m_starting = false;
    bool m_start_again = false;
};

}  // namespace XFlow
