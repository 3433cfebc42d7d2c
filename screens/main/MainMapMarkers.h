#pragma once
// The main screen's markers over the campaign map, screen widgets that follow a map point: the
// first player of a chapter's branch level over a level icon, the chapter marker over a land still
// under its cloud (its title and what the next chapter still needs), and the unlock marks the
// level icons clone.
#include <cstdint>
#include <string>

#include "core/ui/PanelLinks.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"

namespace engine {
class UINode;
}  // namespace engine

class MainBranchTopIcon : public engine::MonoBehaviour {
public:
    // The head and frame shown when a branch level has no first player.
    static constexpr int32_t kDefaultHead = 14001;
    static constexpr int32_t kDefaultFrame = 15001;

    MainBranchTopIcon() = default;
    MainBranchTopIcon(const MainBranchTopIcon&) = default;

    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Image> Image_Head{this, "Head"};
    engine::Slot<engine::Image> Image_Frame{this, "Frame"};
    engine::Slot<UIFollowTarget> m_follow_target{this, ""};
    // The campaign icon followed; empty once its map is freed.
    engine::Ref<engine::GameObject> m_target;

    void Init(int32_t pveLevel, const std::string& name, int32_t headId, int32_t frameId);
    // Follows the campaign icon of the branch level's last level through the map camera of the map
    // that stands now: at Init and at each opening of the main screen, as a restart builds the map
    // anew under the kept marker.
    void FollowIcon(int32_t pveLevel);

    static void Build(engine::UINode& marker);

protected:
    void OnDisable() override;
};

class MainUnlockBigLevel : public engine::MonoBehaviour {
public:
    MainUnlockBigLevel() = default;
    MainUnlockBigLevel(const MainUnlockBigLevel&) = default;

    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Text> m_text_star{this, "Star"};
    engine::Slot<engine::Text> m_text_museum{this, "Museum"};
    engine::Slot<engine::GameObject> StarGo{this, "StarMark"};
    engine::Slot<engine::GameObject> MuseumGo{this, "MuseumMark"};
    engine::Slot<UIFollowTarget> m_follow_target{this, ""};
    int32_t needStar = -1;
    int32_t needMuseumLv = -1;
    int32_t chapterLevel = 0;

    void Init(int32_t chapterId);
    void Refresh();
    // Follows the chapter's land centre through the map camera of the map that stands now: at the
    // marker's making and at each opening of the main screen, as a restart builds the map anew
    // under the kept marker.
    void FollowLand();

    static void Build(engine::UINode& marker);

protected:
    void Awake() override;

private:
    Follows<&PveSystem::on_pve_changed> m_followsPve{this, [](MainUnlockBigLevel& c) { c.Refresh(); }};
    Follows<&MuseumSystem::onExpChanged> m_followsMuseumExp{this, [](MainUnlockBigLevel& c) { c.Refresh(); }};
};

class MainUnlockIcon : public engine::MonoBehaviour {
public:
    MainUnlockIcon() = default;
    MainUnlockIcon(const MainUnlockIcon&) = default;

    engine::Slot<engine::Image> m_icon_model{this, "Icon"};
    engine::Slot<engine::Image> Image_God{this, "God"};
    engine::Slot<engine::GameObject> StartObj{this, "Start"};
    engine::Slot<engine::Image> Image_Quility{this, "Quality"};
    engine::Slot<UIFollowTarget> m_follow_target{this, ""};

    static void Build(engine::UINode& marker);
};
