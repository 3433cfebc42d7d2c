#pragma once
// table::Config: all static game data of one load of the table file, with the key lookups.
//
//   base::Result<std::unique_ptr<table::Config>> loaded =
//       table::ConfigFromBin(bytesOfConfigBin, {std::make_shared<table::DebuggerTarget>()});
//   if (!loaded) base::LogError(loaded.Error());   // "combin file crack!" or the reader's error
//   const table::ActiveSkillDefine* skill = (*loaded)->GetActiveSkillByid(1001);
//
// A load gives a whole, prepared configuration or none: a broken file never leaves a partly
// filled one. After the load nothing in it changes, so it may be shared between threads.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Result.h"
#include "config/DataReader.h"
#include "config/DescText.h"
#include "config/Logger.h"

namespace table {

// The presets and their indexes (config/ConfigPresets.h) and the description texts
// (config/DescText.h) are layers of the same object.
class Config : public ConfigDescText {
public:
    // Out of line: making and destroying every table are large functions, made once (Config.cpp)
    // instead of in every file that makes or holds a loaded set.
    Config();
    ~Config();

    using ConfigTables::Deserialize;
    // Root reading: every row of the file, then the key indexes. Fills `ins` only when the whole
    // read succeeds; on an error (TableFormatError, DuplicateKeyError) `ins` is left as it was.
    static void Deserialize(Config& ins, DataReader& reader);
    static const DeserializeHandler<Config> ConfigDeserializeHandler;
};

// The loader's message for a file whose header is wrong.
inline constexpr const char* kCombinFileCrack = "combin file crack!";

// The load of "Config.bin" as the client and the tools do it: decompresses the bytes, reads the
// header, every row and the key indexes, adds `logTargets` to the table logger (so that failed
// lookups of the presets and later reach them) and runs the presets. The error is
// "combin file crack!" for a wrong header, "the file is empty" for no bytes at all, or the text
// of the decompressor, the reader or the preset that failed. The presets make the set-up heroes
// with `heroModelMaker` when one is given.
base::Result<std::unique_ptr<Config>> ConfigFromBin(std::span<const uint8_t> compressed,
                                                    const std::vector<std::shared_ptr<LogTarget>>& logTargets = {},
                                                    HeroModelMaker heroModelMaker = {});

// The steps below, apart, for tests and the tools: neither adds log targets nor runs the presets
// (Config::PreSet does, throwing PresetError on a broken table file).
// Reads decompressed table data: header, rows, indexes. The error is "combin file crack!" for a
// wrong header, or the reader's error text.
base::Result<std::unique_ptr<Config>> LoadConfigData(std::span<const uint8_t> data);
// The same for the LZF-compressed bytes of "Config.bin".
base::Result<std::unique_ptr<Config>> LoadConfigFile(std::span<const uint8_t> compressed);

}  // namespace table
