#pragma once
// A manager component of the root object: the one live instance of its class is `Instance`, set
// when it is added (Awake) and cleared when it is destroyed. Managers that so far only hold their
// place in the creation order derive from it; their features fill them in place.
#include "engine/Component.h"

template <class T>
class ManagerComponent : public engine::MonoBehaviour {
public:
    static inline T* Instance = nullptr;

protected:
    void Awake() override { Instance = static_cast<T*>(this); }
    void OnDestroy() override {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
    }
};
