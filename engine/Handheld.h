#pragma once
// Full-screen video on the phone. Headless there is no video: a request is kept (the last ones,
// in order) and ends at once, as a video cancelled by the first touch would.
#include <string>
#include <vector>

#include "engine/Color.h"

namespace engine {

enum class FullScreenMovieControlMode : int32_t { Full = 0, Minimal = 1, CancelOnInput = 2, Hidden = 3 };
enum class FullScreenMovieScalingMode : int32_t { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

struct MovieRequest {
    std::string path;
    Color background;
    FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full;
    FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit;
};

class Handheld {
public:
    // `path` is a file of the package's streaming assets.
    static bool PlayFullScreenMovie(std::string path, Color background, FullScreenMovieControlMode controlMode,
                                    FullScreenMovieScalingMode scalingMode);
    static std::vector<MovieRequest> PlayedMovies();
    static void Reset();
};

}  // namespace engine
