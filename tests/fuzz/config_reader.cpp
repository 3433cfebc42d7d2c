// The table reader over arbitrary bytes: the first byte chooses the plain decompressed form (even),
// read alone, or LZF-compressed "Config.bin" bytes (odd) through the client's whole loader, the
// presets included. It must never crash or leak, only load or refuse.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "config/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::span<const uint8_t> body(data + 1, size - 1);
    auto loaded = (data[0] & 1) ? table::ConfigFromBin(body) : table::LoadConfigData(body);
    if (loaded) {
        const auto& config = *loaded;
        // Rows and indexes agree.
        for (const auto& row : config->ActiveSkill)
            if (config->GetActiveSkillByid(row.id) == nullptr) __builtin_trap();
        for (const auto& row : config->Model)
            if (config->GetModelByModel(row.Model) == nullptr) __builtin_trap();
    } else if (loaded.Error().empty()) {
        __builtin_trap();
    }
    return 0;
}
