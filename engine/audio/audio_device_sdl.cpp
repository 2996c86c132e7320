#include <SDL.h>

#include <cstring>
#include <mutex>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// One output device per process.
struct DeviceState {
  std::mutex mutex;
  SDL_AudioDeviceID device = 0;
  AudioMixer* mixer = nullptr;
  bool subsystem = false;
  std::string driver;
};
DeviceState& State() {
  static DeviceState s;
  return s;
}

void Callback(void* user, Uint8* stream, int bytes) {
  FillAudioBuffer(*static_cast<AudioMixer*>(user), stream, bytes);
}

bool InitAndOpen(DeviceState& s, AudioMixer& mixer, std::string& error) {
  if (!s.subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    s.subsystem = true;
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = kAudioRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have;
  // No allowed changes: SDL converts to whatever the hardware takes.
  s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (s.device != 0) return true;
  // The subsystem stays up: taking it down again (and starting another
  // driver) costs a tenth of a second of start-up for a sound nobody hears.
  error = SDL_GetError();
  return false;
}

void CloseLocked(DeviceState& s) {
  if (s.device != 0) {
    SDL_CloseAudioDevice(s.device);  // waits for a running callback to return
    s.device = 0;
  }
  if (s.mixer) {
    s.mixer->DetachDevice();
    s.mixer = nullptr;
  }
  if (s.subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.subsystem = false;
  }
  s.driver.clear();
}

}  // namespace

void FillAudioBuffer(AudioMixer& mixer, uint8_t* stream, int bytes) {
  if (stream == nullptr || bytes <= 0) return;
  const int frame_bytes = 2 * static_cast<int>(sizeof(float));
  const int frames = bytes / frame_bytes;
  mixer.Mix(reinterpret_cast<float*>(stream), frames);
  std::memset(stream + frames * frame_bytes, 0, static_cast<size_t>(bytes - frames * frame_bytes));
}

bool OpenAudioDevice(Engine& engine) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
  AudioMixer& mixer = engine.GetService<AudioMixer>();
  std::string error;
  if (!InitAndOpen(s, mixer, error)) {
    // Left closed: the mixer keeps its own clock, so sounds play out (and
    // end) on time, unheard.
    Log::Warningf("Audio: cannot open the output device (", error,
                  "); sound is played without output");
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  s.driver = driver ? driver : "";
  s.mixer = &mixer;
  mixer.AttachDevice([] { CloseAudioDevice(); });
  SDL_PauseAudioDevice(s.device, 0);
  Log::Infof("Audio: output on the ", s.driver, " driver, ", kAudioRate, " Hz stereo");
  return true;
}

void CloseAudioDevice() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
}

bool AudioDeviceOpen() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.device != 0;
}

std::string AudioDeviceDriver() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.driver;
}

}  // namespace engine
