#pragma once
// Two visual components many screens share: GoldFlyFx flies a pooled reward icon from where it
// was earned to its counter along a randomised cubic Bezier curve that speeds up as it goes, and
// hands it back to its pool at the end; SpriteBlink sweeps a gloss over a UI image while it is
// shown. Both are decoration: their random numbers come from the engine's general source.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/Vector3.h"

namespace engine {
class SpawnPool;
struct Material;
}  // namespace engine

class GoldFlyFx : public engine::MonoBehaviour {
public:
    GoldFlyFx() = default;
    GoldFlyFx(const GoldFlyFx&) = default;

    engine::Vector3 EmitterPos;
    engine::Vector3 EndPos;
    float BezierFlyTotalTime = 4.5f;
    float mFlyAcceleration = 1.04532f;
    float mFlyElapsedTime = 0;
    engine::Vector3 mTarget2TargetControl;
    engine::Vector3 mEmiter2EmiterControl;
    std::function<void()> onFinish;

    // The pool the icon returns to (held by name: a pool may go away while the icon flies).
    engine::SpawnPool* Pool() const;
    void SetPool(engine::SpawnPool* pool);
    // This flight's length, drawn by Fly between half the total time and all of it.
    float flyDuration() const { return m_duration; }
    bool flying() const { return m_flying; }

    void Fly(engine::Vector3 fromPosition, engine::Vector3 toPosition, bool scaleBig, bool right);

protected:
    void Update() override;

private:
    std::string m_pool;
    float m_duration = 0;
    bool m_flying = false;
    engine::Sequence m_scale;
};

class SpriteBlink : public engine::MonoBehaviour {
public:
    static constexpr const char* kMaterialPath = "UI/Shader/SpriteBlink";

    SpriteBlink() = default;
    SpriteBlink(const SpriteBlink&) = default;

    engine::Color glossColor{199.0f / 255.0f, 199.0f / 255.0f, 199.0f / 255.0f, 1};
    float gossRotation = 150;
    float glossWidth = 1;
    float glossProgressFrom = 9;
    float glossProgressTo = 1;
    float glossTime = 19;
    float glossDelay = 0;
    // The image's own copy of the gloss material, made on first use.
    std::shared_ptr<engine::Material> material;

    // true: the image on this object gets the gloss with these parameters; false: its default
    // material. Nothing without an image.
    void SetBlink(bool on);

protected:
    void OnEnable() override { SetBlink(true); }
    void OnDisable() override { SetBlink(false); }

private:
    // The material was looked for and not found (and the loss logged).
    bool m_materialMissing = false;
};
