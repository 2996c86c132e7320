/*
 * Keeps registered resources in a map by path and hands them out at once or through requests.
 * Immediate loads go through Find, which checks the kind and warns on a mismatch. LoadAsync only
 * queues a request stamped with the current frame count; Complete, hooked ahead of the update,
 * later looks the path up and fills the request in. The static functions at the end forward to the
 * store of the current engine.
 */
#include "engine/assets/resources.h"

#include "engine/assets/file.h"
#include "engine/assets/paths.h"
#include "engine/log/log.h"

namespace engine {

ResourceStore::ResourceStore(Engine& engine) : engine_(engine) {
  // Before the event system and the update: a load asked for in one frame is
  // there for the next frame's input and behaviours.
  hook_ = engine_.AddHook(
      Phase::PreUpdate, [this] { Complete(); }, -200);
}

// The hook captures this, so it has to be removed before the store goes away.
ResourceStore::~ResourceStore() { engine_.RemoveHook(hook_); }

void ResourceStore::AddEntry(std::string path, Entry entry) {
  if (path.empty()) {
    Log::Error("Resources: a resource needs a path");
    return;
  }
  entries_[std::move(path)] = std::make_unique<Entry>(std::move(entry));
}

void ResourceStore::AddTemplate(std::string path, Prefab prefab) {
  Entry e;
  e.kind = Kind::Template;
  e.prefab = std::move(prefab);
  AddEntry(std::move(path), std::move(e));
}

void ResourceStore::AddText(std::string path, std::string text) {
  Entry e;
  e.kind = Kind::Text;
  e.text = std::move(text);
  AddEntry(std::move(path), std::move(e));
}

void ResourceStore::AddTextFile(std::string path, std::string file, size_t max_bytes) {
  Entry e;
  e.kind = Kind::TextFile;
  // For this kind the text field holds the file's path; nothing is read until a load.
  e.text = std::move(file);
  e.max_bytes = max_bytes;
  AddEntry(std::move(path), std::move(e));
}

void ResourceStore::Remove(std::string_view path) {
  // Erasing frees the entry, so a Prefab pointer from an earlier load must not be used afterwards.
  // Assets are shared and live on with their holders.
  if (auto it = entries_.find(path); it != entries_.end()) entries_.erase(it);
}

const ResourceStore::Entry* ResourceStore::Find(std::string_view path, Kind kind,
                                                std::type_index type) {
  // Indexed by Kind, so the order must follow the enum.
  static const char* const kNames[] = {"an object template", "a text", "a text", "an asset"};
  auto it = entries_.find(path);
  if (it == entries_.end()) {
    Log::Warningf("Resources: nothing is registered at \"", path, "\"; ", kNames[int(kind)],
                  " was asked for");
    return nullptr;
  }
  const Entry& e = *it->second;
  // A request for text also accepts a TextFile, so callers need not know where the text is stored.
  // The type argument counts for assets only.
  bool same = kind == Kind::Text ? (e.kind == Kind::Text || e.kind == Kind::TextFile)
                                 : e.kind == kind && (kind != Kind::Asset || e.type == type);
  if (!same) {
    // Equal kinds can fail the test above only through an asset's type.
    if (e.kind == kind)
      Log::Warningf("Resources: \"", path,
                    "\" holds an asset of another type than the one asked for");
    else
      Log::Warningf("Resources: \"", path, "\" holds ", kNames[int(e.kind)], ", not ",
                    kNames[int(kind)]);
    return nullptr;
  }
  return &e;
}

std::optional<std::string> ResourceStore::TextOf(const Entry& e) {
  if (e.kind == Kind::Text) return e.text;
  FileText file = ReadFile(ContentPath(e.text), e.max_bytes);
  if (!file) return std::nullopt;
  return std::move(file.text);
}

const Prefab* ResourceStore::LoadTemplate(std::string_view path) {
  const Entry* e = Find(path, Kind::Template, typeid(void));
  return e ? &e->prefab : nullptr;
}

std::optional<std::string> ResourceStore::LoadText(std::string_view path) {
  const Entry* e = Find(path, Kind::Text, typeid(void));
  if (!e) return std::nullopt;
  return TextOf(*e);
}

std::shared_ptr<ResourceRequest> ResourceStore::LoadAsync(std::string path) {
  auto request = std::make_shared<ResourceRequest>();
  request->path_ = std::move(path);
  request->frame_ = engine_.time().frameCount;
  pending_.push_back(request);
  return request;
}

void ResourceStore::Complete() {
  if (pending_.empty()) return;
  uint64_t frame = engine_.time().frameCount;
  // Due requests leave pending_ before any listener runs, so a listener may call LoadAsync without
  // disturbing this loop.
  std::vector<std::shared_ptr<ResourceRequest>> due;
  std::erase_if(pending_, [&](const std::shared_ptr<ResourceRequest>& r) {
    // A request stamped 7 stays pending while the count is 7 and falls due once it reads 8.
    if (r->frame_ >= frame) return false;
    due.push_back(r);
    return true;
  });
  for (auto& r : due) {
    // The path is looked up now, not when the load was asked for, so a resource registered in
    // between is found.
    auto it = entries_.find(r->path_);
    if (it == entries_.end()) {
      Log::Warningf("Resources: nothing is registered at \"", r->path_, "\"; the load found none");
    } else {
      const Entry& e = *it->second;
      r->found_ = true;
      switch (e.kind) {
        case Kind::Template:
          r->template_ = &e.prefab;
          break;
        case Kind::Text:
        case Kind::TextFile:
          r->text_ = TextOf(e);
          // A registered file that cannot be read counts as not found.
          r->found_ = r->text_.has_value();
          break;
        case Kind::Asset:
          r->asset_ = e.asset;
          r->asset_type_ = e.type;
          break;
      }
    }
    // Set before the listeners run so they see a finished request; an unknown path finishes too,
    // with found_ still false.
    r->done_ = true;
    r->completed.Invoke(*r);
  }
}

// ---- Facade ----------------------------------------------------------------------

ResourceStore& Resources::Store() { return Engine::Current().GetService<ResourceStore>(); }
void Resources::AddTemplate(std::string path, Prefab prefab) {
  Store().AddTemplate(std::move(path), std::move(prefab));
}
void Resources::AddText(std::string path, std::string text) {
  Store().AddText(std::move(path), std::move(text));
}
void Resources::AddTextFile(std::string path, std::string file, size_t max_bytes) {
  Store().AddTextFile(std::move(path), std::move(file), max_bytes);
}
bool Resources::Contains(std::string_view path) { return Store().Contains(path); }
const Prefab* Resources::LoadTemplate(std::string_view path) { return Store().LoadTemplate(path); }
std::optional<std::string> Resources::LoadText(std::string_view path) {
  return Store().LoadText(path);
}
std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string path) {
  return Store().LoadAsync(std::move(path));
}

}  // namespace engine
