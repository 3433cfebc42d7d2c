#pragma once
// table::Config: all static game data of one load of the table file, with the key lookups.
//
//   std::string error;
//   std::unique_ptr<table::Config> config = table::LoadConfigFile(bytesOfConfigBin, &error);
//   if (!config) base::LogError(error);   // "combin file crack!" or the reader's error
//   const table::ActiveSkillDefine* skill = config->GetActiveSkillByid(1001);
//
// A load gives a whole configuration or none: a broken file never leaves a partly filled one.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "config/DataReader.h"
#include "config/Logger.h"
#include "config/gen/ConfigTables.h"

namespace table {

class Config : public ConfigTables {
public:
    Config() = default;

    using ConfigTables::Deserialize;
    // Root reading: every row of the file, then the key indexes. Fills `ins` only when the whole
    // read succeeds; on an error (TableFormatError, DuplicateKeyError) `ins` is left as it was.
    static void Deserialize(Config& ins, DataReader& reader);
    static const DeserializeHandler<Config> ConfigDeserializeHandler;

    // Filled by the load-time presets.
    std::map<int32_t, int32_t> towerTypeIDMap;
    std::vector<const HeroDefine*> HeroList;
};

// The loader's message for a file whose header is wrong.
inline constexpr const char* kCombinFileCrack = "combin file crack!";

// Reads decompressed table data: header, rows, indexes. Returns nullptr and sets `error` (when
// given) to "combin file crack!" for a wrong header, or to the reader's error text.
std::unique_ptr<Config> LoadConfigData(std::span<const uint8_t> data, std::string* error = nullptr);
// The same for the LZF-compressed bytes of "Config.bin".
std::unique_ptr<Config> LoadConfigFile(std::span<const uint8_t> compressed, std::string* error = nullptr);

}  // namespace table
