#pragma once
// The whole guide content: the guides in creation order, the names list their steps' keys index,
// and the feature unlockings and hint objects. Built once by the content's calls (NewGuide, then
// the guide's own calls on `g`) or read from the content file (GuideFile.h); read-only afterwards.
//
// A config is moved, never copied: its guides share its names list, and `g` points into it.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tutorial/model/GuideModel.h"
#include "tutorial/model/GuideUnlocking.h"

class GuideConfig {
public:
    GuideConfig() : names(std::make_shared<std::vector<std::string>>()) {}
    GuideConfig(const GuideConfig&) = delete;
    GuideConfig& operator=(const GuideConfig&) = delete;
    GuideConfig(GuideConfig&&) = default;
    GuideConfig& operator=(GuideConfig&&) = default;

    // Creates the guide with the shared names list, appends it and makes it the current guide.
    // An id made before is logged and refused: nothing is returned and `g` stays the guide that
    // was current, so the calls that follow for that id land in it.
    GuideModel* NewGuide(int32_t id);
    // Appends a feature unlocking, its paths kept as text (not keys of the names list); checks
    // nothing.
    void NewUnlocking(GuideUnlockingType type, int32_t value, std::string realButton, std::string lockButton,
                      std::string tipKey);
    // Appends a hint object built from its kind and values (GuideTiping).
    void NewTips(GuideTipsType type, std::span<const GuideValue> values);
    void NewTips(GuideTipsType type, std::initializer_list<GuideValue> values) {
        NewTips(type, std::span<const GuideValue>(values.begin(), values.size()));
    }
    // Builds the built-in content into this freshly constructed config: every guide, then the
    // unlockings and the hint objects. Defined by the built-in content (tutorial/content/, library
    // tutorial_content), which whoever calls it links.
    void Load();

    GuideModel* g = nullptr;         // the guide being built; not part of the file
    std::vector<int32_t> guide_ids;  // the ids made so far; not part of the file
    // A guide stays where it is while the config lives (a deque never moves its elements when
    // one is appended).
    std::deque<GuideModel> guides;
    std::shared_ptr<std::vector<std::string>> names;
    std::vector<GuideUnlocking> unlockings;
    std::vector<GuideTiping> tipings;
};
