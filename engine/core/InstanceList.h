#pragma once
#include <algorithm>
#include <vector>
#include "engine/core/GameObject.h"

namespace engine {

// Keeps every live instance of a component type in creation order, so per-frame systems can
// walk the few cameras or emitters there are instead of searching every object of every scene.
// A type opts in by deriving from InstanceList<Itself>.
template <class T>
class InstanceList {
public:
    // Instances not destroyed whose objects are active in the hierarchy, in creation order.
    static std::vector<T*> Active() {
        std::vector<T*> out;
        for (InstanceList* entry : All()) {
            // Only fully built instances are read: the list holds them from their base's
            // constructor on, when they are not yet a T.
            T* t = static_cast<T*>(entry);
            if (!t->IsDestroyed() && t->GetGameObject() && !t->GetGameObject()->IsDestroyed() &&
                t->GetGameObject()->ActiveInHierarchy())
                out.push_back(t);
        }
        return out;
    }

protected:
    InstanceList() { All().push_back(this); }
    ~InstanceList() {
        auto& all = All();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    InstanceList(const InstanceList&) : InstanceList() {}
    InstanceList& operator=(const InstanceList&) { return *this; }

private:
    static std::vector<InstanceList*>& All() {
        static std::vector<InstanceList*> all;
        return all;
    }
};

} // namespace engine
