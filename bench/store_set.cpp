// What the settings store costs a frame: one set (a committed, synced transaction each), and the
// frames that set the most keys at once, in the order the game sets them:
//   - the first run, at launch: "efectos", "musica", "Personaje0", "primero";
//   - a gem that reaches the water on the frame the last level is won: "gemas", "complete", "nivel";
//   - a chest that grants a character: "gemas", "Personaje3".
// The store lives in a fresh folder of the system's temporary folder (set TMPDIR to measure another
// disk). A frame at 60 frames a second has 16.7 ms; the store's share should stay under 2 ms.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/store/Store.h"

namespace fs = std::filesystem;

namespace {

class Folder {
 public:
  Folder() {
    std::string tmpl = (fs::temp_directory_path() / "riverpush-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void frameOf(benchmark::State& state, const std::vector<std::string>& keys) {
  Folder folder;
  rp::Store store(folder.path());
  if (!store.persistent()) {
    state.SkipWithError("the store did not open a file");
    return;
  }
  int32_t v = 0;
  for (auto _ : state) {
    ++v;
    for (const std::string& k : keys) store.setInt(k, v);
  }
  state.counters["sets"] = static_cast<double>(keys.size());
}

void BM_OneSet(benchmark::State& state) { frameOf(state, {"gemas"}); }
void BM_FirstRunFrame(benchmark::State& state) { frameOf(state, {"efectos", "musica", "Personaje0", "primero"}); }
void BM_GemOnLastVictoryFrame(benchmark::State& state) { frameOf(state, {"gemas", "complete", "nivel"}); }
void BM_ChestFrame(benchmark::State& state) { frameOf(state, {"gemas", "Personaje3"}); }

BENCHMARK(BM_OneSet)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FirstRunFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_GemOnLastVictoryFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ChestFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
