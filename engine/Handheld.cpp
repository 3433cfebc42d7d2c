/*
 * Records requests for full-screen movies in a process-wide list guarded by a mutex, and plays
 * nothing.
 */
#include "engine/Handheld.h"

#include <mutex>

namespace engine {
namespace {

struct Played {
    std::mutex lock;
    std::vector<MovieRequest> movies;
};

Played& played() {
    static Played p;
    return p;
}

constexpr size_t kKept = 16;

}  // namespace

bool Handheld::PlayFullScreenMovie(std::string path, Color background, FullScreenMovieControlMode controlMode,
                                   FullScreenMovieScalingMode scalingMode) {
    std::lock_guard guard(played().lock);
    auto& movies = played().movies;
    // The oldest request makes room: the seventeenth drops the first, so the list never exceeds
    // kKept.
    if (movies.size() == kKept) movies.erase(movies.begin());
    movies.push_back({std::move(path), background, controlMode, scalingMode});
    return true;
}

std::vector<MovieRequest> Handheld::PlayedMovies() {
    std::lock_guard guard(played().lock);
    // The copy is made while the lock is held, so the caller can read it freely afterwards.
    return played().movies;
}

void Handheld::Reset() {
    std::lock_guard guard(played().lock);
    played().movies.clear();
}

}  // namespace engine
