/*
 * Declares static factories without state of their own: a call hands back the Tween it built, or a
 * default-constructed one when the component pointer is null.
 */
#pragma once
// Tween shortcuts on UI parts (engine/Tween.h), each linked to its component.
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UITweens {
public:
    static Tween Fade(CanvasGroup* group, float endAlpha, float duration);
    static Tween Fade(Graphic* graphic, float endAlpha, float duration);
    // The end colour's alpha counts too: it is tweened with the rest.
    static Tween ColorTo(Graphic* graphic, Color end, float duration);
    static Tween AnchorPos(RectTransform* rect, Vector2 end, float duration);
    static Tween SizeDelta(RectTransform* rect, Vector2 end, float duration);
    static Tween FillAmount(Image* image, float end, float duration);
};

}  // namespace engine
