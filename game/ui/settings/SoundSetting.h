#pragma once

namespace UITemplate { class UISettings; }

namespace UITemplate::Scripts::Setting {

// The sound switch, kept in the player's record (User::Data::IsSoundActive). Off silences the
// game's effects and music at once and keeps new ones from starting; on again resumes the music
// at once, where it was stopped.
class SoundSetting {
public:
    static bool Read();
    // Stores the value, saves the record and applies it.
    static void Write(bool enable);
    static void Apply(bool enable);
    // Gives the window the read and write actions and applies the stored value; call once the
    // player's records are loaded.
    static void Install(UISettings& settings);
};

} // namespace UITemplate::Scripts::Setting
