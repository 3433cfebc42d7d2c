/*
 * Static helpers for scene objects, curves and picking, meshes, paths, UTF-8 text, UI, animation
 * clips and downloaded pictures. Tree walks and lookups recurse through transforms, and the four
 * child finders share two templates that differ only in depth. Almost nothing is kept between
 * calls: the UI helpers go through UIManager::Instance and do nothing without it, and the
 * real-time clip player lives as a component on the animated object. Work that outlasts its call,
 * a clip or a download, reports through a completion callback. Null objects and unreadable input
 * mostly end in a quiet return, a null or a zero size.
 */
#include "core/XUtility.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "base/Log.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/LayerMask.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "engine/Web.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Visits a parent before its children. A visitor that clears Continuative cuts off only the
// subtree below the current object; its siblings are still visited, because the flag belongs to a
// parameter made afresh for each object.
void XUtility::TraverseGameObject(GameObject* root, const ForeachMethod<GameObjectTraverseParam&>& visit) {
    if (!root) return;
    if (visit) {
        GameObjectTraverseParam param;
        param.CurrentGameObject = root;
        visit(param);
        if (!param.Continuative) return;
    }
    // A visitor may change the tree; walk the children that were there.
    std::vector<GameObject*> children;
    auto* t = root->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) children.push_back(t->GetChild(i)->gameObject());
    for (GameObject* child : children) TraverseGameObject(child, visit);
}

// Switches only the renderers; the active state of the objects is not touched here.
void XUtility::SetVisibleRecursively(GameObject* root, bool visible) {
    if (!root) return;
    for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(visible);
}

// The visitor leaves Continuative alone, so it does not prune the walk itself. A null root is
// handled by TraverseGameObject.
void XUtility::SetLayerRecursively(GameObject* root, std::string_view layerName) {
    TraverseGameObject(root, [layerName](GameObjectTraverseParam& p) {
        p.CurrentGameObject->SetLayer(engine::LayerMask::NameToLayer(layerName));
    });
}

namespace {

// Tests direct children only, in child order, and not the root itself; the first match wins.
template <class Match>
GameObject* FirstChild(GameObject* root, const Match& match) {
    if (!root) return nullptr;
    auto* t = root->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (match(child)) return child;
    }
    return nullptr;
}

// Tests every direct child before going deeper, then searches each child's subtree in turn. This
// is not a full breadth-first search: with A/A1/X and B/X below the node, looking for X gives the
// one under A1, though the other is nearer.
template <class Match>
GameObject* Search(GameObject* node, const Match& match) {
    if (!node) return nullptr;
    if (GameObject* found = FirstChild(node, match)) return found;
    auto* t = node->transform();
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (GameObject* found = Search(t->GetChild(i)->gameObject(), match)) return found;
    return nullptr;
}

}  // namespace

GameObject* XUtility::FindGameObjectInChildren(GameObject* root, int64_t instanceId) {
    return FirstChild(root, [instanceId](GameObject* g) { return g->GetInstanceID() == instanceId; });
}

GameObject* XUtility::FindGameObjectInChildren(GameObject* root, std::string_view name) {
    return FirstChild(root, [name](GameObject* g) { return g->name() == name; });
}

GameObject* XUtility::FindGameObjectInChildrenRecursively(GameObject* root, int64_t instanceId) {
    return Search(root, [instanceId](GameObject* g) { return g->GetInstanceID() == instanceId; });
}

GameObject* XUtility::FindGameObjectInChildrenRecursively(GameObject* root, std::string_view name) {
    return Search(root, [name](GameObject* g) { return g->name() == name; });
}

// Tries the whole path first, then finds the first segment and walks down from it. "UI/Main/Btn"
// is split into root "UI" and the rest "Main/Btn". The way field tells a caller which step failed;
// after a direct hit, root and way keep their initial values.
XUtility::PathLookup XUtility::FindObjectByPath(std::string_view path) {
    PathLookup out;
    if ((out.object = GameObject::Find(path))) return out;
    const size_t slash = path.find('/');
    out.root = path.substr(0, slash);
    // Without a slash the root would be the whole path, which has just been looked up, so a second
    // try is pointless.
    if (slash == std::string_view::npos) {
        out.way = PathLookup::Way::SingleMissed;
        return out;
    }
    GameObject* root = GameObject::Find(out.root);
    if (!root) {
        out.way = PathLookup::Way::NoRoot;
        return out;
    }
    Transform* found = root->transform()->Find(path.substr(slash + 1));
    out.object = found ? found->gameObject() : nullptr;
    out.way = out.object ? PathLookup::Way::BelowRoot : PathLookup::Way::NotBelowRoot;
    return out;
}

// With a root, only its direct children count as existing: an object of that name deeper down does
// not prevent a new one. Without a root the search is by GameObject::Find, and a new object gets
// no parent.
GameObject* XUtility::FindOrCreateGameObject(GameObject* root, std::string_view name) {
    if (!root) {
        if (GameObject* found = GameObject::Find(name)) return found;
        return GameObject::Create(std::string(name));
    }
    if (GameObject* found = FindGameObjectInChildren(root, name)) return found;
    GameObject* made = GameObject::Create(std::string(name));
    made->transform()->SetParent(root->transform(), false);
    made->transform()->SetLocalPosition(Vector3::zero());
    made->transform()->SetLocalRotation(engine::Quaternion::identity());
    made->transform()->SetLocalScale(Vector3::one());
    return made;
}

// The result starts with the root itself, then lists each child followed by its own descendants: a
// root with A (holding A1) and B gives root, A, A1, B.
std::vector<Transform*> XUtility::FindAllChildren(Transform* root) {
    std::vector<Transform*> out;
    if (!root) return out;
    out.push_back(root);
    for (int32_t i = 0; i < root->childCount(); ++i) {
        auto sub = FindAllChildren(root->GetChild(i));
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// The copy loses the prefab's own local position, rotation and scale when there is a parent, and
// keeps them when there is none.
GameObject* XUtility::AddChild(GameObject* parent, const GameObject* prefab) {
    if (!prefab) return nullptr;
    GameObject* copy = engine::Object::Instantiate(prefab);
    if (copy && parent) {
        copy->transform()->SetParent(parent->transform(), false);
        copy->transform()->SetLocalPosition(Vector3::zero());
        copy->transform()->SetLocalRotation(engine::Quaternion::identity());
        copy->transform()->SetLocalScale(Vector3::one());
        // Only the top object of the copy takes the parent's layer; its descendants need
        // SetLayerRecursively.
        copy->SetLayer(parent->layer());
    }
    return copy;
}

// Builds the path from the node upwards, putting each parent's name in front: "Root/Panel/Btn",
// with no leading slash. A null node gives "".
std::string XUtility::GetObjPath(const GameObject* node) {
    if (!node) return {};
    std::string path = node->name();
    for (Transform* t = node->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

namespace {

// ASCII whitespace only. Bytes of multi-byte UTF-8 characters never match, so trimming cannot
// split a character.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string XUtility::CutNameCloneMark(std::string_view name) {
    constexpr std::string_view kMark = "(Clone)";
    // The mark is removed once, and before trimming: "Enemy (Clone)" gives "Enemy", while
    // "A(Clone)(Clone)" gives "A(Clone)".
    if (name.ends_with(kMark)) name.remove_suffix(kMark.size());
    while (!name.empty() && IsSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
    return std::string(name);
}

namespace {

// The lower bound is tested first, so it wins for a value below both when the bounds are crossed.
// A NaN fails both comparisons and comes back unchanged.
float ClampAxis(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

Vector3 XUtility::Clamp(Vector3 v, Vector3 min, Vector3 max) {
    return {ClampAxis(v.x, min.x, max.x), ClampAxis(v.y, min.y, max.y), ClampAxis(v.z, min.z, max.z)};
}

// Weights u*u, 2tu and t*t: at t = 0.5 they are 0.25, 0.5 and 0.25. t is not clamped, so values
// outside 0 to 1 run past the end points. Regrouping the products can change the last bits of the
// result.
Vector3 XUtility::Draw3PointBezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    const float u = 1 - t;
    return ((p0 * u) * u + ((p1 * 2.0f) * t) * u) + (p2 * t) * t;
}

// The cubic form, with weights 1/8, 3/8, 3/8 and 1/8 at t = 0.5; t is not clamped here either.
Vector3 XUtility::Draw4PointBezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1 - t;
    return ((((p0 * u) * u) * u + (((p1 * 3.0f) * t) * u) * u) + (((p2 * 3.0f) * t) * t) * u) + ((p3 * t) * t) * t;
}

// A ray that misses the plane gives the ray's origin instead of a failure.
Vector3 XUtility::ScreenToPlanePoint(const engine::Camera& camera, const engine::Plane& plane, Vector3 screen) {
    const engine::Ray ray = camera.ScreenPointToRay(screen);
    float enter = 0;
    return plane.Raycast(ray, enter) ? ray.GetPoint(enter) : ray.origin;
}

GameObject* XUtility::PickOne(const engine::Ray& ray) {
    engine::RaycastHit hit;
    return engine::Physics::Raycast(ray, hit) ? hit.gameObject() : nullptr;
}

std::shared_ptr<engine::Mesh> XUtility::CreateMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles,
                                                   std::vector<engine::Vector2> uv, std::vector<Vector3> normals) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetUV(std::move(uv));
    mesh->SetNormals(std::move(normals));
    return mesh;
}

// Turns a pixel area measured from the top left into texture coordinates measured from the bottom
// left, hence the flip of y by the area's lower edge. In a 100 x 200 texture, the area {10, 20,
// 30, 40} gives {0.1, 0.7, 0.3, 0.2}. Both texture sizes must be non-zero.
XUtility::Rect XUtility::ComputeTextureCoordByArea(int32_t textureWidth, int32_t textureHeight, Rect area) {
    const auto w = static_cast<float>(textureWidth);
    const auto h = static_cast<float>(textureHeight);
    return {area.x / w, 1 - (area.y + area.height) / h, area.width / w, area.height / h};
}

// Applying it twice adds the prefix once.
std::string XUtility::PathToURI(std::string_view protocol, std::string_view path) {
    if (path.starts_with(protocol)) return std::string(path);
    return std::string(protocol) + std::string(path);
}

bool XUtility::MakeDir(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    std::filesystem::create_directories(path, ec);
    // The error code decides, not the return value: create_directories returns false when there
    // was nothing to create, which is no failure.
    return !ec;
}

namespace {

void AppendCodePoint(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of a UTF-8 text; a broken sequence gives its first byte as it stands.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    size_t extra = 0;
    uint32_t c = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        extra = 3;
        c = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if (b0 >= 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    }
    // Catches bytes that cannot start a sequence and sequences cut off by the end of the text.
    // Lead bytes from 0xF8 up have passed through the three-byte branch above, so they must be
    // turned away here. Moving on by one byte keeps the caller's loop advancing.
    if (b0 >= 0xF8 || (b0 >= 0x80 && b0 < 0xC0) || i + extra >= text.size()) {
        ++i;
        return b0;
    }
    for (size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

}  // namespace

// Treats each byte as a character from 0 to 255 and encodes that, so text already in UTF-8 is
// encoded a second time: C3 A9 becomes C3 83 C2 A9. The cast to uint8_t keeps bytes from 0x80 up
// from turning negative where char is signed.
std::string XUtility::encodeUTF8(std::string_view text) {
    std::string out;
    for (char ch : text) AppendCodePoint(out, static_cast<uint8_t>(ch));
    return out;
}

// Undoes encodeUTF8: each code point gives one byte, so C3 83 C2 A9 becomes C3 A9 again. Only the
// low eight bits of a code point are kept.
std::string XUtility::decodeUTF8(std::string_view byteString) {
    std::string out;
    for (size_t i = 0; i < byteString.size();) out += static_cast<char>(NextCodePoint(byteString, i) & 0xFF);
    return out;
}

engine::RectTransform* ComponentExtensions::rectTransform(const engine::Component* component) {
    return component ? component->GetComponent<engine::RectTransform>() : nullptr;
}

// Linear and unclamped: Remap(15, 0, 10, 100, 200) gives 250. from1 and to1 must differ.
float ComponentExtensions::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

// ---- UI helpers ------------------------------------------------------------------------

void XUtility::SetGray(engine::Image* image, bool gray) {
    if (!UIManager::Instance || !image) return;
    if (gray)
        UIManager::Instance->GrayTo(image);
    else
        UIManager::Instance->GrayBack(image);
}

// Projects the screen point onto the canvas's own rectangle and sets the world position, so the
// element's parent does not enter the calculation. If the point cannot be projected, the element
// stays where it is.
void XUtility::SetPos(engine::RectTransform* element, engine::Vector2 screen) {
    if (!element || !UIManager::Instance) return;
    engine::Canvas* canvas = UIManager::Instance->Canvas();
    if (!canvas) return;
    auto* plane = canvas->GetComponent<engine::RectTransform>();
    if (!plane) return;
    canvas->UpdatePlacement();
    engine::Vector3 world;
    if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(plane, screen, canvas->eventCamera(), world))
        element->transform()->SetPosition(world);
}

namespace {

// Runs a clip by real time: the routine of XUtility::Play, on the animation's object.
class RealTimeClip : public engine::MonoBehaviour {
public:
    // The clip name is taken by value because the coroutine goes on after the caller has returned;
    // a reference could dangle by then.
    engine::Routine Run(engine::Animation* animation, std::string clipName, std::function<void()> onComplete) {
        engine::AnimationState* state = (*animation)[clipName];
        if (!state) co_return;
        bool playing = true;
        float progress = 0;
        animation->Play(clipName);
        double last = engine::Time::realtimeSinceStartup();
        for (;;) {
            // Reached one pass after the final sample, so the last pose stands until the next
            // frame before onComplete runs.
            if (!playing) {
                co_await engine::NextFrame();
                if (onComplete) onComplete();
                co_return;
            }
            const double now = engine::Time::realtimeSinceStartup();
            // Progress is in seconds of real time, summed from the differences between passes.
            progress += static_cast<float>(now - last);
            last = now;
            // Looked up again after each wait, since the clip may have been removed meanwhile; the
            // routine then ends without calling onComplete.
            state = (*animation)[clipName];
            if (!state) co_return;
            // The normalized time is a fraction of the clip: 0.5 s into a 2 s clip is 0.25. The
            // test avoids dividing by a zero length; such a clip counts as finished at once below.
            if (state->length > 0) state->SetNormalizedTime(progress / state->length);
            animation->Sample();
            if (progress >= state->length) {
                // The clip's own mode decides, and the animation's mode counts only when the clip
                // leaves it at Default. A loop restarts from 0, dropping the overshoot, and does
                // not reach onComplete.
                if (state->wrapMode == engine::WrapMode::Loop ||
                    (state->wrapMode == engine::WrapMode::Default && animation->wrapMode == engine::WrapMode::Loop))
                    progress = 0;
                else
                    playing = false;
            }
            co_await engine::WaitForEndOfFrame();
        }
    }
};

}  // namespace

// onComplete and a running coroutine belong to the real-time path only: with useTimeScale the clip
// is simply started, and an empty Coroutine is returned.
engine::Coroutine XUtility::Play(engine::Animation* animation, const std::string& clipName, bool useTimeScale,
                                 std::function<void()> onComplete) {
    if (!animation) return {};
    if (useTimeScale) {
        animation->Play(clipName);
        return {};
    }
    auto* runner = animation->gameObject()->GetOrAddComponent<RealTimeClip>();
    return runner->StartCoroutine(runner->Run(animation, clipName, std::move(onComplete)));
}

// Reads the size from the header alone, without decoding the picture. The format is told by the
// leading bytes, not by a name; {0, 0} means unreadable.
std::pair<int32_t, int32_t> XUtility::ReadPictureSize(const std::vector<uint8_t>& bytes) {
    auto be16 = [&](size_t at) { return static_cast<int32_t>((bytes[at] << 8) | bytes[at + 1]); };
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // After the 8-byte signature come the first chunk's length and type, 4 bytes each, so the
    // width is at 16 and the height at 20; 24 bytes cover both.
    if (bytes.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) {
        auto be32 = [&](size_t at) {
            const uint32_t v = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                               (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
            // A size beyond the signed range becomes 0, which DownLoadTexture treats as
            // unreadable.
            return v > 0x7fffffffu ? 0 : static_cast<int32_t>(v);
        };
        return {be32(16), be32(20)};
    }
    if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) return {0, 0};
    // The segments up to the first frame header, which holds the size.
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xff) return {0, 0};
        const uint8_t marker = bytes[at + 1];
        // A marker may be preceded by extra 0xff fill bytes; step over them one at a time.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length field to read.
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const size_t length = static_cast<size_t>(be16(at + 2));
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) return {0, 0};
        // C4, C8 and CC lie within the frame range but do not start a frame.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // From the marker: length at 2, precision at 4, height at 5, width at 7, so nine bytes
            // are needed. Height is stored before width, hence the swapped reads below.
            if (at + 9 > bytes.size() || length < 7) return {0, 0};
            return {be16(at + 7), be16(at + 5)};
        }
        // The length leaves out the two marker bytes: a segment at 2 with length 16 puts the next
        // at 20.
        at += 2 + length;
    }
    return {0, 0};
}

// onComplete is called only after a successful fetch; a refused address or a failed request is
// just logged. The prefix test is case-sensitive.
void XUtility::DownLoadTexture(const std::string& url, int32_t width, int32_t height,
                               std::function<void(const Picture&)> onComplete) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        base::LogWarning("DownLoad Pic failed " + url);
        return;
    }
    engine::Web::Fetch(
        url,
        [url, width, height, onComplete](const engine::WebRequest& request) {
            base::LogInfo("DownLoad Over" + url);
            // Pictures are headless: the downloaded one is named after its address.
            Picture picture{std::make_shared<engine::Texture2D>(engine::AssetNameOf(url))};
            auto [ownWidth, ownHeight] = ReadPictureSize(request.Bytes());
            // An unreadable picture keeps no size whatever size was asked for.
            if (ownWidth > 0 && ownHeight > 0) {
                // Each side is chosen on its own, without keeping proportions: asking for 200 x 0
                // of a 640 x 480 picture gives 200 x 480.
                picture.width = width > 0 ? width : ownWidth;
                picture.height = height > 0 ? height : ownHeight;
            }
            if (onComplete) onComplete(picture);
        },
        [url](const engine::WebRequest& request) {
            if (!request.Error().empty()) base::LogWarning(request.Error());
            base::LogWarning("DownLoad Pic failed " + url);
        });
}
