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
    static_cast<ConfigTables&>(ins) = std::move(filled);
}

std::unique_ptr<Config> LoadConfigData(std::span<const uint8_t> data, std::string* error) {
    try {
        DataReader reader(data, static_cast<int64_t>(data.size()));
        if (!reader.ReadHeader()) {
            if (error) *error = kCombinFileCrack;
            return nullptr;
        }
        auto config = std::make_unique<Config>();
        Config::Deserialize(*config, reader);
        return config;
    } catch (const TableFormatError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

base::Result<std::unique_ptr<Config>> ConfigFromBin(std::span<const uint8_t> compressed,
                                                    const std::vector<std::shared_ptr<LogTarget>>& logTargets) {
    std::string error;
    std::unique_ptr<Config> config = LoadConfigFile(compressed, &error);
    if (!config) return base::Status::Fail(error);
    for (const auto& target : logTargets) config->TableLogger.AddTarget(target);
    try {
        config->PreSet();
    } catch (const std::exception& e) {
        return base::Status::Fail(std::string("PreSet failed: ") + e.what());
    }
    return config;
}

std::unique_ptr<Config> LoadConfigFile(std::span<const uint8_t> compressed, std::string* error) {
    std::vector<uint8_t> data;
    try {
        data = LzfDecompress(compressed);
    } catch (const LzfError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return LoadConfigData(data, error);
}

}  // namespace table
