/*
 * Holds the numbers that objectives give their enemy copies and writes them to an AIController. A
 * copy made by a later objective first gets a full set of defaults; a table row then overrides
 * chosen settings, and its empty ones leave the earlier values standing. Rows find an enemy by its
 * position in AsociatedObjects, so reordering those entries in a scene moves the tuning to another
 * enemy.
 */
#include "levels/objective_tuning.h"

#include <array>

#include "character/ai_controller.h"

namespace sniper {

namespace {

AiSettings maxStand(float v) { return {.maxStand = v}; }
AiSettings friendHurt(float v) { return {.friendHurt = v}; }

// The close-quarters enemies of missions 10 and 11.
constexpr float kNear = 3, kNearMaxStand = 5, kNearSight = 7;

const std::array kFirst = {
    TuningEntry{0, 0, 0, 0, {.sight = 12, .friendHurt = 30, .maxStand = 7}},
    TuningEntry{1, 0, 0, 0, {.friendHurt = 13, .maxStand = 7}},
    TuningEntry{1, 0, 0, 1, {.friendHurt = 15, .maxStand = 13}},
    TuningEntry{1, 0, 0, 2, {.friendHurt = 20, .maxStand = 60}},
    TuningEntry{2, 0, 0, 0, {.sight = 20, .friendHurt = 20}},
    TuningEntry{2, 0, 0, 1, {.sight = 15, .friendHurt = 15, .maxStand = 7}},
    TuningEntry{3, 0, 0, 0, friendHurt(25)},
    TuningEntry{3, 0, 0, 1, friendHurt(15)},
    TuningEntry{3, 0, 0, 2, {.sight = 10, .friendHurt = 15}},
    TuningEntry{3, 0, 0, 3, {.friendHurt = 20, .maxStand = 40}},
    TuningEntry{4, 0, 0, 0, maxStand(40)},
    TuningEntry{4, 0, 0, 4, maxStand(40)},
    TuningEntry{
        10, 0, 0, 0, {.sight = kNear, .notice = kNear, .friendHurt = kNear, .maxStand = kNear}},
    TuningEntry{
        10, 0, 0, 1, {.sight = kNearSight, .notice = kNearSight, .maxStand = kNearMaxStand}},
    TuningEntry{
        11, 0, 0, 0, {.sight = kNear, .notice = kNear, .friendHurt = kNear, .maxStand = kNear}},
    TuningEntry{
        11, 0, 0, 1, {.sight = kNearSight, .notice = kNearSight, .maxStand = kNearMaxStand}},
};

// OutOfViewProcess applies later tuning only in mission 4, so a row for another mission would have
// no effect. The first row raises maxStand from the default 10 to 30 and keeps the other defaults.
// Rows with objective 0 retune copies that are already standing.
const std::array kLater = {
    TuningEntry{4, 1, 1, 7, maxStand(30)},   TuningEntry{4, 1, 1, 8, maxStand(30)},
    TuningEntry{4, 1, 1, 9, maxStand(30)},   TuningEntry{4, 1, 0, 2, friendHurt(25)},
    TuningEntry{4, 1, 0, 4, friendHurt(20)}, TuningEntry{4, 1, 0, 5, friendHurt(20)},
    TuningEntry{4, 1, 0, 3, friendHurt(15)}, TuningEntry{4, 1, 0, 12, friendHurt(15)},
    TuningEntry{4, 1, 0, 8, friendHurt(20)}, TuningEntry{4, 3, 1, 15, maxStand(30)},
    TuningEntry{4, 3, 1, 16, maxStand(30)},
};

}  // namespace

// The tests ask whether a setting is present, not whether it is nonzero, so a setting of 0 is
// written.
void applyAiSettings(AIController& ai, const AiSettings& s) {
  if (s.sight) ai.SightDistance = *s.sight;
  if (s.notice) ai.NoticeDistance = *s.notice;
  if (s.friendHurt) ai.FriendHurtDistance = *s.friendHurt;
  if (s.minStand) ai.MinStandDistance = *s.minStand;
  if (s.maxStand) ai.MaxStandDistance = *s.maxStand;
}

AiSettings firstObjectiveDefaults(int mission) {
  return {.sight = 25,
          .notice = 16,
          .friendHurt = 10,
          .minStand = 4,
          .maxStand = mission == 4 ? 7.0f : 20.0f};
}

// Fills all five settings, so nothing from the template's controller remains in them. Notice is 10
// here against 16 for the first objective, and mission 4 stands at most 10 away instead of 20.
AiSettings laterObjectiveDefaults(int mission) {
  return {.sight = 25,
          .notice = 10,
          .friendHurt = 10,
          .minStand = 4,
          .maxStand = mission == 4 ? 10.0f : 20.0f};
}

std::span<const TuningEntry> firstObjectiveTuning() { return kFirst; }
std::span<const TuningEntry> laterObjectiveTuning() { return kLater; }

}  // namespace sniper
