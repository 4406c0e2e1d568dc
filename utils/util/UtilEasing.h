#pragma once
#include "utils/util/Util.h"

// Easing curves over x in 0..1, in closed form. Each maps 0 to 0 and 1 to 1 except parabola,
// which rises to 1 at the middle and falls back to 0.
class Util::Easing {
public:
    static float SineOut(float x);
    static float SineInOut(float x);
    static float cubicIn(float x);
    static float cubicOut(float x);
    static float cubicInOut(float x);
    static float quintInOut(float x);
    static float quartOut(float x);
    static float quadOut(float x);
    static float circOut(float x);
    static float parabola(float t);
};
