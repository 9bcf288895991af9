#pragma once
// Sound: clips, sources that play them, the global volume, and where the sound goes.
//
// An AudioSource plays one clip at a time (Play / Stop, `loop`) plus any number of overlapping
// one-shots (PlayOneShot). Sound time is game time: a paused game (time scale 0) holds its sounds
// where they are, so `isPlaying` stays true for them. A clip that does not loop stops after its
// length; clearing `loop` while a looping clip plays lets the current pass finish. Hiding or
// disabling a source stops it. One-shots do not touch isPlaying; every Play and PlayOneShot counts
// in `playCount`, so a test or script can see that a sound was played.
//
// AudioListener::volume is the global volume (0..1, applied on top of each source's `volume`);
// it is a plain static, not saved.
//
// What is heard goes to the engine's AudioOutput. Headless runs use SilentAudioOutput, which
// plays nothing and records every start and stop. The audio system is added to the engine on first
// use; a window build installs a real output with AudioSystem::SetOutput.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

/// A sound asset: its name and length in seconds. An empty name is "no clip".
struct AudioClip {
  std::string name;
  float length = 0;
  bool valid() const { return !name.empty(); }
};

class AudioSource;

/// Where sounds go.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// A sound starts; `volume` is the source's volume times the global volume.
  virtual void Start(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) = 0;
  /// The source's main clip stops before its end (Stop, hidden, destroyed).
  virtual void Stop(const AudioSource& source) = 0;
};

/// Plays nothing; remembers what was started and stopped.
class SilentAudioOutput final : public AudioOutput {
 public:
  struct Started {
    std::string clip;
    std::string object;  ///< the source's object name
    float volume;
    bool loop;
    bool oneShot;
    double time;  ///< game time of the start
  };
  std::vector<Started> started;
  int stops = 0;

  void Start(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) override;
  void Stop(const AudioSource& source) override;
  int CountOf(const std::string& clip) const;
};

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  /// The engine's audio system, added (with silent output) when it has none yet.
  static AudioSystem& Of(Engine& engine);
  AudioOutput& output() { return *output_; }
  /// The silent output, when that is what is installed; otherwise null.
  SilentAudioOutput* silent() { return dynamic_cast<SilentAudioOutput*>(output_.get()); }
  void SetOutput(std::unique_ptr<AudioOutput> output);
  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
  std::unique_ptr<AudioOutput> output_ = std::make_unique<SilentAudioOutput>();
};

/// The ears of the scene; holds the global volume.
class AudioListener final : public Component {
  DS_COMPONENT(AudioListener)
 public:
  static inline float volume = 1;
  static void Reflect(TypeBuilder<AudioListener>& t);
};

class AudioSource final : public Component {
  DS_COMPONENT(AudioSource)
 public:
  AudioClip clip;
  bool loop = false;
  float volume = 1;
  /// Play `clip` when the source is shown (off unless the scene turns it on).
  bool playOnAwake = false;
  /// Every Play and PlayOneShot since the source was made.
  int playCount = 0;

  /// Starts `clip` from the beginning (restarting it if it plays). Without a clip, nothing.
  void Play();
  void Stop();
  /// Plays `shot` over whatever this source plays, at this source's volume.
  void PlayOneShot(const AudioClip& shot, float volumeScale = 1);
  /// The main clip is playing (one-shots aside).
  bool isPlaying() const;
  /// Seconds into the current pass of the main clip.
  float time() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<AudioSource>& t);

 private:
  float EffectiveVolume(float scale) const;

  bool playing_ = false;
  double passStart_ = 0;  // game time the current pass began
  float passLength_ = 0;
};

}  // namespace ds
