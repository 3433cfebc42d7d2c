#pragma once
// A canvas holds UI elements and says how they reach the screen: over it (overlay, world units are
// pixels with the origin at the bottom-left), in front of a camera (screen space camera, the
// canvas fills the camera's view at planeDistance), or placed in the world. A root canvas sizes
// its rectangle to the screen divided by its scale factor each time it is asked. Canvases draw
// in order of sortingOrder (a nested canvas draws with its root unless overrideSorting);
// within one canvas elements draw in tree order, later siblings over earlier ones.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Vector2.h"

namespace engine {

class CanvasScaler;
class RectTransform;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public MonoBehaviour {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int32_t sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    float scaleFactor = 1;
    bool pixelPerfect = false;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The order it draws in: its own when a root or overriding, else its root's.
    int32_t renderOrder() const;
    // The camera that sees it: nullptr for an overlay canvas (screen pixels), worldCamera
    // otherwise (Camera::main for a world canvas without one).
    Camera* eventCamera() const;
    // Puts a root canvas's transform and rectangle where the screen and its camera say (the event
    // system and the conversions call this before they read positions).
    void UpdatePlacement();

    // Every active, enabled canvas in drawing order, last drawn last (tests and the ray cast).
    static std::vector<Canvas*> AllInDrawOrder();
    // Elements changed since the last rebuild are rebuilt now (layouts, then geometry).
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // What a screen root canvas was last placed from and to: placed again only when any of it
    // differs (the screen, the scaler's settings, its camera's view, a transform or rectangle
    // moved by someone else).
    struct Placement {
        float values[48] = {};
        bool valid = false;
    };
    bool PlacementKey(Placement& key) const;
    Placement m_placed;
    // What the key last found by walking the tree: this canvas's rectangle and scaler (until the
    // tree's shape changes), and where the parent and the camera stand in the world (until either,
    // or one above them, is set again).
    struct Walked {
        uint64_t tree = ~uint64_t{0};
        const RectTransform* rt = nullptr;
        const CanvasScaler* scaler = nullptr;
        const Transform* parent = nullptr;
        const Transform* camera = nullptr;
        // The object's components as the rectangle and scaler were looked up among them: their
        // count and the last of them.
        size_t components = 0;
        Ref<const Component> lastComponent;
        uint64_t tick = 0;
        float places[19] = {};
        size_t placeCount = 0;
        bool placesValid = false;
    };
    mutable Walked m_walked;
    // Brings the walk's rectangle and scaler in line with the tree (once per change of its shape).
    void LookUpComponents() const;
    // Whether it is a root, until the tree changes; and after, while no canvas was made or freed
    // anywhere and neither it nor one above it was set (a new parent stamps the transform).
    mutable uint64_t m_rootCheckedAt = ~uint64_t{0};
    mutable uint64_t m_rootCensus = 0;
    mutable uint64_t m_rootTick = 0;
    mutable bool m_root = false;
    // Ticks for every canvas made (copies too) or freed.
    static inline uint64_t s_census = 0;
    struct Counted {
        Counted() { ++s_census; }
        Counted(const Counted&) { ++s_census; }
        Counted& operator=(const Counted&) = default;
        ~Counted() { ++s_census; }
    };
    Counted m_counted;
    // The settings a placement reads from fields anyone may write (its own, its scaler's, its
    // camera's lens) and the screen's size. With these as they were, the change clock where it
    // stood and the tree unchanged, the placement stands as it was and nothing is walked.
    struct Settings {
        RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
        const Camera* camera = nullptr;
        float planeDistance = 0, scaleFactor = 0;
        int32_t scaleMode = 0;
        float referenceWidth = 0, referenceHeight = 0, match = 0, scalerFactor = 0;
        bool scaling = false;
        int32_t screenWidth = 0, screenHeight = 0;
        Camera::Lens lens;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const;
    void NoteStill();
    // Whether nothing the placement reads moved since it last stood still, though other
    // transforms (units walking under a camera canvas) moved the change clock or changed the tree.
    bool StandsStill();
    struct StillSince {
        uint64_t tick = 0;
        uint64_t hierarchy = 0;
        uint64_t shape = 0;
        const RectTransform* rt = nullptr;
        const Transform* parent = nullptr;
        Settings settings;
        bool valid = false;
    };
    StillSince m_still;
};

enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };

// Sets its canvas's scale factor from the screen: with ScaleWithScreenSize the reference
// resolution is matched by width (match 0), height (1) or between (logarithmic blend).
class CanvasScaler final : public MonoBehaviour {
public:
    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize
    // Applies the scale now (the canvas asks before placing itself).
    void Handle();

protected:
    void OnEnable() override { Handle(); }
};

// Opacity and input of a whole subtree: the alphas multiply down the tree (until a group that
// ignores its parents); a group that does not block rays hides its subtree from the UI ray cast;
// a group that is not interactable makes its selectables non-interactable.
class CanvasGroup : public MonoBehaviour {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the active groups' alphas from the object up (1 without groups).
    static float EffectiveAlpha(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
};

}  // namespace engine
