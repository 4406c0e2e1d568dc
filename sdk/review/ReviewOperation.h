#pragma once
#include <functional>
#include <vector>
#include "sdk/review/ReviewErrorCode.h"
#include "sdk/review/ReviewInfo.h"

namespace sdk::review {

// An asynchronous step of the review service. It finishes in a later frame than the call that
// made it; Error() and Result() mean something once IsDone().
class ReviewOperation {
public:
    bool IsDone() const { return _done; }
    ReviewErrorCode Error() const { return _error; }
    // The review information of a successful request (invalid for a launch).
    const ReviewInfo& Result() const { return _result; }
    // Runs at once when already done.
    void OnCompleted(std::function<void()> fn) {
        if (_done) {
            fn();
            return;
        }
        _completed.push_back(std::move(fn));
    }

    // For the service.
    void Complete(ReviewErrorCode error, ReviewInfo result = {}) {
        if (_done) return;
        _done = true;
        _error = error;
        _result = result;
        auto callbacks = std::move(_completed);
        for (auto& fn : callbacks) fn();
    }

private:
    bool _done = false;
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    ReviewInfo _result;
    std::vector<std::function<void()>> _completed;
};

} // namespace sdk::review
