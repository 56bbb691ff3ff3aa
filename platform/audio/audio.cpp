/*
 * Turns the game's calls for sound into requests and keeps the playback clock. Plays and pause
 * switches end in submit(), which stamps the engine frame and pushes the request to both queue_
 * and history_; drainRequests() empties only the first.
 */
#include "platform/audio/audio.h"

#include <utility>

#include "platform/engine/engine.h"

namespace platform {

void Audio::playClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume) {
  if (!clip) return;
  AudioRequest r;
  r.kind = AudioRequestKind::PlayAtPoint;
  r.clip = clip;
  r.volume = unitLevel(volume);
  r.position = position;
  r.spatialBlend = 1;
  submit(std::move(r));
}

void Audio::playClip(const AudioClipRef& clip, float volume) {
  if (!clip) return;
  AudioRequest r;
  r.kind = AudioRequestKind::PlayAtPoint;
  r.clip = clip;
  r.volume = unitLevel(volume);
  r.spatialBlend = 0;
  submit(std::move(r));
}

void Audio::pauseAll() {
  // A second pause would move pausedAt_ forward and lose the time already spent paused.
  if (paused_) return;
  paused_ = true;
  pausedAt_ = engine().time().unscaledTime;
  AudioRequest r;
  r.kind = AudioRequestKind::PauseAll;
  submit(std::move(r));
}

void Audio::resumeAll() {
  if (!paused_) return;
  paused_ = false;
  pausedTotal_ += engine().time().unscaledTime - pausedAt_;
  AudioRequest r;
  r.kind = AudioRequestKind::ResumeAll;
  submit(std::move(r));
}

void Audio::setVolumes(AudioVolumes v) {
  volumes_ = {unitLevel(v.master), unitLevel(v.music), unitLevel(v.effects)};
}

float Audio::level(AudioChannel channel) const {
  // With master and music both at 0.5, music plays at 0.25.
  if (channel == AudioChannel::Music) return musicMuted_ ? 0.0f : volumes_.master * volumes_.music;
  return volumes_.master * volumes_.effects;
}

void Audio::say(std::string text, double seconds) {
  spoken_.text = std::move(text);
  spoken_.at = engine().time().unscaledTime;
  spoken_.seconds = seconds;
  // Grows even when the text repeats, so a reader can tell a new line from the old one.
  ++spoken_.serial;
}

double Audio::clock() const {
  // Paused at 10 with 2 seconds of earlier pauses, the clock stands at 8; resuming at 15 raises
  // the total to 7, and it goes on from 8.
  double now = paused_ ? pausedAt_ : engine().time().unscaledTime;
  return now - pausedTotal_;
}

void Audio::drainRequests(std::vector<AudioRequest>& into) {
  into.clear();
  // Room for a full queue at once, so the front end's list never grows again.
  if (into.capacity() < kMaxQueued) into.reserve(kMaxQueued);
  for (const AudioRequest& r : queue_) into.push_back(r);
  queue_.clear();
}

void Audio::submit(AudioRequest request) {
  request.frame = engine().time().frameCount;
  history_.push(request);
  queue_.push(request);
}

}  // namespace platform
