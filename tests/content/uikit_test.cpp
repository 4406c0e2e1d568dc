/*
 * Checks the generated ring sprites from two sides: texture sharing between calls with equal
 * arguments, and the drawn pixels, read back through the alpha channel at the corner, the centre
 * and the middle of the band.
 */
#include <gtest/gtest.h>
#include "content/UiKit.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Pixels are rows of four bytes, with alpha at offset 3. The size_t cast makes the index
// arithmetic unsigned and wide.
uint8_t AlphaAt(const Texture& t, int x, int y) { return t.Pixels()[(static_cast<size_t>(y) * t.Width() + x) * 4 + 3]; }

// A ring's texture is made once for its size and hole; every call gets a sprite of its own.
TEST(UiKitRing, SameRingSharesItsTextureNotItsSprite) {
    SpritePtr a = content::ui::Ring(64, 0.5f);
    SpritePtr b = content::ui::Ring(64, 0.5f);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->texture, b->texture);
    // Changing one sprite's border must not show in the other, though both use one texture.
    a->border = glm::vec4(3.0f);
    EXPECT_EQ(b->border, glm::vec4(0.0f));
    EXPECT_NE(content::ui::Ring(64, 0.25f)->texture, a->texture);
    EXPECT_NE(content::ui::Ring(32, 0.5f)->texture, a->texture);
}

TEST(UiKitRing, DrawsABandBetweenTheHoleAndTheRim) {
    struct Case {
        int size;
        float inner;
        bool holeAtCentre;
    };
    for (Case c : {Case{64, 0.5f, true}, Case{64, 0.0f, false}, Case{128, 0.8f, true}}) {
        SpritePtr s = content::ui::Ring(c.size, c.inner);
        const Texture& t = *s->texture;
        ASSERT_EQ(t.Width(), c.size);
        ASSERT_EQ(t.Height(), c.size);
        EXPECT_EQ(s->rect, glm::vec4(0.0f, 0.0f, float(c.size), float(c.size)));
        const int mid = c.size / 2;
        EXPECT_EQ(AlphaAt(t, 0, 0), 0) << "corner, outside the rim";
        EXPECT_EQ(AlphaAt(t, mid, mid) == 0, c.holeAtCentre) << c.size << " " << c.inner;
        // Halfway between hole and rim along the middle row.
        const float outer = c.size * 0.5f - 1.0f, band = (outer + outer * c.inner) * 0.5f;
        // For size 64 and inner 0.5, outer is 31 and band (31 + 15.5) / 2 = 23.25, so pixel 32 +
        // 23 = 55 is read.
        EXPECT_EQ(AlphaAt(t, mid + static_cast<int>(band), mid), 255) << c.size << " " << c.inner;
    }
}

} // namespace
