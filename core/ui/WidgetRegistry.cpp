/*
 * Ties component classes to the type names under which the engine's ComponentRegistry can add them
 * to objects.
 */
#include "core/ui/WidgetRegistry.h"

#include "core/ui/EffectWidgets.h"
#include "core/ui/GameQuality.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/LinkImageText.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/LoadingWidgets.h"
#include "core/ui/Tips.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIPools.h"
#include "engine/ComponentRegistry.h"

// The strings are lookup keys: code or data that adds a component by name must use the exact
// spelling, "LodingSceneControl" included, so renaming a class must leave its string alone unless
// those users change too. Registering UIAutoFree and UIPool does not set their static instance
// pointers; that happens in Awake, once the component is on an object. A new widget that is to be
// added by name needs a line here.
void RegisterWidgetComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<UIAutoFree>("UIAutoFree");
    ComponentRegistry::Register<UIPool>("UIPool");
    ComponentRegistry::Register<Fps>("Fps");
    ComponentRegistry::Register<GameQuality>("GameQuality");
    ComponentRegistry::Register<AutoDespawn>("AutoDespawn");
    ComponentRegistry::Register<AutoFreeRawImage>("AutoFreeRawImage");
    ComponentRegistry::Register<EffectSpawn>("EffectSpawn");
    ComponentRegistry::Register<GoldFlyFx>("GoldFlyFx");
    ComponentRegistry::Register<SpriteBlink>("SpriteBlink");
    ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener");
    ComponentRegistry::Register<LongPressEventTrigger>("LongPressEventTrigger");
    ComponentRegistry::Register<ModelTouch>("ModelTouch");
    ComponentRegistry::Register<UIFollowTarget>("UIFollowTarget");
    ComponentRegistry::Register<TipsController>("TipsController");
    ComponentRegistry::Register<ItemIcon>("ItemIcon");
    ComponentRegistry::Register<LinkImageText>("LinkImageText");
    ComponentRegistry::Register<AutoHide>("AutoHide");
    ComponentRegistry::Register<TweenLevelUp>("TweenLevelUp");
    ComponentRegistry::Register<LodingSceneControl>("LodingSceneControl");
}
