/*
 * Lets a class that expands ENGINE_WORLD_FRIENDS in its body open its private members to World,
 * WorldInternals and six free functions. The expansion belongs inside classes of namespace engine:
 * an unqualified friend function names one in the innermost enclosing namespace, so elsewhere it
 * would befriend different functions.
 */
#pragma once
// The world's internals reach into scene objects' private state; the list lives here once.
#define ENGINE_WORLD_FRIENDS                                              \
    friend class World;                                                   \
    friend struct WorldInternals;                                         \
    friend void DeliverCreation(Behaviour*);                              \
    friend void FlushAwakeQueue();                                        \
    friend void ActivateSubtree(GameObject*);                             \
    friend void DeactivateSubtree(GameObject*);                           \
    friend void MarkForDestroy(Object*);                                  \
    friend void MoveObjectToSceneOf(GameObject*, GameObject*);

namespace engine {
// Pointers are all the signatures need, so incomplete types suffice here.
class Behaviour;
class GameObject;
class Object;
struct WorldInternals;
void DeliverCreation(Behaviour*);
void FlushAwakeQueue();
void ActivateSubtree(GameObject*);
void DeactivateSubtree(GameObject*);
void MarkForDestroy(Object*);
void MoveObjectToSceneOf(GameObject*, GameObject*);
} // namespace engine
