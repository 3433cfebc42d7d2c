/*
 * Runs a battle at a raised time scale behind a cover until it nears a target frame, then eases it
 * back to normal speed. Open picks the target, mutes the battle sound and switches the stepper's
 * InnerUpdate on. Update measures the battle's frame against the target, refreshes the display and
 * starts the hand-over once, guarded by step. The fade and time-scale tweens can finish after the
 * panel has closed, so their callbacks check a life token before touching members.
 */
#include "battle/session/panels/BattleReplayLoadController.h"

#include <algorithm>

#include "base/Fix64.h"
#include "base/Format.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/units/Hero.h"
#include "battle/view/BattleScene.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "core/AudioManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UITweens.h"

float BattleReplayLoadController::Progress(int32_t frame, int32_t target) {
    // A target of 0 is reached from the start (and keeps a float division by zero out).
    if (target == 0) return 1.0f;
    // Frame 150 of 600 gives 0.25; a frame past the target stays at 1.
    return std::clamp(static_cast<float>(frame) / static_cast<float>(target), 0.0f, 1.0f);
}

int32_t BattleReplayLoadController::TipIndex(float progress) {
    // Counted up in single floats, step by step, as the tips have always been picked.
    float bound = 0.0f;
    // Picks the first bound not below progress: 0 gives 0, and 0.4 gives 3 because the bounds run
    // 0, about 0.167, 0.333, 0.5. A value above the last bound yields -1, on which SetTips keeps
    // the current tip.
    for (int32_t i = 0; i <= 6; ++i) {
        if (bound >= progress) return i;
        bound += 0.16666667f;
    }
    return -1;
}

void BattleReplayLoadController::SetTips(float progress) {
    const int32_t i = TipIndex(progress);
    if (i < 0) return;
    tipKey = base::Format("Battle_reload_Tips{0}", i);
    if (TipsText) TipsText->SetText(Corvane::UILocalize::Get(tipKey));
}

void BattleReplayLoadController::Open() {
    UIController::Open();
    battle = args.battle;
    battleUpdate = args.battleUpdate;
    // A weak handle, so the panel does not keep the stepper's life token alive.
    m_stepperLife = battleUpdate ? battleUpdate->Life() : std::weak_ptr<const int>();
    m_open = true;
    m_handingBack = false;
    engine::Time::SetTimeScale(kFastScale);
    lastFrame = 0;
    const ::BattleInfo* info = battle ? battle->BattleInfo : nullptr;
    if (info && info->IsReplay && info->BattleRecord && !info->BattleRecord->Inputs.empty())
        lastFrame = info->BattleRecord->Inputs.begin()->first;
    else if (info)
        lastFrame = info->LastFrameID();
    if (lastFrame == 0) engine::Debug::Log("continue frameID == 0");
    // A second open finds the cover faded by the first.
    if (BlackImg) {
        // A fade still running from the earlier open would go on lowering the alpha just reset.
        engine::Tweens::Kill(BlackImg.get());
        BlackImg->color.a = 1;
    }
    if (progressCanvas) {
        engine::Tweens::Kill(progressCanvas.get());
        progressCanvas->alpha = 1;
    }
    SetTips(0);
    step = 0;
    AudioManager* audio = AudioManager::Instance;
    // Read before muting, since Update restores this value when the slow-down starts.
    soundOn = audio ? audio->m_battle_sound_on() : true;
    if (audio) audio->m_battle_sound_on(false);
    if (StepperAlive()) battleUpdate->InnerUpdate = true;
}

void BattleReplayLoadController::Update() {
    if (!m_open) return;
    if (!battle) {
        UIManager::Close(this);
        return;
    }
    const int32_t frame = battle->Frame();
    const float progress = Progress(frame, lastFrame);
    if (Slider) Slider->SetValue(progress);
    if (ProgressText) ProgressText->SetText(base::Format("{0:P0}", progress));
    SetTips(progress);
    // Battle time left, in fixed point: the frames still to run times the length of one frame.
    const Fix64 remaining = Fix64(lastFrame - frame) * BattleDefine::FrameLen;
    if (remaining.RawValue() < kSlowDownRaw && step == 0) {
        // The fade takes half the remaining battle time as its duration: 2 left gives a fade of 1.
        const float fadeTime = static_cast<float>(remaining) * 0.5f;
        // PvP battles and replays use their own scale while the cover fades; afterwards both cases
        // continue from kResumeSlowScale and climb to 1.
        const bool fastSlowDown = battle->BattleInfo->IsPvp() || battle->BattleInfo->IsReplay;
        engine::Time::SetTimeScale(fastSlowDown ? kReplaySlowScale : kResumeSlowScale);
        if (AudioManager::Instance) AudioManager::Instance->m_battle_sound_on(soundOn);
        if (BlackImg) {
            engine::LifeToken life = Life();
            m_handingBack = true;
            // The time-scale calls are static and run even if the panel is gone; m_handingBack and
            // SetUpCamera belong to the panel and need the life check. m_handingBack stays set
            // until the second tween ends.
            engine::UITweens::Fade(BlackImg.get(), 0, fadeTime).OnComplete([this, life, fadeTime] {
                engine::Time::SetTimeScale(kResumeSlowScale);
                engine::Tweens::To([] { return engine::Time::timeScale(); },
                                   [](float v) { engine::Time::SetTimeScale(v); }, 1.0f, fadeTime)
                    .SetUpdate(true)
                    .OnComplete([this, life] {
                        if (life.Alive()) m_handingBack = false;
                    });
                if (life.Alive()) SetUpCamera();
            });
        }
        if (progressCanvas) engine::UITweens::Fade(progressCanvas.get(), 0, fadeTime);
        step = 1;
    }
    // After the slow-down check: a target already reached still starts the slow-down first.
    if (frame >= lastFrame || battle->IsOver) UIManager::Close(this);
}

void BattleReplayLoadController::SetUpCamera() const {
    // The battle may have ended and gone while the cover faded.
    const BattleSystem* battles = BattleSystem::Instance;
    const std::shared_ptr<BattleScene> scene = BattleScene::Latest();
    // The scene is simply the latest one, so the camera is touched only while this panel's battle
    // is still the current one.
    if (!battles || battles->m_battle != battle || !battle || !scene || !scene->GameCamera) return;
    RtsCamera* camera = scene->GameCamera->gameObject()->GetComponent<RtsCamera>();
    if (!camera) return;
    camera->MinBounds = engine::Vector3(0, 0, 0);
    if (battle->Map) {
        const MapBounds bounds = battle->Map->Bounds();
        // The map's Y extent becomes the world's Z, as the ground lies in the XZ plane.
        camera->MaxBounds = engine::Vector3(static_cast<float>(bounds.MapX), 0, static_cast<float>(bounds.MapY));
    }
    // Without a hero, or with a view of another type, the camera keeps its present LookAt.
    auto* heroView = battle->Hero ? dynamic_cast<UnitViewComponent*>(battle->Hero->View) : nullptr;
    if (heroView) camera->LookAt = heroView->transform()->position();
    // Halfway between the two limits: 30 and 60 would give 45.
    camera->Rotation = (camera->MaxRotation + camera->MinRotaion) * 0.5f;
}

void BattleReplayLoadController::Close() {
    engine::Debug::Log("replayloaad over");
    m_open = false;
    UIController::Close();
    engine::Time::SetTimeScale(1);
    // The battle can end before the panel closes, so the stepper is checked again before it is
    // written to.
    if (StepperAlive()) battleUpdate->InnerUpdate = false;
}

void BattleReplayLoadController::Build(engine::UINode& root) {
    root.Image("BlackImg").Stretch();
    // One CanvasGroup lets Update fade the slider and both texts through a single alpha; BlackImg
    // sits outside it and has its own fade.
    engine::UINode canvas = root.Child("progressCanvas");
    canvas.Add<engine::CanvasGroup>();
    canvas.Slider("Slider");
    canvas.Text("ProgressText");
    canvas.Text("TipsText");
}
