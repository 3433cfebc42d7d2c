// The templates a battle load asks for, against what the sample bundles and the package's resource
// index hold: a name no bundle holds would leave a unit, an effect or a map piece without a view.
// The names come from the loading code itself (the preloading steps, the map builder's list), for
// every map on every side it is played on, with a set-up that asks for everything a sample battle
// can: every tower and monster row, every hero skin in turn with its god tower, every battle item,
// the card dungeon's and the test battle's extras.
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "base/AsciiCase.h"
#include "base/FileRead.h"
#include "battle/session/panels/BattleAssetPreload.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/view/render/MapElementCombine.h"
#include "battle/view/render/MapSceneBuilder.h"
#include "engine/Asset.h"
#include "tools/samplecheck/CheckContext.h"
#include "tutorial/GuideScene.h"

namespace samplecheck {

std::set<std::string> BundleTemplates(const nlohmann::json& doc) {
    std::set<std::string> names;
    if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) return names;
    for (const auto& a : doc["assets"]) {
        base::Result<engine::AssetEntry> entry = engine::ParseAssetEntry(a);
        if (entry && entry->kind == engine::AssetKind::GameObject)
            names.insert(base::AsciiLower(engine::AssetNameOf(entry->path)));
    }
    return names;
}

std::set<std::string> IndexTemplates(const nlohmann::json& doc) {
    std::set<std::string> paths;
    if (!doc.is_object()) return paths;
    for (const auto& [path, value] : doc.items()) {
        nlohmann::json withPath = value;
        if (!withPath.is_object()) continue;
        withPath["path"] = path;
        base::Result<engine::AssetEntry> entry = engine::ParseAssetEntry(withPath);
        if (entry && entry->kind == engine::AssetKind::GameObject) paths.insert(path);
    }
    return paths;
}

nlohmann::json ReadJson(const std::string& path) {
    base::Result<std::string> text = base::ReadFileText(path);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

namespace {

constexpr const char* kAssetName = "asset-name";
// Made in code, not loaded.
constexpr const char* kEmptyUnit = "emptyxyz";
constexpr const char* kAudioBundle = "audio";
constexpr const char* kCommonBundle = "common";

// Bundle -> the lower-cased names of its templates.
using Holders = std::map<std::string, std::set<std::string>>;

struct Asker {
    const ParsedMap& map;
    int32_t side;
    std::vector<Refusal>& refusals;
    std::set<std::string> refused;

    void Refuse(const std::string& what, const std::string& name, const std::string& detail) {
        if (!refused.insert(what + " " + name).second) return;
        refusals.push_back({map.source->path,
                            map.source->name + " side " + std::to_string(side) + " " + what + " " + name, kAssetName,
                            detail});
    }
};

// A template read by name: the bundle of the lower-cased name holding a template of that name.
void NeedBundleTemplate(Asker& a, const Holders& bundles, const std::string& what, const std::string& name) {
    if (name.empty() || name == kEmptyUnit) return;
    const std::string lower = base::AsciiLower(name);
    auto it = bundles.find(lower);
    if (it == bundles.end())
        a.Refuse(what, name, "no bundle \"" + lower + "\"");
    else if (!it->second.count(lower))
        a.Refuse(what, name, "the bundle \"" + lower + "\" holds no template \"" + lower + "\"");
}

// The battle set-ups of one map side whose preloading asks for every name a sample battle can.
std::vector<std::unique_ptr<BattleInfo>> AllAsking(const table::Config& c) {
    std::vector<std::unique_ptr<BattleInfo>> out;
    for (const auto& skin : c.HeroSkin) {
        auto info = std::make_unique<BattleInfo>();
        info->PoolAllUnit = true;
        info->BattleType = table::BattleType::Dungen;
        info->IsTest = true;
        info->hero.ID = skin.HeroId;
        info->hero.Skin = skin.ItemId;
        if (c.GetGodTowerByid(skin.HeroId, nullptr)) {
            BattleInfo::Hero god;
            god.ID = skin.HeroId;
            god.Skin = skin.ItemId;
            info->godTowers.push_back(god);
        }
        for (const auto& prop : c.Prop) info->PropList.push_back({prop.Id, 1});
        out.push_back(std::move(info));
    }
    if (out.empty()) out.push_back(std::make_unique<BattleInfo>());
    return out;
}

}  // namespace

std::vector<Refusal> CheckAssetNames(const SampleInput& input, const std::vector<BundleSource>& bundles,
                                     const std::string& resourceIndexPath) {
    std::vector<Refusal> refusals;
    if (bundles.empty() || !input.config) return refusals;
    Holders holders;
    for (const BundleSource& b : bundles) holders[b.name] = BundleTemplates(ReadJson(b.path));
    const std::set<std::string> resources =
        resourceIndexPath.empty() ? std::set<std::string>() : IndexTemplates(ReadJson(resourceIndexPath));
    const std::string indexFile = resourceIndexPath.empty() ? std::string("Resources.json") : resourceIndexPath;

    Checker k(input);
    ParseMaps(k);
    const table::Config& c = *input.config;
    const std::vector<std::unique_ptr<BattleInfo>> setups = AllAsking(c);
    std::set<std::string> resourcePathsAsked = {"Battle/battle", "Battle/HitObj"};
    for (const ParsedMap& m : k.maps) {
        for (const auto& [side, mif] : m.bySide) {
            Asker a{m, side, refusals, {}};
            for (const auto& own : setups) {
                BattleAssetPreload preload(c, *own, *mif);
                for (const std::string& name : preload.UnitNames()) NeedBundleTemplate(a, holders, "unit", name);
                for (const std::string& name : preload.EffectNames()) NeedBundleTemplate(a, holders, "effect", name);
                for (const std::string& path : preload.UIPaths(true)) resourcePathsAsked.insert(path);
            }
            for (const std::string& name : BattleAssetPreload::PathNames())
                NeedBundleTemplate(a, holders, "road", name);
            // The map builder asks the tile cache, which holds "common" and the map's style bundles,
            // by the lower-cased name; the previews place the event models too.
            std::vector<std::string> cache = {kCommonBundle};
            for (EnumMapType style : mif->MapTypes) cache.push_back(MapElementCombine::StyleBundle(style));
            for (const std::string& name : MapSceneBuilder::AskedNames(*mif, Quality::High, true)) {
                const std::string lower = base::AsciiLower(name);
                bool held = false;
                for (const std::string& bundle : cache)
                    if (auto it = holders.find(bundle); it != holders.end() && it->second.count(lower)) held = true;
                if (!held) {
                    std::string in;
                    for (const std::string& bundle : cache) in += (in.empty() ? "\"" : ", \"") + bundle + "\"";
                    a.Refuse("piece", name, "no template \"" + lower + "\" in " + in);
                }
            }
        }
    }
    for (const std::string& path : resourcePathsAsked)
        if (!resources.count(path))
            refusals.push_back(
                {indexFile, "resource " + path, kAssetName, "the package's resource index holds no template there"});
    // The guide's own battle templates, asked by name whatever the map.
    for (const char* name : kGuideBattleTemplates) {
        auto it = holders.find(name);
        if (it == holders.end() || !it->second.count(name))
            refusals.push_back({bundles.front().path, "guide template " + std::string(name), kAssetName,
                                "no bundle \"" + std::string(name) + "\" holding that template"});
    }
    if (!holders.count(kAudioBundle))
        refusals.push_back({bundles.front().path, "bundle audio", kAssetName,
                            "no bundle \"audio\", whose templates are the battle's sounds"});
    return refusals;
}

}  // namespace samplecheck
