#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "framework/shell/SingletonBehaviour.h"

namespace TQUL::Manager {

// The framework's mixer, a singleton on the common scene. It owns one music channel and 22
// effect channels (created once in Awake and reused), keeps loaded clips in name-keyed tables,
// fades music out before switching tracks, remembers where each track was left so it can resume
// there, hands out effect channels round-robin per effect type (with an optional cool-down per
// channel), and keeps one dedicated channel per "unique" effect path.
//
// Clip names are resource paths without extension ("Sound/SE/se_button_push"); the music
// position memory is keyed by the clip's own name (the last path part).
// Volumes: music plays at SoundBGMVolume/100, an effect channel at SoundSEVolume x its factor/100.
class SoundManager : public TQUL::Behaviour::SingletonBehaviour<SoundManager> {
public:
    static constexpr int SE_MAX = 22;
    static constexpr int SE_TYPE_NONE_NUM = 2;
    static constexpr int SE_TYPE_BOMB_TOUCH_NUM = 3;
    static constexpr int SE_TYPE_PIECE_UNION_NUM = 3;
    static constexpr int SE_TYPE_BOMB_EXPLODE_NUM = 5;
    static constexpr int SE_TYPE_SKILL_NUM = 2;
    static constexpr int SE_TYPE_VOICE1_NUM = 1;
    static constexpr int SE_TYPE_VOICE2_NUM = 3;
    static constexpr int SE_TYPE_VOICE3_NUM = 3;
    // Pitch ratio of one semitone (the twelfth root of 2), for ChangePitchBGM(pow(base, n)).
    static constexpr float MUSIC_SCALE_BASE = 1.0594630241394043f;

    // Each type owns a block of channels; the blocks follow one another in this order.
    enum class SEType : int { None = 0, BombTouch, PieceUnion, BombExplode, Skill, Voice1, Voice2, Voice3 };
    static constexpr int SE_TYPE_COUNT = 8;
    static constexpr std::array<int, SE_TYPE_COUNT> IDX_SE_START{0, 2, 5, 8, 13, 15, 16, 19};
    static constexpr std::array<int, SE_TYPE_COUNT> IDX_SE_END{2, 5, 8, 13, 15, 16, 19, 22};

    using Clip = std::shared_ptr<engine::AudioClip>;

    // ---- volume percentages (0-100; the common scene hands over the app record's values)
    // Stores the percentages; later plays use them, UpdateVolume re-applies them to what plays now.
    void SetVolumeSettings(int soundBGMVolume, int soundSEVolume);
    int SoundBGMVolume() const { return _soundBGMVolume; }
    int SoundSEVolume() const { return _soundSEVolume; }

    // ---- clip tables
    // Permanent table first, then the counted one, then voices; nullptr when none holds the name
    // (or holds an empty entry for a file that was missing).
    Clip GetAudioClip(const std::string& fileName) const;
    // The first registration of a name stays.
    void RegisterSoundDataParmanent(const std::string& fileName, Clip clip);
    void RegisterSoundData(const std::string& fileName, Clip clip);
    void RegisterVoiceData(const std::string& fileName, Clip clip);

    // Routines for the caller to start or await. isLocal loads from the packaged resources; a
    // bundle (isLocal false) is not supported and registers an empty entry.
    engine::Routine PreloadBGM(std::string filename, bool parmanent, bool isLocal);
    engine::Routine PreloadSE(std::string filename, bool parmanent, bool isLocal);
    // A non-permanent preload counts the name up even when the clip is already there; loading
    // is checked once per frame; a missing or undecodable file registers an empty entry.
    engine::Routine PreloadSoundData(std::string fileName, bool parmanent, std::string assetBundleName);
    // Counts down; the clip leaves the counted table when its count reaches zero.
    void UnloadSoundData(const std::string& fileName);
    // Empties the counted table (after every scene change); permanent clips and voices stay.
    void UnloadSoundDataAll();
    // Voices are always counted, whatever parmanent says.
    engine::Routine PreloadVoiceData(std::string fileName, bool parmanent);
    void UnloadVoiceData(const std::string& fileName);

    // ---- music
    // fadeTime <= 0 switches at once (and cancels a running fade); otherwise the current music
    // fades out over fadeTime seconds of real time and the new one starts at full volume.
    // fromTimeKept resumes the track where it was last stopped or replaced.
    void PlayBGM(const std::string& fileName, float fadeTime = 0.0f, bool fromTimeKept = false);
    // stopTime <= 0 stops at once; otherwise fades out over that real time. A track queued by an
    // earlier PlayBGM still starts after the fade.
    void StopBGM(float stopTime = 0.0f);
    // Plays the clip once, then again intervalSeconds (game time) after each end, until the
    // music is stopped or switched.
    void PlayBGMLoopWithInterval(const std::string& fileName, float intervalSeconds, bool fromTimeKept = false);
    // A paused track also holds its fade and its interval replays until UnPauseBGM.
    void PauseBGM();
    void UnPauseBGM();
    void ChangePitchBGM(float pitch);
    // An empty name is ignored.
    void KeepBGMTime(const std::string& fileName, float time);

    // ---- effects
    // Play id (ids only grow), or -1 when the type's next channel is still cooling down.
    int PlaySE(const std::string& fileName, SEType type = SEType::None, float volume = 1.0f, float cooldown = 0.0f);
    // Act on the channel that last started the play id; an unknown or negative id does nothing.
    void PauseSE(int id);
    void UnPauseSE(int id);
    void StopSE(int id);
    // The channel index whose last play has this id, or -1.
    int FindSEChannel(int id) const;
    void StopAllSE();
    void PauseAllPlayingSE();
    void UnPauseAllPlayingSE();
    // Around full-screen adverts: music and effect channels; unique channels are left alone.
    void PauseSound();
    void UnPauseSound();
    void UpdateVolume();
    // Sets a channel's volume as given (no percentage); an invalid index does nothing.
    void UpdateSEVolume(int seID, float volume);

    // ---- unique effects: one dedicated channel per path, made on first use
    void CheckUniqueSESource(const std::string& filePath);
    // volume is applied as given (no percentage).
    void PlayUniqueSE(const std::string& filePath, float volume, bool isLoop);
    void StopUniqueSE(const std::string& filePath);
    void SetVolumeUniqueSE(const std::string& filePath, float volume);
    void PauseUniqueSE(const std::string& filePath);
    void UnPauseUniqueSE(const std::string& filePath);

    // ---- channels, for the game's own pools and for diagnostics
    engine::AudioSource* BGMSource() const { return _bgmSource.Get(); }
    // nullptr for an index outside 0..SE_MAX-1.
    engine::AudioSource* SESource(int index) const;
    engine::AudioSource* UniqueSESource(const std::string& filePath) const;
    bool IsBGMLoopWithInterval() const { return _bgmLoopPlayRoutine.IsRunning(); }

    void Awake() override;
    void Update() override;

private:
    engine::Routine LoadIntoTable(std::string fileName, int table);
    engine::Routine BGMLoopWithInterval(float intervalSeconds);
    void KeepCurrentBGMTime();
    // Loads the clip into the music channel and sets its start position (no play).
    void LoadBGM(const std::string& fileName, bool loop, bool fromTimeKept);
    void StopLoopRoutine();
    float BGMVolume() const { return static_cast<float>(_soundBGMVolume) / 100.0f; }
    float SEVolume(int channel) const {
        return static_cast<float>(_soundSEVolume) * _seVolume[static_cast<size_t>(channel)] / 100.0f;
    }

    int _soundBGMVolume = 70;
    int _soundSEVolume = 100;

    std::map<std::string, Clip> _audioClipList;
    std::map<std::string, Clip> _audioClipListParmanent;
    std::map<std::string, Clip> _audioClipVoiceList;
    std::map<std::string, int> _refCountList;
    std::map<std::string, int> _refCountVoiceList;

    engine::Ref<engine::AudioSource> _bgmSource;
    std::array<engine::Ref<engine::AudioSource>, SE_MAX> _seSource{};
    std::array<float, SE_MAX> _seVolume{};
    std::array<int, SE_TYPE_COUNT> _currentSE = IDX_SE_START;
    // -1 until a channel first plays, so no id (the first one is 0) finds an unused channel.
    std::array<int, SE_MAX> _seUniqueIDs{};
    int _seUniqueID = 0;
    std::array<float, SE_MAX> _seCooldown{};

    float _bgmStopTime = 0.0f;
    float _bgmStopTimeMax = 0.0f;
    std::string _nextBgmName;
    std::map<std::string, float> _bgmKeepTimeList;
    bool _playFromKeptTime = false;
    bool _bgmPaused = false;
    engine::Coroutine _bgmLoopPlayRoutine;

    std::map<std::string, engine::Ref<engine::AudioSource>> _uniqueSEList;
};

} // namespace TQUL::Manager
