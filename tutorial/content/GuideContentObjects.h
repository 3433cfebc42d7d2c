#pragma once
// The guide content's own objects on the guide layer: everything under "UIRoot/Guide" that the
// content's steps name and the layer's widgets (tutorial/GuideLayer.h) do not make. All of them
// go under "TipsEffect", hidden until a step shows them, in this order (later ones draw above):
//
//   Guide_Tips_*              hint cards without a button (Guide_Tips_Gems with InfoBox/Text,
//                             whose text the steps set)
//   GodTutorial1, MonsterTipsTutorial1-3, NewTower_Teaching<n>
//                             teaching and tip cards: a dark backdrop that takes every tap, a
//                             Window with Title and Content, and the "Button" that dismisses it
//   NewTower-<tower>          the effect shown over a new tower's icon
//   Letter                    the letter card: Window with Title, Content and Button
//   FollowTips ...            the pointers steps move onto their targets (FollowFinger,
//                             FollowHero, FollowHero2, FollowPriest, FollowSkill, FollowSpear,
//                             FollowTrebuchet, FollowPVPitem; FollowPVP with its "Button")
//   OpenEye                   the eye-opening cover, clip "UI_OpenEye" (3 s)
//
// Their texts are localisation keys ("GuideCard_<object>_Title", "_Content"), put in by
// Corvane::UILocalization once the texts have loaded.
#include <span>
#include <string_view>

namespace engine {
class UINode;
}

namespace tutorial {

// `guide` is "UIRoot/Guide" with its widgets already there; without a "TipsEffect" nothing is
// made. A layer that has the objects already is left as it is.
void BuildGuideContentObjects(engine::UINode& guide);

// The names of the objects made under "TipsEffect", in building order (for the layer's tests).
std::span<const std::string_view> GuideContentObjectNames();

}  // namespace tutorial
