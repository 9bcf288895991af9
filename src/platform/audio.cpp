/*
 * Tracks what each AudioSource is playing by the game clock and reports starts and stops to the
 * engine's AudioOutput. Play() notes the start time and clip length, and isPlaying() and time()
 * are worked out from those, never asked of the output. The output therefore has no say in when a
 * clip counts as finished. Update() clears the flag of a finished clip and moves the start of a
 * looping one forward.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

namespace ds {

namespace {
// Registered at start-up: scripts reach AudioListener.volume before any listener exists.
const bool kRegistered = (TypeRegistry::Register<AudioListener>(), TypeRegistry::Register<AudioSource>(), true);
}  // namespace

void SilentAudioOutput::Start(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) {
  started.push_back({clip.name, source.gameObject()->name, volume, loop, oneShot, source.engine().time()});
}

void SilentAudioOutput::Stop(const AudioSource&) { ++stops; }

int SilentAudioOutput::CountOf(const std::string& clip) const {
  return static_cast<int>(std::count_if(started.begin(), started.end(), [&](const Started& s) { return s.clip == clip; }));
}

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (AudioSystem* s = engine.GetSystem<AudioSystem>()) return *s;
  return engine.AddSystem<AudioSystem>(engine);
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  // Null brings back the silent output, so output() always has an object to return.
  output_ = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

void AudioListener::Reflect(TypeBuilder<AudioListener>& t) { t.StaticField("volume", &AudioListener::volume); }

// --- AudioSource ---------------------------------------------------------------------------------

float AudioSource::EffectiveVolume(float scale) const {
  // Source volume and scale are clamped as a product before the global factor: volume 0.5 with
  // scale 3 gives 1, and a global volume of 0.5 then makes it 0.5.
  return std::clamp(volume * scale, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
  if (!clip.valid()) return;
  // Must come before the new state is written, or isPlaying() would describe the new pass. A clip
  // that already ran out causes no Stop on the output.
  if (isPlaying()) AudioSystem::Of(engine()).output().Stop(*this);
  playing_ = true;
  passStart_ = engine().time();
  // Copied, so assigning another `clip` during playback does not change when this pass ends.
  passLength_ = clip.length;
  ++playCount;
  AudioSystem::Of(engine()).output().Start(*this, clip, EffectiveVolume(1), loop, false);
}

void AudioSource::Stop() {
  if (isPlaying()) AudioSystem::Of(engine()).output().Stop(*this);
  playing_ = false;
}

void AudioSource::PlayOneShot(const AudioClip& shot, float volumeScale) {
  if (!shot.valid()) return;
  ++playCount;
  AudioSystem::Of(engine()).output().Start(*this, shot, EffectiveVolume(volumeScale), false, true);
}

// Compares the clock itself, so a finished clip reads as stopped even before Update() has cleared
// the flag.
bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  return loop || engine().time() - passStart_ < passLength_;
}

float AudioSource::time() const {
  if (!isPlaying()) return 0;
  return static_cast<float>(engine().time() - passStart_);
}

// The system is added here, while the scene is built, rather than on the first Play, which may
// come from inside another system's step.
void AudioSource::Awake() { AudioSystem::Of(engine()); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// Advances the pass start by whole lengths, however many went by since the last frame. With length
// 2, start 10 and now 15, floor(2.5) = 2 passes are over and the start becomes 14; clearing `loop`
// then lets the clip end at 16.
void AudioSource::Update() {
  if (!playing_) return;
  const double now = engine().time();
  if (!loop) {
    if (now - passStart_ >= passLength_) playing_ = false;
    return;
  }
  // Keep the start of the current pass, so clearing `loop` lets just this pass finish.
  if (passLength_ > 0 && now - passStart_ >= passLength_)
    passStart_ += passLength_ * std::floor((now - passStart_) / passLength_);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("loop", &AudioSource::loop);
  t.Field("volume", &AudioSource::volume);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("playCount", &AudioSource::playCount);
  t.Computed("isPlaying", [](AudioSource& s) { return s.isPlaying(); });
  t.Computed("clip", [](AudioSource& s) { return s.clip.name; });
  t.Op("Play", &AudioSource::Play);
  t.Op("Stop", &AudioSource::Stop);
}

}  // namespace ds
