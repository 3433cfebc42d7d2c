/*
 * Moves a flying icon along a Bezier curve and puts a gloss material on an image. Fly fixes the
 * end points, the random control offsets and the duration; Update then reads them each frame until
 * it reports the end and gives the icon back to its pool. The blink half has no per-frame step: it
 * acts only when it is switched on or off, and keeps one material between switches.
 */
#include "core/ui/EffectWidgets.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "core/XUtility.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

// ---- GoldFlyFx --------------------------------------------------------------------------------

engine::SpawnPool* GoldFlyFx::Pool() const { return m_pool.empty() ? nullptr : engine::PoolManager::Get(m_pool); }

void GoldFlyFx::SetPool(engine::SpawnPool* pool) { m_pool = pool ? pool->poolName() : std::string(); }

// Leaves onFinish as it is, so a reused icon reports to the callback set before unless the caller
// replaces it.
void GoldFlyFx::Fly(engine::Vector3 fromPosition, engine::Vector3 toPosition, bool scaleBig, bool right) {
    transform()->SetPosition(fromPosition);
    mFlyElapsedTime = 0;
    // The start takes the target's z and both control offsets have z 0, so the whole curve stays
    // at the target's depth: from (1, 2, 5) to (4, 6, 0) it begins at (1, 2, 0).
    EmitterPos = {fromPosition.x, fromPosition.y, toPosition.z};
    EndPos = toPosition;
    // With the default total of 4.5 this draws between 2.25 and 4.5, so icons launched together
    // arrive at different times.
    m_duration = engine::Random::Range(std::fabs(BezierFlyTotalTime * 0.5f), BezierFlyTotalTime);
    if (right) {
        mEmiter2EmiterControl = {engine::Random::Range(3.5f, 6.5f), 1.2f, 0};
        mTarget2TargetControl = {engine::Random::Range(1.0f, 2.0f), -1, 0};
    } else {
        mEmiter2EmiterControl = {engine::Random::Range(-13.5f, -6.5f), 1.2f, 0};
        mTarget2TargetControl = {engine::Random::Range(-1.0f, 1.0f), 1, 0};
    }
    transform()->SetLocalScale(engine::Vector3::one());
    // Ends the sequence of an earlier flight, which could otherwise go on scaling a reused icon.
    m_scale.Kill();
    if (scaleBig) {
        m_scale = engine::Tweens::MakeSequence();
        m_scale.Append(engine::Tweens::Scale(transform(), 1.5f, 1.0f))
            .Append(engine::Tweens::Scale(transform(), 0.8f, 4.0f))
            .SetUpdate(true)
            .SetTarget(transform());
    }
    m_flying = true;
}

void GoldFlyFx::Update() {
    if (!m_flying) return;
    // Tested before the step: the frame that passes the duration still draws t = 1, which is
    // EndPos, and the end is reported one frame later.
    if (mFlyElapsedTime > m_duration) {
        // Ends once: a pool-less icon would otherwise report its end every frame.
        m_flying = false;
        if (onFinish) onFinish();
        if (engine::SpawnPool* pool = Pool()) pool->Despawn(transform());
        return;
    }
    // The factor multiplies the whole elapsed time, not just the new step, so the pace grows: with
    // steps of 0.02 s and the default factor the time goes 0, 0.0209, 0.0428.
    mFlyElapsedTime = (mFlyElapsedTime + engine::Time::unscaledDeltaTime()) * mFlyAcceleration;
    const float t = std::clamp(mFlyElapsedTime / m_duration, 0.0f, 1.0f);
    transform()->SetPosition(XUtility::Draw4PointBezier(EmitterPos, EmitterPos + mEmiter2EmiterControl,
                                                        EndPos + mTarget2TargetControl, EndPos, t));
}

// ---- SpriteBlink ------------------------------------------------------------------------------

void SpriteBlink::SetBlink(bool on) {
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    if (!on) {
        // The material member is kept, so the next switch-on reuses it.
        image->material = nullptr;
        return;
    }
    if (!material) {
        auto asset = engine::Resources::Load(kMaterialPath);
        if (!asset) {
            // Said once: the monthly cards ask again every few frames.
            if (!m_materialMissing) base::LogWarning(std::string("SpriteBlink: no material at ") + kMaterialPath);
            m_materialMissing = true;
            return;
        }
        // The asset only shows that the path exists and lends its name; the new material refers to
        // the shader by the same path.
        material = std::make_shared<engine::Material>();
        material->name = asset->name() + " (Instance)";
        material->shader = kMaterialPath;
    }
    image->material = material;
    static const int32_t color = engine::Shader::PropertyToID("_GlossColor");
    static const int32_t rotation = engine::Shader::PropertyToID("_GlossRotation");
    static const int32_t width = engine::Shader::PropertyToID("_GlossWidth");
    static const int32_t from = engine::Shader::PropertyToID("_GlossProgressFrom");
    static const int32_t to = engine::Shader::PropertyToID("_GlossProgressTo");
    static const int32_t time = engine::Shader::PropertyToID("_GlossTime");
    static const int32_t delay = engine::Shader::PropertyToID("_GlossDelay");
    // Written at every switch-on, so a changed field shows after the next SetBlink(true).
    material->SetColor(color, glossColor);
    material->SetFloat(rotation, gossRotation);
    material->SetFloat(width, glossWidth);
    material->SetFloat(from, glossProgressFrom);
    material->SetFloat(to, glossProgressTo);
    material->SetFloat(time, glossTime);
    material->SetFloat(delay, glossDelay);
}
