#pragma once
#include <memory>
#include <vector>
#include "engine/tween/Tween.h"

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// A timeline of tweens and callbacks played as one tween. The tweens it holds belong to it: they
// are no longer advanced on their own, start when the playhead reaches them (reading their
// start values then), and die with it. Build it completely before its first frame; a tween can
// join one sequence, and only before it has started.
//
// Loops, delay, time scale and link apply to the whole timeline. Its ease (Linear unless set)
// shapes how the playhead moves through the timeline. Each time the playhead crosses a
// callback it fires once, either direction (so a yoyo loop fires it on the way back too); a
// restart loop puts every tween back at its start, in reverse order, before playing again.
// A frame long enough to span several whole loops plays only the first and the last of them.
// A tween inside whose target is destroyed is dropped; the rest of the timeline goes on.
class Sequence : public Tween {
public:
    static SequencePtr Create();

    // At the end of the timeline.
    SequencePtr Append(TweenPtr tween);
    // Together with the last thing appended, inserted or joined (at the same start time).
    SequencePtr Join(TweenPtr tween);
    // At `time` seconds from the start; the timeline grows to fit.
    SequencePtr Insert(float time, TweenPtr tween);
    // At the start, moving everything else later by its length.
    SequencePtr Prepend(TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    SequencePtr PrependInterval(float seconds);
    SequencePtr AppendCallback(Callback fn);
    SequencePtr InsertCallback(float time, Callback fn);

    // The tween settings, returning the sequence so that building can go on in one chain.
    SequencePtr SetEase(Ease ease);
    SequencePtr SetDelay(float seconds);
    SequencePtr SetLoops(int loops, LoopType type = LoopType::Restart);
    SequencePtr SetUpdate(bool ignoreTimeScale);
    SequencePtr SetLink(GameObject* owner, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    SequencePtr SetTarget(Object* target);
    SequencePtr SetId(std::string id);
    SequencePtr OnStart(Callback fn);
    SequencePtr OnUpdate(Callback fn);
    SequencePtr OnComplete(Callback fn);
    SequencePtr OnKill(Callback fn);

    // The tweens it holds (in time order once it has started).
    std::vector<TweenPtr> Children() const;

protected:
    Sequence();
    void Startup() override;
    void Seek(int loop, float progress) override;
    void OnKilled(bool withCallbacks) override;
    void ReleaseClosures() override;

private:
    struct Entry {
        double start = 0.0;
        double length = 0.0;
        TweenPtr tween;    // or
        Callback callback; // at `start`
    };
    SequencePtr Self();
    bool CanEdit(const char* what) const;
    bool Adopt(const TweenPtr& tween, const char* what);
    void Place(double start, Entry entry);
    // Moves the playhead within one loop, bringing every tween it passes over up to date.
    void MovePlayhead(double from, double to, bool includeFrom, bool fireCallbacks);

    std::vector<Entry> _entries;
    double _lastStart = 0.0;
    double _head = 0.0;
    int _headLoop = 0;
    bool _rendered = false;
};

} // namespace engine
