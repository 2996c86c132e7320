/*
 * Keeps one process-wide record of the vibration calls and takes the same mutex for each access,
 * so calls from several threads lose no counts.
 */
#include "shell/vibration.h"

#include <mutex>

namespace shell {
namespace {

// Built on first use, so it is ready even for calls made during static initialisation.
std::mutex& RecordMutex() {
  static std::mutex m;
  return m;
}
Vibration::Record& TheRecord() {
  static Vibration::Record r;
  return r;
}

}  // namespace

void Vibration::Vibrate(int64_t milliseconds) {
  std::lock_guard lock(RecordMutex());
  ++TheRecord().vibrations;
  TheRecord().lastMilliseconds = milliseconds;
}

void Vibration::Cancel() {
  std::lock_guard lock(RecordMutex());
  ++TheRecord().cancels;
}

Vibration::Record Vibration::record() {
  std::lock_guard lock(RecordMutex());
  return TheRecord();
}

void Vibration::ClearRecord() {
  std::lock_guard lock(RecordMutex());
  TheRecord() = {};
}

}  // namespace shell
