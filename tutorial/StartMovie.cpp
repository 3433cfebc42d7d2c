/*
 * Plays one movie at a time and puts the guide and the music back afterwards. StartPlayMovie
 * builds the movie, switches the music and starts a timer; the timer, the skip button and a start
 * under a hidden layer all finish through EndPlayMovie. The m_playing flag ties them together: the
 * first to finish clears it, and a later call returns without doing anything.
 */
#include "tutorial/StartMovie.h"

#include <utility>

#include "base/AsciiCase.h"
#include "core/AudioManager.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "engine/Animator.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Waits.h"
#include "engine/ui/Selectable.h"
#include "tutorial/GuideManager.h"

namespace {

// The length of the clip the movie's animator plays first; 0 without one.
float FirstClipLength(const engine::GameObject& movie) {
    const auto* animator = movie.GetComponentInChildren<engine::Animator>(true);
    const engine::AnimatorController* controller =
        animator && animator->runtimeAnimatorController ? animator->runtimeAnimatorController.get() : nullptr;
    if (!controller) return 0;
    // An animator that has not entered a state yet reports an empty name, so the controller's
    // default state stands in for it.
    const std::string& first = animator->currentState().empty() ? controller->defaultState : animator->currentState();
    for (const engine::AnimatorStateDef& state : controller->states)
        if (state.name == first) return state.length;
    return 0;
}

}  // namespace

void StartMovie::Awake() {
    if (SkipButton) SkipButton->onClick.AddListener([this] { EndPlayMovie(); }, Life());
}

std::string StartMovie::MusicName() { return kMusicPrefix + base::AsciiUpper(LanguageName(Setting::Language)); }

void StartMovie::StartPlayMovie(std::function<void()> done) {
    if (GuideManager::Instance) GuideManager::Instance->waiting = true;
    gameObject()->SetActive(true);
    if (engine::GameObject* old = movieGo.Get()) engine::Object::Destroy(old);
    movieGo = nullptr;
    engine::GameObject* prefab =
        ResManager::Instance ? ResManager::Instance->LoadPrefab(base::AsciiLower(kTemplate)) : nullptr;
    if (prefab)
        movieGo = engine::Object::Instantiate(prefab, transform());
    else
        engine::Debug::LogError(std::string("no movie template ") + kTemplate + ": the movie ends at once");
    const float length = movieGo ? FirstClipLength(*movieGo.Get()) : 0;
    if (MovieText) MovieText->SetActive(true);
    // A second start while one plays keeps the music from before the first.
    if (AudioManager* audio = AudioManager::Instance) {
        std::string before = audio->StartMovieMusic(MusicName());
        if (!m_playing) playingMusic = std::move(before);
    } else if (!m_playing) {
        playingMusic.clear();
    }
    // The action and the flag must be set before the activity check, because EndPlayMovie returns
    // at once while m_playing is false and runs what PlayFinish holds.
    PlayFinish = std::move(done);
    m_playing = true;
    if (!gameObject()->activeInHierarchy()) {
        // Its layer is off: no timer could end it, and the step would wait for ever.
        engine::Debug::LogError("the opening movie's layer is not shown: the movie ends at once");
        EndPlayMovie();
        return;
    }
    // A timer left from an earlier start would otherwise end the new movie too early.
    StopAllCoroutines();
    StartCoroutine(EndTimer(length));
}

engine::Routine StartMovie::EndTimer(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    EndPlayMovie();
}

void StartMovie::EndPlayMovie() {
    if (!m_playing) return;
    m_playing = false;
    if (GuideManager::Instance) GuideManager::Instance->waiting = false;
    gameObject()->SetActive(false);
    if (engine::GameObject* movie = movieGo.Get()) engine::Object::Destroy(movie);
    movieGo = nullptr;
    if (AudioManager* audio = AudioManager::Instance) audio->EndMovieMusic(playingMusic, MusicName());
    // The member is emptied before the call, so a finish action that starts another movie can
    // store its own action without losing it here.
    std::function<void()> finish = std::exchange(PlayFinish, nullptr);
    if (finish) finish();
}
