/*
 * Gives three states fixed integer values, with neutral as zero.
 */
#pragma once

enum class TouchState : int {
    neutral = 0,
    attack = 1,
    sway = 2,
};
