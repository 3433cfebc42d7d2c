#pragma once
// Floating tips over every screen: red lines for refusals, normal lines for confirmations and
// got-item lines with the item's picture and amount, drawn by the TipsController on
// "UIRoot/SortedPanel/Tips" (UIManager::Tips). Each line is a copy of the template line
// (TipsInfo) that plays its "in" animation and destroys itself at the end (OnPlayEnd, an animation
// event); each new line pushes the older ones up 55 units. Got-item lines are staggered half a
// second apart. TipsImage is the picture-and-text tip of the loading screens, UIButtonPress shows
// a hint while a control is held.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace table {
struct TipsDefine;
}

class TipsInfo : public engine::MonoBehaviour {
public:
    TipsInfo() = default;
    TipsInfo(const TipsInfo&) = default;

    engine::Slot<engine::Text> m_text_red{this};
    engine::Slot<engine::Text> m_text_normal{this};
    engine::Slot<engine::Text> m_text_get_value{this};
    engine::Slot<engine::Image> m_image_get{this};

    void InitRed(std::string_view text);
    void InitNormal(std::string_view text);
    // "+5", "+0", "-3"; the item's Icon as the picture (none, logged, for an item without a row).
    void InitGet(int32_t item_id, int32_t count);
    // Destroys the line (the end of its animation calls it by name).
    void OnPlayEnd();

    // The text an amount shows.
    static std::string GetValueText(int32_t count);

protected:
    void Awake() override;

private:
    void FireIn();
};

class TipsController : public engine::MonoBehaviour {
public:
    static constexpr float kLineStep = 55;
    static constexpr float kGetStagger = 0.5f;

    TipsController() = default;
    TipsController(const TipsController&) = default;

    engine::Slot<TipsInfo> m_tips_info_model{this};
    int32_t Num = 0;
    std::vector<engine::Ref<TipsInfo>> m_list_tips;

    void TipsRed(std::string_view text);
    void TipsNormal(std::string_view text);
    void TipsGet(int32_t item_id, int32_t count);
    // Drops destroyed lines, then moves every line but the newest up one step.
    void UpdatePosition();

private:
    TipsInfo* NewLine();
    engine::Routine ShowGet(int32_t item_id, int32_t count, float delay);
};

class TipsImage : public engine::MonoBehaviour {
public:
    TipsImage() = default;
    TipsImage(const TipsImage&) = default;

    const table::TipsDefine* tipsDefine = nullptr;
    engine::Slot<engine::Text> Text_Tips{this};
    engine::Slot<engine::RawImage> Image{this};

    // A tip chosen by the battle-entry tips service (UILoadingTipsSource), of a type, or given.
    void Load();
    void Load(int32_t type);
    void Load(const table::TipsDefine* define);
};

class UIButtonPress : public engine::MonoBehaviour {
public:
    UIButtonPress() = default;
    UIButtonPress(const UIButtonPress&) = default;

    engine::Ref<engine::GameObject> m_obj_tips;

protected:
    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};
