#pragma once
// A dialogue box of the guide layer ("UIRoot/Guide/Dialogue_Left" and "Dialogue_right"): a speaker
// model from the pool "UI_GuideDialogue", a title and a text shown whole, and a next button that
// answers one click per line. The guides play the box's "In" and "Out" clips in steps of their own;
// the end of "Out" hides the box (OnFinishOut, an animation event).
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/Event.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Slot.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class UISpawnPool;

class GuideDialogue : public engine::MonoBehaviour {
public:
    static constexpr const char* kPoolName = "UI_GuideDialogue";
    static constexpr const char* kModelLayer = "UINpc";
    using Vector = std::array<float, 3>;

    GuideDialogue() = default;
    // A copy of the layer (a highlight's picture of it) is no box of its own.
    GuideDialogue(const GuideDialogue&) = delete;

    engine::Slot<engine::Text> m_text_title{this, "Title"};
    engine::Slot<engine::Text> m_text_content{this, "Content"};
    engine::Slot<engine::Button> m_button_next{this, "ButtonNext"};
    engine::Slot<engine::Transform> m_tf_mod_root{this, "ModelRoot"};
    engine::Ref<engine::GameObject> m_model;
    UISpawnPool* m_pool = nullptr;
    std::function<void()> on_click_next;

    // The steps' form: the speaker (none for an empty name) placed under the model root with the
    // local position, Euler angles and scale, its clip played at once (kept for an empty name),
    // the localised title and text, and the action the next click runs. It neither shows nor
    // animates the box.
    void Say(std::string_view model_name, std::string_view anima_name, std::string_view title, std::string_view content,
             Vector position, Vector rotation, Vector scale, std::function<void()> on_finish);
    // The graph runner's form: shows the box and fires its animator trigger "In". The other
    // arguments are not used and `done` never runs: the graph node goes on by itself.
    void Say(std::string_view who, int32_t dir, std::string_view word, std::function<void()> done);
    void OclickNext();
    void OnFinishOut();
    // The bundles were unloaded: the pool goes, and the next Say makes a new one.
    void OnCleanBundle();

protected:
    void Awake() override;

private:
    base::Subscription m_cleaned;
};
