/*
 * Keeps integer settings by key in an SQLite file and carries on in memory when the file cannot be
 * used. Opening a store checks the folder and the file first, then the database itself, and only a
 * damaged database is renamed so that a new one can take its place. Reads and writes share one
 * connection and two prepared statements, which are replaced together when a failed write moves
 * the store to memory. The process-wide store is built on the first get(), so the target, folder
 * and log sink have to be set before that to affect it.
 */
#include "platform/store/Store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace rp {

namespace {

// Empty means no override, so setting an empty folder restores the normal lookup.
std::string g_folderOverride;
// Set during start-up, possibly by a static initialiser of the game: built on first use.
std::string& folderName() {
  static std::string name;
  return name;
}
Store::LogSink g_sink;

// Which store the next get() builds when none exists; a Folder target takes its path from
// g_targetFolder.
enum class Target { DataFolder, Folder, Memory };
Target g_target = Target::DataFolder;
std::string g_targetFolder;
std::unique_ptr<Store> g_store;

void report(const std::string& line) {
  if (g_sink)
    g_sink(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

// An unset variable and an empty one look the same to callers.
std::string envValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string homeFolder() {
  std::string home = envValue("HOME");
  if (!home.empty()) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, and 16384 bytes are used then.
  std::string buf(size > 0 ? static_cast<size_t>(size) : 16384u, '\0');
  passwd pw{};
  passwd* found = nullptr;
  // A user without an entry gives result 0 with found still null, so both are tested. pw_dir
  // points into buf and is copied into the returned string before buf goes away.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

// The message belongs to the connection's latest call, so this must run before the connection is
// closed or used again.
std::string dbError(sqlite3* db, int code) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return msg.empty() ? sqlite3_errstr(code) : msg;
}

// Only SQLite's own verdict that the file is no database or a damaged one sends it aside. Any other
// failure (no permission, a lock, a full or failing disk, someone else's tables) says nothing against
// the file, which then stays where it is.
bool fileIsBad(int code) {
  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
  // & 0xff is 11, SQLITE_CORRUPT.
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return true;
    default:
      return false;
  }
}

// Looks at the link and not its target, so a dangling link counts as present. A path that cannot
// be examined counts as absent.
bool exists(const std::string& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The empty suffix stands for the database itself, so one loop covers it and its journal files.
const char* const kSidecars[] = {"", "-wal", "-shm", "-journal"};

// Why the settings file or one of its journal files cannot be used as it stands: only regular files
// are opened, since a FIFO would block the start for ever and a link would let SQLite write its
// journal files next to the target, outside the data folder. Empty when all is well (or absent).
std::string notPlainFile(const std::string& file) {
  for (const char* s : kSidecars) {
    std::string p = file + s;
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) continue;
      return p + " cannot be examined (" + std::strerror(errno) + ")";
    }
    if (S_ISREG(st.st_mode)) continue;
    const char* kind = S_ISLNK(st.st_mode)    ? "a symbolic link"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                       : S_ISDIR(st.st_mode)  ? "a folder"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "a device";
    return p + " is " + kind + ", not a plain file";
  }
  return {};
}

// The reason a file that is there cannot be read by this user, or empty. (Write access is SQLite's to
// find out: a file it can only read is used read-only.)
std::string noAccess(const std::string& file) {
  // A missing file is no obstacle, because opening the store creates it.
  if (access(file.c_str(), R_OK) == 0 || errno == ENOENT) return {};
  return std::strerror(errno);
}

// Renames without replacing anything already there.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two errors mean that the kernel or the file system lacks the no-replace flag; any other
  // is a real failure and is returned as such.
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  if (exists(to)) {
    // Gives the caller the same errno as the kernel call, so moveAside() can go on to the next
    // name either way.
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Moves the damaged file and its journal files to <file>.corrupt-<time>[-n]. Deletes nothing.
bool moveAside(const std::string& file, std::string* aside) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  // Tries the plain stamp for n = 0, then the suffixes -1 to -999, so a second damaged file in the
  // same second gets <stamp>-1.
  for (int n = 0; n < 1000; ++n) {
    std::string base = file + ".corrupt-" + stamp + (n ? "-" + std::to_string(n) : std::string());
    bool taken = false;
    // All four names must be free, since a journal file has to keep its database's name to stay
    // paired with it.
    for (const char* s : kSidecars) taken = taken || exists(base + s);
    if (taken) continue;
    if (!renameNoReplace(file, base)) {
      if (errno == EEXIST) continue;
      // If the main file is still there the move has failed; if it has vanished, the journal files
      // are still moved.
      if (exists(file)) return false;
    }
    // A journal left behind under the old name could be taken for the new database's own.
    for (const char* s : kSidecars)
      if (*s && exists(file + s)) renameNoReplace(file + s, base + s);
    *aside = base;
    return true;
  }
  return false;
}

std::string immutableUri(const std::string& file) {
  std::string uri = "file:";
  const char* hex = "0123456789ABCDEF";
  // Escapes each byte that has a meaning in a URI or may not stand there: "/a b?c" becomes
  // "file:/a%20b%3Fc?immutable=1". An unescaped '?' would start the parameters too early.
  for (unsigned char c : file) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

// The first match wins: the override, RIVERPUSH_DATA_DIR, XDG_DATA_HOME plus the name, then the
// home folder. The first two are used as given, without the name appended. With name "g" and
// XDG_DATA_HOME "/x" the result is "/x/g". Empty means that no folder could be found.
std::string dataFolder() {
  if (!g_folderOverride.empty()) return g_folderOverride;
  std::string dir = envValue("RIVERPUSH_DATA_DIR");
  if (!dir.empty()) return dir;
  // The base directory rules ignore relative values.
  const std::string& name = folderName();
  // Without a name the paths below would end at the data root shared by all programs.
  if (name.empty()) return {};
  std::string xdg = envValue("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return (fs::path(xdg) / name).string();
  std::string home = homeFolder();
  if (home.empty()) return {};
  return (fs::path(home) / ".local" / "share" / name).string();
}

// A store that is already open keeps its folder; the new value counts from the next lookup.
void setDataFolder(const std::string& folder) { g_folderOverride = folder; }

void setDataFolderName(const std::string& name) { folderName() = name; }

namespace {
// A folder that already exists is a success. `why` is written only on failure.
bool makeFolder(const std::string& dir, std::string* why) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec && fs::is_directory(dir, ec)) return true;
  *why = ec ? ec.message() : "not a folder";
  return false;
}
}  // namespace

bool ensureDataFolder(std::string* error) {
  std::string dir = dataFolder();
  std::string why;
  if (dir.empty()) {
    why = "no data folder: neither RIVERPUSH_DATA_DIR, XDG_DATA_HOME nor a home folder is set";
  } else if (!makeFolder(dir, &why)) {
    why = "cannot create data folder " + dir + ": " + why;
  } else {
    return true;
  }
  if (error) *error = why;
  return false;
}

// ---- Store ----

Store::Store(MemoryTag) { openMemory(); }

std::unique_ptr<Store> Store::inMemory() { return std::unique_ptr<Store>(new Store(MemoryTag{})); }

// Whatever goes wrong here, the constructor reports it and leaves a memory store, filled from the
// file where the file may still be good and empty otherwise. Only a file judged damaged is ever
// renamed.
Store::Store(const std::string& folder) {
  const std::string inMemoryNote = "; settings are kept in memory for this run";
  if (folder.empty()) {
    report("settings store: no data folder (no home folder is set)" + inMemoryNote);
    openMemory();
    return;
  }
  std::string why;
  if (!makeFolder(folder, &why)) {
    report("settings store: cannot create data folder " + folder + " (" + why + ")" + inMemoryNote);
    openMemory();
    return;
  }
  std::string file = (fs::path(folder) / kFileName).string();
  // Write access to the file alone is not enough, because SQLite creates its journal files beside
  // it.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    report("settings store: data folder " + folder + " is not writable (" + std::strerror(errno) + ")" +
           inMemoryNote);
    loadIntoMemory(file);
    return;
  }

  // Has to come before openFile(), since merely opening a FIFO can block.
  if (std::string problem = notPlainFile(file); !problem.empty()) {
    report("settings store: " + problem + "; it is left as it is" + inMemoryNote);
    openMemory();
    return;
  }
  if (std::string problem = noAccess(file); !problem.empty()) {
    report("settings store: cannot open " + file + " (" + problem + "); it is left as it is" + inMemoryNote);
    openMemory();
    return;
  }
  // Noted before openFile(), which creates a missing file and would make this true.
  bool hadFile = exists(file);
  std::string error;
  switch (openFile(file, &error)) {
    case Opened::Ok:
      return;
    case Opened::ReadOnly:
      report("settings store: " + file + " is read-only" + inMemoryNote);
      loadIntoMemory(file);
      return;
    case Opened::Fault:
      // Busy, full or failing disk: the file may be fine, so it stays where it is.
      report("settings store: cannot open " + file + " (" + error + "); it is left as it is" + inMemoryNote);
      loadIntoMemory(file);
      return;
    case Opened::Bad:
      break;
  }
  if (!hadFile) {
    report("settings store: cannot create " + file + " (" + error + ")" + inMemoryNote);
    openMemory();
    return;
  }
  std::string aside;
  // openFile() has closed its connection before returning Bad, so nothing here holds the file
  // during the rename.
  if (!moveAside(file, &aside)) {
    report("settings store: " + file + " is unreadable (" + error + ") and cannot be moved aside (" +
           std::strerror(errno) + ")" + inMemoryNote);
    openMemory();
    return;
  }
  std::string again;
  // The old name is free now, so this creates a new database. If that fails as well, no second
  // file is moved aside.
  if (openFile(file, &again) == Opened::Ok) {
    report("settings store: " + file + " is unreadable (" + error + "); kept as " + aside +
           ", starting with empty settings");
    return;
  }
  report("settings store: " + file + " is unreadable (" + error + "); kept as " + aside +
         ", and a new file cannot be made (" + again + ")" + inMemoryNote);
  openMemory();
}

Store::~Store() { close(); }

// Finalises the statements before closing, because sqlite3_close_v2 keeps a connection alive while
// statements remain. The pointers are cleared, so a repeated call does nothing.
void Store::close() {
  if (get_) sqlite3_finalize(get_);
  if (set_) sqlite3_finalize(set_);
  if (db_) sqlite3_close_v2(db_);
  get_ = set_ = nullptr;
  db_ = nullptr;
}

// On Ok the store is ready and persistent. On any other result the connection is closed again and
// `error` holds the reason.
Store::Opened Store::openFile(const std::string& file, std::string* error) {
  close();
  // A failed open can still hand back a connection, which supplies the message and must be closed;
  // fail() does both, in that order.
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  auto fail = [&](int code, Opened kind) {
    *error = dbError(db_, code);
    close();
    return kind;
  };
  auto checked = [&](int code) {
    return fail(code, fileIsBad(code) ? Opened::Bad : Opened::Fault);
  };
  if (rc != SQLITE_OK) return checked(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  // SQLite quietly opens a file read-only when it may not write it, even though read-write was
  // asked for, so success above does not prove that saving works.
  if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, Opened::ReadOnly);

  // Check before changing anything, so that a file moved aside is byte for byte what was found.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return checked(rc);
  rc = sqlite3_step(check);
  // The text belongs to the statement and is copied before the finalize. A sound database gives
  // the single row "ok"; otherwise the first row names a problem.
  const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return checked(rc);
  if (verdict != "ok") {
    close();
    *error = "integrity check failed: " + verdict;
    return Opened::Bad;
  }
  sqlite3_stmt* table = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", -1, &table,
                          nullptr);
  if (rc != SQLITE_OK) return checked(rc);
  rc = sqlite3_step(table);
  sqlite3_finalize(table);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return checked(rc);
  // An existing kv table is tested by preparing both statements against it before anything is
  // written. If its columns do not fit, the result is Fault and not Bad, so the file stays in
  // place.
  if (rc == SQLITE_ROW) {
    rc = prepareStatements();
    if (rc != SQLITE_OK) {
      fail(rc, Opened::Fault);
      *error = "its table kv is not the game's: " + *error;
      return Opened::Fault;
    }
  }

  // WAL with full sync: each commit is durable on return and a kill cannot tear the file.
  rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return checked(rc);
  rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return checked(rc);
  // The statements are still null when no kv table was found, as in a new file; only then is the
  // table created.
  if (!get_) {
    rc = prepare();
    if (rc != SQLITE_OK) return checked(rc);
  }
  // Set last, so a failed open never marks the store as persistent.
  path_ = file;
  persistent_ = true;
  return Opened::Ok;
}

int Store::prepare() {
  const char* table =
      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
  int rc = sqlite3_exec(db_, table, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? prepareStatements() : rc;
}

// If the second prepare fails, the first statement stays set; each caller cleans up with close().
int Store::prepareStatements() {
  int rc = sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &get_, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, &set_, nullptr);
  return rc;
}

// True means that the requested contents are in place. With a source that cannot be copied it
// returns false but still tries to leave an empty, usable store, so callers must not take false to
// mean closed.
bool Store::openMemory(sqlite3* copyFrom) {
  close();
  persistent_ = false;
  path_.clear();
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // Out of memory at start-up: reads give 0 and sets are dropped, but nothing crashes.
    close();
    return false;
  }
  if (copyFrom) {
    sqlite3_backup* b = sqlite3_backup_init(db_, "main", copyFrom, "main");
    bool copied = false;
    if (b) {
      // -1 copies all pages in one step; a busy or unreadable source gives another code and counts
      // as not copied.
      copied = sqlite3_backup_step(b, -1) == SQLITE_DONE;
      sqlite3_backup_finish(b);
    }
    // The copy brings its own kv table, and prepare() fails if its columns do not fit.
    if (copied && prepare() == SQLITE_OK) return true;
    // Nothing usable to copy: start empty.
    openMemory(nullptr);
    return false;
  }
  if (prepare() == SQLITE_OK) return true;
  close();
  return false;
}

void Store::loadIntoMemory(const std::string& file) {
  sqlite3* source = nullptr;
  bool loaded = false;
  // Checked here too, because the constructor comes this way for an unwritable folder before its
  // own file checks.
  if (exists(file) && notPlainFile(file).empty()) {
    if (sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(source, 2000);
      loaded = openMemory(source);
    }
    if (!loaded) {
      // A WAL file in a folder we may not write cannot get its shared-memory file; read the main
      // file alone, which after a clean exit holds everything.
      sqlite3_close_v2(source);
      source = nullptr;
      const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW;
      if (sqlite3_open_v2(immutableUri(file).c_str(), &source, flags, nullptr) == SQLITE_OK) loaded = openMemory(source);
    }
  }
  if (!loaded) openMemory(nullptr);
  // The memory store holds a full copy by now, so the source is no longer needed.
  if (source) sqlite3_close_v2(source);
}

void Store::fallBackToMemory() {
  sqlite3* source = db_;
  // Detaches the connection so that close() drops only the statements; the old database must stay
  // open as the source of the copy.
  db_ = nullptr;
  close();  // the statements
  openMemory(source);
  if (source) sqlite3_close_v2(source);
}

// A missing key, a failed read and a closed store all give 0, so callers cannot tell them from a
// stored 0.
int32_t Store::getInt(std::string_view key) const {
  if (!get_) return 0;
  // The length is passed because a string_view need not end in a null byte.
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int32_t value = 0;
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) value = sqlite3_column_int(get_, 0);
  // Ends the read and frees the statement for the next call; the column had to be fetched before
  // this.
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    // One message per process, whichever key or store fails first.
    static bool told = false;
    if (!told) report("settings store: cannot read " + std::string(key) + " (" + dbError(db_, rc) + "); reading 0");
    told = true;
  }
  return value;
}

void Store::setInt(std::string_view key, int32_t value) {
  // The first pass writes to the current database. If a file write fails, the store moves to
  // memory and the second pass repeats the same write there, so the value is not lost. set_ is
  // null when no database could be opened, and the value is then dropped.
  for (int attempt = 0; attempt < 2 && set_; ++attempt) {
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(set_, 2, value);
    int rc = sqlite3_step(set_);
    // Taken before the reset and before the fallback, which closes the connection that the message
    // comes from.
    std::string error = rc == SQLITE_DONE ? std::string() : dbError(db_, rc);
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
    if (rc == SQLITE_DONE) return;
    if (!persistent_) {
      report("settings store: cannot keep " + std::string(key) + " in memory (" + error + ")");
      return;
    }
    report("settings store: cannot save " + std::string(key) + " to " + path_ + " (" + error +
           "); settings are kept in memory for the rest of this run");
    fallBackToMemory();
  }
}

// ---- the process's store ----

Store& Store::get() {
  if (!g_store) {
    switch (g_target) {
      case Target::Memory: g_store = inMemory(); break;
      case Target::Folder: g_store = std::make_unique<Store>(g_targetFolder); break;
      case Target::DataFolder: g_store = std::make_unique<Store>(dataFolder()); break;
    }
  }
  return *g_store;
}

// Destroys the current store at once, so references from an earlier get() become invalid and
// values held only in memory are lost. The new folder is not opened until the next get().
// useInMemory() and reset() work the same way.
void Store::configure(const std::string& folder) {
  g_store.reset();
  g_target = Target::Folder;
  g_targetFolder = folder;
}

void Store::useInMemory() {
  g_store.reset();
  g_target = Target::Memory;
}

void Store::reset() {
  g_store.reset();
  g_target = Target::DataFolder;
  g_targetFolder.clear();
}

// An empty sink sends messages to stderr again.
void Store::setLogSink(LogSink sink) { g_sink = std::move(sink); }

}  // namespace rp
