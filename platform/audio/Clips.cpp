/*
 * Holds a table of named clip recipes and builds the library from it once, on the first call of
 * get(), by reading a cache file or by running the recipes. Table and library are function-level
 * statics, so install() and useCache() must come before that call to have an effect. The music
 * travels as the last clip of the list until the constructor splits it off.
 */
#include "platform/audio/Clips.h"

#include <algorithm>

#include "platform/audio/ClipCache.h"
#include "platform/core/KeptFile.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

namespace rp {

namespace {
struct Table {
  std::vector<ClipLibrary::Entry> clips;
  ClipLibrary::Entry music;
  bool installed = false;
  bool used = false;
  std::string cache;
};
Table& table() {
  static Table t;
  return t;
}

Clip make(const ClipLibrary::Entry& e, int index) {
  Clip c = e.make ? e.make() : Clip{};
  c.index = index;
  c.name = e.name;
  return c;
}
}  // namespace

void ClipLibrary::install(std::vector<Entry> clips, Entry music) {
  Table& t = table();
  if (t.used) {
    Log::write("sound table handed over after its first use; keeping the first");
    return;
  }
  t.clips = std::move(clips);
  t.music = std::move(music);
  t.installed = true;
}

bool ClipLibrary::installed() { return table().installed; }

void ClipLibrary::useCache(std::string path) { table().cache = std::move(path); }

namespace {

// The recipes are code: a cache holds for this very program file and table only.
std::string cacheKey(const Table& t) {
  std::string key = programKey();
  // An empty key turns the cache off: the constructor then neither reads nor writes the file.
  if (key.empty()) return key;
  for (const ClipLibrary::Entry& e : t.clips) key += "|" + e.name;
  return key + "|" + t.music.name;
}

// Every clip of the table and then the music, each made on whichever thread is free.
std::vector<Clip> makeAll(const Table& t) {
  std::vector<const ClipLibrary::Entry*> entries;
  for (const ClipLibrary::Entry& e : t.clips) entries.push_back(&e);
  entries.push_back(&t.music);
  std::vector<Clip> out(entries.size());
  // Each task fills its own slot of a list sized beforehand, so the clips keep the table's order
  // whichever finishes first. Recipes may run at the same time and must not share unguarded state.
  WorkerPool::shared().run(entries.size(), [&](size_t i) { out[i] = make(*entries[i], static_cast<int>(i)); });
  out.back().loops = true;
  return out;
}

}  // namespace

ClipLibrary::ClipLibrary() {
  const Table& t = table();
  std::vector<Clip> all;
  std::string key = t.cache.empty() ? std::string() : cacheKey(t);
  // The extra one is the music: a table of 10 needs 11 clips.
  bool cached = !key.empty() && loadClips(t.cache, key, all) && all.size() == t.clips.size() + 1;
  if (!cached) {
    all = makeAll(t);
    if (!key.empty() && !saveClips(t.cache, key, all)) Log::write("sound clips: cannot keep them in " + t.cache);
  }
  music_ = std::move(all.back());
  all.pop_back();
  clips_ = std::move(all);
}

const ClipLibrary& ClipLibrary::get() {
  table().used = true;
  static const ClipLibrary library;
  return library;
}

const Clip* ClipLibrary::clip(int i) const {
  return i >= 0 && i < count() ? &clips_[static_cast<size_t>(i)] : nullptr;
}

const Clip* ClipLibrary::find(const std::string& name) const {
  for (const Clip& c : clips_)
    if (c.name == name) return &c;
  return !name.empty() && name == music_.name ? &music_ : nullptr;
}

}  // namespace rp
