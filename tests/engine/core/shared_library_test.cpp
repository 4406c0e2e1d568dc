// Libraries loaded on first use: a missing one or a missing symbol is named, never a crash.
#include <cstring>
#include <gtest/gtest.h>
#include "engine/core/SharedLibrary.h"

namespace {

TEST(SharedLibraryTest, FindsWhatIsThereAndNamesWhatIsNot) {
    // The names are candidates for one library, tried until one loads.
    struct Case {
        const char* what;
        std::initializer_list<const char*> names;
        const char* symbol;
        bool found;
        const char* errorNames; // must appear in Error() when not found
    };
    const Case cases[] = {
        {"a library and symbol that exist", {"libc.so.6"}, "strlen", true, ""},
        {"the second name when the first is missing", {"libcs-no-such.so.1", "libc.so.6"}, "strlen", true, ""},
        {"a missing library", {"libcs-no-such.so.1"}, "strlen", false, "libcs-no-such.so.1"},
        {"a missing symbol", {"libc.so.6"}, "cs_no_such_function", false, "cs_no_such_function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing calls Open first, so Find has to load the library by itself.
        engine::SharedLibrary lib(c.names);
        // Starting from null lets the failing cases show that Find hands out no pointer.
        size_t (*fn)(const char*) = nullptr;
        EXPECT_EQ(lib.Find(c.symbol, fn), c.found);
        if (c.found) {
            ASSERT_NE(fn, nullptr);
            // Calling through the pointer proves more than its being non-null: strlen of "four" is
            // 4.
            EXPECT_EQ(fn("four"), 4u) << "the symbol is the real function";
        } else {
            EXPECT_EQ(fn, nullptr);
            EXPECT_NE(lib.Error().find(c.errorNames), std::string::npos) << lib.Error();
        }
    }
}

TEST(SharedLibraryTest, AMissingLibraryStaysMissingWithTheSameMessage) {
    engine::SharedLibrary lib({"libcs-no-such.so.1"});
    EXPECT_FALSE(lib.Open());
    // Copied, so that the second Open cannot change the text it is compared with. The failure has
    // to read the same however often it is asked for.
    const std::string first = lib.Error();
    EXPECT_FALSE(lib.Open());
    EXPECT_EQ(lib.Error(), first);
}

} // namespace
