#pragma once

// Index of a virtual camera of the camera manager.
enum class CameraType : int { Default = 0, Lose = 1 };
