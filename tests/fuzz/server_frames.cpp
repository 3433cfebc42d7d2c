// Any bytes as the stream a client sends the local test server after its handshake: cut into
// frames, each header and body decoded and answered by the game side's handlers (accounts, log-in,
// player load, the recorded rest), as GameServer's pump hands them to TestGameServer. A frame that
// does not decode closes that client; nothing crashes, and the records stay within their bound.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Log.h"
#include "server/TestGameServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (base::SetLogEcho(false), true);
    (void)quiet;
    // A server of its own per input: accounts, log-ins and players made by one input are not met
    // by the next, and everything is freed with it.
    server::TestGameServer::Options options;
    options.game.records = 8;
    server::TestGameServer game(options);
    game.raw().FeedStream(std::span<const uint8_t>(data, size));
    if (game.Requests().size() > 8 || game.raw().ReceivedFrames().size() > 8) __builtin_trap();
    return 0;
}
