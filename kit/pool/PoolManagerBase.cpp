/*
 * Keeps two lists per pool type, idle and handed out, and moves copies between them. Creation
 * either fills the idle lists from holders already in the scene or builds holders and copies from
 * the definitions, and this has to happen before anything is dequeued or queued. Both Dequeue
 * overloads go through DequeueObject, which moves a copy to the handed-out list or clones a new
 * one, and activate it last. Queue reverses that, and the game reset runs Queue over the
 * handed-out lists.
 */
#include "kit/pool/PoolManagerBase.h"

#include <algorithm>
#include <stdexcept>

#include "kit/core/Utils.h"
#include "kit/gameflow/GameManagerBase.h"
#include "kit/pool/PoolManager.h"
#include "platform/assets/Instantiate.h"

namespace VelmoraSDKSlim {

namespace {
constexpr const char* k_PoolSuffix = " Pool ";

// Compares by raw pointer, so it finds the very same object and not one with an equal name;
// returns end() when absent.
template <class L> auto FindObject(L& i_List, const th::GameObject* i_Object) {
    return std::find_if(i_List.begin(), i_List.end(), [&](const auto& r) { return r.Get() == i_Object; });
}
} // namespace

void PoolManagerBase::OnCreatedEvent() {
    Singleton<PoolManager>::OnCreatedEvent();
    // Only the counts are compared: three definitions and a holder with three children reuse the
    // scene's copies, while adding a fourth definition makes 4 against 3 and rebuilds everything.
    if (PoolItemsDefinition.empty() ||
        (PoolHolder && PoolItemsDefinition.Count() == PoolHolder->ChildCount())) {
        ClearRuntime();
        RebuildLists();
        return;
    }
    // Prebake: whatever hangs under the manager goes, then the holders and copies are made anew.
    th::GameObject& self = GetGameObject();
    // Counts down so that removing a child does not shift the ones still to be visited.
    for (std::size_t i = self.ChildCount(); i-- > 0;) GetEngine().DestroyImmediate(self.Child(i));
    ClearRuntime();
    BuildHolders();
}

// Leaves PoolHolder alone, because RebuildLists still compares children against it.
void PoolManagerBase::ClearRuntime() {
    ActiveObjects.Clear();
    AvailableObjects.Clear();
    PoolHolderType.Clear();
}

void PoolManagerBase::BuildHolders() {
    th::Engine& engine = GetEngine();
    th::GameObject* poolHolder = engine.CreateObject("Pool Holder", &GetGameObject());
    PoolHolder = poolHolder;
    for (const auto& [type, config] : PoolItemsDefinition) {
        const std::string name = PoolTypeName(type);
        th::GameObject* holder = engine.CreateObject(name, poolHolder);
        PoolHolderType[type] = holder;
        std::vector<th::Ref<th::GameObject>> copies;
        // InitialQuantity counts rounds, not copies, when a template list is used: quantity 2 with
        // three templates gives six copies, and the three of one round share the same number in
        // their name. Null templates are skipped.
        for (int i = 0; i < config.InitialQuantity; ++i) {
            const std::string copyName = name + k_PoolSuffix + std::to_string(i);
            if (config.UseList) {
                for (const auto& t : config.TemplateList)
                    if (t) copies.emplace_back(MakeCopy(t.Get(), *holder, copyName));
            } else if (config.Template) {
                copies.emplace_back(MakeCopy(config.Template.Get(), *holder, copyName));
            }
        }
        AvailableObjects[type] = SceneObjectList(std::move(copies));
        ActiveObjects[type] = SceneObjectList();
    }
}

// Holders are matched by type name, so a renamed one throws here. Every child counts as idle
// whatever its active state, and the handed-out lists start empty.
void PoolManagerBase::RebuildLists() {
    for (const auto& [type, config] : PoolItemsDefinition) {
        th::GameObject* holder = Utils::FindDeepChild(GetGameObject(), PoolTypeName(type));
        if (!holder)
            throw std::logic_error("PoolManager: no holder named '" + PoolTypeName(type) + "' under '" +
                                   GetGameObject().Path() + "'");
        PoolHolderType[type] = holder;
        std::vector<th::Ref<th::GameObject>> idle;
        for (std::size_t i = 0; i < holder->ChildCount(); ++i)
            if (holder->Child(i) != PoolHolder.Get()) idle.emplace_back(holder->Child(i));
        AvailableObjects[type] = SceneObjectList(std::move(idle));
        ActiveObjects[type] = SceneObjectList();
    }
}

// A copy made inactive under its holder: its hooks wait until it is handed out.
th::GameObject* PoolManagerBase::MakeCopy(const th::Template* i_Template, th::GameObject& i_Holder,
                                          const std::string& i_Name) {
    // Null tells the caller that there is nothing to clone; DequeueObject passes it on and records
    // no copy.
    if (!i_Template || !i_Template->Root()) return nullptr;
    th::Engine& engine = GetEngine();
    std::unique_ptr<th::GameObject> tree = th::CloneTree(engine, *i_Template->Root());
    tree->SetActive(false);
    tree->SetName(i_Name);
    return engine.Adopt(std::move(tree), &i_Holder);
}

// Looks up with Find because operator[] would add an empty entry for an unknown type.
th::GameObject& PoolManagerBase::Holder(ePoolType i_Type) {
    th::Ref<th::GameObject>* holder = PoolHolderType.Find(i_Type);
    if (!holder || !*holder) throw std::out_of_range("PoolManager: no pool of type " + PoolTypeName(i_Type));
    return **holder;
}

th::GameObject* PoolManagerBase::DequeueObject(ePoolType i_Type) {
    const PoolConfig* config = PoolItemsDefinition.Find(i_Type);
    if (!config) throw std::out_of_range("PoolManager: no pool of type " + PoolTypeName(i_Type));
    std::vector<th::Ref<th::GameObject>>& idle = AvailableObjects[i_Type].List;
    Utils::ClearNullInList(idle); // a copy someone destroyed is not handed out again
    th::GameObject* object = nullptr;
    if (!idle.empty()) {
        // A single-template pool takes the newest idle copy, which is also the cheapest to erase.
        // A list pool draws at random instead; the distribution includes both ends, so four idle
        // copies give 0 to 3, and the size must not be zero here.
        std::size_t at = idle.size() - 1;
        if (config->UseList) at = std::uniform_int_distribution<std::size_t>(0, idle.size() - 1)(m_Random);
        object = idle[at].Get();
        idle.erase(idle.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        // With nothing idle the pool grows by one copy, which joins the idle list later through
        // Queue. An empty template list leaves the source null.
        const th::Template* source = config->Template.Get();
        if (config->UseList) {
            source = nullptr;
            if (!config->TemplateList.empty())
                source = config
                             ->TemplateList[std::uniform_int_distribution<std::size_t>(
                                 0, config->TemplateList.size() - 1)(m_Random)]
                             .Get();
        }
        object = MakeCopy(source, Holder(i_Type), PoolTypeName(i_Type) + k_PoolSuffix);
        if (!object) return nullptr;
    }
    // Recorded before the caller activates the copy, so a hook that queues it during activation
    // finds it in this list.
    ActiveObjects[i_Type].List.emplace_back(object);
    return object;
}

th::GameObject* PoolManagerBase::Dequeue(ePoolType i_Type) {
    th::GameObject* object = DequeueObject(i_Type);
    if (object) object->SetActive(true);
    return object;
}

th::GameObject* PoolManagerBase::Dequeue(ePoolType i_Type, const th::Vector3& i_Position) {
    th::GameObject* object = DequeueObject(i_Type);
    if (!object) return nullptr;
    // Moved while still inactive, so hooks run by the activation already see the final position.
    object->GetTransform().SetPosition(i_Position);
    object->SetActive(true);
    return object;
}

void PoolManagerBase::Queue(ePoolType i_Type, th::GameObject* i_Object) {
    if (!i_Object) return;
    // Fetched first so that an undefined type throws before either list changes.
    th::GameObject& holder = Holder(i_Type);
    std::vector<th::Ref<th::GameObject>>& active = ActiveObjects[i_Type].List;
    if (auto it = FindObject(active, i_Object); it != active.end()) active.erase(it);
    std::vector<th::Ref<th::GameObject>>& idle = AvailableObjects[i_Type].List;
    // Without this check a copy queued twice would be listed twice and could be handed out to two
    // users at once. An object that was never handed out passes and joins the pool.
    if (FindObject(idle, i_Object) != idle.end()) return;
    idle.emplace_back(i_Object);
    i_Object->SetParent(&holder);
    i_Object->GetTransform().SetPosition({0, 0, 0});
    i_Object->GetTransform().SetRotation(th::Quaternion(1, 0, 0, 0));
    i_Object->SetName(PoolTypeName(i_Type) + k_PoolSuffix);
    i_Object->SetActive(false);
}

void PoolManagerBase::OnEnable() {
    Singleton<PoolManager>::OnEnable();
    GameManagerV1::GameManagerBase::OnGameReset.Add(this, &PoolManagerBase::OnCoreLoop_Reset);
}

// Must mirror OnEnable: the event is static, so a subscription left behind would still call this
// pool.
void PoolManagerBase::OnDisable() {
    Singleton<PoolManager>::OnDisable();
    GameManagerV1::GameManagerBase::OnGameReset.Remove(this, &PoolManagerBase::OnCoreLoop_Reset);
}

void PoolManagerBase::OnCoreLoop_Reset() {
    for (auto& [type, list] : ActiveObjects) {
        Utils::ClearNullInList(list.List); // copies destroyed while handed out are gone for good
        // Queue erases the entry from this very list, so walking from the back keeps the remaining
        // indices valid. With A, B, C handed out, C goes idle first and A last, so a
        // single-template pool hands out A next.
        for (std::size_t i = list.List.size(); i-- > 0;) Queue(type, list.List[i].Get());
    }
}

void PoolManagerBase::Reflect(th::Reflector<PoolManagerBase>& r) {
    r.Base<Singleton<PoolManager>>()
        .Field("PoolItemsDefinition", &PoolManagerBase::PoolItemsDefinition)
        .Field("ActiveObjects", &PoolManagerBase::ActiveObjects)
        .Field("AvailableObjects", &PoolManagerBase::AvailableObjects)
        .Field("PoolHolder", &PoolManagerBase::PoolHolder)
        .Field("PoolHolderType", &PoolManagerBase::PoolHolderType);
}

} // namespace VelmoraSDKSlim
