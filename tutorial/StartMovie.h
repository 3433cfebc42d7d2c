#pragma once
// The opening movie of the guide layer ("UIRoot/Guide/TipsEffect/StartMovie"): the movie made
// from its template, a caption, the language's movie music in a loop, and a skip button. It ends
// after its first clip's length in scaled time or at the skip, whichever comes first; then the
// music that played before comes back and the finish action runs once. While it plays the
// running guide step waits (GuideManager::waiting).
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"

class StartMovie : public engine::MonoBehaviour {
public:
    // The template's path (bundle names are lower case: the bundle "startmovie/startmovie").
    static constexpr const char* kTemplate = "Startmovie/startmovie";
    static constexpr const char* kMusicPrefix = "StartMovie_";

    StartMovie() = default;
    StartMovie(const StartMovie&) = delete;

    engine::Ref<engine::GameObject> movieGo;
    engine::Slot<engine::Button> SkipButton{this, "SkipButton"};
    engine::Slot<engine::GameObject> MovieText{this, "MovieText"};
    std::function<void()> PlayFinish;
    std::string playingMusic;

    void StartPlayMovie(std::function<void()> done);
    // Ends a playing movie; nothing when none plays.
    void EndPlayMovie();
    bool Playing() const { return m_playing; }
    // The music of the current language: "StartMovie_" + its name in upper case.
    static std::string MusicName();

protected:
    void Awake() override;

private:
    engine::Routine EndTimer(float seconds);
    bool m_playing = false;
};
