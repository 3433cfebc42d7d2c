/*
 * Builds a tween from two small lambdas, one reading the component's current value and one writing
 * the next, and hands both to Tweens::To with the end value and duration. The lambdas hold a bare
 * pointer, so SetTarget ties the tween to the component it writes to. A null component yields an
 * empty Tween before any lambda is made.
 */
#include "engine/ui/UITweens.h"

namespace engine {

Tween UITweens::Fade(CanvasGroup* group, float endAlpha, float duration) {
    if (!group) return {};
    return Tweens::To([group] { return group->alpha; }, [group](float v) { group->alpha = v; }, endAlpha, duration)
        .SetTarget(group);
}

Tween UITweens::Fade(Graphic* graphic, float endAlpha, float duration) {
    if (!graphic) return {};
    return Tweens::To([graphic] { return graphic->color.a; },
                      [graphic](float v) {
                          // Only alpha is written, so the other channels keep what else sets them
                          // meanwhile.
                          graphic->color.a = v;
                          graphic->SetVerticesDirty();
                      },
                      endAlpha, duration)
        .SetTarget(graphic);
}

Tween UITweens::ColorTo(Graphic* graphic, Color end, float duration) {
    if (!graphic) return {};
    return Tweens::To([graphic] { return graphic->color; },
                      [graphic](Color c) {
                          // The whole colour is written, alpha included: with a Fade running on
                          // the same graphic, the later write of the two wins.
                          graphic->color = c;
                          graphic->SetVerticesDirty();
                      },
                      end, duration)
        .SetTarget(graphic);
}

Tween UITweens::AnchorPos(RectTransform* rect, Vector2 end, float duration) {
    if (!rect) return {};
    return Tweens::To([rect] { return rect->anchoredPosition(); }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); },
                      end, duration)
        .SetTarget(rect);
}

Tween UITweens::SizeDelta(RectTransform* rect, Vector2 end, float duration) {
    if (!rect) return {};
    return Tweens::To([rect] { return rect->sizeDelta(); }, [rect](Vector2 v) { rect->SetSizeDelta(v); }, end, duration)
        .SetTarget(rect);
}

Tween UITweens::FillAmount(Image* image, float end, float duration) {
    if (!image) return {};
    return Tweens::To([image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); }, end,
                      duration)
        .SetTarget(image);
}

}  // namespace engine
