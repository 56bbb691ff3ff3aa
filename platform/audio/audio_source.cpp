/*
 * Turns calls on a source into requests to the Audio module and keeps its own account of playback.
 * Audio supplies only the clock: state_, startedAt_, pausedAt_ and length_ decide what isPlaying()
 * and time() answer. onCreate() takes the id that requests carry, so it has to come before the
 * first play().
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace platform {

Audio& AudioSource::audio() const { return engine().module<Audio>(); }

void AudioSource::onCreate() {
  if (id_ == 0) id_ = audio().newSourceId();
}

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

AudioRequest AudioSource::request(AudioRequestKind kind) const {
  AudioRequest r;
  r.kind = kind;
  r.volume = volume_;
  r.loop = loop_;
  r.position = transform().position();
  r.spatialBlend = spatialBlend_;
  r.sourceId = id_;
  r.channel = music_ ? AudioChannel::Music : AudioChannel::Effects;
  return r;
}

void AudioSource::play() {
  if (!clip_ || !isActiveAndEnabled()) {
    engine().log().warning("AudioSource on '" + gameObject().path() + "' cannot play: " +
                           (clip_ ? "it is not enabled on an active object" : "it has no clip"));
    return;
  }
  state_ = State::Playing;
  startedAt_ = audio().clock();
  // Kept apart from clip_, so setClip() during playback does not change the timing.
  length_ = clip_->length;
  AudioRequest r = request(AudioRequestKind::Play);
  r.clip = clip_;
  audio().submit(std::move(r));
  if (!subtitle_.empty()) audio().say(subtitle_, clip_->length);
}

void AudioSource::stop() {
  // A clip that ran out is still in state Playing, so it gets a Stop request too.
  if (state_ == State::Stopped) return;
  state_ = State::Stopped;
  audio().submit(request(AudioRequestKind::Stop));
}

void AudioSource::pause() {
  if (!isPlaying()) return;
  state_ = State::Paused;
  pausedAt_ = audio().clock();
  audio().submit(request(AudioRequestKind::Pause));
}

void AudioSource::unPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // Moves the start on by the pause: started at 10, paused at 12 and resumed at 15 gives 13, so
  // elapsed() goes on from 2.
  startedAt_ += audio().clock() - pausedAt_;
  audio().submit(request(AudioRequestKind::UnPause));
}

double AudioSource::elapsed() const {
  switch (state_) {
    case State::Stopped: return 0;
    case State::Paused: return pausedAt_ - startedAt_;
    case State::Playing: break;
  }
  return audio().clock() - startedAt_;
}

bool AudioSource::isPlaying() const {
  return state_ == State::Playing && (loop_ || elapsed() < length_);
}

double AudioSource::time() const {
  double t = elapsed();
  // A zero length would make fmod return NaN.
  if (length_ <= 0) return 0;
  if (loop_) return std::fmod(t, length_);
  return t < length_ ? t : 0;
}

void AudioSource::playOneShot(const AudioClipRef& clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  AudioRequest r = request(AudioRequestKind::PlayOneShot);
  r.clip = clip;
  // A one-shot leaves state_ and the timing alone, so looping must be off here.
  r.loop = false;
  r.volume = unitLevel(volume_ * volumeScale);
  audio().submit(std::move(r));
}

}  // namespace platform
