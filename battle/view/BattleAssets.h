#pragma once
// The builders of the battle's asset templates, by the names the sample bundles and the package's
// resource index give them: the battle root ("Battle/battle": a camera with the battle camera, the
// shadow's "ShadowProjector" and "ShadowReceiver"), the ground hit object ("Battle/HitObj"), map
// pieces (among them the decorations that face the road), water, doors and weather, unit models, effects, road pieces,
// sounds, the HUD widgets, the input's markers and the minimap pieces. Headless a template is its objects and
// components only; the art stays out.
//
//   RegisterBattleAssets();   // once, before the first bundle or resource is loaded
namespace engine {
class GameObject;
}

namespace battleview {

// Builder names, as bundle and index entries name them.
inline constexpr const char* kBattleRootBuilder = "BattleRoot";
inline constexpr const char* kHitObjectBuilder = "BattleHitObject";
inline constexpr const char* kMapPieceBuilder = "MapPiece";
inline constexpr const char* kMapDoorBuilder = "MapDoor";
// A theme's water plane, with the caustics, the volume fog and the reflection probe of its water.
inline constexpr const char* kMapWaterBuilder = "MapWater";
// A decoration whose figure ("Rotate") turns toward the road each time it is shown (FacePath).
inline constexpr const char* kMapFacingPieceBuilder = "MapFacingPiece";
inline constexpr const char* kMapWeatherBuilder = "MapWeather";
inline constexpr const char* kUnitModelBuilder = "UnitModel";
inline constexpr const char* kEffectBuilder = "BattleEffect";
// A buff's effect on a unit that plays its "death" clip on the way back to its pool (DespawnEffect).
inline constexpr const char* kFadingEffectBuilder = "BattleFadingEffect";
// A shield's effect on a unit that leaves the "aegisdie" burst where it was taken down (SpawnEffect).
inline constexpr const char* kShieldEffectBuilder = "BattleShieldEffect";
// The barracks, whose "banner" stays out of the selection's outline (HighlighterBlocker).
inline constexpr const char* kBarracksModelBuilder = "BarracksModel";
// The ogre, whose "rage_count" shows one of "rage1" to "rage3" by its rage's stack (SortNodeByName).
inline constexpr const char* kOgreModelBuilder = "OgreModel";
inline constexpr const char* kRoadPieceBuilder = "RoadPiece";
inline constexpr const char* kSoundBuilder = "BattleSound";
inline constexpr const char* kWidgetBuilder = "BattleWidget";
// The input's markers of the pool "Effect" ("arrange", "range", "skilldirection", "blessing",
// "prohibited", "signpost1") and the level windows' minimap pieces ("MiniMap/<brush type>").
inline constexpr const char* kMarkerBuilder = "BattleMarker";
inline constexpr const char* kMiniMapPieceBuilder = "MiniMapPiece";

void RegisterBattleAssets();

// The battle root's camera object as the battle scene holds it: the camera and the battle camera
// with the scene's limits (distance 20 to 70, tilt 30 to 85, rotation -45 to 45, bounds margin 5),
// wide enough for the loading's opening zoom from 62 / 80 to 45 / 35.
void BuildBattleCamera(engine::GameObject& camera);

}  // namespace battleview
