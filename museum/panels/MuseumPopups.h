#pragma once
// The museum's small panels: the museum movie (MuseumMov), the statue announcements (StatueGet)
// and the level-up panel that lists the facilities the new levels unlock (MuseumUp), and the
// facility cell of the museum screen's list. The rules stay in MuseumSystem; these show them.
//
//   UIManager::Open(UIPanel::MuseumMov);                         // from the museum screen
//   UIManager::Open<MuseumUpgradeController>({.from = 4, .to = 6});
//   UIManager::Open(MuseumUpArgs{.from = 4, .to = 6});            // from a manager
//
// StatueGet takes its ids from MuseumSystem::unlockStatueList_, which the manager fills and opens
// the panel for at every unlock, so ids added while it is shown join the same showing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/ui/ItemIcon.h"
#include "core/ui/LocalizeWidgets.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/UIController.h"
#include "engine/Animator.h"
#include "engine/LifeToken.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "museum/MuseumPanelArgs.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

// MuseumMov: the movie scene made under the panel while it is shown, with the language's music.
class MuseumMovieController : public UIController {
public:
    static constexpr const char* kMovieBuilder = "MuseumMovie";
    static constexpr const char* kMoviePath = "Museum/MuseumMovie";
    static constexpr float kMovieHeight = 1000;

    MuseumMovieController() = default;
    MuseumMovieController(const MuseumMovieController&) = default;

    // The resource path of the movie scene object (authored).
    std::string movieResource = kMoviePath;
    engine::Slot<engine::Button> StopMovie{this, "StopMovie"};
    engine::Ref<engine::GameObject> movie;
    float movieTime = 0;
    std::string lastMusicName;

    // "StopMovie".
    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};

// StatueGet: one announcement per queued statue, each after the previous "StatueGet" clip ends.
class MuseumUnlockStatueController : public UIController {
public:
    static constexpr const char* kClip = "StatueGet";

    MuseumUnlockStatueController() = default;
    MuseumUnlockStatueController(const MuseumUnlockStatueController&) = default;

    engine::Slot<engine::Animation> animation{this, ""};
    engine::Slot<engine::Image> image{this, "Image"};
    engine::Slot<engine::Text> desc{this, "Desc"};

    // A statue unlocked: its id joins the announcements and StatueGet opens (the root ties it to
    // the museum's unlock event).
    static void UnlockStatue(int32_t id);
    // The statue's quality picture and its line, then the clip. False (logged, nothing shown) for
    // an id without a statue row.
    bool UnlockStatueTip(int32_t id);

    // The clip "StatueGet" (authored length), "Image" and "Desc".
    static void Build(engine::UINode& root);

protected:
    void Update() override;
};

class MuseumUpgradeController : public ArgsPanel<MuseumUpArgs> {
public:
    MuseumUpgradeController() = default;
    MuseumUpgradeController(const MuseumUpgradeController&) = default;

    engine::Slot<engine::Text> level{this, "Level"};
    engine::Slot<engine::Button> confirm{this, "Confirm"};
    // The template icon of an unlocked facility; its parent holds the icons.
    engine::Slot<engine::Image> icon{this, "Facilities/Icon"};
    engine::Slot<::ItemIconTips> ItemIconTips{this, "ItemIconTips"};

    void Open() override;
    // An icon per facility that levels from + 1 to `to` unlock, in level order; pressing one shows
    // its tip, releasing hides it.
    void InitUnlockFacility(int32_t from, int32_t to);
    // The icons shown now, in order.
    std::vector<engine::Image*> Icons() const;

    // "Bg" (a release on it hides the tip), "Level", "Confirm", "Facilities/Icon" and the tip box
    // "ItemIconTips" ("Name", "Content").
    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    void ShowTip(int32_t facilityType, const std::string& nameKey);
    void HideTip();
};

// One cell of the museum screen's facility list, filled by the screen.
class MuseumFacilityController : public engine::MonoBehaviour {
public:
    MuseumFacilityController() = default;
    MuseumFacilityController(const MuseumFacilityController&) = default;

    engine::Slot<Corvane::UILocalization> facilityName{this, "Name"};
    engine::Slot<engine::Text> facilityLevel{this, "Level"};
    engine::Slot<engine::Image> facilityImage{this, "Image"};
    // Shown when an upgrade is possible now.
    engine::Slot<engine::GameObject> facilityUpgrade{this, "Upgrade"};
    // Shown at the highest level.
    engine::Slot<engine::GameObject> facilityLevelFull{this, "LevelFull"};

    // "Name", "Level", "Image", "Upgrade" and "LevelFull" under the cell's node.
    static void Build(engine::UINode& cell);
};

// The movie scene's template (an animator whose first state's length is the movie's); the client
// registers it at start-up, the package's resource index names it.
void RegisterMuseumPanelAssets();
