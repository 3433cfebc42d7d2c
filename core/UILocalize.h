#pragma once
// The texts of one language, by key. Every visible text of the client is a key; a key without a
// text shows as itself, and so does every key until the current language's texts have loaded.
//
// Texts load from "localize_" + language name + ".json" among the data files (LZF-compressed
// JSON: {"content": [{"key": ..., "value": ...}, ...]}), twice per start: when the device
// settings load, and again in the start-up machine's resource stage, which then reads the updated
// file when the hot update fetched one.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "config/DescText.h"
#include "core/LanguageType.h"
#include "engine/Component.h"

namespace Corvane {

enum class LoadStat : int32_t { Unload = 0, Loading = 1, LoadFinish = 2 };
using Localize_language = ::LanguageType;

class UILocalize : public engine::MonoBehaviour {
public:
    static inline UILocalize* Instance = nullptr;

    std::map<std::string, std::string, std::less<>> texts;
    LoadStat load = LoadStat::Unload;
    Localize_language langNow = Localize_language::en;
    // Run in order once the current load finishes.
    std::vector<std::function<void()>> loadedFinish;

    // Logs the language, sets langNow and loads. The file read is always that of the device
    // settings' language, which every caller passes.
    void SetLanguage(Localize_language language, std::function<void()> callback = {});
    // Queues the callback; starts a read unless one is running. A read that fails leaves the
    // texts as they were, goes back to Unload and keeps the callbacks for the next read.
    void LoadLocalization(std::function<void()> callback = {});
    // Adds the file's entries to the texts (a later entry of a key wins; keys missing from the
    // file keep their earlier texts) and marks the load finished. False for a text that is not
    // such a file (logged), which changes nothing.
    bool Load(std::string_view json);

    // The key's text: the key itself before a load, "" for "", a key "k|a|b" gives k's text
    // formatted with a and b.
    static std::string Get(std::string_view key);
    // The key's text formatted with the arguments by position. A text that cannot take them
    // (too few arguments, a broken placeholder) is given unformatted, logged.
    static std::string Get(std::string_view key, const std::vector<base::FormatArg>& args);
    template <class First, class... Rest>
    static std::string Get(std::string_view key, const First& first, const Rest&... rest) {
        return Get(key, std::vector<base::FormatArg>{base::FormatArg(first), base::FormatArg(rest)...});
    }
    std::string GetWithKey(std::string_view key) const;
    // Get as the configuration's descriptions take it (table::ConfigDescText::SetLocalizer).
    static table::ConfigDescText::Localizer DescLocalizer();
    bool ContainsKey(std::string_view key) const { return texts.find(key) != texts.end(); }

    // The file of a language: "localize_en.json".
    static std::string FileName(Localize_language language);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoaded(const std::string& text);
};

// A small seeded generator (a linear congruential step in the engine's number types).
class Random {
public:
    explicit Random(int64_t seed) : seed(seed) {}
    // start + a value from 0 to stop - start, the remainder taking the sign of the drawn value.
    // An empty range (stop = start - 1) gives start.
    int32_t RandInt(int32_t start, int32_t stop);

    int64_t seed;
};

}  // namespace Corvane
