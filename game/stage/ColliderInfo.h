#pragma once
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/shell/TQBehaviour.h"

// Tags a collider for the game's casts. Only Type and RootObj are read: a collider typed
// GameParams::ObjType::CheatObj belongs to the cheat object on RootObj.
class ColliderInfo : public TQBehaviour {
public:
    std::string Type;
    int InnerID = 0; // a cheat object's slot index (written by CheatObject::Initialize)
    int ObjectID = 0;
    float HP = 0.0f;
    int level = 0;
    int value = 0;
    int additionalValue = 0;
    engine::Ref<engine::GameObject> RootObj;
};
