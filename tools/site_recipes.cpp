// The flying sites the generator makes, each from a few named choices. The
// first is the delivered field, which the program flies without being told
// of a site; its values are the ones its pictures were always made from.
#include "tools/data_maker.h"

static const GroundRectangle NONE = {0, 0, 0, 0};
// The pilots' gravel north of the runway, under the delivered field's eye
// points; a site's layout moves it with them.
static const GroundRectangle STANDING = {262, 448, 208, 222};

const SiteRecipe SITE_RECIPES[] = {
    {"field", "the delivered flying field: a mown field with a runway among rolling hills",
     {170, 730, 165, 485}, NONE, 300, 318, {250, 450, 225, 257}, STANDING,
     13, 3, 235, 0, 0, 0, 0, 0, false, 0.75f, 1.3f, 0,
     {{0.34f, 0.56f, 0.21f}, {0.42f, 0.55f, 0.22f}, {0.56f, 0.58f, 0.30f}, {0.27f, 0.43f, 0.18f},
      {0.15f, 0.27f, 0.11f}, {0.13f, 0.30f, 0.10f}, {0.11f, 0.25f, 0.08f}, {0.52f, 0.49f, 0.44f},
      {0.31f, 0.32f, 0.33f}, {0.93f, 0.93f, 0.90f}, {0.63f, 0.59f, 0.51f}, {0.16f, 0.30f, 0.40f}},
     {{-0.55f, 0.65f, -0.52f},
      {0.22f, 0.42f, 0.78f}, {0.40f, 0.60f, 0.88f}, {0.80f, 0.86f, 0.92f}, {1.00f, 0.97f, 0.88f},
      {0.98f, 0.98f, 0.99f}, {0.66f, 0.69f, 0.76f}, {0.43f, 0.53f, 0.62f}, {0.17f, 0.27f, 0.15f},
      {0.42f, 0.52f, 0.32f}, {0.24f, 0.34f, 0.17f}, 0.03f, 0.33f},
     {0, 0, 0, 0, 0}},

    // The easiest place to learn landings: a wide field, a runway 720 ft
    // long, only low rises beyond the hedge; a clear midday sky. The launch
    // is at the runway's west end, with all of it ahead, and the race course
    // lies in the middle of the wide field, south of the runway.
    {"airfield", "a flat airfield with a long runway and no hills near; clear midday sky",
     {80, 940, 150, 560}, NONE, 300, 318, {150, 870, 225, 257}, STANDING,
     13, 3, 45, 0, 0, 0, 0, 0, false, 0.75f, 1.3f, 100,
     {{0.42f, 0.58f, 0.24f}, {0.55f, 0.58f, 0.28f}, {0.70f, 0.66f, 0.38f}, {0.45f, 0.52f, 0.25f},
      {0.20f, 0.30f, 0.13f}, {0.16f, 0.32f, 0.12f}, {0.14f, 0.28f, 0.10f}, {0.60f, 0.56f, 0.50f},
      {0.50f, 0.50f, 0.48f}, {0.95f, 0.95f, 0.92f}, {0.66f, 0.62f, 0.54f}, {0.15f, 0.30f, 0.42f}},
     {{-0.30f, 0.90f, -0.31f},
      {0.16f, 0.36f, 0.80f}, {0.34f, 0.56f, 0.90f}, {0.76f, 0.84f, 0.93f}, {1.00f, 0.98f, 0.92f},
      {1.00f, 1.00f, 1.00f}, {0.70f, 0.73f, 0.80f}, {0.50f, 0.58f, 0.66f}, {0.22f, 0.30f, 0.16f},
      {0.52f, 0.56f, 0.34f}, {0.34f, 0.40f, 0.20f}, 0.25f, 0.50f},
     {-100, 0, 0, 75, 60}},

    // For slope soaring once the wind blows: a ridge 230 ft high across the
    // far side of the field, its face towards the pilots; an evening sky.
    // The pilots stand and launch 90 ft nearer the ridge than at the
    // delivered field, so the first flights run along the foot of its face,
    // with the runway beside them. Not on the hill-top: held Down from that
    // high, the first-landing recipe sinks at 550 ft/min, and the judge
    // allows less than 498.
    {"slope", "a hill-top slope: a ridge to soar, the landing field at its foot; evening sky",
     {170, 730, 165, 400}, NONE, 300, 318, {250, 450, 315, 347}, STANDING,
     13, 3, 90, 230, 200, 0, 0, 0, false, 1.5f, 2.6f, 200,
     {{0.33f, 0.54f, 0.22f}, {0.45f, 0.52f, 0.26f}, {0.62f, 0.55f, 0.34f}, {0.40f, 0.42f, 0.24f},
      {0.18f, 0.26f, 0.12f}, {0.12f, 0.26f, 0.10f}, {0.12f, 0.24f, 0.09f}, {0.56f, 0.54f, 0.52f},
      {0.31f, 0.32f, 0.33f}, {0.93f, 0.93f, 0.90f}, {0.60f, 0.57f, 0.50f}, {0.16f, 0.28f, 0.38f}},
     {{-0.80f, 0.26f, -0.54f},
      {0.18f, 0.30f, 0.60f}, {0.38f, 0.48f, 0.72f}, {0.96f, 0.80f, 0.62f}, {1.00f, 0.86f, 0.60f},
      {1.00f, 0.86f, 0.70f}, {0.52f, 0.46f, 0.56f}, {0.44f, 0.42f, 0.52f}, {0.14f, 0.20f, 0.12f},
      {0.44f, 0.46f, 0.28f}, {0.24f, 0.30f, 0.16f}, 0.10f, 0.40f},
     {0, 0, 90, 0, 0}},

    // Short approaches, the hardest: a small field with a mown ride east to
    // the far pylon, woods all round from the top of the bank, and a lake in
    // the woods that is never a landing; an overcast sky. The small field
    // and the ride are cut round the delivered field's places, so its layout
    // keeps them.
    {"woods", "a small field among woods and a lake: short approaches, the hardest; overcast sky",
     {240, 500, 165, 318}, {250, 625, 318, 374}, 300, 318, NONE, STANDING,
     13, 4, 90, 0, 0, 730, 200, 95, true, 0.75f, 1.3f, 300,
     {{0.30f, 0.52f, 0.20f}, {0.34f, 0.48f, 0.20f}, {0.48f, 0.52f, 0.28f}, {0.22f, 0.36f, 0.15f},
      {0.12f, 0.22f, 0.09f}, {0.10f, 0.26f, 0.09f}, {0.09f, 0.22f, 0.07f}, {0.48f, 0.46f, 0.42f},
      {0.31f, 0.32f, 0.33f}, {0.93f, 0.93f, 0.90f}, {0.58f, 0.55f, 0.47f}, {0.16f, 0.28f, 0.36f}},
     {{-0.45f, 0.75f, -0.48f},
      {0.42f, 0.50f, 0.66f}, {0.55f, 0.62f, 0.75f}, {0.78f, 0.80f, 0.83f}, {0.90f, 0.90f, 0.88f},
      {0.84f, 0.85f, 0.88f}, {0.52f, 0.54f, 0.60f}, {0.42f, 0.48f, 0.54f}, {0.13f, 0.22f, 0.12f},
      {0.36f, 0.45f, 0.28f}, {0.20f, 0.30f, 0.15f}, -0.25f, 0.15f},
     {0, 0, 0, 0, 0}},
};
const int SITE_RECIPE_COUNT = sizeof SITE_RECIPES / sizeof SITE_RECIPES[0];
