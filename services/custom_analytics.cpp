/*
 * Turns level, notification and design reports into named events for the analytics client, with
 * matching debug lines. Each reporter hands `report` a builder, which makes the event name;
 * `report` sends it and writes the remaining lines. Without a current engine nothing happens, and
 * a standard exception ends as a log line, so a failed report does not interrupt play. The consent
 * value is read separately from the preferences.
 */
#include "services/custom_analytics.h"

#include <exception>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "services/analytics_client.h"

namespace sniper {

int CustomAnalytics::ConsentValue = -1;

namespace {

// A missing string becomes an empty one, so a missing level number leaves a name such as
// "level_failed_Bay_".
std::string text(AnalyticsText s) { return s ? std::string(*s) : std::string(); }

// `s` with every blank replaced by an underscore; a missing string is an error.
std::string underscored(AnalyticsText s, const char* what) {
  // Blanks are replaced one for one: "Old Town" gives "Old_Town", and two blanks give two
  // underscores. Tabs are left alone.
  if (!s) throw AnalyticsError(std::string("the ") + what + " is missing");
  std::string out(*s);
  for (char& c : out)
    if (c == ' ') c = '_';
  return out;
}

// Runs one report: `build` fills the event name and writes the lines that go before the send,
// and returns the lines that go after it.
void report(const std::function<std::vector<std::string>(platform::Log&, std::string&)>& build) {
  platform::Engine* engine = platform::Engine::current();
  if (!engine) return;
  platform::Log& log = engine->log();
  try {
    std::string event;
    // The builder runs inside the try block because underscored may throw; then no event is sent.
    std::vector<std::string> after = build(log, event);
    engine->module<AnalyticsClient>().logEvent(event);
    // Reached only when the send did not throw, so these lines show that the event was accepted.
    // Lines the builder wrote itself are in the log either way.
    for (const std::string& line : after) log.debug(line);
  } catch (const std::exception& e) {
    log.debug(std::string("Analytics: Error in Analytics: ") + e.what());
  }
}

}  // namespace

void CustomAnalytics::logLevelStarted(AnalyticsText level, AnalyticsText levelNo) {
  report([&](platform::Log& log, std::string& event) {
    std::string a = text(level), b = text(levelNo);
    // The log lines as the game writes them: two blanks after "level", and no underscore
    // after "level_started", unlike the event's name.
    log.debug("level  " + a);
    // Blanks in the level are kept here, unlike in the overload with three strings: "Old Town" and
    // "4" give "level_started_Old Town_4".
    event = "level_started_" + a + "_" + b;
    return std::vector<std::string>{"Analytics: level_started" + a + "_" + b,
                                    "Analytics: logLevelStarted:" + a + ":" + b};
  });
}

// The first string goes into neither the event nor the log. ("Desert", "Old Town", "4") sends
// "level_started_Old_Town_4".
void CustomAnalytics::logLevelStarted(AnalyticsText, AnalyticsText level, AnalyticsText levelNo) {
  report([&](platform::Log&, std::string& event) {
    std::string l = underscored(level, "level"), b = text(levelNo);
    event = "level_started_" + l + "_" + b;
    return std::vector<std::string>{"Analytics: level_started" + l + "_" + b};
  });
}

void CustomAnalytics::logLevelFailed(AnalyticsText level, AnalyticsText levelNo) {
  report([&](platform::Log&, std::string& event) {
    event = "level_failed_" + underscored(level, "level") + "_" + text(levelNo);
    return std::vector<std::string>{"Analytics: " + event};
  });
}

void CustomAnalytics::logLevelFailed(AnalyticsText world, AnalyticsText level,
                                     AnalyticsText levelNo) {
  report([&](platform::Log&, std::string& event) {
    std::string l = underscored(level, "level"), b = text(levelNo);
    event = "level_failed_" + l + "_" + b;
    // The world appears only in the second log line, so the same level and number in two worlds
    // send the same event name.
    return std::vector<std::string>{"Analytics: " + event,
                                    "Analytics: logLevelFailed:" + text(world) + ":" + l + ":" + b};
  });
}

void CustomAnalytics::logLevelCompleted(AnalyticsText level, AnalyticsText levelNo) {
  report([&](platform::Log&, std::string& event) {
    event = "level_completed_" + underscored(level, "level") + "_" + text(levelNo);
    return std::vector<std::string>{"Analytics: " + event};
  });
}

void CustomAnalytics::logLevelCompleted(AnalyticsText, AnalyticsText level, AnalyticsText levelNo) {
  // The first string is dropped, so both overloads send and log the same.
  logLevelCompleted(level, levelNo);
}

void CustomAnalytics::logNotificationOpened(AnalyticsText level) {
  report([&](platform::Log& log, std::string& event) {
    std::string a = text(level);
    log.debug("level  " + a);
    // For level "7" the event is "Open_7"; a missing level sends "Open_" and is not an error.
    event = "Open_" + a;
    return std::vector<std::string>{"Analytics: " + event};
  });
}

void CustomAnalytics::logDesignEvent(AnalyticsText eventName) {
  report([&](platform::Log&, std::string& event) {
    // A missing name sends nothing and logs "Analytics: Error in Analytics: the event name is
    // missing".
    event = underscored(eventName, "event name");
    return std::vector<std::string>{"Analytics: " + event};
  });
}

int CustomAnalytics::getConsentValue() {
  if (ConsentValue <= 1) {
    platform::Engine* engine = platform::Engine::current();
    // Having no engine gives 0, the same as having no stored value.
    ConsentValue = engine ? engine->prefs().getInt("ConsentValue", 0) : 0;
  }
  return ConsentValue;
}

}  // namespace sniper
