#pragma once
// A manager component that handles incoming messages: `Handlers` is its generated handler set
// (net/dispatch/<T>Handlers.h, from protocol/dispatch.txt), whose typed virtuals it overrides for
// the messages it handles. While it lives it is `Instance` and its set is bound on the network
// manager under the set's manager id, so that each row's message reaches this instance. It is
// created after the network manager (the root's order); without one nothing is bound.
#include "core/ManagerComponent.h"
#include "net/NetManager.h"

template <class T, class Handlers>
class BoundManager : public ManagerComponent<T>, public Handlers {
public:
    // A component kept through scene loads binds again on the network manager of a restart.
    void BindAgain() {
        m_boundOn = NetManager::Instance;
        if (m_boundOn) m_boundOn->Bind(*this);
    }

protected:
    void Awake() override {
        ManagerComponent<T>::Awake();
        m_boundOn = NetManager::Instance;
        if (m_boundOn) m_boundOn->Bind(*this);
    }
    void OnDestroy() override {
        // Only on the network manager it bound on, while that one lives: a restart's new root may
        // already have its own network manager.
        if (m_boundOn && m_boundOn == NetManager::Instance) m_boundOn->Unbind(*this);
        m_boundOn = nullptr;
        ManagerComponent<T>::OnDestroy();
    }

private:
    NetManager* m_boundOn = nullptr;
};
