#pragma once
// The guide content's own objects on the guide layer (the pointer, the tip cards, the letter and
// the like that the content's steps name under "UIRoot/Guide"), made when the guide layer is
// built (tutorial/GuideLayer.h).
namespace engine {
class UINode;
}

namespace tutorial {

// `guide` is "UIRoot/Guide" with its widgets already there ("TipsEffect" among them).
void BuildGuideContentObjects(engine::UINode& guide);

}  // namespace tutorial
