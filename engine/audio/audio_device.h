#pragma once
// The audio output device (SDL): the desktop backend or the app opens it
// once the engine is running. The device's callback pulls mixed samples from
// the engine's AudioMixer; while it is open the mixer's position drives
// playback. When the system's device cannot be opened the dummy driver is
// used instead, so a machine without a sound card runs the same way.
#include <cstdint>
#include <string>

namespace engine {

class AudioMixer;
class Engine;

// Opens the output for `engine` (closing one already open). False when no
// driver at all could be opened; the mixer then keeps its headless clock.
bool OpenAudioDevice(Engine& engine);
void CloseAudioDevice();
bool AudioDeviceOpen();
// The SDL driver in use ("alsa", "pulseaudio", "dummy", ...); empty when closed.
std::string AudioDeviceDriver();

// The device callback's work: fills `bytes` bytes with stereo 32-bit float
// frames from the mixer.
void FillAudioBuffer(AudioMixer& mixer, uint8_t* stream, int bytes);

}  // namespace engine
