/*
 * Both handlers scale from the size cached in Awake, not the current one, so repeated presses
 * don't compound.
 */
#include "framework/ui/ButtonPush.h"

#include "engine/core/Transform.h"

void ButtonPush::Awake() { _defaultScale = GetTransform()->LocalScale(); }

void ButtonPush::OnPointerDown(engine::PointerEventData&) { GetTransform()->SetLocalScale(_defaultScale * PUSH_SCALE); }

void ButtonPush::OnPointerUp(engine::PointerEventData&) { GetTransform()->SetLocalScale(_defaultScale); }
