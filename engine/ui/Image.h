#pragma once
// Pictures: an Image shows a sprite by name (with a fill for bars and timers), a RawImage a
// texture. A grey picture is one given a grey material.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
public:
    Image() = default;
    Image(const Image&) = default;

    std::shared_ptr<Sprite> sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // The sprite's name, "" without one.
    std::string spriteName() const;
    // Shows a sprite by name (a headless sprite is its name).
    void SetSpriteName(const std::string& name);

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float fillAmount() const { return m_fillAmount; }
    // Held to [0, 1].
    void SetFillAmount(float value);
    // Sizes the rectangle to the sprite's size when it is known.
    void SetNativeSize();
    Vector2 nativeSize = {0, 0};  // the sprite's size in pixels, 0 when unknown

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Sprite> m_sprite;
    float m_fillAmount = 1;
};

class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
