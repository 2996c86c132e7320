#pragma once
// The audio output device (SDL): the desktop backend or the app opens it
// once the engine is running. The device's callback pulls mixed samples from
// the engine's AudioMixer; while it is open the mixer's position drives
// playback. A device that cannot be opened is left closed (no other driver is
// tried): the mixer keeps its own clock, so a machine without a sound card
// runs the same way, unheard.
#include <cstdint>
#include <string>

namespace engine {

class AudioMixer;
class Engine;

// Opens the output for `engine` (closing one already open). False when the
// device could not be opened; the mixer then keeps its headless clock.
bool OpenAudioDevice(Engine& engine);
void CloseAudioDevice();
bool AudioDeviceOpen();
// The SDL driver in use ("alsa", "pulseaudio", "dummy", ...); empty when closed.
std::string AudioDeviceDriver();

// The device callback's work: fills `bytes` bytes with stereo 32-bit float
// frames from the mixer.
void FillAudioBuffer(AudioMixer& mixer, uint8_t* stream, int bytes);

}  // namespace engine
