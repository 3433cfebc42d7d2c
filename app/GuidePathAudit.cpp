/*
 * Checks whether the object paths used by the guide resolve in the interface as it stands now, and
 * sorts those that don't. Paths outside UIRoot are set aside uncounted; each remaining one is
 * counted as checked and ends up as found, as a list cell vouched for by its list, or as missing
 * under an owner. An owner is also marked failing when its objects ought to exist already. Because
 * the lookups run against live objects, the interface has to be built before the audit, or its
 * paths are reported missing.
 */
#include "app/GuidePathAudit.h"

#include <algorithm>
#include <string_view>

#include "base/TextSplit.h"
#include "core/XUtility.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIPanel.h"
#include "tutorial/content/GuidePaths.h"
#include "tutorial/model/GuideConfig.h"

namespace clientapp {
namespace {

constexpr std::string_view kGuideOwner = "Guide";

// Named after what fills them: a hero, an item, a rune or tower id, a row of a list.
constexpr std::string_view kListCells[] = {
    "UIRoot/UIpanel/HeroList/Window/Mask/Grid/Hero3",
    "UIRoot/UIpanel/InfoHero/Window/ExpAdd/Window/Grid/Item_Name_exp_book_1",
    "UIRoot/UIpanel/InfoTower/Window/WeaponInfo/List/Mask/Layout/Clone",
    "UIRoot/UIpanel/InfoTower/Window/WeaponInfo/List/Mask/Layout/Clone (1)",
    "UIRoot/UIpanel/InfoTower/Window/WeaponInfo/List/Mask/Layout/Clone (2)",
    "UIRoot/UIpanel/Tech/Window/Mask/Layout/List1/TowerIcon101",
    "UIRoot/UIpanel/RuneWeapon/Window/Mask/Grid/Artifact1",
    "UIRoot/UIpanel/RuneWeapon/InfoArtifact/Window/RuneList/Mask/Layout/List1/1602030",
    "UIRoot/UIpanel/Pve/Window/Team/Mask2/Grid/EditTeamTower201",
    "UIRoot/UIpanel/Museum/WinUpList/Window/Mask/Grid/1",
    "UIRoot/UIpanel/Museum/WinUpList/Window/Mask/Grid/5",
    "UIRoot/UIpanel/Museum/TouristDrop/Cache/1",
    "UIRoot/UIpanel/Museum/TouristDrop/Cache/2",
    "UIRoot/UIpanel/Museum/TouristDrop/Cache/3",
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridSkill/ToggleSkill(Clone)",
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit/BattleTowerIcon101",
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit/BattleTowerIcon201",
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit/BattleTowerIcon301",
    "UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit/BattleTowerIcon401",
};

// The slash test keeps siblings with a common prefix apart: for the node ".../Grid/1", the path
// ".../Grid/1/Icon" matches but ".../Grid/10" does not. The length is compared first, so the index
// stays inside the path.
bool AtOrBelow(std::string_view path, std::string_view node) {
    return path == node || (path.size() > node.size() && path.starts_with(node) && path[node.size()] == '/');
}

// Tells whether a panel of this name has a template entry, which is a narrower question than
// InList: a panel can be in the list of panels and have no template.
bool Built(std::string_view panel) {
    const auto& entries = PanelTemplates::Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const PanelTemplates::Entry& e) { return UIPanelName(e.panel) == panel; });
}

bool InList(std::string_view panel) {
    return std::any_of(kAllPanels.begin(), kAllPanels.end(), [&](UIPanel p) { return UIPanelName(p) == panel; });
}

}  // namespace

std::span<const std::string_view> GuideListCells() { return kListCells; }

GuidePathAudit AuditGuidePaths(const std::vector<std::string>& paths, std::span<const std::string_view> listCells) {
    GuidePathAudit audit;
    for (const std::string& path : paths) {
        const auto segments = base::Split(path, '/');
        // The segments are needed twice: the first decides whether the path belongs to the
        // interface, the second and third name the owner of a missing one.
        if (segments.front() != "UIRoot") {
            audit.scenePaths.push_back(path);
            continue;
        }
        ++audit.checked;
        // The direct lookup goes first, so a list cell that happens to exist now counts as found
        // and not as a list cell.
        if (XUtility::FindObjectByPath(path).object) {
            ++audit.found;
            continue;
        }
        // A cell a list makes when it fills, or an object inside one, is checked by its list.
        const auto cell =
            std::find_if(listCells.begin(), listCells.end(), [&](std::string_view c) { return AtOrBelow(path, c); });
        if (cell != listCells.end()) {
            // Cuts the last segment to get the parent: ".../Mask/Grid/5" is looked up as
            // ".../Mask/Grid". If that parent is absent too, the path falls through and is
            // reported as missing like any other.
            const std::string_view list = cell->substr(0, cell->rfind('/'));
            if (XUtility::FindObjectByPath(list).object) {
                audit.listCells.push_back(path);
                continue;
            }
        }
        std::string owner;
        // Stays true for the guide's own objects and for paths outside the two panel parents; only
        // a panel can be excused as not built yet.
        bool mustExist = true;
        if (segments.size() > 1 && segments[1] == kGuideOwner) {
            owner = kGuideOwner;
        } else if (segments.size() > 2 && (segments[1] == "UIpanel" || segments[1] == "SortedPanel")) {
            // The third segment is the panel: "UIRoot/UIpanel/Tech/Window" belongs to "Tech". A
            // panel that is listed but has no template is the one case where a missing path does
            // not make its owner fail.
            owner = std::string(segments[2]);
            // A name outside the list is a mistyped path: it can never resolve.
            mustExist = Built(owner) || !InList(owner);
        } else {
            owner = path;
        }
        // Indexing creates the owner's group on its first missing path. One owner can gather many
        // paths, so the search below keeps it from entering the failing list twice.
        audit.missing[owner].push_back(path);
        if (mustExist && std::find(audit.failing.begin(), audit.failing.end(), owner) == audit.failing.end())
            audit.failing.push_back(owner);
    }
    return audit;
}

// The content must be loaded before its paths are collected; the default list cells are used.
GuidePathAudit AuditBuiltInGuidePaths() {
    GuideConfig content;
    content.Load();
    return AuditGuidePaths(tutorial::GuideContentPaths(content));
}

std::vector<std::string> DescribeGuidePathAudit(const GuidePathAudit& audit) {
    std::vector<std::string> lines;
    const size_t cells = audit.listCells.size();
    // The missing count is what remains: 100 checked, 90 found and 4 list cells leave 6. The
    // unsigned subtraction cannot wrap, since each checked path lands in exactly one of the three
    // groups, and the result equals the sum of the group sizes printed below.
    lines.push_back("guide paths: " + std::to_string(audit.found) + " of " + std::to_string(audit.checked) +
                    " interface paths found, " + std::to_string(cells) + " list cells by their lists, " +
                    std::to_string(audit.checked - audit.found - cells) + " missing");
    // With nothing missing this loop prints no lines, and the report is just the totals and the
    // scene path count.
    for (const auto& [owner, paths] : audit.missing) {
        const bool failing = std::find(audit.failing.begin(), audit.failing.end(), owner) != audit.failing.end();
        lines.push_back("guide paths: " + owner + " (" + (failing ? "must exist" : "not built yet") +
                        "): " + std::to_string(paths.size()) + " missing");
        for (const std::string& path : paths) lines.push_back("guide paths:   " + path);
    }
    lines.push_back("guide paths: " + std::to_string(audit.scenePaths.size()) + " scene paths left to the scene runs");
    return lines;
}

}  // namespace clientapp
