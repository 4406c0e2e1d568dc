#pragma once

namespace sdk::review {

enum class ReviewErrorCode {
    NoError,
    // The store could not be asked (no store, no data folder).
    ErrorRequestingFlow,
    // The information was not issued by this service or has been used already.
    InvalidRequest,
};

} // namespace sdk::review
