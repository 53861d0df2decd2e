/*
 * Exercises Store, an integer key/value store over an SQLite file, on real files in a temporary
 * folder, and then the choice of the data folder. The usual pattern is to write through one Store,
 * let it close, tamper with the file or its folder, open a second Store there and check
 * persistent(), the values and the log lines. The fixture collects the log in lines_, so a test
 * can demand silence or exactly one line. Damaged content is kept under another name and a new
 * file begins, while a file that merely cannot be opened leaves the store running in memory. Tests
 * that need another user or a sudden death fork a child and listen to it through a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace fs = std::filesystem;
using rp::Store;

namespace {

// Binary mode keeps the bytes exact for the before/after comparisons. A file that cannot be opened
// yields an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream is closed on return, so a Store opened next finds all the
// bytes.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// rfind from position 0 is a prefix test, so settings.db itself and its journal files are not
// counted.
std::vector<fs::path> asideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) out.push_back(e.path());
  return out;
}

// Gives each test a fresh folder and its own log capture. The log sink is static in Store, so only
// one fixture can hold it at a time.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "rp-store-XXXXXX").string();
    // mkdtemp replaces the six X in place, so tmpl names the real folder only after this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    Store::setLogSink([this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    Store::reset();
    // The sink captures this fixture, so it has to go before the fixture does, or a later line
    // would be pushed into a destroyed vector.
    Store::setLogSink(nullptr);
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    fs::remove_all(dir_, ec);
  }
  fs::path db() const { return dir_ / Store::kFileName; }

  fs::path dir_;
  std::vector<std::string> lines_;
};

// Keys are data, never SQL: quotes, semicolons and comment marks must round-trip as plain text.
const std::vector<std::pair<std::string, int32_t>> kValues = {
    {"primero", 1},
    {"gemas", -2},
    {"Gemas", 7},  // keys are case-sensitive
    {"Personaje0", 2},
    {"max", INT32_MAX},
    {"min", INT32_MIN},
    {"'; DROP TABLE kv; --", 5},
    {"\"quoted\" ?1 %s", 6},
    {"", 8},
    {"ñandú ✓", 9},
};

TEST_F(StoreTest, ValuesPersistAcrossReopenAndMissingKeysReadZero) {
  {
    Store s(dir_.string());
    EXPECT_TRUE(s.persistent());
    EXPECT_EQ(s.getInt("nivel"), 0);
    for (auto& [k, v] : kValues) s.setInt(k, v);
    s.setInt("gemas", -2);  // overwrite with the same value
    s.setInt("nivel", 3);
    // 3 and then 4: the second write must replace the first, and 4 is what the reopened store has
    // to return.
    s.setInt("nivel", 4);
    for (auto& [k, v] : kValues) EXPECT_EQ(s.getInt(k), v) << k;
  }
  // The scope above has closed the first store, so these reads come from the file.
  Store s(dir_.string());
  EXPECT_TRUE(s.persistent());
  for (auto& [k, v] : kValues) EXPECT_EQ(s.getInt(k), v) << k;
  EXPECT_EQ(s.getInt("nivel"), 4);
  EXPECT_EQ(s.getInt("never written"), 0);
  // Both "gemas" and "Gemas" were stored, but not this spelling. A lookup that ignored case would
  // return -2 or 7.
  EXPECT_EQ(s.getInt("GEMAS"), 0);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(StoreTest, EverySetIsCommittedBeforeItReturns) {
  Store s(dir_.string());
  s.setInt("gemas", 41);
  // A second connection sees the value while the store is still open: nothing waits for a flush.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM kv WHERE key = 'gemas'", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 41);
  // Finalize comes before close, because sqlite3_close refuses a connection that still has live
  // statements.
  sqlite3_finalize(st);
  sqlite3_close(other);
}

// Returns damaged bytes without planting them; the caller writes them. A real store with 400 keys
// makes the file longer than 4096 bytes, and everything from there on is overwritten with a
// pattern: byte 4096 becomes 0xA5, byte 4097 becomes 0xBA. The start of the file, with SQLite's
// header, stays intact, so it still looks like a database.
std::string damagedPages(const fs::path& file) {
  {
    Store s(file.parent_path().string());
    for (int i = 0; i < 400; ++i) s.setInt("key" + std::to_string(i), i);
  }
  std::string bytes = readFile(file);
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
  return bytes;
}

// Makes a sound SQLite file whose kv table has the columns a, b and c instead of the store's key
// and value. Nothing in it is damaged; only the schema differs.
std::string foreignDatabase(const fs::path& file) {
  sqlite3* d = nullptr;
  sqlite3_open(file.c_str(), &d);
  sqlite3_exec(d, "CREATE TABLE kv(a, b, c); INSERT INTO kv VALUES(1, 2, 3);", nullptr, nullptr, nullptr);
  sqlite3_close(d);
  return readFile(file);
}

TEST_F(StoreTest, UnreadableFileIsKeptAsideAndAnEmptyStoreStarts) {
  struct Case {
    const char* what;
    std::string (*make)(const fs::path&);
  };
  const Case cases[] = {
      {"garbage", [](const fs::path&) { return std::string("this is not a database file, just text\n", 40); }},
      {"binary noise", [](const fs::path&) { return std::string(8192, '\x7f'); }},
      {"damaged pages", damagedPages},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    lines_.clear();
    std::string bad = c.make(db());
    // damagedPages ran a real Store here. Side files left from it would belong to other content,
    // and SQLite could read them together with the planted bytes. Removing a file that does not
    // exist is no error.
    for (const char* side : {"-wal", "-shm"}) fs::remove(db().string() + side);
    writeFile(db(), bad);

    Store s(dir_.string());
    EXPECT_TRUE(s.persistent());
    // damagedPages stored 3 under this key, so 0 shows that the new store starts empty.
    EXPECT_EQ(s.getInt("key3"), 0);
    EXPECT_EQ(s.getInt("a"), 0);
    // Must be an ASSERT, since the next check indexes lines_[0].
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("unreadable"), std::string::npos) << lines_[0];
    auto aside = asideFiles(dir_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(lines_[0].find(aside[0].string()), std::string::npos) << lines_[0];
    // Comparing inside EXPECT_TRUE makes a mismatch print the short message and not thousands of
    // raw bytes.
    EXPECT_TRUE(readFile(aside[0]) == bad) << "the file kept aside was changed";
    s.setInt("gemas", 3);
    EXPECT_EQ(s.getInt("gemas"), 3);
  }
}

// Runs `body` in a child process as an ordinary user, since no permission binds root; returns what
// the body reports (empty when all was as expected).
std::string asOrdinaryUser(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid < 0) return "no fork";
  // The child works on a copy of the memory: what the body changes, lines_ included, is not seen
  // by the parent. Only the report crosses over, through the pipe.
  if (pid == 0) {
    close(fds[0]);
    std::string report;
    // The group is changed first, because a process that has given up root may no longer change
    // its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) report = "cannot become an ordinary user";
    if (report.empty()) report = body();
    if (write(fds[1], report.data(), report.size()) < 0) _exit(3);
    // _exit skips destructors and the rest of the test run. A normal return would let the child
    // run TearDown and delete the folder under the parent.
    _exit(0);
  }
  // The parent has to close its own write end, or read would never report end of file and the loop
  // below would hang.
  close(fds[1]);
  std::string out;
  char buf[512];
  // The pipe is drained before waitpid. With the order reversed, a report larger than the pipe's
  // buffer would block the child in write while the parent waits for it.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that crashes sends no report, and an empty string means success, so the exit status
  // has to be added to the result.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (the child failed: status " + std::to_string(status) + ")";
  return out;
}

// A file SQLite does not call damaged (one the user may not read, someone else's tables) is no reason to
// throw the player's progress away: the run goes on in memory and the file stays as it was.
TEST_F(StoreTest, FileThatCannotBeOpenedStaysWhereItIs) {
  struct Case {
    const char* what;
    bool otherOwner;     // the file belongs to someone else (only root can set that up)
    fs::perms mode;      // the file's mode
    const char* saying;  // what the line names as the cause
  };
  const Case cases[] = {
      {"another user's file, mode 600", true, fs::perms::owner_read | fs::perms::owner_write, "Permission denied"},
      {"own file, mode 000", false, fs::perms::none, "Permission denied"},
      {"foreign schema", false, fs::perms::owner_read | fs::perms::owner_write, "table kv is not the game's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherOwner && geteuid() != 0) continue;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The row's name selects the set-up here and the final check below, so renaming this row means
    // changing both comparisons.
    if (std::string(c.what) == "foreign schema") {
      foreignDatabase(db());
    } else {
      Store s(dir_.string());
      s.setInt("nivel", 37);
      s.setInt("gemas", 123);
    }
    const std::string before = readFile(db());
    // The folder is the player's to write in; only the file is out of reach.
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(db(), c.mode);
    // Root could read a file of mode 000, so both permission rows open the store in the child. The
    // foreign schema depends on no permission and is tried in this process.
    const bool asOther = c.otherOwner || c.mode == fs::perms::none;
    // Returns its findings as text instead of using EXPECT, because a failure recorded in the
    // child would be lost to the parent.
    auto opens = [&]() -> std::string {
      lines_.clear();
      Store s(dir_.string());
      if (s.persistent()) return "the store took the file";
      if (lines_.size() != 1) return "expected one line, got " + std::to_string(lines_.size());
      for (const std::string& part : {db().string(), std::string(c.saying), std::string("memory")})
        if (lines_[0].find(part) == std::string::npos) return "the line lacks '" + part + "': " + lines_[0];
      s.setInt("gemas", 1);
      if (s.getInt("gemas") != 1) return "the store in memory lost a value";
      return {};
    };
    EXPECT_EQ(asOther ? asOrdinaryUser(opens) : opens(), "");
    // With mode 000 even the owner could not read the bytes back, so access is restored before
    // they are compared.
    fs::permissions(db(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(asideFiles(dir_).empty());
    EXPECT_TRUE(readFile(db()) == before) << "the file was changed";
    // With access restored the old progress is back: gemas is 123, not the 1 that was set while
    // the store ran in memory.
    if (std::string(c.what) != "foreign schema") {
      lines_.clear();
      Store s(dir_.string());
      EXPECT_EQ(s.getInt("nivel"), 37);
      EXPECT_EQ(s.getInt("gemas"), 123);
    }
  }
}

// Only a plain file is opened: a FIFO would hang the start for ever, and through a link SQLite would
// write its journal next to the target, outside the data folder.
TEST_F(StoreTest, PathThatIsNoPlainFileIsLeftAlone) {
  // A sibling of dir_, so TearDown does not remove it; the last line of the test does.
  const fs::path outside = dir_.string() + "-outside";
  // Where this file already exists, finding it later proves nothing, so that check is skipped.
  const bool devJournalBefore = fs::exists("/dev/null-journal");
  struct Case {
    const char* what;
    std::function<void(const fs::path& db, const fs::path& outside)> make;
    const char* saying;
  };
  auto fifo = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); };
  const Case cases[] = {
      {"FIFO", [&](const fs::path& d, const fs::path&) { fifo(d); }, "a FIFO"},
      {"link to a settings file elsewhere",
       [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / Store::kFileName, d); }, "symbolic link"},
      {"link to /dev/null", [](const fs::path& d, const fs::path&) { fs::create_symlink("/dev/null", d); },
       "symbolic link"},
      {"folder", [](const fs::path& d, const fs::path&) { fs::create_directory(d); }, "a folder"},
      {"FIFO journal", [&](const fs::path& d, const fs::path&) { fifo(d.string() + "-journal"); }, "a FIFO"},
      {"linked WAL",
       [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "settings.db-wal", d.string() + "-wal"); },
       "symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::remove_all(outside);
    fs::create_directories(dir_);
    { Store(outside.string()).setInt("nivel", 37); }
    std::vector<fs::path> outsideBefore;
    for (auto& e : fs::directory_iterator(outside)) outsideBefore.push_back(e.path());
    c.make(db(), outside);
    lines_.clear();
    {
      Store s(dir_.string());
      EXPECT_FALSE(s.persistent());
      ASSERT_EQ(lines_.size(), 1u);
      EXPECT_NE(lines_[0].find(c.saying), std::string::npos) << lines_[0];
      EXPECT_NE(lines_[0].find("memory"), std::string::npos) << lines_[0];
      // In the row that links to the settings file outside, 37 is waiting behind the link. Reading
      // 0 shows that the link was not followed.
      EXPECT_EQ(s.getInt("nivel"), 0);
      s.setInt("nivel", 5);
      EXPECT_EQ(s.getInt("nivel"), 5);
    }
    std::vector<fs::path> outsideAfter;
    for (auto& e : fs::directory_iterator(outside)) outsideAfter.push_back(e.path());
    // Directory iteration has no fixed order, so both lists are sorted before they are compared.
    std::sort(outsideBefore.begin(), outsideBefore.end());
    std::sort(outsideAfter.begin(), outsideAfter.end());
    EXPECT_EQ(outsideAfter, outsideBefore) << "files were made outside the data folder";
    if (!devJournalBefore) {
      EXPECT_FALSE(fs::exists("/dev/null-journal")) << "a journal was made in /dev";
    }
    EXPECT_EQ(Store(outside.string()).getInt("nivel"), 37);
    EXPECT_TRUE(asideFiles(dir_).empty());
    // symlink_status looks at the link itself and not at its target. The journal and WAL rows
    // plant no settings.db, so there its absence is accepted.
    EXPECT_TRUE(fs::exists(fs::symlink_status(db())) || std::string(c.what).find("journal") != std::string::npos ||
                std::string(c.what).find("WAL") != std::string::npos);
  }
  fs::remove_all(outside);
}

// Three stores in turn meet 5000 bytes of A, of B and of C. Each file must get a name that is not
// yet taken, so three remain, and their first bytes tell them apart.
TEST_F(StoreTest, SecondCorruptFileDoesNotReplaceTheFirst) {
  writeFile(db(), std::string(5000, 'A'));
  { Store s(dir_.string()); }
  writeFile(db(), std::string(5000, 'B'));
  { Store s(dir_.string()); }
  writeFile(db(), std::string(5000, 'C'));
  Store s(dir_.string());
  auto aside = asideFiles(dir_);
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (auto& p : aside) contents.push_back(readFile(p).substr(0, 1));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(lines_.size(), 3u);
}

TEST_F(StoreTest, UnwritableFolderRunsInMemory) {
  // A folder below a plain file cannot be made, whoever runs the test.
  writeFile(dir_ / "plainfile", "x");
  std::string folder = (dir_ / "plainfile" / "riverpush").string();
  Store s(folder);
  EXPECT_FALSE(s.persistent());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find(folder), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[0].find("memory"), std::string::npos) << lines_[0];
  EXPECT_EQ(s.getInt("gemas"), 0);
  s.setInt("gemas", 12);
  EXPECT_EQ(s.getInt("gemas"), 12);
  // Still the one line from opening: reads and writes in memory add no more.
  EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(StoreTest, DataFolderIsMadeOnRequest) {
  std::string error;
  rp::setDataFolder((dir_ / "a" / "b").string());
  // Neither a nor b exists yet, so the whole chain has to be made and not just the last folder.
  EXPECT_TRUE(rp::ensureDataFolder(&error)) << error;
  EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b"));
  writeFile(dir_ / "plainfile", "x");
  rp::setDataFolder((dir_ / "plainfile" / "c").string());
  EXPECT_FALSE(rp::ensureDataFolder(&error));
  EXPECT_NE(error.find("plainfile"), std::string::npos) << error;
  // The chosen folder outlives the test, so it is cleared to keep later tests from inheriting this
  // path.
  rp::setDataFolder("");
}

TEST_F(StoreTest, ReadOnlyFolderKeepsTheSavedValuesInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  { Store(dir_.string()).setInt("nivel", 9); }
  // Without write permission on the folder the file can still be read, but SQLite cannot create a
  // journal next to it.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  {
    Store s(dir_.string());
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(lines_.size(), 1u);
    EXPECT_EQ(s.getInt("nivel"), 9);
    s.setInt("nivel", 10);
    EXPECT_EQ(s.getInt("nivel"), 10);
  }
  // TearDown needs write permission on the folder to delete what is in it.
  fs::permissions(dir_, fs::perms::owner_all);
  // The 10 lived in memory only, so the file still answers 9.
  EXPECT_EQ(Store(dir_.string()).getInt("nivel"), 9);
}

TEST_F(StoreTest, LockedFileFallsBackToMemoryKeepingValues) {
  Store s(dir_.string());
  s.setInt("gemas", 5);
  s.setInt("nivel", 2);
  // Another process holds the write lock for longer than the store waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // This set meets the lock and moves the store to memory. It must carry both its own new value
  // and nivel, which was saved before the lock.
  s.setInt("gemas", 6);
  EXPECT_FALSE(s.persistent());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("memory"), std::string::npos) << lines_[0];
  EXPECT_EQ(s.getInt("gemas"), 6);
  EXPECT_EQ(s.getInt("nivel"), 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The 6 did not reach the file, so a new store finds the last committed value, 5.
  EXPECT_EQ(Store(dir_.string()).getInt("gemas"), 5);
}

// get() serves the store chosen last. 77 survives the second configure because it is read from the
// same file again, and it is gone after useInMemory.
TEST_F(StoreTest, ProcessStoreFollowsItsConfiguration) {
  Store::configure(dir_.string());
  Store::get().setInt("gemas", 77);
  EXPECT_TRUE(Store::get().persistent());
  EXPECT_EQ(Store::get().path(), db().string());
  Store::configure(dir_.string());  // reopen
  EXPECT_EQ(Store::get().getInt("gemas"), 77);
  Store::useInMemory();
  EXPECT_FALSE(Store::get().persistent());
  EXPECT_EQ(Store::get().getInt("gemas"), 0);
  Store::get().setInt("gemas", 1);
  Store::useInMemory();  // a fresh one
  EXPECT_EQ(Store::get().getInt("gemas"), 0);
}

// Records the named variables and puts them back on destruction, however the test ends. nullopt
// marks a variable that was unset, as opposed to one set to an empty string. The names are kept as
// bare pointers, so they must outlive the guard, as string literals do.
class EnvGuard {
 public:
  explicit EnvGuard(std::vector<const char*> names) {
    for (const char* n : names) {
      // A later setenv may invalidate the pointer from getenv, so the value is copied into a
      // string.
      const char* v = std::getenv(n);
      saved_.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  ~EnvGuard() {
    for (auto& [n, v] : saved_) v ? setenv(n, v->c_str(), 1) : unsetenv(n);
    rp::setDataFolder("");
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DataFolder, ChosenFromOptionThenEnvironmentThenHome) {
  EnvGuard guard({"RIVERPUSH_DATA_DIR", "XDG_DATA_HOME", "HOME"});
  rp::setDataFolderName("riverpush");
  struct Case {
    const char* option;
    const char* dataDir;
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // A null field unsets the variable and "" sets it empty; the fourth row shows that both count as
  // not given. The fifth passes over a relative XDG_DATA_HOME and goes on to HOME. The game's
  // folder name is appended to the XDG and HOME bases only, so /env/dir stays as it is.
  const Case cases[] = {
      {"/opt/cli", "/env/dir", "/xdg", "/home/u", "/opt/cli"},
      {"", "/env/dir", "/xdg", "/home/u", "/env/dir"},
      {"", nullptr, "/xdg", "/home/u", "/xdg/riverpush"},
      {"", "", "/xdg", "/home/u", "/xdg/riverpush"},
      {"", nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/riverpush"},
      {"", nullptr, nullptr, "/home/u", "/home/u/.local/share/riverpush"},
  };
  for (const Case& c : cases) {
    rp::setDataFolder(c.option);
    auto put = [](const char* n, const char* v) { v ? setenv(n, v, 1) : unsetenv(n); };
    put("RIVERPUSH_DATA_DIR", c.dataDir);
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(rp::dataFolder(), c.expected) << c.option << " " << (c.dataDir ? c.dataDir : "-");
  }
  // Without the game's folder name only an explicit folder will do.
  rp::setDataFolderName("");
  // The last row left HOME set and the option empty, so it is the empty folder name that gives
  // this result.
  EXPECT_EQ(rp::dataFolder(), "");
  setenv("RIVERPUSH_DATA_DIR", "/env/dir", 1);
  EXPECT_EQ(rp::dataFolder(), "/env/dir");
}

// ---- kill in mid-stream ----

// Child: from where the last run stopped, sets k<i> = i + 1 and then last = i + 1, and acknowledges
// each finished pair on the pipe. Never returns.
[[noreturn]] void writer(const std::string& folder, int ackFd) {
  Store s(folder);
  // last is the next index to write, 0 in a new store. If the previous run died between the two
  // sets, the same k<i> is simply written again with the same value.
  for (int32_t i = s.getInt("last");; ++i) {
    s.setInt("k" + std::to_string(i), i + 1);
    s.setInt("last", i + 1);
    // Sent only after both sets have returned, so an index the parent reads stands for finished
    // writes.
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(3);
  }
}

TEST_F(StoreTest, SurvivesKillInMidStream) {
  // With -1 the check last >= acked + 1 asks for no more than 0 when nothing was acknowledged.
  int32_t acked = -1;
  for (int round = 0; round < 3; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      writer(dir_.string(), fds[1]);
    }
    // With the parent's write end closed, the pipe ends when the child dies, which stops the
    // draining loop after the kill.
    close(fds[1]);
    // The rounds wait for 150, 220 and 290 acknowledgements, each continuing from the file the
    // last one left behind.
    int32_t i = -1;
    // Let it run a while, then kill it wherever it is.
    for (int n = 0; n < 150 + 70 * round; ++n) {
      ASSERT_EQ(read(fds[0], &i, sizeof i), (ssize_t)sizeof i);
      acked = i;
    }
    kill(pid, SIGKILL);
    while (read(fds[0], &i, sizeof i) == sizeof i) acked = i;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A writer that ended by itself, for instance through _exit(3), would not have been killed in
    // mid-stream.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    sqlite3* d = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &d), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The file is checked over a plain connection before a Store opens it, since a Store would put
    // a damaged file aside and start anew.
    ASSERT_EQ(sqlite3_prepare_v2(d, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(d);

    Store s(dir_.string());
    EXPECT_TRUE(lines_.empty());
    int32_t last = s.getInt("last");
    // Every acknowledged set is there, and nothing is there that was not set.
    EXPECT_GE(last, acked + 1);
    for (int32_t k = 0; k < last; ++k) ASSERT_EQ(s.getInt("k" + std::to_string(k)), k + 1) << k;
    // The kill may fall between the two sets. With last = 200, k199 must be 200, k200 may be 0 or
    // already 201, and k201 must still be 0.
    int32_t next = s.getInt("k" + std::to_string(last));
    EXPECT_TRUE(next == 0 || next == last + 1) << next;
    EXPECT_EQ(s.getInt("k" + std::to_string(last + 1)), 0);
  }
}

}  // namespace
