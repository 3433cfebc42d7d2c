#pragma once
// A small key/value store for settings that outlive the process (whole numbers, floats, texts),
// kept as one JSON file. Changes stay in memory until Save, which replaces the file atomically.
// A key holds one kind of value: setting it again with another kind replaces it, and reading it
// as another kind gives the caller's default. Safe from any thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "engine/FilesResult.h"

namespace engine {

class Preferences {
public:
    static constexpr std::string_view FileName = "Preferences.json";

    // Loads the file when it is there; a file that cannot be read or parsed is logged as a
    // warning and the store starts empty (the file is left alone until the next Save).
    explicit Preferences(std::string filePath);

    // The store of the current persistent data folder ("Preferences.json" in it). When the folder
    // has changed since the last call, the store is loaded afresh from the new folder and unsaved
    // changes of the old one are dropped: save before moving the folder.
    static Preferences& Shared();

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every key to the file (creating its folder when missing).
    FileStatus Save() const;

    std::string FilePath() const;

private:
    using Value = std::variant<int32_t, float, std::string>;
    void Load();

    std::string m_path;
    mutable std::mutex m_mutex;
    std::map<std::string, Value, std::less<>> m_values;
};

}  // namespace engine
