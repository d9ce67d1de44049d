/*
 * Turns a promotion name into the texts and colours an ad shows. PromotionFor tries the table of
 * known modes, then the studio's entry, and otherwise builds a general one, so callers get a
 * filled result for any name.
 */
#include "kits/ads/HousePromotion.h"

#include <array>

namespace kits {
namespace {

struct Known {
  const char* name;
  const char* pitch;
  eng::Color background, accent;
};

// The game's modes, by the names the game lists as promotions.
constexpr std::array<Known, 7> kKnown{{
    {"Road Vehicles", "Cars, buses and trucks on open roads. Mind the fuel and reach the finish!",
     {0.10f, 0.30f, 0.62f, 1}, {0.98f, 0.72f, 0.10f, 1}},
    {"Animal", "Run, jump and swim through the wild as an animal on a mission.",
     {0.16f, 0.45f, 0.20f, 1}, {0.93f, 0.78f, 0.36f, 1}},
    {"Plane", "Take off, fly through the rings and land safely on the runway.",
     {0.30f, 0.62f, 0.90f, 1}, {0.95f, 0.95f, 0.98f, 1}},
    {"Parking", "Tight spots, tricky turns: park every car without a scratch.",
     {0.25f, 0.25f, 0.30f, 1}, {0.20f, 0.80f, 0.95f, 1}},
    {"Formula", "Full throttle on the race track in a formula car.",
     {0.70f, 0.08f, 0.10f, 1}, {1.00f, 1.00f, 1.00f, 1}},
    {"Army", "Drive army vehicles across rough ground and finish the mission.",
     {0.33f, 0.36f, 0.20f, 1}, {0.85f, 0.75f, 0.45f, 1}},
    {"Parking Jam", "Swipe the parked cars out of the crowded car park, one by one.",
     {0.55f, 0.20f, 0.60f, 1}, {1.00f, 0.85f, 0.25f, 1}},
}};

constexpr std::array<eng::Color, 4> kPalette{{
    {0.12f, 0.35f, 0.55f, 1}, {0.55f, 0.22f, 0.15f, 1}, {0.20f, 0.45f, 0.30f, 1}, {0.40f, 0.25f, 0.55f, 1}}};

}  // namespace

HousePromotion PromotionFor(const std::string& name) {
  // The match is exact, case included: "Parking" does not pick up "Parking Jam".
  for (const Known& k : kKnown)
    if (name == k.name)
      return {k.name, k.pitch, std::string("Play ") + k.name + " - free in this game!", k.background, k.accent};
  if (name == kStudioGames)
    return {"More games from our studio", "Liked this one? Our other games are waiting under MORE GAMES on the main menu.",
            "More games from our studio: see MORE GAMES on the main menu", {0.14f, 0.20f, 0.32f, 1}, {0.98f, 0.80f, 0.20f, 1}};
  // Hashes only the name's bytes, so the result repeats between runs, which std::hash does not
  // promise. Unsigned arithmetic wraps on long names without harm.
  unsigned h = 0;
  for (unsigned char c : name) h = h * 31 + c;
  HousePromotion p;
  p.title = name.empty() ? "More to play" : name;
  p.pitch = "Another way to play, already in this game. Give it a try!";
  p.banner = "Play " + p.title + " - free in this game!";
  // The remainder stays inside the palette: "AB" gives 65 * 31 + 66 = 2081, and 2081 % 4 = 1 picks
  // the second colour. An empty name leaves h at 0, the first.
  p.background = kPalette[h % kPalette.size()];
  p.accent = {0.98f, 0.80f, 0.20f, 1};
  return p;
}

}  // namespace kits
