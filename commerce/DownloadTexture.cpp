/*
 * Serves a picture from its kept file or by one fetch per address, then hands it to the waiting
 * callbacks and after them to DownloadEvent. m_waiting holds the running fetches: DownLoad adds an
 * entry before a fetch starts, and the success and failure handlers take it out.
 */
#include "commerce/DownloadTexture.h"

#include <optional>
#include <utility>

#include "base/Log.h"
#include "core/XFile.h"
#include "core/XUtility.h"
#include "engine/LifeToken.h"
#include "engine/Paths.h"

void DownloadTexture::DownLoad(const std::string& url, const std::string& fileName, TextureFormat format,
                               Callback callback) {
    (void)format;
    if (!engine::IsPlainFileName(fileName)) {
        base::LogWarning("DownLoad Pic refused, not a plain file name: " + engine::QuotePath(fileName) + " for " + url);
        return;
    }
    if (auto it = m_waiting.find(url); it != m_waiting.end()) {
        // A request that joins a running fetch adds just its callback; the file gets the name the
        // first request gave.
        if (callback) it->second.push_back(std::move(callback));
        return;
    }
    if (std::optional<std::vector<uint8_t>> kept = XFile::LoadPersisitentByteFile(fileName)) {
        std::vector<Callback> one;
        if (callback) one.push_back(std::move(callback));
        Deliver(url, XUtility::PictureOf(url, std::move(*kept)).texture, one);
        return;
    }
    // The entry is made even without a callback, because its presence marks the fetch as running.
    std::vector<Callback>& waiting = m_waiting[url];
    if (callback) waiting.push_back(std::move(callback));
    engine::Ref<DownloadTexture> self(this);
    XUtility::DownLoadTexture(
        url, 0, 0,
        [self, url, fileName](const XUtility::Picture& picture) {
            DownloadTexture* me = self.Get();
            if (!me) return;
            std::vector<Callback> callbacks;
            // Taken out before the callbacks run, so one that asks for this address again is not
            // added to a list already being served.
            if (auto node = me->m_waiting.extract(url)) callbacks = std::move(node.mapped());
            const base::Status written = XFile::CreatePersisitentFile(fileName, picture.bytes);
            if (!written.Ok()) base::LogWarning("DownLoad Pic not kept: " + written.Error());
            me->Deliver(url, picture.texture, callbacks);
        },
        // The failure is logged by the fetch; the address may be asked for again.
        [self, url] {
            if (DownloadTexture* me = self.Get()) me->m_waiting.erase(url);
        });
}

void DownloadTexture::Deliver(const std::string& url, const std::shared_ptr<engine::Texture2D>& picture,
                              const std::vector<Callback>& callbacks) {
    for (const Callback& callback : callbacks) callback(url, picture);
    DownloadEvent.Raise(url, picture);
}
