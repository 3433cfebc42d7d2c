#pragma once
// The client's static toolbox over the scene tree: get-or-add of components, walks and searches by
// name or id, child instances, layers, paths; URI and byte-string helpers; Bezier points; the
// binary record writer and reader (core/XRecordStream.h); grey images and placing UI elements
// through the panel manager; clips played by real time; picture downloads; enumeration helpers
// over an enumeration's name table (base/EnumTable.h); lists through the general value conversion
// (base/ValueConvert.h); meshes, physics picks and screen points on a plane.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/EnumTable.h"
#include "base/Result.h"
#include "base/ValueConvert.h"
#include "core/XRecordStream.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Animation;
class Camera;
class Image;
struct Mesh;
struct Plane;
struct Ray;
class RectTransform;
class Texture2D;
}  // namespace engine

class XUtility {
public:
    // What a walk hands its visitor; setting Continuative to false skips the node's descendants.
    struct GameObjectTraverseParam {
        engine::GameObject* CurrentGameObject = nullptr;
        bool Continuative = true;
    };
    template <class T>
    using ForeachMethod = std::function<void(T)>;

    template <class T>
    static T* AddMissingComponent(engine::GameObject* go) {
        if (!go) return nullptr;
        return go->GetOrAddComponent<T>();
    }
    template <class T>
    static T* FindOrCreateComponent(engine::GameObject* go) {
        return AddMissingComponent<T>(go);
    }
    template <class T>
    static T* FindOrCreateComponent(engine::Component* c) {
        return c ? AddMissingComponent<T>(c->gameObject()) : nullptr;
    }
    // One entry per direct child, in child order: its T, or nullptr when it has none.
    template <class T>
    static std::vector<T*> GetComponentsInChildren(engine::GameObject* go) {
        std::vector<T*> out;
        if (!go) return out;
        auto* t = go->transform();
        for (int32_t i = 0; i < t->childCount(); ++i)
            out.push_back(t->GetChild(i)->gameObject()->template GetComponent<T>());
        return out;
    }
    // Every T on the root and its descendants, inactive ones included.
    template <class T>
    static void ForEachComponentInChildren(engine::GameObject* root, const ForeachMethod<T*>& visit) {
        if (!root || !visit) return;
        for (T* c : root->GetComponentsInChildren<T>(true)) visit(c);
    }

    // Every loaded, active T (the engine's find-all-of-type); nothing without a visitor.
    template <class T>
    static void ForEachObjectInHierarchy(const ForeachMethod<T*>& visit) {
        if (!visit) return;
        for (T* c : engine::FindObjectsOfType<T>()) visit(c);
    }
    // Every renderer on the root and its descendants, inactive ones included, on or off.
    static void SetVisibleRecursively(engine::GameObject* root, bool visible);

    // Pre-order walk; the visitor may stop the walk below the node it is given.
    static void TraverseGameObject(engine::GameObject* root, const ForeachMethod<GameObjectTraverseParam&>& visit);
    // The layer of that name on the root and every descendant (looked up at every node).
    static void SetLayerRecursively(engine::GameObject* root, std::string_view layerName);

    // The first direct child with that instance id / exact name; the root itself never matches.
    static engine::GameObject* FindGameObjectInChildren(engine::GameObject* root, int64_t instanceId);
    static engine::GameObject* FindGameObjectInChildren(engine::GameObject* root, std::string_view name);
    // All direct children of a node are tested before any grandchild; the first child's subtree
    // is searched before the second child's children.
    static engine::GameObject* FindGameObjectInChildrenRecursively(engine::GameObject* root, int64_t instanceId);
    static engine::GameObject* FindGameObjectInChildrenRecursively(engine::GameObject* root, std::string_view name);
    // An object by its full path "A/B/C", as the tutorial's layers look their targets up, saying
    // how it was found so that each caller keeps its own cache and log lines: among the active
    // objects first; else below the first active object named like the first segment, by the rest
    // of the path (everything after the first '/', so a segment that recurs further down stays),
    // where inactive descendants count. A single-segment path has no second try.
    struct PathLookup {
        enum class Way {
            Active,        // found among the active objects
            BelowRoot,     // found below the first segment's object
            SingleMissed,  // a single segment that names no active object
            NoRoot,        // the first segment names no active object
            NotBelowRoot,  // the first segment's object has nothing at the rest of the path
        };
        engine::GameObject* object = nullptr;
        Way way = Way::Active;
        std::string_view root;  // the first segment (a view into the path)
    };
    static PathLookup FindObjectByPath(std::string_view path);
    // The root's child of that name, or a new one at local zero; without a root, the scene-wide
    // find or a new top-level object.
    static engine::GameObject* FindOrCreateGameObject(engine::GameObject* root, std::string_view name);
    // The node, then each child's list in child order; empty for nullptr.
    static std::vector<engine::Transform*> FindAllChildren(engine::Transform* root);
    // A copy of the template under the parent at local zero, identity, scale one, with the
    // parent's layer; the unplaced copy when the parent is missing.
    static engine::GameObject* AddChild(engine::GameObject* parent, const engine::GameObject* prefab);
    // "UIRoot/UIpanel/Shop".
    static std::string GetObjPath(const engine::GameObject* node);
    // "Tower(Clone)" -> "Tower"; the result trimmed of white space at both ends.
    static std::string CutNameCloneMark(std::string_view name);

    static engine::Vector3 Clamp(engine::Vector3 v, engine::Vector3 min, engine::Vector3 max);
    static engine::Vector3 Draw3PointBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t);
    static engine::Vector3 Draw4PointBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                            engine::Vector3 p3, float t);
    // The camera's ray through the screen point where it meets the plane; the ray's origin when it
    // does not meet it (parallel, or the plane behind the camera).
    static engine::Vector3 ScreenToPlanePoint(const engine::Camera& camera, const engine::Plane& plane,
                                              engine::Vector3 screen);
    // The object whose collider the ray hits first (any distance, the default layers); nullptr
    // when it hits nothing.
    static engine::GameObject* PickOne(const engine::Ray& ray);
    // A new mesh with the four arrays set in that order (engine::Mesh's setters refuse, with an
    // error line, triangles past the vertices and uv or normals of another count).
    static std::shared_ptr<engine::Mesh> CreateMesh(std::vector<engine::Vector3> vertices,
                                                    std::vector<int32_t> triangles, std::vector<engine::Vector2> uv,
                                                    std::vector<engine::Vector3> normals);

    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    // A pixel rectangle (y downward from the top) of a picture as a normalised one (y upward).
    static Rect ComputeTextureCoordByArea(int32_t textureWidth, int32_t textureHeight, Rect area);

    static std::string PathToURI(std::string_view protocol, std::string_view path);
    static std::string FileURI(std::string_view path) { return PathToURI("file://", path); }
    static std::string JarFileURI(std::string_view path) { return PathToURI("jar:file://", path); }
    static std::string HttpURI(std::string_view path) { return PathToURI("http://", path); }
    // Creates the folder and its missing parents; false when that fails.
    static bool MakeDir(const std::string& path);
    // Texts here are UTF-8; the "byte string" form holds one character (code 0 to 255, itself in
    // UTF-8) per byte. decodeUTF8 keeps the low 8 bits of each character.
    static std::string encodeUTF8(std::string_view text);
    static std::string decodeUTF8(std::string_view byteString);

    // Enumerations with a name table (base::EnumTable): the names and the values, both in ascending
    // order of the values' numbers read as unsigned (a number with two names comes twice).
    template <base::NamedEnum E>
    static std::vector<std::string> EnumNames() {
        std::vector<std::string> out;
        for (const auto& e : base::EnumEntriesByValue<E>()) out.emplace_back(e.name);
        return out;
    }
    template <base::NamedEnum E>
    static std::vector<E> EnumValues() {
        std::vector<E> out;
        for (const auto& e : base::EnumEntriesByValue<E>()) out.push_back(e.value);
        return out;
    }
    // The value of that exact name (case-sensitive); nothing when no value bears it.
    template <base::NamedEnum E>
    static std::optional<E> ParseEnum(std::string_view name) {
        for (const auto& e : base::EnumTable<E>::kEntries)
            if (e.name == name) return e.value;
        return std::nullopt;
    }
    // The visitor with every value in the order of EnumValues; nothing without a visitor.
    template <base::NamedEnum E>
    static void TraverseEnum(const ForeachMethod<E>& visit) {
        if (!visit) return;
        for (E value : EnumValues<E>()) visit(value);
    }

    // Each item converted to T by the general value conversion, in order; an empty list for a
    // missing list. Fails, naming the item, on the first item that does not convert.
    template <base::ConvertibleValue T, class S>
    static base::Result<std::vector<T>> ConvertListItems(const std::vector<S>* list) {
        std::vector<T> out;
        if (!list) return out;
        out.reserve(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            base::Result<T> item = base::ConvertValue<T>((*list)[i]);
            if (!item) return base::Result<std::vector<T>>::Fail("item " + std::to_string(i) + ": " + item.Error());
            out.push_back(std::move(*item));
        }
        return out;
    }
    template <base::ConvertibleValue T, class S>
    static base::Result<std::vector<T>> ConvertListItems(const std::vector<S>& list) {
        return ConvertListItems<T>(&list);
    }

    // The panel manager's grey material on (true) or off.
    static void SetGray(engine::Image* image, bool gray);
    // Moves the element to the world point of the screen point on the main UI canvas's plane;
    // it stays where it is when the point does not map there.
    static void SetPos(engine::RectTransform* element, engine::Vector2 screen);
    // Plays the clip: with useTimeScale the usual way (no callback); otherwise stepped by real time
    // each frame (so it plays while the game is paused), onComplete one frame after a non-looping
    // clip ends. The routine runs on the animation's object; nothing for an unknown clip.
    static engine::Coroutine Play(engine::Animation* animation, const std::string& clipName, bool useTimeScale,
                                  std::function<void()> onComplete = {});
    // A fetched picture and its size in pixels (0 by 0 when its bytes are no PNG or JPEG).
    struct Picture {
        std::shared_ptr<engine::Texture2D> texture;
        int32_t width = 0;
        int32_t height = 0;
    };
    // The size a PNG or JPEG header gives; 0 by 0 for anything else or a cut header.
    static std::pair<int32_t, int32_t> ReadPictureSize(const std::vector<uint8_t>& bytes);
    // Fetches the picture, shown at width by height (0: its own size); on success logs
    // "DownLoad Over" + url and calls back with it, else logs the error and
    // "DownLoad Pic failed " + url. Only http and https addresses are fetched: the address may come
    // from the server and the engine's fetch also reads local files.
    static void DownLoadTexture(const std::string& url, int32_t width, int32_t height,
                                std::function<void(const Picture&)> onComplete);

    // The record's fields (its VisitFields list) in name order, core/XRecordStream.h's layout.
    template <class R>
    static xrecord::MemoryStream Serialize(const R& record) {
        xrecord::MemoryStream stream;
        xrecord::Writer(stream.bytes).Write(record);
        stream.position = stream.bytes.size();
        return stream;
    }
    // Reads a record at the offset; the stream's position ends after the last byte read.
    // Throws xrecord::RecordError when the stream ends early.
    template <class R>
    static R Deserialize(xrecord::MemoryStream& stream, int64_t offset) {
        if (offset < 0 || static_cast<uint64_t>(offset) > stream.bytes.size())
            throw xrecord::RecordError("record offset outside the stream");
        stream.position = static_cast<size_t>(offset);
        R record{};
        xrecord::Reader(stream).Read(record);
        return record;
    }
};

// Two helpers over components.
class ComponentExtensions {
public:
    // The component's UI rectangle; nullptr when its object is not a UI element.
    static engine::RectTransform* rectTransform(const engine::Component* component);
    // (value - from1) / (to1 - from1) * (to2 - from2) + from2, in single precision in that order.
    static float Remap(float value, float from1, float to1, float from2, float to2);
};
