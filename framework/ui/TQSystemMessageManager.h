#pragma once
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace TQUL::Utils {

// Spawns self-destroying message objects: each Show makes a copy of the message template (an
// engine::Prefab name) under the parent and writes the message into its first label. The copy's
// animation removes it when done (TQSystemMessage).
class TQSystemMessageManager : public engine::Behaviour {
public:
    // The cached instance, else the first one found in the loaded scenes. Throws
    // std::runtime_error "TQSystemMessageManager is not exists!!" when there is none.
    static TQSystemMessageManager* Inst();

    bool Initialized() const { return _initialized; }
    void SetTemplate(std::string prefabName) { _template = std::move(prefabName); }
    const std::string& Template() const { return _template; }
    void SetParent(engine::Transform* parent) { _parent = parent; }

    // The new message object, or nullptr (with an error line) when the template cannot be made.
    engine::GameObject* Show(const std::string& message);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<TQSystemMessageManager> _inst;
    bool _initialized = false;
    std::string _template;
    engine::Ref<engine::Transform> _parent;
};

} // namespace TQUL::Utils
