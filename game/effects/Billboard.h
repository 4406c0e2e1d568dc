#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"

// Faces the main camera, or copies its rotation, and optionally grows with distance.
class Billboard : public engine::Behaviour {
public:
    enum class Mode : int { FreezeRotation = 0, LookAtCameraPosition = 1, EqualCameraRotation = 2 };
    Mode _mode = Mode::LookAtCameraPosition;
    bool _freezeAxisX = false;
    bool _freezeAxisY = false;
    bool _scaling = false;
    float _minDistance = 1.0f;
    float _maxDistance = 10.0f;
    glm::vec3 _maxScale{10.0f};
    glm::vec3 _defaultScale{1.0f};

    void Start() override;
    void Update() override;
    // The scale at distance d.
    glm::vec3 ScaleAt(float d) const;
};
