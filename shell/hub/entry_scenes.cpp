/*
 * Collects entry scenes in one process-wide list and lays them out, together with the fixed
 * scenes, in a list indexed by build index. Registrations append in whatever order they run;
 * Registered and AssembleBuildList each sort a copy with the same comparison, so the registry
 * itself stays unsorted. Assembly skips an entry that conflicts with an earlier one, logs it and
 * carries on with the rest.
 */
#include "shell/hub/entry_scenes.h"

#include <algorithm>
#include <set>

#include "engine/log/log.h"

namespace shell {
namespace {

// A function-local static is built on first use, so registrations made by static initialisers in
// other source files can reach it at any point of start-up.
std::vector<EntryScene>& Registry() {
  static std::vector<EntryScene> registry;
  return registry;
}

// Entries with a fixed index sort first, which lets them claim their slots before
// AssembleBuildList hands out free ones.
bool Before(const EntryScene& a, const EntryScene& b) {
  bool a_fixed = a.buildIndex >= 0, b_fixed = b.buildIndex >= 0;
  if (a_fixed != b_fixed) return a_fixed;
  if (a_fixed && a.buildIndex != b.buildIndex) return a.buildIndex < b.buildIndex;
  return a.name < b.name;
}

}  // namespace

std::string EntryScene::LabelFor(const std::string& argument) const {
  for (const EntryButton& b : buttons)
    if (b.argument == argument) return b.label;
  if (argument == name) return label;
  return {};
}

void EntryScenes::Add(EntryScene scene) { Registry().push_back(std::move(scene)); }

std::vector<EntryScene> EntryScenes::Registered() {
  std::vector<EntryScene> out = Registry();
  std::stable_sort(out.begin(), out.end(), Before);
  return out;
}

// The pointer goes into the registry's vector, so a later Add or Clear can leave it dangling.
const EntryScene* EntryScenes::Find(const std::string& name) {
  for (const EntryScene& s : Registry())
    if (s.name == name) return &s;
  return nullptr;
}

void EntryScenes::Clear() { Registry().clear(); }

engine::BuildList AssembleBuildList(const std::map<int, engine::SceneEntry>& fixed,
                                    std::vector<EntryScene> entries) {
  std::map<int, engine::SceneEntry> slots = fixed;
  std::set<std::string> names;
  for (const auto& [index, entry] : fixed) names.insert(entry.name);
  std::stable_sort(entries.begin(), entries.end(), Before);

  // Only moves up, since slots are never released. With 0, 1, 25 and 26 fixed and one entry fixed
  // at 3, the unfixed entries get 2, 4, 5 and so on.
  int next_free = 2;
  for (EntryScene& e : entries) {
    if (e.name.empty()) {
      engine::Log::Error("Build list: an entry scene without a name was left out");
      continue;
    }
    if (names.count(e.name)) {
      engine::Log::Errorf("Build list: the scene name '", e.name,
                          "' is registered twice; the later one was left out");
      continue;
    }
    int index = e.buildIndex;
    if (index >= 0 && slots.count(index)) {
      engine::Log::Errorf("Build list: build index ", index, " of '", e.name, "' is taken by '",
                          slots[index].name, "'; the entry was left out");
      continue;
    }
    if (index < 0) {
      while (slots.count(next_free)) ++next_free;
      index = next_free;
    }
    names.insert(e.name);
    slots[index] = {e.name, std::move(e.recipe)};
  }

  engine::BuildList list;
  // The highest used index decides the size: 26 gives 27 elements, and no slots at all gives -1
  // and so an empty list.
  int last = slots.empty() ? -1 : slots.rbegin()->first;
  list.resize(static_cast<size_t>(last + 1));
  for (auto& [index, entry] : slots) list[index] = std::move(entry);
  return list;
}

}  // namespace shell
