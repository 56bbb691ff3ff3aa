// The game's one door to analytics. Every report is a single named event built from the
// caller's strings; each operation writes debug lines saying what it sent. A failure to send
// is caught here and logged as "Analytics: Error in Analytics: <why>": callers never see it, and
// the event is not retried.
//
// A string argument may be missing (std::nullopt). The operations that turn blanks into
// underscores refuse a missing `level` (or `eventName`) with that error line and send nothing;
// the others take a missing string as empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sniper {

using AnalyticsText = std::optional<std::string_view>;

class CustomAnalytics {
 public:
  CustomAnalytics() = delete;

  // Sends "level_started_<level>_<levelNo>" with both strings as given. Nearly every report of
  // the game comes through here.
  static void logLevelStarted(AnalyticsText level, AnalyticsText levelNo);
  // The forms below replace every blank of `level` by '_'; `world` only reaches a debug line.
  static void logLevelStarted(AnalyticsText world, AnalyticsText level, AnalyticsText levelNo);
  static void logLevelFailed(AnalyticsText level, AnalyticsText levelNo);
  static void logLevelFailed(AnalyticsText world, AnalyticsText level, AnalyticsText levelNo);
  static void logLevelCompleted(AnalyticsText level, AnalyticsText levelNo);
  static void logLevelCompleted(AnalyticsText world, AnalyticsText level, AnalyticsText levelNo);
  // Sends "Open_<level>", blanks kept.
  static void logNotificationOpened(AnalyticsText level);
  // Sends `eventName` with its blanks replaced.
  static void logDesignEvent(AnalyticsText eventName);

  // The analytics consent from the preference "ConsentValue" (0 when unset). A value above 1 is
  // kept for the rest of the run; 0 and 1 are read again on every call.
  static int getConsentValue();

  // Forgets the cached consent, as a new run would (tests).
  static void resetForTests() { ConsentValue = -1; }

 private:
  static int ConsentValue;
};

}  // namespace sniper
