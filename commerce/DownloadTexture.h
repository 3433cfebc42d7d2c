#pragma once
// Pictures the server's tables name by address (gift packages, events): each is fetched once and
// kept as a file of the persistent folder under the name its table row gives, so that the next
// request, in this run or a later one, reads the file instead. Every picture that arrives, read or
// fetched, is also announced through DownloadEvent, so that screens which asked without a callback
// (the package tabs) take it when it comes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ManagerComponent.h"
#include "engine/Event.h"

namespace engine {
class Texture2D;
}

class DownloadTexture : public ManagerComponent<DownloadTexture> {
public:
    // Pictures carry no pixels here; the format is what the screen asked for, kept for the renderer.
    enum class TextureFormat { ARGB32, RGB24, RGBA32 };
    using Callback = std::function<void(const std::string& url, const std::shared_ptr<engine::Texture2D>& picture)>;

    // Raised on the main thread with (url, picture) for every picture that arrives.
    engine::Event<std::string, std::shared_ptr<engine::Texture2D>> DownloadEvent;

    // The file name comes from table data and names a file of the persistent folder: only a plain
    // file name is taken (not empty, no separator, not "." or ".."), else the request is logged
    // and nothing is fetched or written. A file already there is read at once; otherwise one fetch
    // per address runs (a second request while it runs waits for it), its bytes are written
    // atomically to the file, then each waiting callback runs and DownloadEvent is raised. A
    // failed fetch is logged and calls nothing, so the screens keep their default picture.
    void DownLoad(const std::string& url, const std::string& fileName, TextureFormat format = TextureFormat::ARGB32,
                  Callback callback = {});

    // Addresses being fetched now.
    bool InFlight(const std::string& url) const { return m_waiting.contains(url); }

private:
    void Deliver(const std::string& url, const std::shared_ptr<engine::Texture2D>& picture,
                 const std::vector<Callback>& callbacks);

    std::map<std::string, std::vector<Callback>> m_waiting;
};
