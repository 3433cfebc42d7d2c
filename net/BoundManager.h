#pragma once
// A manager component whose messages the network manager's tag table names: while it lives it is
// `Instance` and its operations are bound on the network manager under its type name, so that a
// row's message reaches this instance. It is created after the network manager (the root's
// order); without one nothing is bound. `T` names itself (`kName`, the table's manager name) and
// lists its operations (`Operations()`).
#include "core/ManagerComponent.h"
#include "net/NetManager.h"

template <class T>
class BoundManager : public ManagerComponent<T> {
protected:
    void Awake() override {
        ManagerComponent<T>::Awake();
        m_boundOn = NetManager::Instance;
        if (m_boundOn) m_boundOn->BindOperations(T::kName, static_cast<T*>(this), T::Operations());
    }
    void OnDestroy() override {
        // Only on the network manager it bound on, while that one lives: a restart's new root may
        // already have bound its own manager of this name.
        if (m_boundOn && m_boundOn == NetManager::Instance) m_boundOn->RemoveOperations(T::kName);
        m_boundOn = nullptr;
        ManagerComponent<T>::OnDestroy();
    }

private:
    NetManager* m_boundOn = nullptr;
};
