#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// Base of result views: build once, redraw on demand, shown and hidden with their object.
class UIResultViewBase : public engine::Behaviour {
public:
    virtual void Construct() = 0;
    virtual void UpdateView() = 0;
    void SetActive(bool active) { GetGameObject()->SetActive(active); }
};
