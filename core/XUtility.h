#pragma once
// The client's static toolbox over the scene tree: get-or-add of components, walks and searches by
// name or id, child instances, layers, paths; URI and byte-string helpers; Bezier points; the
// binary record writer and reader (core/XRecordStream.h); grey images and placing UI elements
// through the panel manager; clips played by real time; picture downloads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/XRecordStream.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Animation;
class Image;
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
        for (int32_t i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject()->template GetComponent<T>());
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
    // Fetches the picture; on success logs "DownLoad Over" + url and calls back with it, else logs
    // the error and "DownLoad Pic failed " + url.
    static void DownLoadTexture(const std::string& url,
                                std::function<void(std::shared_ptr<engine::Texture2D>)> onComplete);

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
