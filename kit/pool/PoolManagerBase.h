#pragma once
// The object pool: inactive copies of templates kept ready under one holder node per pool type,
// handed out (moved, activated) and taken back (parked, renamed, deactivated) instead of being
// created and destroyed. A game reset takes every handed-out copy back. Main thread only.
#include <random>

#include "kit/core/PoolDictionaries.h"
#include "kit/core/Singleton.h"
#include "platform/core/Math.h"

namespace VelmoraSDKSlim {

class PoolManager;

class PoolManagerBase : public Singleton<PoolManager> {
public:
    /// The pool types and how each is filled; set on the scene object.
    DictionaryPoolTypeListPoolConfig PoolItemsDefinition;
    /// Handed-out copies, by type.
    DictionaryPoolTypeObjectList ActiveObjects;
    /// Idle copies, by type.
    DictionaryPoolTypeObjectList AvailableObjects;
    /// Parent of every type's holder.
    th::Ref<th::GameObject> PoolHolder;
    /// One holder node per type.
    DictionaryPoolTypeHolder PoolHolderType;

    /// With no definition, or a holder already built with a child per type: the lists are rebuilt
    /// from the holders' children. Otherwise the pool is built afresh: the manager's children are
    /// destroyed, then "Pool Holder", a holder per type and InitialQuantity copies of each.
    void OnCreatedEvent() override;
    /// OnCoreLoop_Reset follows the game's reset while the pool is enabled.
    void OnEnable() override;
    void OnDisable() override;
    /// A game reset: every handed-out copy given back, last first.
    virtual void OnCoreLoop_Reset();

    /// An idle copy of the type (a new one when none is idle), activated; nullptr when the pool
    /// has no template to copy. Throws std::out_of_range for a type that is not defined.
    th::GameObject* Dequeue(ePoolType i_Type);
    /// The same, moved to a world position before it is activated.
    th::GameObject* Dequeue(ePoolType i_Type, const th::Vector3& i_Position);
    /// Takes a copy back: out of the handed-out list, parked under its holder at the origin,
    /// renamed "<type> Pool " and deactivated. A copy that is idle already is left alone.
    void Queue(ePoolType i_Type, th::GameObject* i_Object);

    static void Reflect(th::Reflector<PoolManagerBase>& r);

private:
    void BuildHolders();
    void RebuildLists();
    void ClearRuntime();
    th::GameObject* DequeueObject(ePoolType i_Type);
    th::GameObject* MakeCopy(const th::Template* i_Template, th::GameObject& i_Holder,
                             const std::string& i_Name);
    th::GameObject& Holder(ePoolType i_Type);

    std::mt19937 m_Random{0x5eed};
};

} // namespace VelmoraSDKSlim
