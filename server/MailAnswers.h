#pragma once
// The mail answers (108 the list, 116 the claim) over each account's mail box on the server, and
// the hook that sends a player a mail; installed by InstallGameAnswers.
#include <cstdint>

#include "protocol/player/social.h"

namespace server {

class TestGameServer;

void InstallMailAnswers(TestGameServer& server);

// Adds the mail to the account's box (replacing one of its id) and pushes it as MailNotify (109)
// to each of the account's clients. False for a uid without an account.
bool PushMail(TestGameServer& server, int64_t uid, const SprotoType::player::Mail& mail);

}  // namespace server
