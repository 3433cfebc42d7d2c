/*
 * Turns the bytes of the table file into a prepared Config in stages that each return either a
 * whole object or an error. ConfigFromBin calls LoadConfigFile, which decompresses and hands the
 * bytes to LoadConfigData; that checks the header and calls Config::Deserialize for the rows and
 * key indexes. ConfigFromBin then attaches the log targets and the hero model maker and runs
 * PreSet, which needs both the tables and the maker in place.
 */
#include "config/Config.h"

#include "config/Lzf.h"

namespace table {

const DeserializeHandler<Config> Config::ConfigDeserializeHandler = &Config::Deserialize;

void Config::Deserialize(Config& ins, DataReader& reader) {
    ConfigTables filled;
    ReadRows(filled, reader);
    filled.BuildIndexes();
    // Only a complete read replaces the tables; the logger and its targets stay.
    filled.TableLogger = std::move(ins.TableLogger);
    // Assigns the ConfigTables layer alone. The preset layers keep what they held, so indexes
    // built by an earlier PreSet do not follow the new rows by themselves.
    static_cast<ConfigTables&>(ins) = std::move(filled);
}

Config::Config() = default;
Config::~Config() = default;

base::Result<std::unique_ptr<Config>> LoadConfigData(std::span<const uint8_t> data) {
    try {
        DataReader reader(data, static_cast<int64_t>(data.size()));
        if (!reader.ReadHeader()) return base::Status::Fail(kCombinFileCrack);
        auto config = std::make_unique<Config>();
        Config::Deserialize(*config, reader);
        return config;
    } catch (const TableFormatError& e) {
        return base::Status::Fail(e.what());
    }
}

base::Result<std::unique_ptr<Config>> ConfigFromBin(std::span<const uint8_t> compressed,
                                                    const std::vector<std::shared_ptr<LogTarget>>& logTargets,
                                                    HeroModelMaker heroModelMaker) {
    base::Result<std::unique_ptr<Config>> read = LoadConfigFile(compressed);
    if (!read) return read;
    std::unique_ptr<Config> config = std::move(read).Value();
    for (const auto& target : logTargets) config->TableLogger.AddTarget(target);
    config->heroModelMaker = std::move(heroModelMaker);
    // Set-up heroes are made inside PreSet, so the maker must be stored before this point. If a
    // preset throws, the half-prepared object is destroyed with its unique_ptr and the caller gets
    // only the text.
    try {
        config->PreSet();
    } catch (const std::exception& e) {
        return base::Status::Fail(std::string("PreSet failed: ") + e.what());
    }
    return config;
}

base::Result<std::unique_ptr<Config>> LoadConfigFile(std::span<const uint8_t> compressed) {
    // An empty block decompresses to nothing, which the reader would call a bound error.
    if (compressed.empty()) return base::Status::Fail("the file is empty");
    std::vector<uint8_t> data;
    try {
        data = LzfDecompress(compressed);
    } catch (const LzfError& e) {
        return base::Status::Fail(e.what());
    }
    return LoadConfigData(data);
}

}  // namespace table
