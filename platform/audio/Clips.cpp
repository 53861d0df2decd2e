#include "platform/audio/Clips.h"

#include "platform/core/Log.h"

namespace rp {

namespace {
struct Table {
  std::vector<ClipLibrary::Entry> clips;
  ClipLibrary::Entry music;
  bool installed = false;
  bool used = false;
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

ClipLibrary::ClipLibrary() {
  const Table& t = table();
  clips_.reserve(t.clips.size());
  for (size_t i = 0; i < t.clips.size(); ++i) clips_.push_back(make(t.clips[i], static_cast<int>(i)));
  music_ = make(t.music, static_cast<int>(t.clips.size()));
  music_.loops = true;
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
