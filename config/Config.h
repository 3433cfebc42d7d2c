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
#include "config/DescText.h"

namespace table {

// The presets and their indexes (config/ConfigPresets.h) and the description texts
// (config/DescText.h) are layers of the same object.
class Config : public ConfigDescText {
public:
    Config() = default;

    using ConfigTables::Deserialize;
    // Root reading: every row of the file, then the key indexes. Fills `ins` only when the whole
    // read succeeds; on an error (TableFormatError, DuplicateKeyError) `ins` is left as it was.
    static void Deserialize(Config& ins, DataReader& reader);
    static const DeserializeHandler<Config> ConfigDeserializeHandler;
};

// The loader's message for a file whose header is wrong.
inline constexpr const char* kCombinFileCrack = "combin file crack!";

// Reads decompressed table data: header, rows, indexes. Returns nullptr and sets `error` (when
// given) to "combin file crack!" for a wrong header, or to the reader's error text.
std::unique_ptr<Config> LoadConfigData(std::span<const uint8_t> data, std::string* error = nullptr);
// The same for the LZF-compressed bytes of "Config.bin".
std::unique_ptr<Config> LoadConfigFile(std::span<const uint8_t> compressed, std::string* error = nullptr);

}  // namespace table
