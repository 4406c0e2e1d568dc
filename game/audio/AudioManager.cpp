/*
 * Maps sound keys to resource paths and volumes and passes the requests on to SoundManager. Awake
 * claims the single instance and Start launches StartUp, which raises loadedDenom per table entry
 * while the preload routines raise loadedNumer; PlaySE, PlayBGM and PlayUniqueSE start nothing
 * until the two match. Plain effects are tracked by play id in SEIndexList and unique effects by
 * key in _playingUniqueSE, while NotDuplicatePlay drives its own AudioSource components from
 * _DCAudioSource. The wanted track in _requestedBGM is kept apart from what is sounding, which
 * lets the music switch bring it back.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/routine/Wait.h"
#include "framework/shell/TQCommon.h"
#include "framework/sound/SoundManager.h"
#include "engine/core/Statics.h"

using TQUL::Manager::SoundManager;

// SE::BGM has no entry, so HasName rejects it and PlaySE and PlayUniqueSE ignore it. StartUp walks
// this table, so a key added here is preloaded as well. The names go into the resource path, odd
// spellings included, and can change only together with the resource.
const std::map<AudioManager::SE, std::string> AudioManager::SENameList{
    {SE::BtnPush, "se_button_push"},
    {SE::PutObj, "se_object_put"},
    {SE::RakeNormal, "se_rake_nomal"},
    {SE::RakeBold, "se_rake_bold"},
    {SE::RakeLeveling, "se_rake_narasi"},
    {SE::RakeStamp, "se_rake_stamp"},
    {SE::ResultGauge, "se_result_gage"},
    {SE::ResultShamisen, "se_result_shamisen"},
    {SE::Coin, "audiostock_398503"},
};

// Listing a key at 1.0 differs from leaving it out: NotDuplicatePlay sets the channel's volume on
// each play for listed keys only.
const std::map<AudioManager::SE, float> AudioManager::SEVolumeList{
    {SE::BtnPush, 0.8f}, {SE::PutObj, 1.0f}, {SE::RakeNormal, 0.4f}, {SE::RakeBold, 0.4f}, {SE::RakeLeveling, 1.0f},
};

// The music left the effect table for a key of its own: it loops on the music channel.
const std::map<AudioManager::BGM, std::string> AudioManager::BGMNameList{{BGM::Classroom, "bgm"}};
const std::map<AudioManager::BGM, float> AudioManager::BGMVolumeList{};

// ------------------------------------------------------------------ life cycle

void AudioManager::Awake() {
    // The first live instance wins; a later one destroys itself and leaves _inst alone.
    if (AudioManager* live = Inst(); live && live != this) {
        engine::Object::Destroy(this);
        return;
    }
    // A function-local static is initialised once, so the reset hook is registered a single time
    // however many instances wake.
    static const bool registered = (engine::Statics::Register(&AudioManager::ResetStatics), true);
    (void)registered;
    _inst = this;
}

void AudioManager::Start() {
    // Keeps a duplicate that Awake has rejected from running the preload.
    if (Inst() == this) StartCoroutine(StartUp());
}

void AudioManager::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not clear the reference to the instance
    // still in use.
    if (_inst == this) _inst.Reset();
}

engine::Routine AudioManager::StartUp() {
    while (SoundManager::Inst == nullptr) co_await engine::Wait::NextFrame();
    // The counters are static, so the instance of a reloaded scene finds the preload complete and
    // ends here instead of loading all over again.
    if (IsInitialized()) co_return;
    // Hosted by the sound manager, which lives for the run: a scene change in the middle of the
    // preload must not leave loadedNumer short of loadedDenom for good.
    SoundManager* sound = SoundManager::Inst;
    // The nine effects and the one track make ten preloads, so IsInitialized turns true for good
    // at 10 of 10.
    for (const auto& [key, name] : SENameList) {
        loadedDenom += 1.0f;
        sound->StartCoroutine(PreloadSE(SEPath + name));
    }
    for (const auto& [key, name] : BGMNameList) {
        loadedDenom += 1.0f;
        sound->StartCoroutine(PreloadBGM(BGMPath + name));
    }
}

// The child routine is named before it is awaited: GCC 12 mishandles temporaries in co_await.
engine::Routine AudioManager::PreloadSE(std::string filepath) {
    if (SoundManager* sound = SoundManager::Inst) {
        engine::Routine load = sound->PreloadSE(filepath, true, true);
        co_await std::move(load);
    }
    // Counted even when no sound manager was there to load from; otherwise the two counters could
    // never meet and the layer would stay silent.
    loadedNumer += 1.0f;
}

// The path is taken by value because the caller passes a temporary: a reference would dangle once
// the routine suspends.
engine::Routine AudioManager::PreloadBGM(std::string filepath) {
    if (SoundManager* sound = SoundManager::Inst) {
        engine::Routine load = sound->PreloadBGM(filepath, true, true);
        co_await std::move(load);
    }
    loadedNumer += 1.0f;
}

// Repeats the initial values of the header, so a change there has to be made here too. With
// loadedDenom back at 0, IsInitialized is false and the next StartUp preloads again.
void AudioManager::ResetStatics() {
    IsActiveSE = true;
    IsActiveBGM = true;
    loadedNumer = 0.0f;
    loadedDenom = 0.0f;
    SEIndexList.clear();
    _inst.Reset();
    _requestedBGM.reset();
    _playingUniqueSE.clear();
    _DCMaxSEPlayCount = {{SE::BGM, 1}};
    _DCAudioSource.clear();
    _sePlayCounter.clear();
}

// ------------------------------------------------------------------ helpers

float AudioManager::VolumeFactor(SE key) {
    auto it = SEVolumeList.find(key);
    return it == SEVolumeList.end() ? 1.0f : it->second;
}

std::string AudioManager::CreateSEPath(SE key) {
    auto it = SENameList.find(key);
    return it == SENameList.end() ? SEPath : SEPath + it->second;
}

// ------------------------------------------------------------------ effects

void AudioManager::PlaySE(SE key) {
    SoundManager* sound = SoundManager::Inst;
    if (!IsInitialized() || !sound || !IsActiveSE || !HasName(key)) return;
    // Only the newest id per key is kept, so StopSE and SeVolume cannot reach an earlier play of
    // the same key that is still sounding.
    SEIndexList[key] = sound->PlaySE(CreateSEPath(key), SoundManager::SEType::None, VolumeFactor(key), 0.0f);
}

void AudioManager::StopSE(SE key) {
    auto it = SEIndexList.find(key);
    if (it == SEIndexList.end()) return;
    if (SoundManager* sound = SoundManager::Inst) sound->StopSE(it->second);
    SEIndexList.erase(it);
}

void AudioManager::StopAllSE() {
    if (SoundManager* sound = SoundManager::Inst)
        for (const auto& [key, id] : SEIndexList) sound->StopSE(id);
    SEIndexList = {};
}

void AudioManager::SeVolume(SE key, float volume) {
    auto it = SEIndexList.find(key);
    SoundManager* sound = SoundManager::Inst;
    if (it == SEIndexList.end() || !sound) return;
    // The stored value is a play id; the sound manager's volume call takes a channel, so the id
    // is looked up first (a refused play, -1, finds none).
    int channel = sound->FindSEChannel(it->second);
    // The volume is relative to the key's table volume: 0.5 for RakeNormal gives 0.4 * 0.5 = 0.2.
    if (channel >= 0) sound->UpdateSEVolume(channel, VolumeFactor(key) * volume);
}

// ------------------------------------------------------------------ music

void AudioManager::PlayBGM(BGM key) {
    // Stored before the checks, so that SetActiveBGM can start this track later even if it cannot
    // play now.
    _requestedBGM = key;
    SoundManager* sound = SoundManager::Inst;
    auto it = BGMNameList.find(key);
    if (!IsInitialized() || !IsActiveBGM || !sound || it == BGMNameList.end()) return;
    sound->PlayBGM(BGMPath + it->second, 0.0f, false);
}

void AudioManager::SetActiveBGM(bool active) {
    if (IsActiveBGM == active) return;
    // Set before the sound manager is looked up, so the choice holds even when there is none yet.
    IsActiveBGM = active;
    SoundManager* sound = SoundManager::Inst;
    if (!sound) return;
    if (!active) {
        // Stopping keeps the track's place in the sound manager's memory.
        sound->StopBGM(0.0f);
        return;
    }
    if (!_requestedBGM || !IsInitialized()) return;
    auto it = BGMNameList.find(*_requestedBGM);
    if (it != BGMNameList.end()) sound->PlayBGM(BGMPath + it->second, 0.0f, true);
}

void AudioManager::PauseBGM() {
    if (SoundManager* sound = SoundManager::Inst) sound->PauseBGM();
}

void AudioManager::ResumeBGM() {
    if (SoundManager* sound = SoundManager::Inst) sound->UnPauseBGM();
}

void AudioManager::StopBGM(float stopTime) {
    if (SoundManager* sound = SoundManager::Inst) sound->StopBGM(stopTime);
}

void AudioManager::StopAll(float /*stopTime*/) {
    if (SoundManager* sound = SoundManager::Inst) sound->StopAllSE();
    // StopUniqueSE leaves _playingUniqueSE unchanged, which this loop relies on while walking it.
    // The keys stay listed, so HasStartedUniqueSE still answers true after a stop.
    for (SE key : _playingUniqueSE) StopUniqueSE(key);
}

// ------------------------------------------------------------------ unique effects

bool AudioManager::HasStartedUniqueSE(SE key) {
    return std::find(_playingUniqueSE.begin(), _playingUniqueSE.end(), key) != _playingUniqueSE.end();
}

void AudioManager::PlayUniqueSE(SE key, bool isLoop) {
    SoundManager* sound = SoundManager::Inst;
    if (!IsInitialized() || !IsActiveSE || !sound || !HasName(key)) return;
    sound->PlayUniqueSE(CreateSEPath(key), VolumeFactor(key), isLoop);
    _playingUniqueSE.push_back(key);
}

void AudioManager::StopUniqueSE(SE key) {
    SoundManager* sound = SoundManager::Inst;
    if (!IsInitialized() || !sound || !HasName(key)) return;
    sound->StopUniqueSE(CreateSEPath(key));
}

void AudioManager::SetVolumeUniqueSE(SE key, float volume) {
    SoundManager* sound = SoundManager::Inst;
    if (!IsInitialized() || !sound || !HasName(key)) return;
    sound->SetVolumeUniqueSE(CreateSEPath(key), VolumeFactor(key) * volume);
}

void AudioManager::PauseAllUniqueSE() {
    SoundManager* sound = SoundManager::Inst;
    if (!sound) return;
    for (SE key : _playingUniqueSE)
        if (HasName(key)) sound->PauseUniqueSE(CreateSEPath(key));
}

void AudioManager::UnPauseUniqueSE(SE key) {
    SoundManager* sound = SoundManager::Inst;
    if (!IsInitialized() || !sound || !HasName(key)) return;
    sound->UnPauseUniqueSE(CreateSEPath(key));
}

// ------------------------------------------------------------------ dedicated channels

engine::AudioSource* AudioManager::NotDuplicatePlay(SE key) {
    AudioManager* self = Inst();
    if (!self || !IsActiveSE) return nullptr;
    auto& channels = _DCAudioSource[key];
    int& counter = _sePlayCounter[key]; // 0 when new

    // The channels live on the common scene's object so they survive scene reloads; a channel
    // that went anyway (hosted here for want of a common scene, its object destroyed) is made again.
    SoundManager* sound = SoundManager::Inst;
    // Prefers the common scene's object, then the sound manager's, then this instance's own. The
    // clip is set here only, so later plays of the channel reuse it.
    auto makeChannel = [&]() -> engine::AudioSource* {
        engine::GameObject* host = TQCommon::Inst ? TQCommon::Inst->GetGameObject()
                                   : sound        ? sound->GetGameObject()
                                                  : self->GetGameObject();
        auto* src = host->AddComponent<engine::AudioSource>();
        src->SetClip(sound ? sound->GetAudioClip(CreateSEPath(key)) : nullptr);
        return src;
    };
    // The counter names the channel for this play; the code after Play works out the one for the
    // next.
    const int i = counter;
    const auto slot = static_cast<size_t>(i);
    if (channels.size() <= slot) channels.resize(slot + 1);
    if (!channels[slot]) channels[slot] = makeChannel();
    engine::AudioSource* channel = channels[slot].Get();

    channel->Play();
    if (auto v = SEVolumeList.find(key); v != SEVolumeList.end()) channel->SetVolume(v->second);

    // A key without a limit gets 1, and (0 + 1) % 1 = 0 picks the same channel again. A limit of 3
    // would cycle through 0, 1, 2, 0; a limit of 0 never wraps and takes a new channel per play;
    // -1 stays on channel 0.
    int max = _DCMaxSEPlayCount.emplace(key, 1).first->second;
    if (max == 0) counter = i + 1;
    else if (max == -1) counter = 0;
    else counter = (i + 1) % max;
    return channel;
}

void AudioManager::StopAllNotDuplicatePlay() {
    // Channels and counters are kept, so the next NotDuplicatePlay carries on with the same ones.
    // A reference whose channel is gone gives null and is skipped.
    for (auto& [key, channels] : _DCAudioSource)
        for (auto& ch : channels)
            if (auto* src = ch.Get()) src->Pause();
}
