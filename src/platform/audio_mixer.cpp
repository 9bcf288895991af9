/*
 * Plays the engine's sounds through SDL_mixer. OpenMixerOutput() brings up SDL audio and the
 * device before it builds a MixerAudioOutput, whose destructor shuts them down again. Start()
 * fetches a cached chunk, picks a channel and records its volume without the global factor.
 * Follow() uses that record to apply a changed global volume to sounds already playing, and pauses
 * or resumes all channels.
 */
#include "platform/audio_mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/assets.h"
#include "platform/log.h"

namespace ds {

class MixerAudioOutput final : public AudioOutput {
 public:
  ~MixerAudioOutput() override {
    // Playing channels read from the chunks, so they are halted before any chunk is freed; the
    // device closes after that.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Start(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) override {
    Mix_Chunk* chunk = Chunk(clip.name);
    if (!chunk) return;
    // With -1 SDL_mixer picks a free channel; a source that already has a main channel gets the
    // same one again.
    int channel = -1;
    if (!oneShot) {
      auto it = mains_.find(&source);
      if (it != mains_.end()) {
        Mix_HaltChannel(it->second);
        channel = it->second;
      }
    }
    channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    if (channel < 0) {
      // Every channel busy: make room and try once more.
      Mix_AllocateChannels(Mix_AllocateChannels(-1) + 8);
      channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
      if (channel < 0) return;
    }
    // The volume without the global factor, so a change of the global volume can be applied.
    const float global = AudioListener::volume > 0 ? AudioListener::volume : 1;
    // With source volume 0.5 and global 0.5, `volume` arrives as 0.25 and the base is 0.5. If the
    // global volume moves to 0.8, Follow() sets 0.4 of 128, which rounds to 51.
    base_[channel] = AudioListener::volume > 0 ? volume / global : 1;
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    if (!oneShot) mains_[&source] = channel;
  }

  void Stop(const AudioSource& source) override {
    auto it = mains_.find(&source);
    if (it == mains_.end()) return;
    Mix_HaltChannel(it->second);
    mains_.erase(it);
  }

  void Follow(bool paused) {
    // Acts only on a change, so calling it every frame costs little.
    if (paused != paused_) {
      if (paused) Mix_Pause(-1);
      else Mix_Resume(-1);
      paused_ = paused;
    }
    if (AudioListener::volume != lastGlobal_) {
      lastGlobal_ = AudioListener::volume;
      for (auto& [channel, base] : base_)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(base * lastGlobal_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
  }

 private:
  // A failed load is cached as null too, which keeps a missing clip from being searched for and
  // reported at each start.
  Mix_Chunk* Chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string error;
    for (const char* ext : {".ogg", ".wav"}) {
      const std::string file = "sounds/" + name + ext;
      auto bytes = Assets::Read(file, error);
      // Only a failed read moves on to .wav; an .ogg that is read but cannot be decoded ends the
      // search.
      if (!bytes) continue;
      SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
      chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // decodes at once: the bytes may go
      if (!chunk) Debug::LogError("sound: " + file + " could not be read: " + Mix_GetError());
      break;
    }
    if (!chunk && !error.empty()) Debug::LogError("sound: no file for the clip \"" + name + "\" (sounds/" + name + ".ogg or .wav)");
    chunks_[name] = chunk;
    return chunk;
  }

  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  // Keyed by address for identity alone; the pointers are never followed.
  std::map<const AudioSource*, int> mains_;
  // Entries outlive their sounds, and the next Start() on that channel overwrites them.
  std::map<int, float> base_;
  // Starts outside 0..1, so the first Follow() applies the global volume.
  float lastGlobal_ = -1;
  bool paused_ = false;
};

std::unique_ptr<AudioOutput> OpenMixerOutput(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  // A buffer of 1024 frames at 44100 Hz adds about 23 ms of delay.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // The error text is copied before the clean-up calls, which undo the steps above in reverse.
    error = std::string("no sound device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(32);
  return std::make_unique<MixerAudioOutput>();
}

void FollowMixer(AudioOutput& output, bool paused) {
  // Any other output, such as the silent one, is left alone.
  if (auto* mixer = dynamic_cast<MixerAudioOutput*>(&output)) mixer->Follow(paused);
}

}  // namespace ds
