/*
 * Binds the navigation components' settings and actions to scene-file names, with checks on their
 * numbers. Progress along a route is not among the fields: an agent's destination and a follower's
 * waypoint index come from calls while running.
 */
#include "platform/nav/nav_registry.h"

#include "platform/nav/nav_agent.h"
#include "platform/nav/path_follower.h"
#include "platform/nav/waypoint_path.h"
#include "platform/scene/registry.h"

namespace platform {

namespace {
// Zero passes: a speed of 0 stands still, and an angular speed of 0 keeps the rotation.
void notNegative(CheckReport& r, std::string_view field, float value) {
  if (value < 0) r.problem(field, "must not be negative");
}
}  // namespace

void registerNavComponents(Registry& reg) {
  reg.component<NavAgent>("NavAgent")
      .field("speed", &NavAgent::speed_)
      .field("angularSpeed", &NavAgent::angularSpeed_)
      .field("stoppingDistance", &NavAgent::stoppingDistance_)
      .field("radius", &NavAgent::radius_)
      .field("height", &NavAgent::height_)
      .field("stepHeight", &NavAgent::stepHeight_)
      .field("isStopped", &NavAgent::isStopped_)
      .op("resetPath", &NavAgent::resetPath)
      .check([](const NavAgent& a, CheckReport& r) {
        notNegative(r, "speed", a.speed_);
        notNegative(r, "angularSpeed", a.angularSpeed_);
        notNegative(r, "stoppingDistance", a.stoppingDistance_);
        // Zero is refused here, unlike the other figures, because NavAgent::walk divides by half
        // the radius to count its substeps. The negated test catches NaN as well.
        if (!(a.radius_ > 0)) r.problem("radius", "must be above 0");
      });
  reg.component<WaypointPath>("WaypointPath");
  reg.component<PathFollower>("PathFollower")
      .field("path", &PathFollower::path_)
      .field("speed", &PathFollower::speed_)
      .field("loop", &PathFollower::loop_)
      .field("lookAlongPath", &PathFollower::lookAlongPath_)
      .op("stop", &PathFollower::stop)
      .op("resume", &PathFollower::resume)
      .op("restart", &PathFollower::restart)
      .check([](const PathFollower& f, CheckReport& r) { notNegative(r, "speed", f.speed_); });
}

}  // namespace platform
