/*
 * Resolves resource names to template objects and finds the folder data files are read from. One
 * process-wide registry holds the builders, loaders, folder settings and last error, while
 * finished templates sit in the Engine's cache, so load() asks the engine first and turns to the
 * registry only on a miss. There, a builder for the exact name beats any prefix loader.
 */
#include "platform/core/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/PlainFile.h"

namespace rp::Resources {
namespace {
struct Registry {
  std::map<std::string, Builder> builders;
  std::map<std::string, Loader> loaders;
  std::string lastError;
  std::string folder;
  std::string marker;  // a sub-folder that tells the game's data folder from any other Resources/
};
// Made on first use, so registrations run from static initialisers in other source files find it
// ready.
Registry& reg() {
  static Registry r;
  return r;
}
}  // namespace

void add(const std::string& name, Builder b) { reg().builders[name] = std::move(b); }
void addLoader(const std::string& prefix, Loader l) { reg().loaders[prefix] = std::move(l); }

// Says only that a builder or loader claims the name; the loader may still fail in load().
bool has(const std::string& name) {
  if (reg().builders.count(name)) return true;
  for (auto& [prefix, l] : reg().loaders)
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

Object* load(const std::string& name) {
  Engine& e = Engine::get();
  if (Object* t = e.cachedTemplate(name)) return t;
  // Without a '/', npos + 1 wraps to 0 and the whole name is the leaf; "A/B/x" gives "x".
  std::string leaf = name.substr(name.find_last_of('/') + 1);
  auto b = reg().builders.find(name);
  if (b != reg().builders.end()) {
    Object* root = e.createTemplate(leaf);
    b->second(*root);
    e.cacheTemplate(name, root);
    return root;
  }
  // The longest matching prefix wins.
  const Loader* best = nullptr;
  size_t bestLen = 0;
  // For "A/B/x" the prefixes "A/" (2) and "A/B/" (4) both match and the second wins. The >= lets
  // an empty prefix, of length 0, match too.
  for (auto& [prefix, l] : reg().loaders)
    if (name.rfind(prefix, 0) == 0 && prefix.size() >= bestLen) {
      best = &l;
      bestLen = prefix.size();
    }
  if (!best) {
    reg().lastError = "no resource named \"" + name + "\"";
    return nullptr;
  }
  Object* root = e.createTemplate(leaf);
  std::string err;
  if (!(*best)(name, *root, err)) {
    // The half-filled root is dropped and nothing is cached, so the next load of this name runs
    // the loader again.
    e.discardTemplate(root);
    reg().lastError = err.empty() ? "resource \"" + name + "\" could not be loaded" : err;
    return nullptr;
  }
  e.cacheTemplate(name, root);
  return root;
}

const std::string& lastError() { return reg().lastError; }

std::string folder() {
  if (!reg().folder.empty()) return reg().folder;
  if (const char* env = std::getenv("RIVERPUSH_RESOURCES")) return env;
  // Next to the executable's install first, then the source tree it was built from.
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /opt/rp/bin/game this tries /opt/rp/bin, /opt/rp, then /opt, and stops short of the
    // root. The error_code overloads keep an unreadable folder from throwing.
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
      if (fs::exists(p / "Resources" / reg().marker, ec)) return (p / "Resources").string();
  }
  return std::string(RIVERPUSH_SOURCE_DIR) + "/Resources";
}

void setFolder(const std::string& path) { reg().folder = path; }

void setFolderMarker(const std::string& sub) { reg().marker = sub; }

bool readDataFile(const std::string& relative, std::string& text, std::string& error, size_t maxBytes) {
  return readPlainFile(folder() + "/" + relative, text, error, maxBytes);
}

}  // namespace rp::Resources
