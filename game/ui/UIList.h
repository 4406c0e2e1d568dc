#pragma once

// The screens the registry knows.
enum class UIList : int {
    Result = 0,
    Gaming = 1,
    Title = 2,
    Shop = 3,
    Settings = 4,
    UnlockSkin = 5,
    Reward = 6,
    Garden = 7,
};
