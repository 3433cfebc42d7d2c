#pragma once
// The login manager: the data list of the current data version and the download map that the hot
// update fills (it installs itself as the resource manager's data-list source and answers
// Setting::RepVersion while it lives), and the start-up stages that trust outside answers: the data
// version (2), the HTTP version check (3), the game server's version check (8) and the login
// notice. Each stage moves the machine on through the stage machine (net/login/LoadingStageMachine.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/DataUpdateList.h"
#include "core/LoadingStage.h"
#include "engine/Component.h"
#include "net/NetManager.h"
#include "net/StartupReaders.h"
#include "net/dispatch/LoginManagerHandlers.h"

class LoginManager : public engine::MonoBehaviour, public DataListSource, public netdispatch::LoginManagerHandlers {
public:
    static inline LoginManager* Instance = nullptr;
    // The saved data list in the persistent folder and the package's.
    static constexpr std::string_view DataListFileName = "data_list.dat";
    static constexpr std::string_view DataVersionFileName = "data_version.lua";
    // The seconds between the polls of the data list and between the check's requests: this
    // client's (tests shorten them), kept across its restarts and shared with no other client.
    struct Timing {
        float DataListPoll = 0.5f;
        float CheckRepeat = 5.0f;
    };
    static Timing& ClientTiming();

    // Unset until the data version stage has run.
    std::optional<DataUpdateList> DataList;
    // File name -> read from the download folder (true) or the package (false or absent).
    DownloadMap ResDic;

    const DataUpdateList* GetDataList() const override { return DataList ? &*DataList : nullptr; }
    DownloadMap& GetResDic() override { return ResDic; }

    // The stages' work; each ends by moving the machine on (or stays in its stage on a failure).
    void StartDataVersion();
    void StartHttpCheckVersion();
    void StartCheckVersion();
    // The version check's reply (1).
    void SCCheckVersion(const SprotoType::CheckVersion::response& reply) override;

    // The login notice from the check's address: the index, then the current language's text of
    // each notice, shown at most once per local day of the game clock (SettingDevice.NoticeDay).
    void StartLoginNotice(std::string address);
    // The notices shown last (index title and text), for the notice panel.
    struct NoticeText {
        std::string title;
        std::string text;
    };
    std::vector<NoticeText> m_notices;

    // The check requests sent since this manager was created (for the start-up report).
    int32_t m_check_requests = 0;

    // The funnel step of the analytics ("Loading:" and "newAccount"), when the analytics live.
    static void Funnel(LoadingStage stage, float step, std::string_view text);
    // The shortest decimal text of a step ("3", "3.1").
    static std::string StepText(float step);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine DataVersionRoutine();
    engine::Routine HttpCheckRoutine();
    engine::Routine NoticeRoutine(std::string address);
    // Acts on a valid reply; false when the machine stops here (update, maintenance, a jump).
    bool ActOnCheckReply(const CheckReply& reply);
    void SaveDataList() const;

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
