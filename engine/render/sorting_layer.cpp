/*
 * Holds one process-wide, mutex-guarded list of layer names in which a layer's index is both its
 * id and its drawing rank. Names are only ever appended, so ids already handed out stay valid.
 */
#include "engine/render/sorting_layer.h"

#include <mutex>

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::string> names{"Background", "Default", "Front", "UI"};
};
Registry& Get() {
  static Registry r;
  return r;
}

}  // namespace

int SortingLayer::Add(std::string_view name) {
  auto& r = Get();
  std::lock_guard lock(r.mutex);
  for (size_t i = 0; i < r.names.size(); ++i)
    if (r.names[i] == name) return static_cast<int>(i);
  r.names.emplace_back(name);
  return static_cast<int>(r.names.size() - 1);
}

int SortingLayer::NameToID(std::string_view name) {
  auto& r = Get();
  std::lock_guard lock(r.mutex);
  for (size_t i = 0; i < r.names.size(); ++i)
    if (r.names[i] == name) return static_cast<int>(i);
  return -1;
}

std::string SortingLayer::IDToName(int id) {
  auto& r = Get();
  std::lock_guard lock(r.mutex);
  // Returns a copy, since a later Add may reallocate the list.
  return id >= 0 && id < static_cast<int>(r.names.size()) ? r.names[id] : std::string();
}

int SortingLayer::GetLayerValueFromID(int id) {
  auto& r = Get();
  std::lock_guard lock(r.mutex);
  // The fallback must match DefaultId() and the position of "Default" in the initial list.
  return id >= 0 && id < static_cast<int>(r.names.size()) ? id : 1;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  // NameToID takes and releases the lock itself; holding it here too would deadlock on the
  // non-recursive mutex.
  int id = NameToID(name);
  return id < 0 ? DefaultId() : id;
}

std::vector<std::string> SortingLayer::layers() {
  auto& r = Get();
  std::lock_guard lock(r.mutex);
  return r.names;
}

int SortingLayer::DefaultId() { return 1; }

}  // namespace engine
