#pragma once
// A text element whose text may carry inline pictures and links besides the toolkit's own tags:
//   <quad name=UI/Sprite/gem size=24 width=1 />   a picture, drawn by a child image placed over
//                                                the placeholder glyph (name: its resource path)
//   <a href=target>visible text</a>               a link, drawn in the link colour; a click on it
//                                                raises onHrefClick with the target
// Vertex indices count four vertices per character (code point) of the rewritten text.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/LifeToken.h"
#include "engine/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Image;
}

class LinkImageText : public engine::Text, public engine::IPointerClickHandler {
public:
    struct HrefInfo {
        int32_t startIndex = 0;
        int32_t endIndex = 0;
        std::string name;
        std::vector<engine::Rect> boxes;
    };
    using HrefClickEvent = engine::UIEvent<const std::string&>;
    static constexpr const char* kLinkColor = "<color=#0041FF>";

    LinkImageText() = default;
    LinkImageText(const LinkImageText&) = default;

    std::string m_OutputText;
    std::vector<engine::Ref<engine::Image>> m_ImagesPool;
    std::vector<int32_t> m_ImagesVertexIndex;
    std::vector<HrefInfo> m_HrefInfos;
    HrefClickEvent m_OnHrefClick;

    HrefClickEvent& onHrefClick() { return m_OnHrefClick; }
    // Also places the pictures at once.
    void SetVerticesDirty() override;
    // The link rewrite: every link replaced by its visible text in the link colour; fills
    // m_HrefInfos.
    std::string GetOutputText(const std::string& source);
    void OnPointerClick(engine::PointerEventData& e) override;
    // The picture pass: the rewritten text, one pooled child image per picture.
    void UpdateQuadImage();

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
};
