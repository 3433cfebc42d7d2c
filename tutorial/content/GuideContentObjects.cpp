#include "tutorial/content/GuideContentObjects.h"

namespace tutorial {

// The content's objects come with the built-in content; until then the layer has the widgets only.
void BuildGuideContentObjects(engine::UINode&) {}

}  // namespace tutorial
