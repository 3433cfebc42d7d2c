#pragma once
// A material is plain data: a name, its shader's name and named numbers ("_Gray" and the like).
// Headless nothing is drawn; the screens set materials and tests read them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Color.h"

namespace engine {

class Texture2D;

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    friend bool operator==(const Vector4&, const Vector4&) = default;
};

struct Material {
    std::string name;
    std::string shader = "UI/Default";
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, Vector4>> vectors;
    std::vector<std::pair<std::string, std::shared_ptr<const Texture2D>>> textures;
    float GetFloat(const std::string& key) const;
    void SetFloat(const std::string& key, float value);
    void SetFloat(int32_t id, float value);
    // Black for a colour never set.
    Color GetColor(const std::string& key) const;
    void SetColor(const std::string& key, Color value);
    void SetColor(int32_t id, Color value);
    // Zero for a vector never set.
    Vector4 GetVector(const std::string& key) const;
    void SetVector(const std::string& key, Vector4 value);
    // nullptr for a texture never set.
    std::shared_ptr<const Texture2D> GetTexture(const std::string& key) const;
    void SetTexture(const std::string& key, std::shared_ptr<const Texture2D> value);
    // The texture "_MainTex".
    std::shared_ptr<const Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<const Texture2D> value) { SetTexture("_MainTex", std::move(value)); }
    bool HasProperty(const std::string& key) const;
};

// Shader property names as numbers: the same name always gives the same id (process-wide).
class Shader {
public:
    static int32_t PropertyToID(std::string_view name);
    // "" for an id never handed out.
    static std::string PropertyName(int32_t id);
};

}  // namespace engine
