#include "screens/common/MailTo.h"

#include <array>
#include <string>
#include <variant>

#include "base/Log.h"
#include "config/Config.h"
#include "core/LanguageType.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/SystemInfo.h"
#include "engine/WebForm.h"
#include "engine/ui/Selectable.h"
#include "modes/PveSystem.h"
#include "net/login/LoginManager.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"

namespace {

// A value as the mail writes it: a text as it stands, a number in decimal; empty when the caller
// gave fewer values than the kind reads.
std::string Arg(const std::vector<MailValue>& args, size_t i) {
    if (i >= args.size()) return {};
    if (const auto* text = std::get_if<std::string>(&args[i])) return *text;
    return std::to_string(std::get<int64_t>(args[i]));
}

// A support address is written into the link as it stands: only the characters of a plain
// address, so a configured text cannot add headers ("?", "&") or recipients (",").
bool PlainAddress(std::string_view address) {
    // The ranges are compared directly, so the bytes of non-ASCII letters, spaces and "%" are
    // refused too. An empty text passes.
    for (char c : address) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("@.-_+").find(c) != std::string_view::npos;
        if (!plain) return false;
    }
    return true;
}

// Both failures are logged and give an empty address; the link is still built and opened, just
// without a recipient.
std::string SupportAddress() {
    const table::Config* config = ResManager::Config.get();
    const auto channel = static_cast<int32_t>(Setting::ChannelType);
    const table::InternetDefine* row = config ? config->GetInternetByid(channel) : nullptr;
    if (!row) {
        base::LogWarning("MailTo: channel " + std::to_string(channel) + " has no Internet row: no address");
        return {};
    }
    if (!PlainAddress(row->Email)) {
        base::LogWarning("MailTo: the Email of channel " + std::to_string(channel) + " is not a plain address");
        return {};
    }
    return row->Email;
}

}  // namespace

std::string MailTo::MyEscapeURL(std::string_view text) { return engine::WebForm::Escape(text); }

std::string MailTo::TimeZoneHours(int32_t utcOffsetSeconds) {
    // The offset is read whole, so no second needs adding: adding one made a negative zone read
    // an hour short (UTC-5 as -4). A zone off the hour keeps its minutes.
    const int64_t offset = utcOffsetSeconds;
    // Taken in 64 bits, so negating even the smallest 32-bit value cannot overflow.
    const int64_t magnitude = offset < 0 ? -offset : offset;
    const int64_t hours = magnitude / 3600;
    // 19800 seconds give 5 hours and 1800 left over, so 30 minutes and "+5:30"; -18000 gives 5
    // hours, no minutes and "-5".
    const int64_t minutes = magnitude % 3600 / 60;
    std::string text = offset > 0 ? "+" : offset < 0 ? "-" : "";
    text += std::to_string(hours);
    // The ":0" pads a single digit, so 5 minutes read ":05" and not ":5".
    if (minutes != 0) text += (minutes < 10 ? ":0" : ":") + std::to_string(minutes);
    return text;
}

std::string_view MailTo::KindName(MailType type) {
    // Indexed by the numeric value of MailType, so the order here must follow the enumeration and
    // a new kind needs its name at the same position. A value outside the table gives an empty
    // name.
    static constexpr std::array<std::string_view, 12> kNames = {
        "LoginIssue",   "FeedBack",     "ReportVideo",    "ReportPvp", "PaymentIssue",   "Review",
        "TechnicalBug", "GameplayHelp", "AccountProblem", "Advices",   "ServerIssueLog", "Others"};
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)] : std::string_view();
}

void MailTo::RegisterType() { engine::ComponentRegistry::Register<MailTo>(kTypeName); }

// The button is looked up on this same object; without one the component stays idle, though
// OnclickOpen can still be called directly.
void MailTo::Awake() {
    m_button = gameObject()->GetComponent<engine::Button>();
    if (m_button) m_button->onClick.AddListener([this] { OnclickOpen(); }, Life());
}

std::string MailTo::OnclickOpen() {
    // 1. The player's, the device's and the client's facts.
    const engine::SystemInfo& device = engine::SystemInfo::Current();
    const std::string P = engine::RuntimePlatformName(device.platform);
    const PlayerModel* player = accessors::LoadedPlayer();
    const std::string N = player ? player->m_name : "none";
    const std::string I = player ? std::to_string(player->m_player_id) : "none";
    // Left empty without a player or PvE system, which drops the "Player Level" line from the
    // body; the number written there is the star count.
    const std::string S = player && PveSystem::Instance ? std::to_string(PveSystem::Instance->Star()) : "";
    const DataUpdateList* list = LoginManager::Instance ? LoginManager::Instance->GetDataList() : nullptr;
    // The version of the login's data list comes first; the client's own setting stands in when
    // there is no list.
    const std::string V = list ? list->version : Setting::ClientVersion;

    // 2. The subject.
    const std::string who = " player " + N + "(" + I + ")";
    // Read only by the two report kinds, which expect the reported player's name, id and the video
    // in m_args, in that order. It is built for every kind, which is harmless because Arg gives an
    // empty text for a missing value.
    const std::string reported =
        "player " + Arg(m_args, 0) + "(" + Arg(m_args, 1) + ") is reported by " + N + "(" + I + ")";
    std::string subject;
    // There is no default: a Type outside the named kinds leaves the subject empty.
    switch (Type) {
        case MailType::LoginIssue: subject = "Login issue from " + P + who; break;
        case MailType::FeedBack: subject = "Feedback from " + P + who; break;
        case MailType::PaymentIssue: subject = "Payment issue from " + P + who; break;
        case MailType::Review: subject = "Review from " + P + who; break;
        case MailType::TechnicalBug: subject = "Bug from " + P + who; break;
        case MailType::GameplayHelp: subject = "Gameplay help from " + P + who; break;
        case MailType::AccountProblem: subject = "Account problem from " + P + who; break;
        case MailType::Advices: subject = "Advice from " + P + who; break;
        case MailType::ServerIssueLog: subject = "Server issue log from " + P + who; break;
        case MailType::Others: subject = "Other issues from " + P + who; break;
        // The platform runs into "player" without a space, as the mails always read.
        case MailType::ReportVideo: subject = P + reported + " through video " + Arg(m_args, 2); break;
        case MailType::ReportPvp: subject = P + reported + " on pvp through video " + Arg(m_args, 2); break;
    }

    // 3. The body: escaped lines joined by an escaped line feed.
    const std::string br = "%0A";
    std::string body;
    // For this kind the first argument is the log text, placed ahead of the facts.
    if (Type == MailType::ServerIssueLog) body += MyEscapeURL(Arg(m_args, 0)) + br;
    body += MyEscapeURL("Feedback Category: " + std::string(KindName(Type)));
    body += br + MyEscapeURL("Player Name: " + N);
    body += br + MyEscapeURL("Player ID: " + I);
    if (!S.empty()) body += br + MyEscapeURL("Player Level: " + S);
    body += br + MyEscapeURL("Device Model: " + device.deviceModel);
    body += br + MyEscapeURL("Device OS: " + device.operatingSystem);
    body += br + MyEscapeURL("System Language: " + engine::SystemLanguageName(device.systemLanguage));
    body += br + MyEscapeURL("Game Language: " + std::string(LanguageName(Setting::Language)));
    body += br + MyEscapeURL("Client: " + V);
    body += br + MyEscapeURL("Timezone:GMT " + TimeZoneHours(device.utcOffsetSeconds));
    // Anything other than a local network is reported as "3G/4G", including no connection at all.
    const bool wifi = device.internetReachability == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    body += br + MyEscapeURL(std::string("Connection Status: ") + (wifi ? "Wifi" : "3G/4G"));
    if (battleTime >= 1) body += br + MyEscapeURL("Battle TimeStamp: " + std::to_string(battleTime));
    body += br + MyEscapeURL(std::string(32, '-')) + br;

    // 4. The address, 5. the link, 6. logged and opened.
    MailAddress.clear();
    MailAddress = SupportAddress();
    // The subject is escaped here, but the body is not: its lines already are, and a second pass
    // would turn "%0A" into "%250A" and lose the line breaks.
    const std::string link = "mailto:" + MailAddress + "?subject=" + MyEscapeURL(subject) + "&body=" + body;
    base::LogInfo(link);
    engine::Application::OpenMailLink(link);
    return link;
}
