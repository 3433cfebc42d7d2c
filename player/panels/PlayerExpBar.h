#pragma once
// The player card the battle-end screen slides in when a battle grants account experience
// (PlayerExpBar, a scene component): head, frame, name, account level and the progress toward the
// next level (the museum's level and the MuseumLevel rows). AddExp flies a few sparks into it from
// the named pool "experience", credits the experience to the museum at 1 s, runs the bar to the
// value it would now show and slides the card out; at 3 s the card hides.
//
// The sparks are decoration: their looks are drawn from the engine's general random source,
// never from a battle's generator.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/ui/WidgetSupport.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class SpawnPool;
class Transform;
class UINode;
}  // namespace engine

class PlayerExpBar : public engine::MonoBehaviour {
public:
    static constexpr const char* kPoolName = "experience";
    static constexpr const char* kLookFolder = "UI/Sequence/";
    static constexpr const char* kInClip = "TipsPlayerExpBarFromUpTower";
    static constexpr const char* kOutClip = "TipsPlayerExpBarFromUpTower2";
    // The spark looks' template builder (registered by RegisterPlayerExpBarAssets).
    static constexpr const char* kSparkBuilder = "ExperienceSpark";
    static constexpr float kSliderStep = 0.05f;

    PlayerExpBar() = default;
    PlayerExpBar(const PlayerExpBar&) = default;

    engine::Slot<engine::Image> HeadIconImage{this, "Head"};
    engine::Slot<engine::Image> HeadFrameImage{this, "Frame"};
    engine::Slot<engine::Text> NameText{this, "Name"};
    engine::Slot<engine::Text> LevelText{this, "Level"};
    engine::Slot<engine::Text> ExpText{this, "ExpBar/Value"};
    engine::Slot<engine::Slider> ExpSlider{this, "ExpBar"};
    engine::Slot<engine::GameObject> ExpFromTr{this, "ExpFrom"};
    engine::Slot<engine::GameObject> ExpToTr{this, "ExpBar/ExpTo"};
    float from = 0;
    float to = 0;
    bool SliderChange = false;
    std::vector<std::string> poolNameList{kPoolName};
    engine::Slot<engine::Animation> anim{this, ""};
    engine::SpawnPool* effectPool = nullptr;
    float EffectFlyTime = 4;

    // A spark's start: a point, or a callback that gives it when the spark leaves.
    using Start = std::variant<engine::Vector3, std::function<engine::Vector3()>>;
    using TemplateOf = std::function<engine::GameObject*(std::string_view prefix, int32_t index)>;

    void Init();
    // The fly-in routine with that amount (the screen calls it for at least 1).
    void AddExp(int32_t expAdd);
    void AnimationInOut(bool isIn);
    engine::Routine WaitAnimation();
    void ReleaseEffectPool();
    void FlyExp(int32_t count);
    void FlyEffect(const std::string& prefix, int32_t effectCount, int32_t count, const Start& start,
                   engine::Vector3 end, int32_t loopUnit, int32_t maxLoops,
                   const std::function<void(int32_t)>& onFinish);
    engine::SpawnPool* GetEffectPool(const std::string& poolName, engine::Transform* parent, const std::string& prefix,
                                     int32_t count, const TemplateOf& templateOf);

    // The card's children (head, frame, texts, bar, the sparks' two points), its two clips and the
    // component.
    static void Build(engine::UINode& node);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine DoFly(int32_t expAdd);
    // The bar's value and texts from the museum's level and experience now.
    float ShowProgress();

    WidgetSubscription m_cleaned;
};

// Registers the spark looks' template builder (the package's "UI/Sequence/experience" + k).
void RegisterPlayerExpBarAssets();
