/*
 * Rewrites link tags into coloured text, lays child images over picture tags and turns clicks into
 * link events. SetVerticesDirty runs UpdateQuadImage, which stores the rewritten text, the link
 * ranges and one vertex index per picture. OnPopulateMesh builds the mesh from that stored text,
 * places the pictures by their indices and measures the links' boxes, which OnPointerClick
 * searches. So the rewrite must come before the mesh, and the mesh before a click can hit a link.
 */
#include "core/ui/LinkImageText.h"

#include <regex>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Single-line mode: a dot matches a line break too, written as [\s\S].
const std::regex& ImageRegex() {
    // The three attributes must stand in this order with single spaces between them; a tag written
    // otherwise gets no image.
    static const std::regex re(R"(<quad name=([\s\S]+?) size=(\d*\.?\d+%?) width=(\d*\.?\d+%?) />)");
    return re;
}

const std::regex& HrefRegex() {
    // The target may hold no blank or line break. The visible text ends at the nearest closing
    // tag, so two links in one line stay two matches.
    static const std::regex re(R"(<a href=([^>\n\s]+)>([\s\S]*?)(</a>))");
    return re;
}

// The shared scratch buffer of the rewrite.
std::string& TextBuilder() {
    // One buffer serves every instance; its content lasts only until the next GetOutputText, which
    // therefore returns a copy.
    static std::string builder;
    return builder;
}

// Code points, not bytes: a byte count would shift the vertex indices after the first multi-byte
// character.
int32_t Chars(std::string_view text) { return engine::CharacterCount(text); }

float Number(const std::string& text) {
    // A percent sign is dropped, not applied, so 50% gives 50. A number that stof rejects gives 0.
    std::string digits = text;
    if (!digits.empty() && digits.back() == '%') digits.pop_back();
    try {
        return std::stof(digits);
    } catch (...) {
        return 0;
    }
}

}  // namespace

std::string LinkImageText::GetOutputText(const std::string& source) {
    std::string& builder = TextBuilder();
    builder.clear();
    m_HrefInfos.clear();
    size_t position = 0;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), HrefRegex()); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        const size_t start = static_cast<size_t>(m.position(0));
        builder.append(source, position, start - position);
        builder.append(kLinkColor);
        const std::string visible = m[2].str();
        HrefInfo info;
        // The colour tag is already in the buffer and its characters count too. For the link text
        // "here" after "Go ", 3 + 15 characters come first, so the range runs from 72 to (18 + 4)
        // * 4 - 1 = 87.
        info.startIndex = Chars(builder) * 4;
        info.endIndex = (Chars(builder) + Chars(visible)) * 4 - 1;
        info.name = m[1].str();
        m_HrefInfos.push_back(std::move(info));
        builder.append(visible);
        builder.append("</color>");
        position = start + static_cast<size_t>(m.length(0));
    }
    builder.append(source, position, std::string::npos);
    return builder;
}

void LinkImageText::SetVerticesDirty() {
    engine::Text::SetVerticesDirty();
    UpdateQuadImage();
}

void LinkImageText::UpdateQuadImage() {
    if (!gameObject()) return;  // still being made
    m_OutputText = GetOutputText(text());
    m_ImagesVertexIndex.clear();
    size_t pictures = 0;
    const std::string& out = m_OutputText;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), ImageRegex()); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        ++pictures;
        // The fourth vertex of the tag's first character: with 5 characters before the tag this is
        // 5 * 4 + 3 = 23.
        m_ImagesVertexIndex.push_back(Chars(std::string_view(out).substr(0, static_cast<size_t>(m.position(0)))) * 4 +
                                      3);
        std::erase_if(m_ImagesPool, [](const engine::Ref<engine::Image>& r) { return !r; });
        // An empty pool first takes over the images already below this object; new ones are made
        // only when those run out.
        if (m_ImagesPool.empty())
            for (engine::Image* image : gameObject()->GetComponentsInChildren<engine::Image>())
                m_ImagesPool.emplace_back(image);
        if (pictures > m_ImagesPool.size()) {
            engine::GameObject* go = engine::GameObject::Create("image");
            go->SetLayer(gameObject()->layer());
            go->AddComponent<engine::RectTransform>();
            go->transform()->SetParent(transform(), false);
            go->transform()->SetLocalPosition(engine::Vector3::zero());
            go->transform()->SetLocalRotation(engine::Quaternion::identity());
            go->transform()->SetLocalScale(engine::Vector3::one());
            m_ImagesPool.emplace_back(go->AddComponent<engine::Image>());
        }
        engine::Image* image = m_ImagesPool[pictures - 1].Get();
        const std::string spriteName = m[1].str();
        const float size = Number(m[2].str());
        // The pass runs at every dirtying, so a sprite is loaded only when its name differs from
        // the one shown.
        if (!image->sprite() || image->spriteName() != spriteName)
            image->SetSprite(engine::Resources::Load<engine::Sprite>(spriteName));
        if (auto* rect = image->rectTransform()) rect->SetSizeDelta({size, size});
        image->SetEnabled(true);
    }
    // Surplus images are switched off but stay pooled for a later text with more pictures.
    for (size_t i = pictures; i < m_ImagesPool.size(); ++i)
        if (engine::Image* image = m_ImagesPool[i].Get()) image->SetEnabled(false);
}

void LinkImageText::OnPopulateMesh(engine::VertexHelper& vh) {
    // The base call must see the rewritten text, while the next rewrite needs the source with its
    // link tags, so m_Text is swapped only for the call.
    std::string original = std::move(m_Text);
    m_Text = m_OutputText;
    engine::Text::OnPopulateMesh(vh);
    m_Text = std::move(original);

    const int32_t count = vh.currentVertCount();
    for (size_t i = 0; i < m_ImagesVertexIndex.size() && i < m_ImagesPool.size(); ++i) {
        const int32_t index = m_ImagesVertexIndex[i];
        engine::Image* image = m_ImagesPool[i].Get();
        if (!image || index >= count) continue;
        engine::UIVertex vert;
        vh.PopulateUIVertex(vert, index);
        if (auto* rect = image->rectTransform()) {
            const engine::Rect r = rect->rect();
            // Half the size is added to get from the vertex to the picture's middle: a 24 by 24
            // picture at (10, -20) goes to (22, -8).
            rect->SetAnchoredPosition({vert.position.x + r.width * 0.5f, vert.position.y + r.height * 0.5f});
        }
        // The placeholder glyph collapses to a point.
        vh.PopulateUIVertex(vert, index - 3);
        for (int32_t j = index; j > index - 3; --j) {
            engine::UIVertex v;
            vh.PopulateUIVertex(v, j);
            v.position = vert.position;
            vh.SetUIVertex(v, j);
        }
    }
    m_ImagesVertexIndex.clear();

    for (HrefInfo& info : m_HrefInfos) {
        info.boxes.clear();
        // A link beyond the generated vertices keeps no box and so cannot be clicked.
        if (info.startIndex >= count) continue;
        engine::UIVertex vert;
        vh.PopulateUIVertex(vert, info.startIndex);
        engine::Vector2 min{vert.position.x, vert.position.y};
        engine::Vector2 max = min;
        for (int32_t i = info.startIndex; i < info.endIndex && i < count; ++i) {
            vh.PopulateUIVertex(vert, i);
            const engine::Vector2 p{vert.position.x, vert.position.y};
            // A link starting at x = 200 that continues at x = 0 closes its first box here and
            // opens a second.
            if (p.x < min.x) {
                // The text wrapped to a new line.
                info.boxes.push_back(engine::Rect::MinMax(min, max));
                min = max = p;
            } else {
                min = {std::min(min.x, p.x), std::min(min.y, p.y)};
                max = {std::max(max.x, p.x), std::max(max.y, p.y)};
            }
        }
        info.boxes.push_back(engine::Rect::MinMax(min, max));
    }
}

void LinkImageText::OnPointerClick(engine::PointerEventData& e) {
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), e.position,
                                                                          e.pressEventCamera(), local))
        return;
    // The boxes are in the mesh's local space, hence the conversion above. The first hit ends the
    // search, so a click raises one event.
    for (const HrefInfo& info : m_HrefInfos)
        for (const engine::Rect& box : info.boxes)
            if (box.Contains(local)) {
                m_OnHrefClick.Invoke(info.name);
                return;
            }
}
