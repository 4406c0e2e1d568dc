#pragma once

namespace content {

// Prefab names of the shared dialog and message UI.
inline constexpr const char* kCommonDialogPrefab = "CommonDialog";             // CommonDialog + its Dialog
inline constexpr const char* kSystemMessagePrefab = "SystemMessage";           // the toast band
inline constexpr const char* kSystemMessageManagerPrefab = "TQSystemMessageManager";
inline constexpr const char* kSystemMessageItemPrefab = "TQSystemMessage";     // one self-removing message

// Animator controllers they use (JSON under the resources root).
inline constexpr const char* kDialogAnimatorPath = "Animators/DialogMorphing";
inline constexpr const char* kSystemMessageItemAnimatorPath = "Animators/SystemMessageItem";

// Registers the four prefabs above. Made without a parent, each of the first three is its own
// overlay canvas; made under a parent, it fills the parent's rect instead.
void RegisterDialogPrefabs();

} // namespace content
