#pragma once
// Read-only resources by path: object templates, text and typed assets that a
// room's content registers under a path ("Prefabs/UIScreens/GamePlay"), loaded
// by that path at once or on a later frame.
//
//   Resources::AddTemplate("Popup/Popup_Exit", ExitPopupTemplate());   // content, at build
//   const Prefab* exit = Resources::LoadTemplate("Popup/Popup_Exit");  // behaviour
//   auto request = Resources::LoadAsync("Popup/Popup_Exit");           // done a frame later
//   co_await Until([request] { return request->isDone(); });
//
// An unknown path, or a path holding another kind of resource, loads none with
// a warning naming the path. The store belongs to its engine (a service): each
// engine starts empty.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/scene/scene.h"

namespace engine {

class ResourceStore;

// A load that finishes on a later frame. Kept alive by whoever holds it and
// by the store until it is done.
class ResourceRequest {
 public:
  const std::string& path() const { return path_; }
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.f : 0.f; }
  // What was loaded, once done; null (none) for an unknown path or another kind.
  const Prefab* asTemplate() const { return template_; }
  const std::optional<std::string>& text() const { return text_; }
  template <typename T>
  std::shared_ptr<const T> asset() const {
    if (asset_type_ != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<const T>(asset_);
  }
  bool found() const { return found_; }
  // Raised once, when the load is done.
  Event<ResourceRequest&> completed;

 private:
  friend class ResourceStore;
  std::string path_;
  uint64_t frame_ = 0;
  bool done_ = false;
  bool found_ = false;
  const Prefab* template_ = nullptr;
  std::optional<std::string> text_;
  std::shared_ptr<const void> asset_;
  std::type_index asset_type_{typeid(void)};
};

class ResourceStore : public Service {
 public:
  explicit ResourceStore(Engine& engine);
  ~ResourceStore() override;

  // Registration (a path registered again replaces what it held).
  void AddTemplate(std::string path, Prefab prefab);
  void AddText(std::string path, std::string text);
  // Text read from `file` (see ContentPath) each time it is loaded, at most `max_bytes`.
  void AddTextFile(std::string path, std::string file, size_t max_bytes);
  template <typename T>
  void AddAsset(std::string path, std::shared_ptr<const T> asset) {
    Entry e;
    e.kind = Kind::Asset;
    e.asset = std::move(asset);
    e.type = typeid(T);
    AddEntry(std::move(path), std::move(e));
  }
  bool Contains(std::string_view path) const { return entries_.find(path) != entries_.end(); }
  void Remove(std::string_view path);

  // Loads now; none, with a warning naming the path, when there is no such resource.
  const Prefab* LoadTemplate(std::string_view path);
  std::optional<std::string> LoadText(std::string_view path);
  template <typename T>
  std::shared_ptr<const T> Load(std::string_view path) {
    const Entry* e = Find(path, Kind::Asset, typeid(T));
    return e ? std::static_pointer_cast<const T>(e->asset) : nullptr;
  }

  // Loads on a later frame: the request is done (and `completed` raised) before
  // the update of the next frame at the earliest.
  std::shared_ptr<ResourceRequest> LoadAsync(std::string path);
  size_t pendingCount() const { return pending_.size(); }

 private:
  enum class Kind { Template, Text, TextFile, Asset };
  struct Entry {
    Kind kind = Kind::Text;
    Prefab prefab;
    std::string text;  // the text, or the file of a TextFile
    size_t max_bytes = 0;
    std::shared_ptr<const void> asset;
    std::type_index type{typeid(void)};
  };
  void AddEntry(std::string path, Entry entry);
  // The entry at `path` of that kind; null with a warning otherwise.
  const Entry* Find(std::string_view path, Kind kind, std::type_index type);
  std::optional<std::string> TextOf(const Entry& e);
  void Complete();

  Engine& engine_;
  int hook_ = 0;
  // Entries are nodes: a loaded template's address stays valid until its path is replaced.
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
  std::vector<std::shared_ptr<ResourceRequest>> pending_;
};

// The store of the current engine.
class Resources {
 public:
  static void AddTemplate(std::string path, Prefab prefab);
  static void AddText(std::string path, std::string text);
  static void AddTextFile(std::string path, std::string file, size_t max_bytes);
  template <typename T>
  static void AddAsset(std::string path, std::shared_ptr<const T> asset) {
    Store().AddAsset<T>(std::move(path), std::move(asset));
  }
  static bool Contains(std::string_view path);
  static const Prefab* LoadTemplate(std::string_view path);
  static std::optional<std::string> LoadText(std::string_view path);
  template <typename T>
  static std::shared_ptr<const T> Load(std::string_view path) {
    return Store().Load<T>(path);
  }
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string path);

 private:
  static ResourceStore& Store();
};

}  // namespace engine
