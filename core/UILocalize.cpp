/*
 * Loads one language's texts into a map and answers lookups from it, and also holds a small seeded
 * number generator. A request queues its callback and starts a read through the resource manager;
 * the answer goes through OnLoaded to Load, which fills the map, and then the queued callbacks
 * run. The load state ties these together: it lets one read run at a time and decides whether
 * lookups use the map at all.
 */
#include "core/UILocalize.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "base/TextSplit.h"
#include "config/DescText.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "engine/Time.h"

namespace Corvane {

void UILocalize::Awake() { Instance = this; }

void UILocalize::OnDestroy() {
    // The test keeps a newer instance registered when an older one is destroyed after it.
    if (Instance == this) Instance = nullptr;
}

table::ConfigDescText::Localizer UILocalize::DescLocalizer() {
    return [](std::string_view key) { return Get(key); };
}

std::string UILocalize::FileName(Localize_language language) {
    return "localize_" + std::string(LanguageName(language)) + ".json";
}

void UILocalize::SetLanguage(Localize_language language, std::function<void()> callback) {
    base::LogInfo("<color=yellow>SetLanguage : " + std::string(LanguageName(language)) + "</color>");
    langNow = language;
    LoadLocalization(std::move(callback));
}

void UILocalize::LoadLocalization(std::function<void()> callback) {
    if (callback) loadedFinish.push_back(std::move(callback));
    // A request made during a read only leaves its callback in the queue, which the running read
    // empties when it succeeds.
    if (load == LoadStat::Loading) return;
    ResManager* res = ResManager::Instance;
    if (!res) {
        base::LogError("No resource manager to read the texts");
        return;
    }
    load = LoadStat::Loading;
    // langNow picks the file only when there is no save manager.
    const Localize_language language = SaveManager::Instance ? SaveManager::Instance->m_device.Language : langNow;
    // The answer may come after this component is gone, so both handlers ask the token before they
    // touch any member.
    auto life = Life();
    res->LoadTextUri(
        res->GetFilePath(FileName(language)),
        [this, life](const std::string& text) {
            if (life.Alive()) OnLoaded(text);
        },
        [this, life](const std::string&) {
            // Back to Unload with the callbacks kept, so that the next request reads again.
            if (life.Alive()) load = LoadStat::Unload;
        },
        true);
}

void UILocalize::OnLoaded(const std::string& text) {
    if (!Load(text)) {
        load = LoadStat::Unload;
        return;
    }
    base::LogInfo("localize finish" + base::ToText(static_cast<float>(engine::Time::realtimeSinceStartup())));
    // The queue is moved out before anything runs, so a callback that requests another load adds
    // to a fresh list instead of changing the one being walked.
    std::vector<std::function<void()>> callbacks = std::move(loadedFinish);
    loadedFinish.clear();
    for (const auto& callback : callbacks) callback();
}

bool UILocalize::Load(std::string_view json) {
    // With exceptions turned off, malformed JSON gives a discarded value that is not an object, so
    // it fails the same check as a wrong layout.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    const nlohmann::json* content = doc.is_object() && doc.contains("content") ? &doc["content"] : nullptr;
    if (!content || !content->is_array()) {
        base::LogError("The texts are not a localisation file");
        return false;
    }
    // Entries are gathered here first, so a bad one halfway through the file leaves the texts
    // untouched.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : *content) {
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains("value") ||
            !entry["value"].is_string()) {
            base::LogError("The texts hold an entry without a key and a value text");
            return false;
        }
        entries.emplace_back(entry["key"].get<std::string>(), entry["value"].get<std::string>());
    }
    for (auto& [key, value] : entries) texts.insert_or_assign(std::move(key), std::move(value));
    load = LoadStat::LoadFinish;
    return true;
}

std::string UILocalize::Get(std::string_view key) {
    if (!Instance) return std::string(key);
    return Instance->GetWithKey(key);
}

namespace {

std::string Formatted(std::string_view key, std::string text, const std::vector<base::FormatArg>& args) {
    try {
        return base::FormatList(text, args);
    } catch (const base::FormatError& e) {
        base::LogWarning("Text of " + std::string(key) + " shown unformatted: " + e.what());
        return text;
    }
}

}  // namespace

std::string UILocalize::Get(std::string_view key, const std::vector<base::FormatArg>& args) {
    return Formatted(key, Get(key), args);
}

std::string UILocalize::GetWithKey(std::string_view key) const {
    // Only Unload skips the map: during a repeated load the texts already held are still found.
    if (load == LoadStat::Unload) return std::string(key);
    if (key.empty()) return std::string();
    if (key.find('|') != std::string_view::npos) {
        std::vector<std::string_view> parts = base::Split(key, '|');
        std::vector<base::FormatArg> args;
        for (size_t i = 1; i < parts.size(); ++i) args.emplace_back(parts[i]);
        // The first part holds no separator, so this call goes just one level deeper. For "k|5" it
        // looks up "k" and formats its text with "5" as the first argument.
        return Formatted(parts[0], GetWithKey(parts[0]), args);
    }
    auto it = texts.find(key);
    return it == texts.end() ? std::string(key) : it->second;
}

int32_t Random::RandInt(int32_t start, int32_t stop) {
    // 64-bit wrap-around, written unsigned so that it is defined.
    seed = static_cast<int64_t>(static_cast<uint64_t>(seed) * 214013u + 2531011u);
    seed %= int64_t{4294967296};
    // A float keeps 24 significant bits, so large seeds are rounded before the floor; doubles or
    // an integer shift could change the sequence. From seed 1 the step gives 2745024, which floors
    // to 41 here, and RandInt(1, 6) returns 1 + 41 % 6 = 6.
    const float v = std::floor(static_cast<float>(seed) * (1.0f / 65536.0f));
    const auto w = static_cast<int32_t>(std::fmod(v, 32767.0f));
    // Widening first keeps the full int32_t span from overflowing. The zero test below prevents a
    // division by zero, and the seed has already advanced by then.
    const int64_t range = int64_t{stop} - start + 1;
    if (range == 0) return start;
    return static_cast<int32_t>(start + w % range);
}

}  // namespace Corvane
