/*
 * Plays music on one audio source, effects on a fixed set of channels shared out by type, and
 * unique effects on one source per path. Clips must be in a table before they are played: the
 * preload routines fill the tables, and GetAudioClip searches them. Music changes either happen at
 * once or are queued as a fade that Update carries out, remembering each track's position for a
 * later return. Pausing music sets a flag that both the fade and the interval loop obey.
 */
#include "framework/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Wait.h"

namespace TQUL::Manager {

namespace {

enum Table { kParmanent, kNormal, kVoice };

// Float drift: 120 frames of 1/60 s leave a few ulps of a 2 s fade; without this the switch
// would land one frame late.
constexpr float kFadeEpsilon = 1e-5f;

// emplace leaves an existing entry alone, so the first registration of a name wins. Two
// overlapping loads of one file therefore end with a single entry.
void AddIfAbsent(std::map<std::string, SoundManager::Clip>& table, const std::string& name, SoundManager::Clip clip) {
    table.emplace(name, std::move(clip));
}

// Null can mean either that the name is absent or that it was registered without a clip.
SoundManager::Clip Find(const std::map<std::string, SoundManager::Clip>& table, const std::string& name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

} // namespace

// ------------------------------------------------------------------ life cycle

void SoundManager::Awake() {
    SingletonBehaviour::Awake();
    // An instance that did not become Inst stops here and adds no audio sources.
    if (Inst != this) return;
    engine::GameObject* go = GetGameObject();
    _bgmSource = go->AddComponent<engine::AudioSource>();
    for (auto& s : _seSource) s = go->AddComponent<engine::AudioSource>();
    _seVolume.fill(1.0f);
    // -1 marks a channel that has not played yet. FindSEChannel turns negative ids away, so the
    // marker is never matched.
    _seUniqueIDs.fill(-1);
    _seCooldown.fill(0.0f);
}

void SoundManager::Update() {
    // The fade runs on real time so it completes while the game is paused by time scale 0; a
    // paused track holds it, or the next track would start under a full-screen advert.
    if (_bgmStopTime > 0.0f && !_bgmPaused) {
        // The volume falls in proportion to the time left: 0.5 s left of a 2 s fade gives a
        // quarter of BGMVolume(). It is set before the subtraction, so the factor stays positive.
        if (auto* bgm = BGMSource()) bgm->SetVolume(_bgmStopTime / _bgmStopTimeMax * BGMVolume());
        _bgmStopTime -= engine::Time::UnscaledDeltaTime();
        if (_bgmStopTime <= kFadeEpsilon) {
            _bgmStopTime = 0.0f;
            // The position has to be saved before Stop, since a stopped source reads 0.
            KeepCurrentBGMTime();
            if (auto* bgm = BGMSource()) bgm->Stop();
            StopLoopRoutine();
            // With no track queued, the fade simply ends in silence.
            if (!_nextBgmName.empty()) {
                LoadBGM(_nextBgmName, true, _playFromKeptTime);
                if (auto* bgm = BGMSource()) {
                    bgm->SetVolume(BGMVolume());
                    bgm->Play();
                }
                _nextBgmName.clear();
                _playFromKeptTime = false;
            }
        }
    }
    // Cool-downs follow game time, so a paused game does not free channels.
    float dt = engine::Time::DeltaTime();
    // A cool-down may end slightly below zero, which does no harm because PlaySE only asks whether
    // it is above zero.
    for (float& c : _seCooldown)
        if (c > 0.0f) c -= dt;
}

void SoundManager::SetVolumeSettings(int soundBGMVolume, int soundSEVolume) {
    // Only stores the levels, limited to 0 to 100; sources already playing get them through
    // UpdateVolume.
    _soundBGMVolume = std::clamp(soundBGMVolume, 0, 100);
    _soundSEVolume = std::clamp(soundSEVolume, 0, 100);
}

engine::AudioSource* SoundManager::SESource(int index) const {
    // Returning null for a bad index lets callers pass on the -1 from FindSEChannel without a test
    // of their own.
    if (index < 0 || index >= SE_MAX) return nullptr;
    return _seSource[static_cast<size_t>(index)].Get();
}

engine::AudioSource* SoundManager::UniqueSESource(const std::string& filePath) const {
    auto it = _uniqueSEList.find(filePath);
    return it == _uniqueSEList.end() ? nullptr : it->second.Get();
}

// ------------------------------------------------------------------ clip tables

SoundManager::Clip SoundManager::GetAudioClip(const std::string& fileName) const {
    // The permanent table wins over the normal one, and voices come last. An entry holding a null
    // clip does not end the search, because the test is on the clip and not on the entry.
    if (auto c = Find(_audioClipListParmanent, fileName)) return c;
    if (auto c = Find(_audioClipList, fileName)) return c;
    return Find(_audioClipVoiceList, fileName);
}

void SoundManager::RegisterSoundDataParmanent(const std::string& fileName, Clip clip) {
    AddIfAbsent(_audioClipListParmanent, fileName, std::move(clip));
}

void SoundManager::RegisterSoundData(const std::string& fileName, Clip clip) {
    AddIfAbsent(_audioClipList, fileName, std::move(clip));
}

void SoundManager::RegisterVoiceData(const std::string& fileName, Clip clip) {
    AddIfAbsent(_audioClipVoiceList, fileName, std::move(clip));
}

// Child routines are named before they are awaited: GCC 12 destroys temporaries of a co_await
// expression twice.
engine::Routine SoundManager::PreloadBGM(std::string filename, bool parmanent, bool isLocal) {
    // An empty bundle name sends PreloadSoundData to the packaged resources; a non-local file uses
    // its own name as the bundle name.
    std::string bundle = isLocal ? std::string() : filename;
    engine::Routine load = PreloadSoundData(filename, parmanent, bundle);
    co_await std::move(load);
}

engine::Routine SoundManager::PreloadSE(std::string filename, bool parmanent, bool isLocal) {
    std::string bundle = isLocal ? std::string() : filename;
    engine::Routine load = PreloadSoundData(filename, parmanent, bundle);
    co_await std::move(load);
}

engine::Routine SoundManager::PreloadSoundData(std::string fileName, bool parmanent, std::string assetBundleName) {
    // Counted before the table check, so a preload that finds the clip already present still
    // counts. Two preloads need two UnloadSoundData calls before the entry goes. Permanent clips
    // are not counted.
    if (!parmanent) ++_refCountList[fileName];
    // Tests for the entry, not the clip, so a file registered with null is not loaded again.
    if (_audioClipList.count(fileName) || _audioClipListParmanent.count(fileName)) co_return;
    if (!assetBundleName.empty()) {
        // Downloadable bundles are not shipped; the empty entry lets callers finish their preload.
        if (parmanent) RegisterSoundDataParmanent(fileName, nullptr);
        else RegisterSoundData(fileName, nullptr);
        co_return;
    }
    engine::Routine load = LoadIntoTable(fileName, parmanent ? kParmanent : kNormal);
    co_await std::move(load);
}

engine::Routine SoundManager::LoadIntoTable(std::string fileName, int table) {
    auto request = engine::Resources::LoadAsync(fileName, engine::ResourceKind::Audio);
    while (!request->IsDone()) co_await engine::Wait::NextFrame();
    // A failed load leaves a null clip, which is registered like any other after the warning, so
    // later preloads of that name return early.
    Clip clip = std::static_pointer_cast<engine::AudioClip>(request->Asset());
    if (!clip) engine::Debug::LogWarning("SoundManager: no audio clip at '" + fileName + "'");
    switch (table) {
        case kParmanent: RegisterSoundDataParmanent(fileName, std::move(clip)); break;
        case kNormal: RegisterSoundData(fileName, std::move(clip)); break;
        default: RegisterVoiceData(fileName, std::move(clip)); break;
    }
}

void SoundManager::UnloadSoundData(const std::string& fileName) {
    auto it = _refCountList.find(fileName);
    // Names without a count, such as those preloaded only as permanent, are left alone.
    if (it == _refCountList.end()) return;
    if (--it->second <= 0) {
        _refCountList.erase(it);
        _audioClipList.erase(fileName);
    }
}

// Drops the normal clips whatever their counts; permanent clips and voices stay.
void SoundManager::UnloadSoundDataAll() {
    _audioClipList.clear();
    _refCountList.clear();
}

engine::Routine SoundManager::PreloadVoiceData(std::string fileName, bool /*parmanent*/) {
    // Voices are counted whatever the second argument says, in a count of their own, so unloading
    // a sound of the same name does not touch them.
    ++_refCountVoiceList[fileName];
    if (_audioClipVoiceList.count(fileName)) co_return;
    engine::Routine load = LoadIntoTable(fileName, kVoice);
    co_await std::move(load);
}

void SoundManager::UnloadVoiceData(const std::string& fileName) {
    auto it = _refCountVoiceList.find(fileName);
    if (it == _refCountVoiceList.end()) return;
    if (--it->second <= 0) {
        _refCountVoiceList.erase(it);
        _audioClipVoiceList.erase(fileName);
    }
}

// ------------------------------------------------------------------ music

void SoundManager::KeepBGMTime(const std::string& fileName, float time) {
    if (fileName.empty()) return;
    _bgmKeepTimeList[fileName] = time;
}

void SoundManager::KeepCurrentBGMTime() {
    auto* bgm = BGMSource();
    // A stopped channel reads 0; its place was kept when it stopped, and must not be wiped.
    if (bgm && bgm->Clip() && (bgm->IsPlaying() || bgm->IsPaused())) KeepBGMTime(bgm->Clip()->Name(), bgm->Time());
}

// Expects the clip to be loaded already. A missing one gives a warning and leaves the source with
// a null clip at position 0.
void SoundManager::LoadBGM(const std::string& fileName, bool loop, bool fromTimeKept) {
    auto* bgm = BGMSource();
    if (!bgm) return;
    Clip clip = GetAudioClip(fileName);
    if (!clip) engine::Debug::LogWarning("SoundManager: music '" + fileName + "' is not loaded");
    bgm->SetClip(clip);
    bgm->SetLoop(loop);
    float from = 0.0f;
    if (fromTimeKept && clip) {
        // Looked up by the clip's own name, because KeepCurrentBGMTime stores positions under that
        // name and not under the name passed in here.
        auto it = _bgmKeepTimeList.find(clip->Name());
        if (it != _bgmKeepTimeList.end()) from = it->second;
    }
    bgm->SetTime(from);
}

void SoundManager::StopLoopRoutine() {
    if (_bgmLoopPlayRoutine) StopCoroutine(_bgmLoopPlayRoutine);
    // The handle is cleared so that a later call does not try to stop the same routine again.
    _bgmLoopPlayRoutine = {};
}

void SoundManager::PlayBGM(const std::string& fileName, float fadeTime, bool fromTimeKept) {
    if (fadeTime > 0.0f) {
        // Only notes the request; the current track plays on while Update lowers its volume and
        // then switches. A second call during a fade replaces the queued track and starts the fade
        // time afresh.
        _bgmStopTime = _bgmStopTimeMax = fadeTime;
        _nextBgmName = fileName;
        _playFromKeptTime = fromTimeKept;
        return;
    }
    KeepCurrentBGMTime();
    if (auto* bgm = BGMSource()) bgm->Stop();
    // A switch at once ends whatever was running: a fade left going would fade the new track out
    // and stop it, and an interval loop would keep replaying the old one.
    _bgmStopTime = 0.0f;
    StopLoopRoutine();
    _bgmPaused = false;
    LoadBGM(fileName, true, fromTimeKept);
    if (auto* bgm = BGMSource()) {
        bgm->SetVolume(BGMVolume());
        bgm->Play();
    }
    _nextBgmName.clear();
    _playFromKeptTime = false;
}

void SoundManager::StopBGM(float stopTime) {
    // A positive time leaves the rest to Update. Zero or less also cancels a running fade, since
    // Update acts only while the value is above zero.
    _bgmStopTime = _bgmStopTimeMax = stopTime;
    if (stopTime > 0.0f) return;
    KeepCurrentBGMTime();
    if (auto* bgm = BGMSource()) bgm->Stop();
    StopLoopRoutine();
    // Stopped means silent: a track queued by an earlier fade must not start on a later one.
    _nextBgmName.clear();
    _playFromKeptTime = false;
}

void SoundManager::PlayBGMLoopWithInterval(const std::string& fileName, float intervalSeconds, bool fromTimeKept) {
    // Ends a running fade and an earlier interval loop first, so two routines never drive the
    // music source together.
    StopBGM(0.0f);
    _bgmPaused = false;
    // Loaded without looping, because the routine waits for the track to end by itself. This must
    // come before StartCoroutine, as the routine begins by calling Play.
    LoadBGM(fileName, false, fromTimeKept);
    if (auto* bgm = BGMSource()) bgm->SetVolume(BGMVolume());
    _bgmLoopPlayRoutine = StartCoroutine(BGMLoopWithInterval(intervalSeconds));
    _playFromKeptTime = false;
    _nextBgmName.clear();
}

engine::Routine SoundManager::BGMLoopWithInterval(float intervalSeconds) {
    if (auto* bgm = BGMSource()) bgm->Play();
    for (;;) {
        co_await engine::Wait::FixedStep();
        auto* bgm = BGMSource();
        if (!bgm) co_return;
        // Ended means stopped and rewound; a paused track is not playing either but keeps its place.
        if (_bgmPaused || bgm->IsPlaying() || std::fabs(bgm->Time()) > 0.01f) continue;
        // Pausing during the interval does not stop this wait, but the loop below it holds the
        // replay until the music is unpaused.
        co_await engine::Wait::Seconds(intervalSeconds);
        while (_bgmPaused) co_await engine::Wait::NextFrame();
        // The source is fetched again because it may have gone during the waits.
        if (auto* again = BGMSource()) again->Play();
    }
}

void SoundManager::PauseBGM() {
    // The flag is needed besides the source's own pause: IsPlaying is false for both a paused and
    // an ended track, and the interval loop must tell them apart.
    _bgmPaused = true;
    if (auto* bgm = BGMSource()) bgm->Pause();
}

void SoundManager::UnPauseBGM() {
    _bgmPaused = false;
    if (auto* bgm = BGMSource()) bgm->UnPause();
}

void SoundManager::ChangePitchBGM(float pitch) {
    if (auto* bgm = BGMSource()) bgm->SetPitch(pitch);
}

// ------------------------------------------------------------------ effects

int SoundManager::PlaySE(const std::string& fileName, SEType type, float volume, float cooldown) {
    const int t = static_cast<int>(type);
    if (t < 0 || t >= SE_TYPE_COUNT) return -1;
    const auto ti = static_cast<size_t>(t);
    const int c = _currentSE[ti];
    const auto ci = static_cast<size_t>(c);
    // The cool-down belongs to the channel next in turn, not to the effect. A refused call does
    // not move the turn on, so this type stays silent until that channel is free.
    if (_seCooldown[ci] > 0.0f) return -1;
    if (cooldown > 0.0f) _seCooldown[ci] = cooldown;

    Clip clip = GetAudioClip(fileName);
    if (!clip) engine::Debug::LogWarning("SoundManager: effect '" + fileName + "' is not loaded");
    _seVolume[ci] = volume;
    if (auto* src = SESource(c)) {
        src->Stop();
        src->SetClip(std::move(clip));
        src->SetVolume(SEVolume(c));
        src->Play();
    }

    // Each accepted play takes a fresh id, even when the clip is missing. Once the channel is
    // reused its old id matches nothing, so a late StopSE cannot cut off a newer effect.
    const int id = _seUniqueID++;
    _seUniqueIDs[ci] = id;

    const int start = IDX_SE_START[ti];
    const int end = IDX_SE_END[ti];
    // Each type has its own ring of channels from start up to, but not including, end. With start
    // 3 and end 6, channel 5 is followed by 3.
    _currentSE[ti] = c + 1 >= end ? start : c + 1;

    // The newest voice or explosion stands out over the ones still ringing.
    const int count = end - start;
    if ((type == SEType::Voice2 || type == SEType::BombExplode) && count > 1) {
        int j = c;
        for (int k = 1; k < count; ++k) {
            // Steps backwards round the ring and visits each channel except c once: with start 3,
            // end 6 and c = 4 it takes 3, then 5. Halving adds up, so an effect still ringing
            // after two newer ones is at a quarter of its volume.
            j = j == start ? end - 1 : j - 1;
            if (auto* other = SESource(j); other && other->IsPlaying()) other->SetVolume(other->Volume() * 0.5f);
        }
    }
    return id;
}

// Finds the channel whose latest play has this id, or -1 if it has been reused since.
int SoundManager::FindSEChannel(int id) const {
    if (id < 0) return -1;
    for (int c = 0; c < SE_MAX; ++c)
        if (_seUniqueIDs[static_cast<size_t>(c)] == id) return c;
    return -1;
}

void SoundManager::PauseSE(int id) {
    if (auto* src = SESource(FindSEChannel(id))) src->Pause();
}

void SoundManager::UnPauseSE(int id) {
    if (auto* src = SESource(FindSEChannel(id))) src->UnPause();
}

void SoundManager::StopSE(int id) {
    if (auto* src = SESource(FindSEChannel(id))) src->Stop();
}

void SoundManager::StopAllSE() {
    // Ids and cool-downs are kept, so a stopped channel may still refuse a new effect until its
    // time is up.
    for (int c = 0; c < SE_MAX; ++c)
        if (auto* src = SESource(c); src && src->IsPlaying()) src->Stop();
}

void SoundManager::PauseAllPlayingSE() {
    for (int c = 0; c < SE_MAX; ++c)
        if (auto* src = SESource(c); src && src->IsPlaying()) src->Pause();
}

void SoundManager::UnPauseAllPlayingSE() {
    // Only paused channels resume; stopped ones stay silent.
    for (int c = 0; c < SE_MAX; ++c)
        if (auto* src = SESource(c)) src->UnPause();
}

void SoundManager::PauseSound() {
    // Also holds a music fade in progress, through the flag PauseBGM sets.
    PauseBGM();
    PauseAllPlayingSE();
}

void SoundManager::UnPauseSound() {
    UnPauseBGM();
    UnPauseAllPlayingSE();
}

void SoundManager::UpdateVolume() {
    // During a fade this lasts only until the next Update, which works out the faded volume again.
    // The effect channels below lose any halving done by PlaySE, and the unique channels are not
    // touched.
    if (auto* bgm = BGMSource()) bgm->SetVolume(BGMVolume());
    for (int c = 0; c < SE_MAX; ++c)
        if (auto* src = SESource(c)) src->SetVolume(SEVolume(c));
}

void SoundManager::UpdateSEVolume(int seID, float volume) {
    if (auto* src = SESource(seID)) src->SetVolume(volume);
}

// ------------------------------------------------------------------ unique effects

void SoundManager::CheckUniqueSESource(const std::string& filePath) {
    // Makes sure the path has a source carrying its current clip. The unique-effect methods below
    // call this first, which is why they use the result of UniqueSESource without a null test.
    Clip clip = GetAudioClip(filePath);
    auto& channel = _uniqueSEList[filePath];
    if (!channel) channel = GetGameObject()->AddComponent<engine::AudioSource>();
    // Same clip again is a no-op for the source, so a playing channel is not cut off here.
    channel->SetClip(std::move(clip));
}

void SoundManager::PlayUniqueSE(const std::string& filePath, float volume, bool isLoop) {
    CheckUniqueSESource(filePath);
    auto* src = UniqueSESource(filePath);
    src->SetLoop(isLoop);
    // The given volume goes to the source as it is, without passing through SEVolume.
    src->SetVolume(volume);
    src->Play();
}

void SoundManager::StopUniqueSE(const std::string& filePath) {
    // For a path not used before, this creates the channel, and the stop then has nothing to
    // silence.
    CheckUniqueSESource(filePath);
    UniqueSESource(filePath)->Stop();
}

void SoundManager::SetVolumeUniqueSE(const std::string& filePath, float volume) {
    CheckUniqueSESource(filePath);
    UniqueSESource(filePath)->SetVolume(volume);
}

void SoundManager::PauseUniqueSE(const std::string& filePath) {
    CheckUniqueSESource(filePath);
    UniqueSESource(filePath)->Pause();
}

void SoundManager::UnPauseUniqueSE(const std::string& filePath) {
    CheckUniqueSESource(filePath);
    UniqueSESource(filePath)->UnPause();
}

} // namespace TQUL::Manager
