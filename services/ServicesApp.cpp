/*
 * Keeps the list of components that outside SDKs reach by message, and puts them into the game
 * scene. RegisterComponents fills the list and installs the language source and the platform
 * bridge; AddSceneListeners later walks the list and creates what is not there yet. It has to run
 * first, because a scene pass over an empty list creates nothing.
 */
#include "services/ServicesApp.h"

#include "core/Common.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "engine/SystemInfo.h"
#include "services/AppsFlyerHandle.h"
#include "services/SdkEventHandles.h"
#include "services/android/AndroidProxyBridge.h"
#include "services/channel/ChannelSdkEventHandle.h"
#include "services/publisher/TavroSdk.h"

namespace servicesapp {

namespace {

// A function-local static is built on first use, so a registration made early in the start still
// finds a constructed list.
std::vector<SceneListener>& List() {
    static std::vector<SceneListener> list;
    return list;
}

}  // namespace

void AddSceneListener(SceneListener listener) {
    for (SceneListener& old : List())
        if (old.name == listener.name) {
            // Replacing in place keeps the entry's position, and with it the order in which the
            // objects are made.
            old = std::move(listener);
            return;
        }
    List().push_back(std::move(listener));
}

const std::vector<SceneListener>& SceneListeners() { return List(); }

void RegisterComponents() {
    RegisterSceneListener<AppsFlyerHandle>("AppsFlyerHandle");
    RegisterSceneListener<TavroEventHandle>("TavroEventHandle");
    RegisterSceneListener<BrevikEventHandle>("BrevikEventHandle");
    RegisterSceneListener<ChannelSdkEventHandle>("ChannelSdkEventHandle");
    ChannelSdkEventHandle::RegisterMessages();
    brevik::BrevikListener::RegisterMessages();
    Tavro::TavroListener::RegisterMessages();
    // The default language of a first start on 10 and 11 is the SDK's.
    struct SdkLanguage : LanguageCodeSource {
        std::string LanguageCode() override { return Tavro::TavroSdk::GetInstance().GetLanguageCode(); }
    };
    // Static because Common keeps its address after this function returns. A repeated call
    // installs the same object again.
    static SdkLanguage language;
    Common::PublisherLanguageCode = &language;
    // The process's one bridge, as the platform's is.
    static AndroidProxyBridge bridge;
    engine::SystemInfo::Current().android = &bridge;
}

void AddSceneListeners() {
    for (const SceneListener& listener : List()) {
        // The object that the SDK's messages reach is the one to keep receiving them.
        if (engine::GameObject* found = engine::Messages::Receiver(listener.name))
            if (engine::Component* kept = found->GetComponent(listener.name)) {
                // kept is empty for a type without BindAgain, and calling an empty std::function
                // would throw.
                if (listener.kept) listener.kept(*kept);
                continue;
            }
        engine::GameObject* go = engine::GameObject::Create(listener.name);
        // Without this the object would go with its scene, and later SDK messages would find no
        // receiver.
        engine::Object::DontDestroyOnLoad(go);
        // The type name serves as object name too, which is how Receiver and GetComponent find the
        // pair on the next pass.
        go->AddComponent(listener.name);
    }
}

}  // namespace servicesapp
