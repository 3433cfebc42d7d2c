#pragma once
// The museum scene's templates as the sample bundles and the package's resource index name them,
// and the chapters' navigation scenes. The application root calls RegisterMuseumMapAssets once.
//   "Museum/museum" (package)        kRigBuilder: a light and the camera rig (orbit camera, camera,
//                                    vignette)
//   the statue models, "newsculpture" kStatueBuilder: a model to tap
//   "newsculpturefx"                 kEffectBuilder: the set-up sparkle
//   "touristman", "touristwoman"     kTouristBuilder: a navigation agent and the clips "run",
//                                    "stand1" to "stand3"
//   scenes "Scenes/nav/0" to "Scenes/nav/2": a walkable floor object "NavFloor" + chapter
#include <string>

namespace museummap {

inline constexpr const char* kRigBuilder = "MuseumRig";
inline constexpr const char* kStatueBuilder = "MuseumStatueModel";
inline constexpr const char* kEffectBuilder = "MuseumEffect";
inline constexpr const char* kTouristBuilder = "MuseumTourist";
inline constexpr int kNavScenes = 3;

void RegisterMuseumMapAssets();

}  // namespace museummap
