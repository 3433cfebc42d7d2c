#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == m_sprite) return;
    m_sprite = std::move(sprite);
    SetAllDirty();
}

std::string Image::spriteName() const { return m_sprite ? m_sprite->name() : std::string(); }

void Image::SetSpriteName(const std::string& name) {
    if (name.empty()) {
        SetSprite(nullptr);
        return;
    }
    if (m_sprite && m_sprite->name() == name) return;
    SetSprite(std::make_shared<Sprite>(name));
}

void Image::SetFillAmount(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == m_fillAmount) return;
    // Only a filled picture shows its fill, and a radial one its whole quad while any of it is
    // left: a cooldown's sweep, set every frame, changes no geometry until it runs out or starts
    // again.
    const bool radial = fillMethod != FillMethod::Horizontal && fillMethod != FillMethod::Vertical;
    const bool sameGeometry = type != ImageType::Filled || (radial && value > 0 && m_fillAmount > 0);
    m_fillAmount = value;
    if (!sameGeometry) SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (!m_sprite || nativeSize.x <= 0 || nativeSize.y <= 0) return;
    if (RectTransform* rt = rectTransform()) {
        rt->SetAnchorMax(rt->anchorMin());
        rt->SetSizeDelta(nativeSize);
    }
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (type == ImageType::Filled) {
        if (m_fillAmount <= 0) return;
        // Linear fills shrink the quad from their origin; radial fills keep it (a drawn detail).
        if (fillMethod == FillMethod::Horizontal) {
            const float w = r.width * m_fillAmount;
            if (fillOrigin == 1) r.x += r.width - w;
            r.width = w;
        } else if (fillMethod == FillMethod::Vertical) {
            const float h = r.height * m_fillAmount;
            if (fillOrigin == 1) r.y += r.height - h;
            r.height = h;
        }
    }
    const UIVertex quad[4] = {{{r.xMin(), r.yMax(), 0}, color, {0, 1}},
                              {{r.xMax(), r.yMax(), 0}, color, {1, 1}},
                              {{r.xMax(), r.yMin(), 0}, color, {1, 0}},
                              {{r.xMin(), r.yMin(), 0}, color, {0, 0}}};
    vh.AddUIVertexQuad(quad);
}

}  // namespace engine
