/*
 * Holds the table of classroom looks and hands it out by reference. The first call builds the
 * whole list through a small local helper that turns plain RGB rows into ClassroomLook values;
 * later calls return the same list. The order of the rows matters, because callers pick a look by
 * its index: with twelve rows, stage 1 gets Morning and stage 13 comes round to Morning again.
 */
#include "content/classroom/ClassroomLook.h"

namespace content {

const std::vector<ClassroomLook>& ClassroomLooks() {
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so references to its elements stay valid for callers.
    static const std::vector<ClassroomLook> looks = [] {
        std::vector<ClassroomLook> v;
        auto add = [&](std::string name, glm::vec3 skyTop, glm::vec3 skyBottom, glm::vec3 board, glm::vec3 lightDir,
                       glm::vec3 light, glm::vec3 ambient, glm::vec3 wall, glm::vec3 floor) {
            // The braces fill ClassroomLook by position, so this order must match the order of the
            // struct's fields; two swapped colours would still compile. Colours get alpha 1. The
            // direction is scaled to length 1, so rows may use handy numbers: Noon's y of -1.0
            // becomes about -0.94. A row of three zeros has no direction and would give NaN.
            v.push_back(ClassroomLook{std::move(name), glm::vec4(skyTop, 1.0f), glm::vec4(skyBottom, 1.0f),
                                      glm::vec4(board, 1.0f), glm::normalize(lightDir), light, ambient,
                                      glm::vec4(wall, 1.0f), glm::vec4(floor, 1.0f)});
        };
        // name              sky top                 sky bottom            board                   light direction        light colour         ambient                wall                   floor
        add("Morning",       {0.45f, 0.68f, 0.95f}, {0.86f, 0.92f, 0.98f}, {0.16f, 0.33f, 0.24f}, {-0.6f, -0.5f, 0.6f}, {1.0f, 0.97f, 0.9f},  {0.40f, 0.40f, 0.44f}, {0.93f, 0.89f, 0.80f}, {0.62f, 0.45f, 0.30f});
        add("Noon",          {0.25f, 0.55f, 0.95f}, {0.70f, 0.85f, 1.00f}, {0.12f, 0.28f, 0.20f}, {-0.2f, -1.0f, 0.3f}, {1.0f, 1.0f, 0.96f},  {0.45f, 0.45f, 0.48f}, {0.96f, 0.95f, 0.90f}, {0.70f, 0.55f, 0.38f});
        add("Golden Hour",   {0.95f, 0.62f, 0.30f}, {1.00f, 0.86f, 0.55f}, {0.18f, 0.30f, 0.22f}, {-0.9f, -0.35f, 0.2f}, {1.0f, 0.78f, 0.5f}, {0.42f, 0.34f, 0.30f}, {0.98f, 0.84f, 0.66f}, {0.58f, 0.38f, 0.22f});
        // The flattest light in the table, about 14 degrees below the horizontal.
        add("Sunset",        {0.45f, 0.25f, 0.55f}, {0.98f, 0.50f, 0.35f}, {0.14f, 0.22f, 0.20f}, {-1.0f, -0.25f, 0.1f}, {1.0f, 0.55f, 0.4f}, {0.38f, 0.28f, 0.36f}, {0.88f, 0.70f, 0.68f}, {0.50f, 0.32f, 0.26f});
        add("Overcast",      {0.62f, 0.66f, 0.70f}, {0.82f, 0.84f, 0.86f}, {0.20f, 0.24f, 0.22f}, {-0.3f, -0.9f, 0.4f}, {0.82f, 0.84f, 0.88f}, {0.48f, 0.50f, 0.52f}, {0.80f, 0.82f, 0.82f}, {0.52f, 0.50f, 0.48f});
        add("Rainy Day",     {0.34f, 0.40f, 0.50f}, {0.55f, 0.62f, 0.70f}, {0.10f, 0.20f, 0.26f}, {-0.2f, -0.9f, 0.5f}, {0.70f, 0.78f, 0.92f}, {0.40f, 0.44f, 0.52f}, {0.70f, 0.78f, 0.84f}, {0.36f, 0.40f, 0.46f});
        add("Cherry Blossom",{0.62f, 0.78f, 0.98f}, {1.00f, 0.84f, 0.90f}, {0.16f, 0.34f, 0.28f}, {-0.5f, -0.7f, 0.4f}, {1.0f, 0.92f, 0.94f}, {0.46f, 0.40f, 0.44f}, {1.00f, 0.88f, 0.90f}, {0.74f, 0.56f, 0.46f});
        add("Winter",        {0.70f, 0.82f, 0.92f}, {0.96f, 0.98f, 1.00f}, {0.10f, 0.12f, 0.14f}, {0.4f, -0.6f, 0.6f},  {0.92f, 0.96f, 1.0f},  {0.50f, 0.54f, 0.60f}, {0.86f, 0.90f, 0.96f}, {0.64f, 0.66f, 0.70f});
        add("Evening Class", {0.10f, 0.14f, 0.32f}, {0.32f, 0.30f, 0.50f}, {0.14f, 0.26f, 0.34f}, {0.1f, -1.0f, 0.2f},  {0.96f, 0.92f, 0.76f}, {0.30f, 0.30f, 0.40f}, {0.78f, 0.80f, 0.70f}, {0.40f, 0.34f, 0.30f});
        add("Midsummer",     {0.10f, 0.62f, 0.90f}, {0.60f, 0.95f, 0.90f}, {0.20f, 0.38f, 0.22f}, {0.5f, -0.8f, 0.3f},  {1.0f, 0.98f, 0.82f}, {0.44f, 0.48f, 0.42f}, {0.84f, 0.94f, 0.82f}, {0.78f, 0.66f, 0.44f});
        add("Autumn",        {0.55f, 0.70f, 0.88f}, {0.96f, 0.80f, 0.60f}, {0.26f, 0.20f, 0.14f}, {-0.7f, -0.5f, 0.3f}, {1.0f, 0.84f, 0.62f}, {0.42f, 0.36f, 0.32f}, {0.90f, 0.78f, 0.60f}, {0.46f, 0.30f, 0.18f});
        // The one pale board; the other rows keep every board channel at 0.38 or less.
        add("Science Lab",   {0.56f, 0.74f, 0.90f}, {0.88f, 0.94f, 0.96f}, {0.92f, 0.94f, 0.95f}, {-0.3f, -0.9f, 0.2f}, {0.94f, 1.0f, 1.0f},  {0.50f, 0.52f, 0.54f}, {0.78f, 0.90f, 0.92f}, {0.56f, 0.60f, 0.64f});
        return v;
    }();
    return looks;
}

} // namespace content
