/*
 * Turns one configuration row and the id of the shared thing into a link and a picture address,
 * and follows the share to its end. Control runs from Share through Make to the social network's
 * dialog and comes back by callback to Outcome. A missing row stops it before the dialog opens,
 * and a share that did not go through is logged but not reported.
 */
#include "screens/heroes/ShareLink.h"

#include <utility>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "engine/WebForm.h"
#include "player/PlayerSystem.h"
#include "services/FBManager.h"

std::optional<ShareLink> ShareLink::Make(int32_t row, int32_t subject, std::string_view shownName) {
    const table::Config* config = ResManager::Config.get();
    const table::FaceBookShareDefine* share = config ? config->GetFaceBookShareByid(row) : nullptr;
    if (!share) {
        base::LogWarning("share row " + std::to_string(row) + " is missing: nothing to share");
        return std::nullopt;
    }
    const std::string id = std::to_string(subject);
    const std::string des = Corvane::UILocalize::Get(share->Des);
    const std::string title = Corvane::UILocalize::Get(share->Title, std::string(shownName));
    ShareLink made;
    made.link =
        share->Link + id + ".png&des=" + engine::WebForm::Escape(des) + "&title=" + engine::WebForm::Escape(title);
    made.image = share->ImageLink + id + ".png";
    return made;
}

void ShareLink::Share(const Request& request) {
    std::optional<ShareLink> made = Make(request.row, request.subject, request.shownName);
    if (!made || !FBManager::Instance) return;
    // The callback holds its own copy of request, because the caller's object may be gone when the
    // dialog answers.
    FBManager::Instance->LinkImage(made->link, request.title, request.content, made->image,
                                   [request](bool shared) { Outcome(request, shared); });
}

void ShareLink::Outcome(const Request& request, bool shared) {
    base::LogInfo(request.outcomeLine + (shared ? "True" : "False"));
    if (shared && PlayerSystem::Instance) PlayerSystem::Instance->CSShareGame(request.shareType, request.subject);
}
