#pragma once
// What the panel manager calls in the layers above it (core/ is below net/, modes/, tutorial/ and
// the screens). Each is an interface the upper layer implements and installs on the manager; with
// none installed the call does nothing (the map touch source: the queue waits).
#include <cstdint>
#include <functional>
#include <string>

#include "core/ui/UIPanel.h"
#include "engine/Component.h"
#include "engine/SystemInfo.h"

class MapInfo;
namespace engine {
class Transform;
}
namespace sproto {
class SprotoTypeBase;
}

// The server road (net/NetManager installs itself).
class UIServerSender {
public:
    virtual ~UIServerSender() = default;
    virtual void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) = 0;
};

// The tutorial engine, told after every successful open (tutorial/GuideManager).
class UIGuideListener {
public:
    virtual ~UIGuideListener() = default;
    virtual void OnOpenedUI(UIPanel panel) = 0;
};

// Whether the campaign map's touch handler exists yet (modes/PveSystem): the pop-up queue shows
// nothing before it does.
class UIMapTouchSource {
public:
    virtual ~UIMapTouchSource() = default;
    virtual bool HasMapTouch() const = 0;
};

// The builder of a map's scene objects (the battle view's map scene builder installs itself): the
// level windows' previews reach it through UIManager::MapGenerate.
class UIMapBuilder {
public:
    virtual ~UIMapBuilder() = default;
    // Builds the map's objects under the root over frames, with the models of its events, then
    // calls `finish` (when given).
    virtual void MapGenerate(MapInfo& map, engine::Transform* root, std::function<void()> finish) = 0;
};

// The help window on "HelpObj/HelpCanvas/Help", outside the panel registry: an interface of a
// component of that object (the screens' HelpController, a panel controller too, implements it).
class HelpWindow {
public:
    virtual ~HelpWindow() = default;
    // Loads the address into the window's web view.
    virtual void openUrl(const std::string& url) = 0;
    // Shows the window.
    virtual void Open() = 0;
};

// The settings screen's render-resolution switch (its SettingController implements it).
class ResolutionSwitcher {
public:
    virtual ~ResolutionSwitcher() = default;
    // Switches the render width to that quality level's, only when the screen is that wide.
    virtual void SwitchResolution(int32_t quality) = 0;
};

// The phone's OS SDK level, as the platform reports it (engine::SystemInfo).
class SystemVersion {
public:
    static int32_t getOSBuildVersion() { return engine::SystemInfo::Current().androidSdkLevel; }
};
