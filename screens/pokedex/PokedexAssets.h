#pragma once
// The encyclopedia's templates as the sample bundles and the package's resource index name them,
// and its models' layer. The application root calls RegisterPokedexAssets once.
//   "cameraandlight1", "cameraandlight3"   kLightBuilder: a camera and a light over the stage
//   "characterscene2", "characterscene3"   kBackdropBuilder: the stage's backdrop
//   the monsters' display models           kModelBuilder: the clip "stand"
//   "UI/3dicon/" + battle item model       kItemBuilder: the turning item (package)
#include <string>

namespace pokedex {

inline constexpr const char* kLightBuilder = "PokedexLight";
inline constexpr const char* kBackdropBuilder = "PokedexBackdrop";
inline constexpr const char* kModelBuilder = "PokedexModel";
inline constexpr const char* kItemBuilder = "PokedexItem";

void RegisterPokedexAssets();

}  // namespace pokedex
