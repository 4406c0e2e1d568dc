/*
 * Checks that a resolution request is stored and counted when its sizes are valid, ignored when
 * they are not, and that it leaves the drawn size alone.
 */
#include <gtest/gtest.h>
#include "engine/input/Screen.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using ScreenResolutionTest = cstest::EngineTest;

TEST_F(ScreenResolutionTest, RequestsAreKeptForThePlatformAndTheDrawnSizeStays) {
    // Zero by zero in full screen stands for no request yet.
    EXPECT_EQ(Screen::RequestedResolution(), (ScreenResolution{0, 0, true}));
    EXPECT_EQ(Screen::ResolutionRequestCount(), 0);

    struct Case {
        const char* name;
        int w, h;
        bool fullScreen, accepted;
    };
    const Case cases[] = {
        {"landscape", 1600, 720, true, true},
        {"windowed", 720, 1280, false, true},
        {"zero width", 0, 720, true, false},
        {"negative height", 1280, -1, true, false},
        {"same again", 720, 1280, false, true},
    };
    // Holds the latest accepted request; a refused one must leave both this and the count as they
    // were, so the count ends at 3.
    ScreenResolution last{0, 0, true};
    int accepted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Screen::SetResolution(c.w, c.h, c.fullScreen), c.accepted);
        if (c.accepted) {
            last = {c.w, c.h, c.fullScreen};
            ++accepted;
        }
        EXPECT_EQ(Screen::RequestedResolution(), last);
        EXPECT_EQ(Screen::ResolutionRequestCount(), accepted) << "a repeat is a new request too";
        EXPECT_EQ(Screen::Width(), 1080);
        EXPECT_EQ(Screen::Height(), 1920);
    }

    // The reset also forgets the requests made above.
    Screen::ResetStatics();
    EXPECT_EQ(Screen::RequestedResolution(), (ScreenResolution{0, 0, true}));
    EXPECT_EQ(Screen::ResolutionRequestCount(), 0);
}

} // namespace
