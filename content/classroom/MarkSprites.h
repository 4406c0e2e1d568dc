#pragma once
#include "engine/render/Sprite.h"

// Small drawn sprites of the classroom: the marks on cheat objects and the watcher's signs.
// Each is drawn once per run and shared.
namespace content::marks {

// The answer look: a gold star sticker.
engine::SpritePtr Star();
// The three decoy faces: grinning, tongue out, smug.
engine::SpritePtr Face(int which);
engine::SpritePtr Poop();
// The watcher's warning before he turns, and the sign of a catch.
engine::SpritePtr QuestionBubble();
engine::SpritePtr CautionSign();
// A soft round spot (the puff where an object appears, window glints).
engine::SpritePtr Spot();

} // namespace content::marks
