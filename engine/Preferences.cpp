/*
 * Keeps typed settings in a map under a mutex and moves them to and from a JSON file with one
 * section per kind: "int", "float" and "string". Load fills the map from those sections, the
 * getters and setters work on memory only, and Save writes the whole map back. Shared keeps one
 * store for the process and reloads it when the persistent data folder changes. A read problem is
 * logged and leaves the defaults in force, while a write problem is returned to the caller.
 */
#include "engine/Preferences.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/Files.h"
#include "engine/Paths.h"

namespace engine {
namespace {

using json = nlohmann::json;

// JSON has no infinity or NaN; those floats are kept as these texts.
json floatToJson(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Widening to double is exact, so the cast back in floatFromJson gives the same float: 0.1f is
    // stored as a longer decimal and still returns as 0.1f.
    return static_cast<double>(v);
}

bool floatFromJson(const json& j, float& out) {
    // A number without a fraction is accepted too, so 3 in the "float" section loads as 3.0f.
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

}  // namespace

// Load runs without the lock here, as no other thread can hold a reference to an object still
// being constructed.
Preferences::Preferences(std::string filePath) : m_path(std::move(filePath)) { Load(); }

Preferences& Preferences::Shared() {
    static std::mutex mutex;
    static Preferences shared{std::string()};
    static std::string folder;
    static bool loaded = false;
    // This lock guards the folder comparison and the reload, and is taken before the store's own
    // mutex. The getters and setters take only the latter, so the two are never locked in the
    // opposite order.
    std::lock_guard lock(mutex);
    std::string current = Paths::PersistentDataPath();
    // The loaded flag makes the first call go through even when the folder is still empty and so
    // equals the initial text.
    if (!loaded || current != folder) {
        // The same object is kept, so that references to it stay valid across a folder change.
        folder = current;
        loaded = true;
        // Path, clearing and loading change under one lock, so another thread using a reference it
        // already holds sees either the old store or the new one.
        std::lock_guard valuesLock(shared.m_mutex);
        shared.m_path = current.empty() ? std::string() : Paths::Join(current, FileName);
        // Load only adds or overwrites keys, so without this the old folder's values would remain.
        shared.m_values.clear();
        shared.Load();
    }
    return shared;
}

// Does not lock: Shared calls it with m_mutex already held, and locking again would be undefined
// for std::mutex. A missing file is normal on a first run and is not logged.
void Preferences::Load() {
    if (m_path.empty() || !Files::IsFile(m_path)) return;
    auto text = Files::ReadText(m_path);
    if (!text) {
        base::LogWarning("Preferences not loaded: " + text.Error());
        return;
    }
    // The false turns off exceptions; a syntax error gives a discarded value, tested below.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        base::LogWarning("Preferences not loaded: " + QuotePath(m_path) + " is not a JSON object");
        return;
    }
    // Sections by kind, so that a float that happens to be whole stays a float.
    if (auto it = doc.find("int"); it != doc.end() && it->is_object())
        for (auto& [key, value] : it->items())
            if (value.is_number_integer()) {
                // Read wide and then range-checked: 3000000000 is above the int32_t maximum of
                // 2147483647, so the key is skipped instead of being cut to a wrong number.
                auto v = value.get<int64_t>();
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                    m_values[key] = static_cast<int32_t>(v);
            }
    if (auto it = doc.find("float"); it != doc.end() && it->is_object())
        for (auto& [key, value] : it->items()) {
            float v = 0;
            if (floatFromJson(value, v)) m_values[key] = v;
        }
    // The sections are read in turn into one map, so a key present in several ends up with the
    // value from the last one, here the text.
    if (auto it = doc.find("string"); it != doc.end() && it->is_object())
        for (auto& [key, value] : it->items())
            if (value.is_string()) m_values[key] = value.get<std::string>();
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    std::lock_guard lock(m_mutex);
    // The map compares with std::less<>, so a string_view is looked up without building a
    // std::string.
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // get_if gives null when the key holds another kind, which leads to the default; nothing is
    // converted between int and float.
    auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(m_mutex);
    // Assigns the whole variant, so a float or text under this key is replaced along with its
    // kind.
    m_values.insert_or_assign(std::string(key), value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(key), value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return m_values.find(key) != m_values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(m_mutex);
    if (auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
}

void Preferences::DeleteAll() {
    std::lock_guard lock(m_mutex);
    m_values.clear();
}

std::string Preferences::FilePath() const {
    std::lock_guard lock(m_mutex);
    return m_path;
}

FileStatus Preferences::Save() const {
    // All three sections are written even when empty.
    json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
    std::string path;
    {
        // The lock covers only the copying into doc, so the path and values belong together while
        // other threads do not wait for the disk.
        std::lock_guard lock(m_mutex);
        path = m_path;
        for (auto& [key, value] : m_values) {
            if (auto* i = std::get_if<int32_t>(&value))
                doc["int"][key] = *i;
            else if (auto* f = std::get_if<float>(&value))
                doc["float"][key] = floatToJson(*f);
            else
                doc["string"][key] = std::get<std::string>(value);
        }
    }
    if (path.empty()) return FileStatus::Fail("Cannot save preferences: the persistent data folder is not set");
    // Invalid UTF-8 in a key or text is replaced rather than thrown out of dump().
    std::string text = doc.dump(1, '\t', false, json::error_handler_t::replace);
    return Files::WriteText(path, text, Bom::Without, MissingFolders::Create);
}

}  // namespace engine
