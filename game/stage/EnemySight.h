#pragma once
#include <glm/glm.hpp>
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "framework/shell/TQBehaviour.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}

// The watcher's field of view: a flat cone drawn on the floor along the sight's forward
// direction, which turns with him. Whether a point is in view ignores height and distance.
class EnemySight : public TQBehaviour {
public:
    engine::Ref<engine::MeshFilter> _meshFilter; // found among the children on creation
    engine::Ref<engine::MeshRenderer> _renderer;
    unsigned int _triangleCount = 20;
    float _angle = 40.0f; // degrees, the full opening
    float _length = 8.0f; // drawn length only
    glm::vec4 _outFov{1.0f, 0.9f, 0.3f, 0.35f};
    glm::vec4 _inFov{1.0f, 0.15f, 0.1f, 0.5f};

    // True when the horizontal direction from the sight to pos lies within half the opening of
    // its horizontal forward direction; the edge counts as inside. A point straight above or
    // below the sight has no direction and is outside (unless the opening is 180 degrees or more).
    bool IsInFov(const glm::vec3& pos) const;
    // The cone takes the caught colour or the free one.
    void SetColor(bool inFov);
    // The cone as a flat fan in the sight's local horizontal plane, apex at the origin.
    engine::MeshPtr CreateMesh() const;

    void Awake() override;
    void Start() override;
};
