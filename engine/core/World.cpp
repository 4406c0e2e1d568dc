/*
 * Runs the object world: creates and destroys GameObjects, delivers behaviour hooks, loads and
 * unloads scenes and advances the game one frame at a time. Frame drives this in a fixed order:
 * clock, fixed steps, Start, updates, rendering, destroys, scene changes. Requests from game code,
 * such as Destroy or LoadScene, go into queues in the shared WorldState and are carried out at the
 * end of the frame, so objects stay in memory while the frame's hooks run. Scenes own the objects
 * and objects own their components; the behaviour lists hold raw pointers and must be compacted
 * before those owners let go.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/MainThread.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/WorldState.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Scheduler.h"

namespace engine {

// The one shared state, built on first use, so code that runs during static initialization can
// already call it.
WorldState& W() {
    static WorldState state;
    return state;
}

namespace {
// Neither counter is restarted by World::Reset, so ids and order numbers keep growing across
// resets.
int g_nextInstanceId = 1;
// One count for objects entering a scene and components joining an object: either order
// follows it.
uint64_t g_nextSeq = 1;
} // namespace

// Static helpers gathered in a struct so that one friend declaration opens the private parts of
// the engine classes to them; DestroyNow, for one, calls Transform's private DetachFromParent.
struct WorldInternals {


// Every hook call is fenced: an exception in one behaviour is logged and the frame goes on.
template <class F>
static void Fenced(Behaviour* b, const char* hook, F&& fn) {
    // Callers set or clear _awoken, _started and _enabledCalled before entering the fence, so a
    // hook that throws counts as delivered and is not called again.
    try {
        fn();
    } catch (...) {
        Debug::LogException(std::current_exception(),
                            std::string(hook) + " of " + (b->GetGameObject() ? b->GetGameObject()->Name() : "?"));
    }
}

// A mark for destruction already counts as dead: an object destroyed in the middle of a frame gets
// no further updates, although its OnDisable and OnDestroy come only with the sweep. The behaviour
// must be attached to an object.
static bool Alive(const Behaviour* b) {
    return !b->IsDestroyed() && !b->IsMarkedForDestroy() && !b->GetGameObject()->IsMarkedForDestroy();
}

static void CallAwake(Behaviour* b) {
    if (b->IsDestroyed()) return;
    Fenced(b, "Awake", [&] { b->Awake(); });
}

// Lists the subtree, parents before children, as it is now. Callers walk the copy, so hooks may
// create or reparent objects without upsetting the loop.
static std::vector<GameObject*> CollectSubtree(GameObject* go, bool onlyActive) {
    std::vector<GameObject*> out;
    go->VisitSubtree(!onlyActive, [&](const GameObject* g) {
        out.push_back(const_cast<GameObject*>(g));
        return true;
    });
    return out;
}

static void RemoveFromScene(GameObject* go, std::vector<std::shared_ptr<Object>>& keep) {
    Scene* s = go->GetScene();
    if (!s) return;
    auto& v = s->_objects;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == go; });
    if (it != v.end()) {
        // The owning pointer moves to keep before the scene drops it; otherwise the object could
        // be freed here while the caller still works on it.
        keep.push_back(*it);
        v.erase(it);
    }
}

// Scenes sit in load order with ever larger handles, and the persistent scene comes last, so
// the rank orders scenes as World::LoadedScenes lists them.
static void PlaceInScene(GameObject* go, Scene* scene) {
    // The persistent scene has handle 0 and would sort first by handle, hence the largest int as
    // its rank; a scene with handle 3 simply gets rank 3.
    go->_sceneRank = scene == W().persistent.get() ? std::numeric_limits<int>::max() : scene->Handle();
    go->_sceneSeq = g_nextSeq++;
}

static void MoveToScene(GameObject* root, Scene* target) {
    Scene* from = root->GetScene();
    if (from == target) return;
    // Only the root's scene was compared above; the subtree is taken to share it. Walking parents
    // first gives them lower sequence numbers than their children, and the whole group lands
    // behind the objects already in the target.
    for (GameObject* go : CollectSubtree(root, false)) {
        std::vector<std::shared_ptr<Object>> keep;
        Scene* s = go->GetScene();
        if (s) {
            auto& v = s->_objects;
            auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == go; });
            if (it != v.end()) {
                target->_objects.push_back(*it);
                v.erase(it);
                PlaceInScene(go, target);
            }
        }
    }
    // Done after the loop, because the loop reads each object's old scene to find the list that
    // still owns it.
    root->SetSceneRecursive(target);
    ComponentRegistry::OrderChanged();
}

static Scene* EnsureActiveScene() {
    auto& w = W();
    // A scene under construction wins over the active one, so objects an additive scene's builder
    // makes without a parent land in that new scene.
    if (w.building) return w.building;
    if (w.activeScene) return w.activeScene;
    // Objects made before any scene is loaded (tests, tools) go to an implicit scene.
    auto s = std::make_unique<Scene>("Untitled", w.nextSceneHandle++);
    s->_loaded = true;
    w.activeScene = s.get();
    w.scenes.push_back(std::move(s));
    return w.activeScene;
}

// Destroys one object (and for a GameObject its subtree) with hooks. `keep` holds the owning
// pointers until the sweep is over, so nothing is freed while hooks may still refer to it.
static void DestroyNow(Object* obj, std::vector<std::shared_ptr<Object>>& keep) {
    // An object can be reached twice, say queued by itself and again through its parent; the
    // second visit ends here.
    if (obj->IsDestroyed()) return;
    auto& w = W();
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        auto subtree = CollectSubtree(go, false);
        for (GameObject* g : subtree) {
            // Iterates over a copy of the component list, since OnDisable and OnDestroy may add
            // components. All hooks of the subtree run before anything is detached or flagged, so
            // they still see the hierarchy whole.
            for (auto& c : std::vector<std::shared_ptr<Component>>(g->Components())) {
                if (auto* b = c->As<Behaviour>()) {
                    if (b->_enabledCalled) {
                        // Cleared before the call, so nothing the hook sets off can deliver
                        // OnDisable a second time.
                        b->_enabledCalled = false;
                        Fenced(b, "OnDisable", [&] { b->OnDisable(); });
                    }
                    Scheduler::StopHostedBy(b);
                    // A behaviour that never woke, for example on an object that was never active,
                    // gets no OnDestroy either.
                    if (b->_awoken) Fenced(b, "OnDestroy", [&] { b->OnDestroy(); });
                }
                c->OnComponentDestroy();
            }
        }
        go->GetTransform()->DetachFromParent();
        for (GameObject* g : subtree) {
            for (auto& c : g->Components()) {
                c->_destroyed = true;
                ComponentRegistry::NoteDestroyed(c.get());
                keep.push_back(c);
            }
            g->_destroyed = true;
            // The version moves whenever an object's components change, so a result remembered
            // under an older number can be told to be out of date.
            ++g->_componentsVersion;
            RemoveFromScene(g, keep);
            // Counts GameObjects only; a component destroyed on its own does not raise it.
            ++w.destroyedCount;
        }
        w.behavioursDirty = true;
        return;
    }
    auto* comp = dynamic_cast<Component*>(obj);
    if (!comp) return;
    GameObject* go = comp->GetGameObject();
    // A GameObject keeps a raw pointer to its Transform, and the hierarchy runs through it, so the
    // Transform can go only together with the object.
    if (comp == go->GetTransform()) {
        Debug::LogError("Destroying the Transform of '" + go->Name() + "' is not allowed; destroy the object instead");
        return;
    }
    if (auto* b = comp->As<Behaviour>()) {
        if (b->_enabledCalled) {
            b->_enabledCalled = false;
            Fenced(b, "OnDisable", [&] { b->OnDisable(); });
        }
        Scheduler::StopHostedBy(b);
        if (b->_awoken) Fenced(b, "OnDestroy", [&] { b->OnDestroy(); });
        w.behavioursDirty = true;
    }
    comp->OnComponentDestroy();
    comp->_destroyed = true;
    ++go->_componentsVersion;
    ComponentRegistry::NoteDestroyed(comp);
    auto& v = go->_components;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == comp; });
    if (it != v.end()) {
        // Kept until the sweep ends: the behaviour lists still hold raw pointers to this component
        // until CompactBehaviours runs.
        keep.push_back(*it);
        v.erase(it);
    }
}

// Drops destroyed behaviours from the lists. It reads each pointer's destroyed flag, so it must
// run while the owning pointers are still held. The dirty flag spares frames without destroys the
// scan of five lists.
static void CompactBehaviours() {
    auto& w = W();
    if (!w.behavioursDirty) return;
    w.behavioursDirty = false;
    auto destroyed = [](Behaviour* b) { return b->IsDestroyed(); };
    for (auto* list : {&w.behaviours, &w.unstarted, &w.fixedUpdaters, &w.updaters, &w.lateUpdaters})
        std::erase_if(*list, destroyed);
}

// The behaviours a pass visits, as they were when it began: ones added by its hooks wait for
// the next frame.
static const std::vector<Behaviour*>& Snapshot(const std::vector<Behaviour*>& list) {
    // All passes share this one buffer to avoid an allocation per pass, so a pass must be finished
    // before the next snapshot is taken.
    auto& pass = W().pass;
    pass.clear();
    if (!list.empty()) pass.assign(list.begin(), list.end());
    return pass;
}

// Carries out the queued destroys: due delayed ones join the queue, the batches are destroyed with
// their hooks, the raw pointer lists are compacted, and only then is the memory released.
static void SweepDestroys() {
    auto& w = W();
    // Delayed destroys whose time has come join this sweep.
    double now = w.time.time;
    // The index moves on only when the entry stays; after an erase the next entry has slid into
    // the same slot. Times are on the scaled clock: Destroy with delay 0.5 at time 2.0 is due in
    // the first frame whose time reaches 2.5, and a time scale of 0 holds it back.
    for (size_t i = 0; i < w.delayedDestroys.size();) {
        auto& d = w.delayedDestroys[i];
        auto obj = d.target.lock();
        if (!obj || obj->IsDestroyed()) {
            w.delayedDestroys.erase(w.delayedDestroys.begin() + static_cast<long>(i));
        } else if (d.atTime <= now + 1e-9) {
            MarkForDestroy(obj.get());
            w.delayedDestroys.erase(w.delayedDestroys.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    std::vector<std::shared_ptr<Object>> keep;
    // OnDestroy may destroy more; keep sweeping until the queue stays empty.
    while (!w.destroyQueue.empty()) {
        // The batch is taken out first, because hooks push new entries onto destroyQueue while it
        // is being worked through.
        auto batch = std::move(w.destroyQueue);
        w.destroyQueue.clear();
        for (auto& obj : batch) DestroyNow(obj.get(), keep);
    }
    CompactBehaviours();
    ComponentRegistry::Compact();
    // Last on purpose: the behaviour lists and the registry have dropped their raw pointers by
    // now, so the objects can be freed.
    keep.clear();
}

static void UnloadScene(Scene* scene) {
    auto& w = W();
    scene->_unloading = true;
    std::vector<std::shared_ptr<Object>> keep;
    // GetRootGameObjects returns its own vector, so DestroyNow may take objects out of the scene
    // during the loop.
    for (GameObject* root : scene->GetRootGameObjects()) DestroyNow(root, keep);
    // Objects whose destroy hooks created more in this scene go too.
    while (!scene->_objects.empty()) DestroyNow(scene->_objects.front().get(), keep);
    CompactBehaviours();
    auto it = std::find_if(w.scenes.begin(), w.scenes.end(), [&](auto& p) { return p.get() == scene; });
    std::unique_ptr<Scene> owned;
    if (it != w.scenes.end()) {
        // The scene object itself lives until this function returns, after its objects have been
        // released.
        owned = std::move(*it);
        w.scenes.erase(it);
    }
    // If the active scene goes, the earliest loaded of the remaining ones takes over, or none when
    // the list is empty.
    if (w.activeScene == scene) w.activeScene = w.scenes.empty() ? nullptr : w.scenes.front().get();
    ComponentRegistry::Compact();
    keep.clear();
}

static void BuildScene(const PendingSceneOp& op) {
    auto& w = W();
    auto bit = w.builders.find(op.name);
    if (bit == w.builders.end()) {
        Debug::LogError("Scene '" + op.name + "' is not registered");
        // The operation completes on failure too, so a routine waiting on it is not left hanging.
        if (op.op) op.op->Complete();
        return;
    }
    // Single mode replaces all ordinary scenes, newest first. The persistent scene is not in
    // w.scenes and so survives. The sweep then handles destroys requested by the hooks of the
    // unloaded objects, before the new scene exists.
    if (op.mode == LoadSceneMode::Single) {
        while (!w.scenes.empty()) UnloadScene(w.scenes.back().get());
        SweepDestroys();
    }
    auto scene = std::make_unique<Scene>(op.name, w.nextSceneHandle++);
    Scene* s = scene.get();
    // Listed before it is built, so lookups by name from inside the builder already find it;
    // IsLoaded stays false until the builder is done.
    w.scenes.push_back(std::move(scene));
    if (op.mode == LoadSceneMode::Single || !w.activeScene) w.activeScene = s;
    Scene* prevBuilding = w.building;
    w.building = s;
    // While the depth is above zero, Awake calls are queued, so the first Awake runs only when the
    // whole scene has been put together.
    ++w.buildDepth;
    auto builder = bit->second;
    try {
        builder(*s);
    } catch (...) {
        // A builder that throws leaves a partial scene, which is still marked loaded, gets its
        // Awake calls and is announced to the callbacks.
        Debug::LogException(std::current_exception(), "building scene " + op.name);
    }
    --w.buildDepth;
    w.building = prevBuilding;
    s->_loaded = true;
    if (w.buildDepth == 0) FlushAwakeQueue();
    // A copy, so that a callback may add or remove registrations, its own included.
    auto callbacks = w.sceneLoaded;
    for (auto& [id, fn] : callbacks) {
        try {
            fn(*s, op.mode);
        } catch (...) {
            Debug::LogException(std::current_exception(), "sceneLoaded");
        }
    }
    if (op.op) op.op->Complete();
}

// Applies queued loads and unloads in the order they were requested. Requests made meanwhile, such
// as a LoadScene from an Awake, form a new batch handled in this same call.
static void ApplySceneOps() {
    auto& w = W();
    while (!w.sceneOps.empty()) {
        auto ops = std::move(w.sceneOps);
        w.sceneOps.clear();
        for (auto& op : ops) {
            if (op.unload) {
                Scene* s = SceneManager::GetSceneByName(op.name);
                if (s) UnloadScene(s);
                // Completes even if the scene has already gone, for instance through an earlier
                // Single load in the batch.
                if (op.op) op.op->Complete();
            } else {
                BuildScene(op);
            }
        }
    }
}

};
using WI = WorldInternals;


// ---------------------------------------------------------------- creation and activation

void DeliverCreation(Behaviour* b) {
    auto& w = W();
    if (w.buildDepth > 0) {
        w.awakeQueue.push_back(b);
        return;
    }
    if (!b->GetGameObject()->ActiveInHierarchy() || b->_awoken) return;
    b->_awoken = true;
    WI::CallAwake(b);
    // Everything is tested again because Awake may have destroyed, disabled or deactivated the
    // behaviour, or already caused its OnEnable.
    if (WI::Alive(b) && b->_enabled && !b->_enabledCalled && b->GetGameObject()->ActiveInHierarchy()) {
        b->_enabledCalled = true;
        WI::Fenced(b, "OnEnable", [&] { b->OnEnable(); });
    }
}

// Must be called with buildDepth at zero; otherwise DeliverCreation would put each behaviour
// straight back and the loop would not end. An entry queued twice is harmless, since the second
// one finds _awoken set.
void FlushAwakeQueue() {
    auto& w = W();
    while (!w.awakeQueue.empty()) {
        auto queue = std::move(w.awakeQueue);
        w.awakeQueue.clear();
        for (Behaviour* b : queue) {
            if (b->IsDestroyed()) continue;
            DeliverCreation(b);
        }
    }
}

// Expects the active flags to be up to date. Components are collected before any hook runs,
// because hooks may change the hierarchy and the component lists.
void ActivateSubtree(GameObject* root) {
    std::vector<Component*> comps;
    for (GameObject* g : WI::CollectSubtree(root, true))
        for (auto& c : g->Components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->IsDestroyed()) continue;
        c->OnActiveChanged(true);
        auto* b = c->As<Behaviour>();
        if (!b) continue;
        if (!b->_awoken) {
            // OnActiveChanged has been told first, so a component hears of its active state before
            // its Awake.
            DeliverCreation(b);
        } else if (b->_enabled && !b->_enabledCalled && b->GetGameObject()->ActiveInHierarchy()) {
            b->_enabledCalled = true;
            WI::Fenced(b, "OnEnable", [&] { b->OnEnable(); });
        }
    }
}

void DeactivateSubtree(GameObject* root) {
    std::vector<Component*> comps;
    // Children that were already inactive saw their OnDisable before.
    root->VisitSubtree(true, [&](const GameObject* g) {
        // The root is exempt because SetActive has already cleared its flag by now, yet its own
        // components are the ones that have to hear of the change.
        if (g != root && !g->ActiveSelf()) return true;
        for (auto& c : g->Components()) comps.push_back(c.get());
        return true;
    });
    for (Component* c : comps) {
        if (c->IsDestroyed()) continue;
        if (auto* b = c->As<Behaviour>()) {
            if (b->_enabledCalled) {
                b->_enabledCalled = false;
                WI::Fenced(b, "OnDisable", [&] { b->OnDisable(); });
            }
            // Routines stop with the object even where the behaviour was disabled and so gets no
            // OnDisable.
            Scheduler::StopHostedBy(b);
        }
        c->OnActiveChanged(false);
    }
}

// Marks the object, and for a GameObject its subtree, then queues only the object itself, as
// DestroyNow gathers the subtree again. A repeated request is dropped by the mark. The object must
// be owned by a shared_ptr for shared_from_this to work.
void MarkForDestroy(Object* obj) {
    if (!obj || obj->_destroyed || obj->_markedForDestroy) return;
    obj->_markedForDestroy = true;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        go->VisitSubtree(true, [](const GameObject* g) {
            const_cast<GameObject*>(g)->_markedForDestroy = true;
            return true;
        });
    }
    W().destroyQueue.push_back(obj->shared_from_this());
}

// ---------------------------------------------------------------- Object

Object::Object(std::string name) : _name(std::move(name)), _instanceId(g_nextInstanceId++) {}
Object::~Object() = default;

void Object::Destroy(Object* obj, float delay) {
    if (!obj || obj->_destroyed) return;
    if (delay > 0.0f) {
        // Held weakly and not marked: until the time comes the object goes on as usual, and it may
        // be destroyed earlier by other means. A zero or negative delay means the coming sweep.
        W().delayedDestroys.push_back({obj->weak_from_this(), W().time.time + delay});
        return;
    }
    MarkForDestroy(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj || obj->_destroyed) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->GetGameObject();
    if (!go) return;
    // The whole hierarchy moves, not just this object, because children belong to the scene of
    // their parent.
    GameObject* root = go->GetTransform()->Root()->GetGameObject();
    WI::MoveToScene(root, SceneManager::PersistentScene());
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name, std::shared_ptr<Transform> transform)
    : Object(std::move(name)), _transformOwner(std::move(transform)) {
    // The raw pointer stays valid when CreateImpl hands the Transform over from _transformOwner to
    // the component list.
    _transform = _transformOwner.get();
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return CreateImpl(name, parent, std::make_shared<Transform>(), ComponentClassOf<Transform>());
}

GameObject* GameObject::CreateImpl(const std::string& name, Transform* parent,
                                   std::shared_ptr<Transform> transform, const ComponentClass* transformClass) {
    // With a parent the object starts in the parent's scene, so the SetParent call at the end has
    // no scene move to make.
    Scene* scene = parent ? parent->GetGameObject()->GetScene() : WI::EnsureActiveScene();
    auto go = std::make_shared<GameObject>(name, std::move(transform));
    go->_transform->_gameObject = go.get();
    go->_transform->_class = transformClass;
    go->_transform->_addedSeq = g_nextSeq++;
    // The Transform is thus the first entry in the component list, which becomes its owner.
    go->_components.push_back(go->_transformOwner);
    go->_transformOwner.reset();
    go->_scene = scene;
    GameObject* raw = go.get();
    scene->_objects.push_back(std::move(go));
    WI::PlaceInScene(raw, scene);
    ComponentRegistry::Add(raw->_transform);
    if (parent) raw->_transform->SetParent(parent, false);
    return raw;
}

void GameObject::AttachComponent(std::shared_ptr<Component> c, const ComponentClass* cls) {
    c->_gameObject = this;
    c->_class = cls;
    c->_addedSeq = g_nextSeq++;
    Component* raw = c.get();
    _components.push_back(std::move(c));
    ++_componentsVersion;
    // A component added to an object already swept never shows in a search (the object is in
    // no scene), so it is not listed either.
    if (!IsDestroyed()) ComponentRegistry::Add(raw);
    if (auto* b = raw->As<Behaviour>()) {
        auto& w = W();
        w.behaviours.push_back(b);
        const uint8_t hooks = cls->FrameHooks();
        // Only behaviours with at least one frame hook wait for Start, and each per-frame list
        // holds just those whose class has that hook, so Frame makes no empty calls.
        if (hooks) w.unstarted.push_back(b);
        if (hooks & kHookFixedUpdate) w.fixedUpdaters.push_back(b);
        if (hooks & kHookUpdate) w.updaters.push_back(b);
        if (hooks & kHookLateUpdate) w.lateUpdaters.push_back(b);
        // Last, because Awake may run right here and may add further components; this one is fully
        // registered by then.
        DeliverCreation(b);
    } else if (ActiveInHierarchy()) {
        raw->OnActiveChanged(true);
    }
}

// Updates flags only and calls no hooks. SetActive runs the hooks afterwards, when the whole
// subtree already has its new state. Ancestors must be up to date.
void GameObject::RefreshActiveInHierarchy() {
    auto expected = [](const GameObject* g) {
        const Transform* p = g->_transform->Parent();
        return g->_activeSelf && (!p || p->GetGameObject()->_activeInHierarchy);
    };
    if (expected(this) == _activeInHierarchy) return;
    _activeInHierarchy = !_activeInHierarchy;
    if (_transform->Children().empty()) return;
    // A child's state follows from its parent's, so the walk stops wherever nothing changes.
    std::vector<GameObject*> stack;
    for (Transform* k : _transform->Children()) stack.push_back(k->GetGameObject());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        const bool now = expected(g);
        // An example: when the root turns active, a child whose own flag is off stays inactive,
        // and nothing below it needs a look.
        if (now == g->_activeInHierarchy) continue;
        g->_activeInHierarchy = now;
        for (Transform* k : g->_transform->Children()) stack.push_back(k->GetGameObject());
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool was = _activeInHierarchy;
    _activeSelf = active;
    RefreshActiveInHierarchy();
    const bool now = _activeInHierarchy;
    // Under an inactive parent only the object's own flag changes; the hooks wait until the parent
    // becomes active.
    if (was == now) return;
    if (now) ActivateSubtree(this); else DeactivateSubtree(this);
}

// Visits parents before children and siblings in order. When fn returns false the whole walk ends,
// not just that branch. Without includeInactive only the own flags are tested, from this object
// down; inactive ancestors are not considered.
void GameObject::VisitSubtree(bool includeInactive, const std::function<bool(const GameObject*)>& fn) const {
    // Explicit stack: deep hierarchies must not exhaust the call stack.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (!includeInactive && !g->_activeSelf) continue;
        if (!fn(g)) return;
        const auto& kids = g->_transform->Children();
        // Pushed in reverse because the stack pops the last one first: with children B and C, C
        // goes on before B, so B and its subtree come before C.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    VisitSubtree(true, [&](const GameObject* g) {
        const_cast<GameObject*>(g)->_scene = scene;
        return true;
    });
}

// Checks objects scene by scene, the persistent scene last, and returns the first active match.
// The cost grows with the number of objects, so keep the result rather than searching each frame.
GameObject* GameObject::Find(const std::string& name) {
    for (Scene* s : World::LoadedScenes())
        for (auto& go : s->Objects())
            if (!go->IsDestroyed() && go->Name() == name && go->ActiveInHierarchy()) return go.get();
    return nullptr;
}

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

// Moving a child under a parent of another scene moves it to that scene.
void MoveObjectToSceneOf(GameObject* child, GameObject* parent) {
    if (child->GetScene() != parent->GetScene()) WI::MoveToScene(child, parent->GetScene());
}

// ---------------------------------------------------------------- Scene / SceneManager

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : _objects)
        if (!go->GetTransform()->Parent()) out.push_back(go.get());
    return out;
}

// Registering a name again replaces its builder.
void SceneManager::Register(const std::string& name, Builder builder) { W().builders[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return W().builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    // Only queued: the change happens at the end of the frame, so the caller's scene is still
    // there when this returns.
    W().sceneOps.push_back({false, name, mode, nullptr});
}

// Returns null for an unregistered name, so check before waiting on it. BuildScene completes the
// operation after the new scene's Awake calls and the sceneLoaded callbacks.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->SetProgress(0.1f);
    W().sceneOps.push_back({false, name, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    // The lookup does not cover the persistent scene, so that one cannot be unloaded here.
    if (!GetSceneByName(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    W().sceneOps.push_back({true, name, LoadSceneMode::Additive, op});
    return op;
}

Scene* SceneManager::GetActiveScene() { return W().activeScene; }

bool SceneManager::SetActiveScene(Scene* scene) {
    // A scene still being built is refused as well, because it counts as loaded only after its
    // builder returns.
    if (!scene || !scene->IsLoaded() || scene == W().persistent.get()) return false;
    W().activeScene = scene;
    return true;
}

// With the same scene loaded twice, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : W().scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

int SceneManager::SceneCount() { return static_cast<int>(W().scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& v = W().scenes;
    return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<size_t>(index)].get() : nullptr;
}

Scene* SceneManager::PersistentScene() {
    auto& w = W();
    if (!w.persistent) {
        w.persistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
        w.persistent->_loaded = true;
    }
    return w.persistent.get();
}

int SceneManager::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> fn) {
    int id = W().nextSceneLoadedId++;
    W().sceneLoaded[id] = std::move(fn);
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) { W().sceneLoaded.erase(id); }

// ---------------------------------------------------------------- World

std::vector<Scene*> World::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : W().scenes) out.push_back(s.get());
    if (W().persistent) out.push_back(W().persistent.get());
    return out;
}

std::vector<Behaviour*> World::ActiveBehaviours() {
    std::vector<Behaviour*> out;
    for (Behaviour* b : W().behaviours)
        if (WI::Alive(b) && b->IsActiveAndEnabled()) out.push_back(b);
    return out;
}

// Runs build with Awake calls held back until the outermost build ends, so objects can be wired
// together first. Builds may nest.
void World::Build(const std::function<void()>& build) {
    auto& w = W();
    ++w.buildDepth;
    try {
        build();
    } catch (...) {
        // The count drops before the flush and the exception goes on to the caller; objects made
        // before the throw still get their Awake.
        --w.buildDepth;
        if (w.buildDepth == 0) FlushAwakeQueue();
        throw;
    }
    --w.buildDepth;
    if (w.buildDepth == 0) FlushAwakeQueue();
}

bool World::Building() { return W().buildDepth > 0; }

int64_t World::DestroyedCount() { return W().destroyedCount; }

void World::AddSystem(std::unique_ptr<FrameSystem> system) { W().systems.push_back(std::move(system)); }

FrameSystem* World::GetSystem(const std::string& name) {
    for (auto& s : W().systems)
        if (name == s->SystemName()) return s.get();
    return nullptr;
}

std::vector<FrameSystem*> World::Systems() {
    std::vector<FrameSystem*> out;
    for (auto& s : W().systems) out.push_back(s.get());
    return out;
}

void World::Frame(float unscaledDt) {
    auto& w = W();
    auto& t = w.time;
    // The negated comparison catches NaN as well as negative values; either one, or infinity,
    // becomes a frame of zero length.
    if (!(unscaledDt >= 0.0f) || !std::isfinite(unscaledDt)) unscaledDt = 0.0f;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDt;
    // A stall (debugger, a slow load) must not turn into one giant game step.
    constexpr float kMaxDelta = 1.0f / 3.0f;
    // The cap applies before the time scale: a stall of 2 s at scale 1 gives a deltaTime of about
    // 0.333, while unscaledDeltaTime and unscaledTime take the full 2 s.
    t.deltaTime = std::min(unscaledDt, kMaxDelta) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += unscaledDt;

    MainThread::Drain();

    // 2. fixed steps
    t.fixedAccumulator += t.deltaTime;
    // The step budget of one frame. With a fixedDeltaTime of 0.02, 0.333 / 0.02 is about 16.7,
    // rounded up to 17, plus one makes 18. The 1e-9 in the loop keeps rounding from pushing a due
    // step into the next frame.
    int maxSteps = static_cast<int>(std::ceil(kMaxDelta / t.fixedDeltaTime)) + 1;
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime && maxSteps-- > 0) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        // Fixed steps come before the Start pass, so a behaviour's first FixedUpdate falls in a
        // later frame than its Start.
        for (Behaviour* b : WI::Snapshot(w.fixedUpdaters))
            if (WI::Alive(b) && b->_started && b->IsActiveAndEnabled()) WI::Fenced(b, "FixedUpdate", [&] { b->FixedUpdate(); });
        Scheduler::NoteFixedStep();
        Scheduler::ResumeFixed();
        for (auto& s : w.systems) s->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    // When the budget ran out, the backlog is dropped instead of carried along. At time scale 4 a
    // capped frame adds about 1.333 s; 18 steps of 0.02 use 0.36, and the remaining 0.97 is
    // discarded.
    if (t.fixedAccumulator > t.fixedDeltaTime) t.fixedAccumulator = 0.0;

    // 3. Start, for behaviours that existed before this pass began. A behaviour without frame
    // hooks is never visited: its Start would do nothing and nothing waits on it.
    bool started = false;
    // A behaviour that is inactive or not yet awake stays in unstarted and is tried again next
    // frame.
    for (Behaviour* b : WI::Snapshot(w.unstarted)) {
        if (WI::Alive(b) && !b->_started && b->_awoken && b->IsActiveAndEnabled()) {
            b->_started = true;
            started = true;
            WI::Fenced(b, "Start", [&] { b->Start(); });
        }
    }
    if (started) std::erase_if(w.unstarted, [](Behaviour* b) { return b->_started; });

    // 4. updates
    for (auto& s : w.systems) s->PreUpdate();
    // The _started test matters for behaviours added during the Start pass: they are in this list
    // already, but must not get Update before their Start.
    for (Behaviour* b : WI::Snapshot(w.updaters))
        if (WI::Alive(b) && b->_started && b->IsActiveAndEnabled()) WI::Fenced(b, "Update", [&] { b->Update(); });
    Scheduler::ResumeFrame();
    for (auto& s : w.systems) s->PostRoutines(t.deltaTime, t.unscaledDeltaTime);
    for (Behaviour* b : WI::Snapshot(w.lateUpdaters))
        if (WI::Alive(b) && b->_started && b->IsActiveAndEnabled()) WI::Fenced(b, "LateUpdate", [&] { b->LateUpdate(); });
    for (auto& s : w.systems) s->PostLateUpdate(t.deltaTime, t.unscaledDeltaTime);

    // 5. render, end of frame
    for (auto& s : w.systems) s->Render();
    Scheduler::NoteEndOfFrame();
    Scheduler::ResumeEndOfFrame();
    for (auto& s : w.systems) s->EndFrame();

    // 6. destroys, then scene changes
    WI::SweepDestroys();
    // A new scene thus gets its Awake calls at the end of this frame and its Start calls in the
    // next.
    WI::ApplySceneOps();
}

void World::SetPaused(bool paused) {
    for (Behaviour* b : ActiveBehaviours()) WI::Fenced(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
    // A paused app may be killed without another word: leave the save store as one file, after
    // whatever the behaviours just saved.
    if (paused) Prefs::Checkpoint();
}

void World::Shutdown() {
    auto& w = W();
    // Sent before anything is unloaded, so behaviours can still reach each other. Unlike the pause
    // hook it also goes to disabled behaviours, provided they have woken.
    for (Behaviour* b : std::vector<Behaviour*>(w.behaviours))
        if (WI::Alive(b) && b->_awoken) WI::Fenced(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
    while (!w.scenes.empty()) WI::UnloadScene(w.scenes.back().get());
    if (w.persistent) {
        std::vector<std::shared_ptr<Object>> keep;
        while (!w.persistent->_objects.empty()) WI::DestroyNow(w.persistent->_objects.front().get(), keep);
        WI::CompactBehaviours();
        ComponentRegistry::Compact();
    }
    WI::SweepDestroys();
    Scheduler::Clear();
}

// Drops the whole world without calling OnDisable or OnDestroy, unlike Shutdown. Frame systems are
// reset but stay registered, while scene builders and sceneLoaded callbacks are removed and must
// be registered again.
void World::Reset() {
    auto& w = W();
    // Routine frames first: their locals may still refer to objects.
    Scheduler::Clear();
    for (auto& s : w.systems) s->Reset();
    auto markAll = [](Scene* s) {
        for (auto& go : s->_objects) {
            // Flagged before the scenes are freed, so whoever still holds an object through a
            // shared pointer sees it as destroyed.
            for (auto& c : go->Components()) c->_destroyed = true;
            go->_destroyed = true;
        }
    };
    for (auto& s : w.scenes) markAll(s.get());
    if (w.persistent) markAll(w.persistent.get());
    // Cleared ahead of the scenes, as they own the components it lists.
    ComponentRegistry::Clear();
    w.scenes.clear();
    w.persistent.reset();
    w.activeScene = nullptr;
    w.building = nullptr;
    w.builders.clear();
    w.sceneOps.clear();
    w.sceneLoaded.clear();
    w.behaviours.clear();
    w.unstarted.clear();
    w.fixedUpdaters.clear();
    w.updaters.clear();
    w.lateUpdaters.clear();
    w.pass.clear();
    w.awakeQueue.clear();
    w.buildDepth = 0;
    w.destroyQueue.clear();
    w.delayedDestroys.clear();
    w.behavioursDirty = false;
    w.time = TimeState{};
    Scheduler::Clear();
    Prefab::Clear();
    MainThread::Clear();
}

} // namespace engine
