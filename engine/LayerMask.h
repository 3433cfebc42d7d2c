#pragma once
// Layer names and numbers (0 to 31), the engine's project-wide table. The engine's own layers
// are defined from the start; the game defines its own ("Ground", "Hero", ...) at start-up.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    // -1 for an unknown name.
    static int32_t NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string LayerToName(int32_t layer);
    // Names a layer; false for a number outside 0 to 31.
    static bool Define(int32_t layer, std::string name);
    // The layer of the name, naming the first unnamed game layer (8 and above) after it when no
    // layer has it yet; -1 when every layer is named.
    static int32_t DefineFree(std::string_view name);
    // The bit mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
