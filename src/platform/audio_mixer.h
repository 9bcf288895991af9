#pragma once
// Sound through SDL_mixer: the window build's AudioOutput. Private to the engine.
//
// A clip is the file "sounds/NAME.ogg" or "sounds/NAME.wav" of the asset folder, read on first
// use and kept; a clip with no file is reported once and stays silent. Each source's main clip
// has a channel of its own (a new Play stops the old one), one-shots take any free channel. The
// global volume (AudioListener::volume) and a stopped game clock (time scale 0: every channel
// pauses) are followed each frame by Follow().
#include <memory>
#include <string>

#include "platform/audio.h"

namespace ds {

class MixerAudioOutput;

/// Opens the sound device; null with `error` when there is none (the silent output stays).
std::unique_ptr<AudioOutput> OpenMixerOutput(std::string& error);
/// Applies the global volume and pause state to what plays; for the window's frame.
void FollowMixer(AudioOutput& output, bool paused);

}  // namespace ds
