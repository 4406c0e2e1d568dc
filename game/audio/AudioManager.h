#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/shell/TQBehaviour.h"

// The game's audio layer over TQUL::Manager::SoundManager: game code plays keys, never file
// names. Every effect and music track of the tables is preloaded once per run as a permanent
// clip, so the sound manager's unload after each scene change leaves them alone. All state is static and outlives
// scene reloads; the behaviour only anchors the preload. Until the preload has finished (and
// while a switch is off, or for a key without a file) every operation does nothing.
class AudioManager : public TQBehaviour {
public:
    enum class SE : int {
        BGM = 0,
        BtnPush = 1,
        PutObj = 2,
        RakeNormal = 3,
        RakeBold = 4,
        RakeLeveling = 5,
        RakeStamp = 6,
        ResultGauge = 7,
        ResultShamisen = 8,
        Coin = 9,
    };
    // Music keys. The classroom loop lives under Sound/BGM and plays on the sound manager's music
    // channel, which the advert overlay pauses.
    enum class BGM : int { Classroom = 0 };

    static inline const std::string SEPath = "Sound/SE/";
    static inline const std::string BGMPath = "Sound/BGM/";

    static const std::map<SE, std::string> SENameList;
    // A key without an entry plays at 1.
    static const std::map<SE, float> SEVolumeList;
    static const std::map<BGM, std::string> BGMNameList;
    static const std::map<BGM, float> BGMVolumeList;

    static inline bool IsActiveSE = true;
    static inline bool IsActiveBGM = true;
    // Preloads finished / started.
    static inline float loadedNumer = 0.0f;
    static inline float loadedDenom = 0.0f;
    static bool IsInitialized() { return loadedDenom != 0.0f && loadedNumer == loadedDenom; }
    static AudioManager* Inst() { return _inst.Get(); }

    // Play id of each key's last PlaySE (-1 when the sound manager refused it).
    static inline std::map<SE, int> SEIndexList;

    static void PlaySE(SE key);
    static void StopSE(SE key);
    static void StopAllSE();
    static void SeVolume(SE key, float volume);
    // Remembers the key as the music the game wants (even while music is off or the layer is
    // still loading), then plays it from the start if it can.
    static void PlayBGM(BGM key);
    // The music the game last asked for, if any.
    static std::optional<BGM> RequestedBGM() { return _requestedBGM; }
    // The music switch. Off stops the music where it is; on again resumes the wanted track from
    // there at once. Setting the value it already has does nothing, so a paused track (under an
    // advert) is left for whoever paused it.
    static void SetActiveBGM(bool active);
    static void PauseBGM();
    static void ResumeBGM();
    static void StopBGM(float stopTime);
    // Every effect channel and every unique effect started here; music keeps playing (stopTime is
    // not used).
    static void StopAll(float stopTime);
    static void PlayUniqueSE(SE key, bool isLoop);
    // Whether PlayUniqueSE has started this key in this run.
    static bool HasStartedUniqueSE(SE key);
    static void StopUniqueSE(SE key);
    static void SetVolumeUniqueSE(SE key, float volume);
    static void PauseAllUniqueSE();
    static void UnPauseUniqueSE(SE key);
    // Plays the key on channels of its own (one per key by default: a new play restarts it, so
    // the key never overlaps itself). nullptr without a live instance or with effects off.
    static engine::AudioSource* NotDuplicatePlay(SE key);
    static void StopAllNotDuplicatePlay();
    static std::string CreateSEPath(SE key);

    // Run the sound manager's permanent preload from the packaged resources, then count it done.
    static engine::Routine PreloadSE(std::string filepath);
    static engine::Routine PreloadBGM(std::string filepath);

    // Forgets every static (between tests; registered with engine::Statics on first Awake).
    static void ResetStatics();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static float VolumeFactor(SE key);
    static bool HasName(SE key) { return SENameList.count(key) != 0; }
    engine::Routine StartUp();

    static inline engine::Ref<AudioManager> _inst;
    static inline std::optional<BGM> _requestedBGM;
    static inline std::vector<SE> _playingUniqueSE;
    static inline std::map<SE, int> _DCMaxSEPlayCount{{SE::BGM, 1}};
    static inline std::map<SE, std::vector<engine::Ref<engine::AudioSource>>> _DCAudioSource;
    static inline std::map<SE, int> _sePlayCounter;
};
