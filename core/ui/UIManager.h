#pragma once
// The panel manager: the one component through which every screen is shown and hidden. It finds
// the panels (a UI object named after each UIPanel value under "UIRoot/UIpanel" or
// "UIRoot/SortedPanel", carrying a UIController), keeps the window stack, opens panels with their
// arguments, closes them by value or by controller, routes the back key to the top panel, hides
// the panels below a full-screen model panel, queues the pop-ups so they appear one at a time,
// reports opens and closes to the game server (message 149) and tells the tutorial engine about
// every open. It also serves the overlays, the UI canvas and camera, sprite and texture lookups,
// list-item cloning, delayed callbacks and the map previews' cache.
//
// Layers above install what it calls upward (core/ui/UIHooks.h): the server sender, the guide
// listener, the campaign map's touch source.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/Event.h"
#include "base/OrderedMap.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/UIArgs.h"
#include "core/ui/UIController.h"
#include "core/ui/UIHooks.h"
#include "core/ui/UIPanel.h"
#include "core/ui/WidgetHooks.h"
#include "engine/Component.h"

class MapInfo;
class MapInfoLoad;

namespace engine {
class Canvas;
class Camera;
class GameObject;
class Image;
class Sprite;
class Texture2D;
struct Material;
class Transform;
}  // namespace engine

// One queued pop-up: its arguments as loose values (m_objs) and, queued typed, as the struct
// (m_args, which Args<A>() reads).
struct TipsPanel {
    UIPanel m_panel = UIPanel::Battle;
    UIObjects m_objs;
    std::any m_args;
    // How its open hands the controller the arguments.
    std::function<bool(UIController& controller, std::string& why)> m_take;
    bool m_closed = false;
    template <class A>
    const A* Args() const {
        return std::any_cast<A>(&m_args);
    }
};

class UIManager : public engine::MonoBehaviour {
public:
    static inline UIManager* Instance = nullptr;
    static constexpr int32_t kOperateWindowsTag = 149;

    // Each panel this manager opened, once, in the order of its first open: what a run of the client
    // reached. Nothing in the client decides by it; a test that drives the client along a player's
    // routes reads it.
    const std::vector<UIPanel>& PanelsOpened() const { return m_panels_opened; }

    // ---- registry ------------------------------------------------------------------------
    engine::GameObject* UIRoot = nullptr;
    engine::GameObject* PanelRoot = nullptr;
    engine::GameObject* GuideRoot = nullptr;
    engine::GameObject* SortedRoot = nullptr;
    // "UIRoot/SortedPanel/Tips" (its floating-tips controller lives on it) and the overlays.
    engine::GameObject* Tips = nullptr;
    engine::GameObject* m_obj_waiting = nullptr;
    engine::GameObject* m_obj_waiting2 = nullptr;
    engine::GameObject* m_obj_masks = nullptr;
    engine::GameObject* SwitchScene = nullptr;
    // The scene objects of the tower screen's backdrop and of the campaign map preview.
    engine::GameObject* MapLoader = nullptr;
    engine::GameObject* MapPveLoader = nullptr;

    // The registration pass; may run any number of times, the first registration of a value wins.
    void LoadPanel();
    // The panel object of that name under the auto-sorted root, else under the sorted root, with
    // IsAutoSort set accordingly; nullptr when neither has one with a controller.
    UIController* FindUIController(std::string_view name);
    bool Loaded() const { return m_loaded; }
    // The registered controller; nullptr and an error line for a value not registered.
    UIController* GetUI(UIPanel panel) const;
    // nullptr and an error line also when the controller is of another class.
    template <class T>
    T* GetUI(UIPanel panel) const {
        UIController* c = GetUI(panel);
        if (!c) return nullptr;
        // The panel's own class is told by one compare of its type: screens and views ask for
        // theirs in every frame, and a cast through the class tree costs far more.
        if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
        T* t = dynamic_cast<T*>(c);
        if (!t) LogWrongClass(panel);
        return t;
    }
    bool IsRegistered(UIPanel panel) const { return m_panelControllerMap.count(panel) != 0; }
    // A panel of the list by its controller class; nullptr, without an error line, while it is
    // not registered.
    template <class C>
    static C* Panel() {
        UIManager* ui = Instance;
        if (!ui || !ui->IsRegistered(PanelOf<C>::value)) return nullptr;
        return ui->GetUI<C>(PanelOf<C>::value);
    }
    // The same, nullptr without an error line also when a controller of another class stands in
    // the panel's place (a test's stand-in): for the callers that simply skip what is not there.
    template <class C>
    static C* FindPanel() {
        UIManager* ui = Instance;
        if (!ui || !ui->IsRegistered(PanelOf<C>::value)) return nullptr;
        return dynamic_cast<C*>(ui->GetUI(PanelOf<C>::value));
    }
    // The value of a registered controller.
    bool TryGetPanel(const UIController* controller, UIPanel& panel) const;

    // ---- open, close, stack --------------------------------------------------------------
    std::vector<UIPanel> opentable;
    bool enable_back_key = true;
    // Oldest first; the first is the pop-up being shown.
    std::vector<std::shared_ptr<TipsPanel>> m_tips_panels;
    std::function<void()> on_tips_over;

    // Opens by value (the road of code that does not know the controller: managers, guides,
    // the console, server notices): the controller takes the arguments into its typed Args
    // (core/ui/PanelArgs.h). The controller, or nullptr when the panel is not registered yet (the
    // open then waits for its registration, checked every 0.5 s, and happens then), or when the
    // arguments are not of the types the panel declares or one of its slots found nothing: then
    // an error line names the panel and why, and nothing opens.
    static UIController* Open(UIPanel panel, UIObjects objs = {});
    template <class... Args>
    static UIController* OpenWith(UIPanel panel, Args&&... args) {
        return Open(panel, UIObjects{std::any(std::forward<Args>(args))...});
    }
    // Opens the panel that takes the struct (the one line of the panel list that names it) with
    // it: the typed road of managers and panels alike, UIManager::Open(ChestArgs{...}).
    template <OnePanelArgs A>
    static UIController* Open(A args) {
        return OpenTyped(PanelTaking<A>, std::move(args));
    }
    // Opens that panel with its typed arguments, for a struct several panels take:
    // UIManager::Open<UIPanel::WinOops>({.message = text}).
    template <UIPanel P>
    static UIController* Open(typename PanelArgsOf<P>::type args) {
        return OpenTyped(P, std::move(args));
    }
    // Opens a panel of the list by its controller class with its typed arguments.
    template <class C>
    static C* Open(typename C::Args args = {}) {
        UIController* opened = OpenTyped(PanelOf<C>::value, std::move(args));
        return opened ? dynamic_cast<C*>(opened) : nullptr;
    }
    // Sends a close report, then closes by controller (which sends another).
    static void Close(UIPanel panel);
    static void Close(UIController* controller);
    static bool IsOpened(UIPanel panel);
    // Asked only with a non-empty stack; Battle (0) otherwise.
    static UIPanel TopPanel();
    static void CloseAll();
    static void CloseAllButMain();
    void EnableBackKey(bool enable) { enable_back_key = enable; }
    void SetOpenedUIVisible(bool visible, const std::vector<UIController*>& excludeUI);
    void AddTipsPanel(UIPanel panel, UIObjects objs = {});
    // Queues the pop-up that takes the struct (or the one named) with its typed arguments.
    template <OnePanelArgs A>
    void AddTipsPanel(A args) {
        AddTypedTips(PanelTaking<A>, std::move(args));
    }
    template <UIPanel P>
    void AddTipsPanel(typename PanelArgsOf<P>::type args) {
        AddTypedTips(P, std::move(args));
    }
    // Shows the help page whose address is the text of the key.
    void OpenHelp(std::string_view link);
    static void SubMitWinInfo(UIPanel panel, bool open);
    // The backdrop of the topmost open panel that has one shows; every lower one hides.
    static void RefreshBlur();

    // ---- hooks ---------------------------------------------------------------------------
    void SetServerSender(UIServerSender* sender) { m_sender = sender; }
    UIServerSender* serverSender() const { return m_sender; }
    void SetGuideListener(UIGuideListener* listener) { m_guide = listener; }
    UIGuideListener* guideListener() const { return m_guide; }
    void SetMapTouchSource(UIMapTouchSource* source) { m_mapTouch = source; }
    UIMapTouchSource* mapTouchSource() const { return m_mapTouch; }
    // The common widgets' hooks (core/ui/WidgetHooks.h).
    void SetHeroLookSource(UIHeroLookSource* source) { m_heroLooks = source; }
    UIHeroLookSource* heroLookSource() const { return m_heroLooks; }
    void SetLoadingTipsSource(UILoadingTipsSource* source) { m_loadingTips = source; }
    UILoadingTipsSource* loadingTipsSource() const { return m_loadingTips; }
    void SetTechEvents(UITechEvents* events) { m_techEvents = events; }
    UITechEvents* techEvents() const { return m_techEvents; }
    void SetMapBuilder(UIMapBuilder* builder) { m_mapBuilder = builder; }
    UIMapBuilder* mapBuilder() const { return m_mapBuilder; }

    // ---- overlays and the tutorial layer -------------------------------------------------
    void SetActiveWaiting(bool active);
    void SetActivePurchaseWaiting(bool active);
    void SetActiveMasks(bool active);
    void LoadGuide();

    // ---- canvas, sprites, materials ------------------------------------------------------
    engine::Canvas* Canvas();
    engine::Camera* UICamera();
    std::shared_ptr<engine::Sprite> GetSprite(std::string_view sprite_name) const;
    std::shared_ptr<engine::Texture2D> GetSpritePlayerIcon() const;
    std::shared_ptr<engine::Texture2D> GetTextureByPropName(std::string_view name) const;
    std::shared_ptr<engine::Texture2D> GetTextureByTowerSkillName(std::string_view name) const;
    std::shared_ptr<engine::Material> GetMeaterial(std::string_view name) const;
    void GrayTo(engine::Image* image) const;
    void GrayBack(engine::Image* image) const;
    std::shared_ptr<engine::Material> m_material_gray;

    // ---- list items ----------------------------------------------------------------------
    static engine::GameObject* CloneChildren(engine::GameObject* model);
    template <class T>
    static T* CloneChildren(T* component) {
        if (!component) return nullptr;
        engine::GameObject* copy = CloneChildren(component->gameObject());
        return copy ? copy->template GetComponent<T>() : nullptr;
    }
    static engine::GameObject* CloneChildrenActive(engine::GameObject* model, bool active);
    static void ClearChildren(std::vector<engine::GameObject*>& objects);
    template <class T>
    static void ClearChildren(std::vector<T*>& components) {
        std::vector<engine::GameObject*> objects;
        for (T* c : components)
            if (c) objects.push_back(c->gameObject());
        ClearChildren(objects);
        components.clear();
    }
    template <class K, class V>
    static void ClearChildren(std::map<K, V*>& components) {
        for (auto& [key, c] : components)
            if (c) DestroyObject(c->gameObject());
        components.clear();
    }
    template <class K, class V>
    static void ClearChildren(base::OrderedMap<K, V*>& components) {
        for (auto& [key, c] : components)
            if (c) DestroyObject(c->gameObject());
        components.clear();
    }
    // The first `count` children of the template's parent become the visible items (new ones
    // made from the template where missing); the rest are hidden.
    static void ClonePrefab(engine::GameObject* prefab, int32_t count);
    static void ClonePrefab(engine::GameObject* parent, engine::GameObject* prefab, int32_t count);
    // The window of children startCount .. startCount + count - 1, shown and returned; every
    // child after it hidden; children before it untouched.
    static std::vector<engine::GameObject*> ClonePrefab(engine::GameObject* prefab, int32_t count, int32_t startCount);

    // ---- delayed callbacks ---------------------------------------------------------------
    // Runs the slot's newest action after `time` scaled seconds; a later call replaces the action.
    void WaitByTime(float time, std::function<void()> action);
    void WaitByTime2(float time, std::function<void()> action);
    std::function<void()> m_wait_action;
    std::function<void()> m_wait_action_2;

    // ---- map previews --------------------------------------------------------------------
    using MapAction = std::function<void(const MapInfo*)>;
    // The reader over the current configuration; nullptr without one.
    MapInfoLoad* GetMapInfoLoad();
    // Cached: the full parse (side 0) with `full`, else the lighter parse for the UI.
    void LoadMapInfo(const std::string& map_name, MapAction action, bool full);
    // Uncached, side 0.
    void LoadMapInfo(const std::string& map_name, MapAction action);
    // The map merged with an invading map (none when monsterId is empty), with the invasion's
    // boss when bossId is above 0; the callback gets the merged base map, which lives only for
    // the call (a caller that keeps it keeps a Clone).
    void LoadMapInfo(const std::string& pveId, const std::string& monsterId, int32_t difficultValue,
                     std::vector<int32_t> limits, int32_t doorId, MapAction callback, int32_t bossId = 0);
    // One file as both battle sides of a PvP match.
    void LoadPvpMapInfo(const std::string& map_name, std::function<void(const MapInfo*, const MapInfo*)> action,
                        bool full);
    size_t CachedMapCount(bool full) const { return full ? m_map_infoes.size() : m_map_ui_infoes.size(); }
    // Raised with the file name when a map file asked for by one of the loads above cannot be read
    // or does not parse (the load then calls nothing back): whoever waits for a map learns that it
    // will not come.
    base::Event<const std::string&> on_map_failed;
    // Builds the map's scene objects under the root with the installed map builder (with its
    // event models), then calls `finish`; without a builder nothing is built (logged) and `finish`
    // is called at once.
    void MapGenerate(MapInfo& map, engine::Transform* root, std::function<void()> finish);

    // ---- other ---------------------------------------------------------------------------
    void OpenGameobject(UIPanel panel);
    void CloseGameobject(UIPanel panel);
    // One log line: every child of "UIRoot", each of its children as "name-index,", ";" after each.
    std::string ShowUIIndex() const;

    UIManager();
    ~UIManager() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // How an open hands a controller its arguments: false, with the reason, refuses the open.
    using ArgsTaker = std::function<bool(UIController& controller, std::string& why)>;
    template <class A>
    static ArgsTaker TypedTaker(A args) {
        auto loose = std::make_shared<UIObjects>(panelargs::ToPositions(args));
        auto set = std::make_shared<std::any>(std::move(args));
        return [set, loose](UIController& c, std::string& why) { return c.TakeTypedArgs(*set, *loose, why); };
    }
    template <class A>
    static UIController* OpenTyped(UIPanel panel, A args) {
        return OpenWithTaker(panel, TypedTaker(std::move(args)));
    }
    template <class A>
    void AddTypedTips(UIPanel panel, A args) {
        auto entry = std::make_shared<TipsPanel>();
        entry->m_panel = panel;
        entry->m_objs = panelargs::ToPositions(args);
        entry->m_args = args;
        QueueTips(std::move(entry), TypedTaker(std::move(args)));
    }
    void QueueTips(std::shared_ptr<TipsPanel> entry, ArgsTaker take);
    static UIController* OpenWithTaker(UIPanel panel, ArgsTaker take);
    engine::Routine DeferredOpen(UIPanel panel, ArgsTaker take);
    engine::Routine TipsRoutine();
    engine::Routine WaitRoutine(float time, int32_t slot);
    void OpenTipsEntry(const std::shared_ptr<TipsPanel>& entry);
    void HidePanelObject(UIPanel panel, UIController* controller);
    void LoadMapText(const std::string& map_name, std::function<void(const std::string&)> done);
    static void DestroyObject(engine::GameObject* go);
    static void LogWrongClass(UIPanel panel);

    bool m_loaded = false;
    std::map<UIPanel, UIController*> m_panelControllerMap;
    std::map<const UIController*, UIPanel> m_controllerPanelMap;
    UIServerSender* m_sender = nullptr;
    UIGuideListener* m_guide = nullptr;
    UIMapTouchSource* m_mapTouch = nullptr;
    UIHeroLookSource* m_heroLooks = nullptr;
    UILoadingTipsSource* m_loadingTips = nullptr;
    UITechEvents* m_techEvents = nullptr;
    UIMapBuilder* m_mapBuilder = nullptr;
    bool m_tipsRunning = false;
    std::vector<UIPanel> m_panels_opened;

    engine::Canvas* m_canvas = nullptr;
    engine::Camera* m_uicamera = nullptr;

    std::unique_ptr<MapInfoLoad> m_map_load;
    const void* m_map_load_config = nullptr;
    MapAction m_action_load_map_info;
    std::map<std::string, std::unique_ptr<MapInfo>> m_map_infoes;
    std::map<std::string, std::unique_ptr<MapInfo>> m_map_ui_infoes;
};
