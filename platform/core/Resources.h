#pragma once
// Stored object templates, loaded by name. Builders are registered once per process; each engine
// builds a template the first time it is asked for and keeps it.
#include <cstddef>
#include <functional>
#include <string>

namespace rp {

class Object;

namespace Resources {

// Fills `root` (a template object named after the resource) with the template's content.
using Builder = std::function<void(Object& root)>;
// Builds the template for any name under a prefix ("ESCENARIOS/"); returns false with `error` set
// when the data is missing or broken.
using Loader = std::function<bool(const std::string& name, Object& root, std::string& error)>;

void add(const std::string& name, Builder b);
void addLoader(const std::string& prefix, Loader l);
bool has(const std::string& name);
// The template, or nullptr (then lastError() says why).
Object* load(const std::string& name);
const std::string& lastError();
// Folder of the stored data files: the one set, else $RIVERPUSH_RESOURCES, else the first
// Resources/ holding the marker sub-folder found above the program, else Resources/ in the source
// tree.
std::string folder();
void setFolder(const std::string& path);
// The sub-folder the game's Resources/ always holds (its level templates' folder, say), handed over
// at start-up. Without one, any Resources/ above the program is taken.
void setFolderMarker(const std::string& sub);

// Stored data files are small; this bound sits far above any real one and keeps a wrong file (or a
// link to an endless device) from taking the memory.
inline constexpr size_t kMaxDataFileBytes = 64 * 1024;
// Reads the data file `relative` (below folder()) whole into `text`. Only a regular file of at most
// `maxBytes` is read: a FIFO, a device, a folder or anything larger is refused at once, with the
// reason in `error` (which does not repeat the file's name).
bool readDataFile(const std::string& relative, std::string& text, std::string& error,
                  size_t maxBytes = kMaxDataFileBytes);

}  // namespace Resources
}  // namespace rp
