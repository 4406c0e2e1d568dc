#include "engine/tween/Sequence.h"

#include <algorithm>
#include "engine/core/Debug.h"

namespace engine {

Sequence::Sequence() {
    // A timeline plays at an even pace unless told otherwise; its tweens keep their own eases.
    _ease = Ease::Linear;
}

SequencePtr Sequence::Create() {
    SequencePtr s(new Sequence());
    Register(s);
    return s;
}

SequencePtr Sequence::Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

bool Sequence::CanEdit(const char* what) const {
    if (_started) {
        Debug::LogWarning(std::string("Sequence: ") + what + " after the sequence started is ignored");
        return false;
    }
    if (_parent) {
        Debug::LogWarning(std::string("Sequence: ") + what + " on a sequence inside another is ignored");
        return false;
    }
    if (!IsActive()) {
        Debug::LogWarning(std::string("Sequence: ") + what + " on a killed sequence is ignored");
        return false;
    }
    return true;
}

bool Sequence::Adopt(const TweenPtr& t, const char* what) {
    if (!CanEdit(what)) return false;
    const char* why = nullptr;
    if (!t) why = "no tween";
    else if (t.get() == this) why = "the sequence itself";
    else if (!t->IsActive()) why = "a killed tween";
    else if (t->_parent) why = "a tween already in a sequence";
    else if (t->_started) why = "a tween that has already started";
    if (why) {
        Debug::LogWarning(std::string("Sequence: ") + what + " of " + why + " is ignored");
        return false;
    }
    t->_parent = this;
    if (t->_loops < 0) {
        // An endless tween would never let the timeline go on.
        Debug::LogWarning("Sequence: an endless tween inside a sequence plays one loop");
        t->_loops = 1;
    }
    return true;
}

void Sequence::Place(double start, Entry e) {
    e.start = std::max(0.0, start);
    _duration = std::max(_duration, e.start + e.length);
    _lastStart = e.start;
    _entries.push_back(std::move(e));
}

SequencePtr Sequence::Append(TweenPtr t) {
    if (Adopt(t, "Append")) Place(_duration, Entry{0.0, t->FullLength(), t, {}});
    return Self();
}

SequencePtr Sequence::Join(TweenPtr t) {
    if (Adopt(t, "Join")) Place(_lastStart, Entry{0.0, t->FullLength(), t, {}});
    return Self();
}

SequencePtr Sequence::Insert(float time, TweenPtr t) {
    if (Adopt(t, "Insert")) Place(time, Entry{0.0, t->FullLength(), t, {}});
    return Self();
}

SequencePtr Sequence::Prepend(TweenPtr t) {
    if (!Adopt(t, "Prepend")) return Self();
    double len = t->FullLength();
    for (auto& e : _entries) e.start += len;
    _duration += len;
    Place(0.0, Entry{0.0, len, t, {}});
    return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
    if (CanEdit("AppendInterval")) {
        _lastStart = _duration;
        _duration += std::max(0.0f, seconds);
    }
    return Self();
}

SequencePtr Sequence::PrependInterval(float seconds) {
    if (CanEdit("PrependInterval")) {
        double len = std::max(0.0f, seconds);
        for (auto& e : _entries) e.start += len;
        _duration += len;
        _lastStart = 0.0;
    }
    return Self();
}

SequencePtr Sequence::AppendCallback(Callback fn) {
    if (CanEdit("AppendCallback")) Place(_duration, Entry{0.0, 0.0, nullptr, std::move(fn)});
    return Self();
}

SequencePtr Sequence::InsertCallback(float time, Callback fn) {
    if (CanEdit("InsertCallback")) Place(time, Entry{0.0, 0.0, nullptr, std::move(fn)});
    return Self();
}

std::vector<TweenPtr> Sequence::Children() const {
    std::vector<TweenPtr> out;
    for (auto& e : _entries)
        if (e.tween) out.push_back(e.tween);
    return out;
}

// ---- settings with the sequence's own type

SequencePtr Sequence::SetEase(Ease e) { Tween::SetEase(e); return Self(); }
SequencePtr Sequence::SetDelay(float s) { Tween::SetDelay(s); return Self(); }
SequencePtr Sequence::SetLoops(int n, LoopType t) {
    if (t == LoopType::Incremental) {
        Debug::LogWarning("Sequence: incremental loops play as restart loops");
        t = LoopType::Restart;
    }
    Tween::SetLoops(n, t);
    return Self();
}
SequencePtr Sequence::SetUpdate(bool i) { Tween::SetUpdate(i); return Self(); }
SequencePtr Sequence::SetLink(GameObject* o, LinkBehaviour b) { Tween::SetLink(o, b); return Self(); }
SequencePtr Sequence::SetTarget(Object* o) { Tween::SetTarget(o); return Self(); }
SequencePtr Sequence::SetId(std::string id) { Tween::SetId(std::move(id)); return Self(); }
SequencePtr Sequence::OnStart(Callback fn) { Tween::OnStart(std::move(fn)); return Self(); }
SequencePtr Sequence::OnUpdate(Callback fn) { Tween::OnUpdate(std::move(fn)); return Self(); }
SequencePtr Sequence::OnComplete(Callback fn) { Tween::OnComplete(std::move(fn)); return Self(); }
SequencePtr Sequence::OnKill(Callback fn) { Tween::OnKill(std::move(fn)); return Self(); }

// ---- playing

void Sequence::Startup() {
    // Time order, ties in the order they were added: a tween appended after another starts
    // only once the first has shown its end.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.start < b.start; });
}

void Sequence::Seek(int loop, float progress) {
    // Incremental loops were turned into restarts in SetLoops; a plain Tween::SetLoops through
    // a base pointer may still ask for them.
    bool yoyo = _loopType == LoopType::Yoyo;
    bool backwards = yoyo && loop % 2 == 1;
    double target = EaseFunc::Evaluate(_ease, backwards ? 1.0f - progress : progress) * _duration;
    target = std::clamp(target, 0.0, _duration);
    if (!_rendered) {
        _rendered = true;
        MovePlayhead(0.0, target, true, true);
    } else if (loop == _headLoop) {
        if (target != _head) MovePlayhead(_head, target, false, true);
    } else {
        // Finish the loop the playhead was in, then enter the new one from its start.
        double loopEnd = yoyo && _headLoop % 2 == 1 ? 0.0 : _duration;
        MovePlayhead(_head, loopEnd, false, true);
        if (!IsActive()) return;
        if (yoyo) {
            double loopStart = backwards ? _duration : 0.0;
            if (loopStart != loopEnd) MovePlayhead(loopEnd, loopStart, false, false);
            // Equal ends: the turn-around point was just crossed. Otherwise whole loops were
            // skipped and the playhead jumps back to the new loop's start.
            MovePlayhead(loopStart, target, loopStart != loopEnd, true);
        } else {
            MovePlayhead(loopEnd, 0.0, false, false);
            if (!IsActive()) return;
            MovePlayhead(0.0, target, true, true);
        }
    }
    _head = target;
    _headLoop = loop;
}

void Sequence::MovePlayhead(double from, double to, bool includeFrom, bool fireCallbacks) {
    // Entries are visited by index: the vector is fixed once the sequence has started, and the
    // shared_ptr copy keeps a tween alive while its own callbacks run.
    const int n = static_cast<int>(_entries.size());
    if (to >= from) {
        for (int i = 0; i < n && IsActive(); ++i) {
            const Entry& e = _entries[static_cast<size_t>(i)];
            double end = e.start + e.length;
            if (e.tween) {
                if (!e.tween->IsActive() || end < from || e.start > to) continue;
                TweenPtr t = e.tween;
                t->GotoPosition(std::clamp(to - e.start, 0.0, e.length), true);
            } else if (fireCallbacks && (includeFrom ? e.start >= from : e.start > from) && e.start <= to) {
                // A callback that completes or seeks this sequence moves on from here, not from
                // where this pass began (it must not fire itself again).
                _head = e.start;
                Callback fn = e.callback;
                Fire(fn, "sequence callback");
            }
        }
    } else {
        for (int i = n - 1; i >= 0 && IsActive(); --i) {
            const Entry& e = _entries[static_cast<size_t>(i)];
            double end = e.start + e.length;
            if (e.tween) {
                // Tweens the playhead never reached have no start values to go back to.
                if (!e.tween->IsActive() || !e.tween->_started || e.start > from || end < to) continue;
                TweenPtr t = e.tween;
                t->GotoPosition(std::clamp(to - e.start, 0.0, e.length), true);
            } else if (fireCallbacks && e.start >= to && e.start < from) {
                _head = e.start;
                Callback fn = e.callback;
                Fire(fn, "sequence callback");
            }
        }
    }
}

void Sequence::OnKilled(bool withCallbacks) {
    for (auto& e : _entries)
        if (e.tween) e.tween->KillNow(withCallbacks);
}

void Sequence::ReleaseClosures() {
    // The timeline itself stays (Children() still answers); only what user code gave goes.
    Tween::ReleaseClosures();
    for (auto& e : _entries) {
        e.callback = {};
        if (e.tween) e.tween->ReleaseClosures();
    }
}

} // namespace engine
