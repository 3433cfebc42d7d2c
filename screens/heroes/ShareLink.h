#pragma once
// The share links of the announcement pop-ups (new hero, new skin, new tower): the link and
// picture made from a share row and the thing shared, handed to the social network's share-link
// dialog, and the report of a finished share to the game server.
//
// The link is the row's Link + the subject id + ".png&des=" + the localised Des + "&title=" + the
// localised Title with the subject's name as {0}; the two texts go into the link's query escaped
// (engine::WebForm::Escape), so a text holding "&", "#" or spaces arrives whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ShareLink {
    // The share rows (FaceBookShare) of the pop-ups.
    static constexpr int32_t kHeroRow = 1;
    static constexpr int32_t kTowerRow = 2;
    // The kinds the server's share report (1413) tells apart.
    static constexpr int32_t kHeroShare = 1;
    static constexpr int32_t kTowerShare = 2;
    static constexpr int32_t kSkinShare = 10;

    std::string link;
    std::string image;

    // Nothing, logged, without a configuration or a share row of that id.
    static std::optional<ShareLink> Make(int32_t row, int32_t subject, std::string_view shownName);

    // What one pop-up shares: its row and subject, the name shown in the title, the dialog's
    // title and content, the line its outcome is logged with, and the report's kind.
    struct Request {
        int32_t row = kHeroRow;
        int32_t subject = 0;
        std::string shownName;
        std::string title;
        std::string content;
        std::string outcomeLine;
        int32_t shareType = kHeroShare;
    };
    // Opens the share-link dialog (FBManager::LinkImage); its outcome goes to Outcome. Nothing
    // without a share row or the social network's manager.
    static void Share(const Request& request);
    // Logs the outcome line followed by "True" or "False"; a share that went through is reported
    // (PlayerSystem::CSShareGame with the kind and the subject).
    static void Outcome(const Request& request, bool shared);
};
