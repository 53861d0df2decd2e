#pragma once
// Persistent store of 32-bit integers by text key, kept in SQLite in the data folder.
//
// A missing key reads 0. Every set is its own committed, synced transaction, so a value is on disk
// by the time set() returns and a kill at any moment leaves the file readable. A store that cannot
// be opened never stops the game: a file SQLite reports as no database or corrupt is moved aside and
// a fresh one started; any other failure (a file the user may not read, a path that is no plain file,
// a lock, someone else's tables, a folder that cannot be written) leaves every file as it is and the
// game running on a store in memory, with one line saying why.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rp {

// The folder for saved settings and the log file: the folder set with setDataFolder (the command
// line), else $RIVERPUSH_DATA_DIR, else $XDG_DATA_HOME/<name>, else ~/.local/share/<name>, where
// <name> is the game's folder name (setDataFolderName). Empty when none of these can be found (no
// home folder, or no name given).
std::string dataFolder();
// Overrides the data folder for the rest of the run (empty: back to the environment's choice).
void setDataFolder(const std::string& folder);
// The game's folder under the user's data folder, handed over at start-up.
void setDataFolderName(const std::string& name);
// Creates the data folder if needed. False (and a reason in `error`) when it cannot be made.
bool ensureDataFolder(std::string* error = nullptr);

class Store {
 public:
  using LogSink = std::function<void(const std::string&)>;
  static constexpr const char* kFileName = "settings.db";

  // Opens (or creates) `folder`/settings.db. Never throws; see the header comment for failures.
  explicit Store(const std::string& folder);
  // A store that lives only as long as this object.
  static std::unique_ptr<Store> inMemory();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int32_t getInt(std::string_view key) const;
  void setInt(std::string_view key, int32_t value);

  // False when the values only live in memory (asked for, or the file could not be used).
  bool persistent() const { return persistent_; }
  // The database file; empty for a store in memory.
  const std::string& path() const { return path_; }

  // The process's store, opened on first use in the configured folder (dataFolder() by default).
  static Store& get();
  // Closes the process's store; the next get() opens `folder`/settings.db.
  static void configure(const std::string& folder);
  // Closes the process's store; the next get() opens a fresh store in memory.
  static void useInMemory();
  // Closes the process's store; the next get() opens in dataFolder() again.
  static void reset();

  // Where the store's one-line reports go (stderr until set; null restores stderr).
  static void setLogSink(LogSink sink);

 private:
  struct MemoryTag {};
  enum class Opened { Ok, ReadOnly, Bad, Fault };
  explicit Store(MemoryTag);
  // Leaves the database open only on Ok.
  Opened openFile(const std::string& file, std::string* error);
  // A fresh store in memory, holding a copy of `copyFrom` when given and readable.
  // True when it opened (and, when asked, copied).
  bool openMemory(sqlite3* copyFrom = nullptr);
  // A store in memory with the values `file` holds, if it can be read.
  void loadIntoMemory(const std::string& file);
  // After a failed write: carry on in memory with the values held so far.
  void fallBackToMemory();
  int prepare();  // creates the table if needed
  int prepareStatements();
  void close();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  std::string path_;
  bool persistent_ = false;
};

}  // namespace rp
