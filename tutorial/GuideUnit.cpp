/*
 * Fills a slot of the interface with a looping unit model every time the component is enabled. The
 * pool is shared by name between all such components, so the template is loaded and its limits set
 * by whichever one first needs that unit. UnitName and AnimName have to be set before the
 * component is enabled, since OnEnable reads them at once.
 */
#include "tutorial/GuideUnit.h"

#include <memory>

#include "core/ResManager.h"
#include "core/XUtility.h"
#include "engine/Animator.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

void GuideUnit::OnEnable() {
    engine::Transform* self = transform();
    if (self->childCount() > 0) engine::Object::Destroy(self->GetChild(0)->gameObject());
    engine::SpawnPool* pool = engine::PoolManager::Get(kPoolName);
    if (!pool) pool = engine::PoolManager::Create(kPoolName);
    if (!pool->HasPrefab(UnitName)) {
        engine::GameObject* prefab = ResManager::Instance ? ResManager::Instance->LoadPrefab(UnitName) : nullptr;
        // The old child has already been dropped by now, so a missing template leaves the slot
        // empty.
        if (!prefab) {
            engine::Debug::LogError("GuideUnit: no unit model \"" + UnitName + "\"");
            return;
        }
        auto settings = std::make_unique<engine::PrefabPool>(prefab);
        settings->preloadAmount = 2;
        settings->limitInstances = false;
        settings->cullDespawned = true;
        settings->cullDelay = 200;
        settings->cullMaxPerPass = 3;
        pool->CreatePrefabPool(std::move(settings));
    }
    engine::Transform* unit = pool->Spawn(UnitName, self);
    if (!unit) return;
    XUtility::SetLayerRecursively(unit->gameObject(), "UI");
    // A pooled instance may still carry the placement of its last use, so position, rotation and
    // scale are all set again.
    unit->SetLocalPosition(engine::Vector3(0, 0, 0));
    unit->SetLocalRotation(engine::Quaternion::identity());
    unit->SetLocalScale(engine::Vector3(kScale, kScale, kScale));
    if (auto* animation = unit->gameObject()->GetComponentInChildren<engine::Animation>(true)) {
        // The state is null when the model has no clip of that name; looping is set before the
        // clip starts.
        if (engine::AnimationState* state = (*animation)[AnimName]) state->wrapMode = engine::WrapMode::Loop;
        animation->Play(AnimName);
    }
    if (UnitName == "catapult1") {
        // The catapult's model is drawn lying on its side.
        unit->SetLocalEulerAngles(engine::Vector3(-85, 26, 150));
    } else if (engine::Transform* rotate = unit->FindDeep("Rotate")) {
        rotate->SetLocalRotation(engine::Quaternion::identity());
    }
}
