#pragma once
// The clipboard watcher: a share text copied on another phone carries a record id between its
// first two "#". Whenever the game comes back to the foreground the clipboard is read; its id is
// handed to the share manager (which opens the records box once the client is ready) as soon as
// that manager exists and no guide runs, and only once: the last id taken is kept in the saved
// settings (`ShareRepId`), so the same text copied again, also after a restart, does nothing.
// Other clipboard text is neither logged nor kept. The application root adds it after its
// managers, for the whole run.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

class ReceiveData : public engine::MonoBehaviour {
public:
    // How often a waiting id looks again.
    static constexpr float kWait = 0.5f;

    ReceiveData() = default;
    ReceiveData(const ReceiveData&) = default;

    // Logs "OnReplay : <id>" and hands the id over when it can.
    void OnReplay(const std::string& rid);
    // The record id of a clipboard text: its second "#" part; none with fewer than two "#".
    static std::optional<std::string> RecordIdOf(const std::string& clip);

protected:
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine HandOver(std::string rid);
};
