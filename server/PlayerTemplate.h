#pragma once
// A player template file (data/sample/player/*.json): {"player": <player.Player>, "mails":
// [<player.Mail>...], "answers": {...}} in the records' JSON form (server/RecordJson.h). A new
// account's player is a copy of "player" with its uid, its mail box a copy of "mails". "answers"
// (optional, an object) holds what the areas' answers take instead of their defaults, by message
// name (server/README.md lists them).
#include <string>

#include <nlohmann/json.hpp>

#include "base/Result.h"
#include "protocol/meta/mail.h"
#include "protocol/player/player.h"

namespace server {

struct PlayerTemplate {
    SprotoType::player::Player player;
    SprotoType::LoadMail::response mails;  // the mail box as LoadMail answers it
    nlohmann::json answers = nlohmann::json::object();
};

// The error names the file and the path of what is wrong.
base::Result<PlayerTemplate> ParsePlayerTemplate(const std::string& text, const std::string& name);
base::Result<PlayerTemplate> LoadPlayerTemplate(const std::string& path);
std::string PlayerTemplateToJson(const PlayerTemplate& t);

}  // namespace server
