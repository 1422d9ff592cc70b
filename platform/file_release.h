#pragma once
// Removing a large file costs the time the system takes to give back its pages, about a
// millisecond for a file of a few megabytes, as a report's work files are. remove_file() leaves
// that to a thread of its own.
#include <string>

namespace varn {

// ::unlink(path), with its result and errno. A large regular file is held open across the
// unlink, and a background thread closes it, which gives its pages and disk space back.
int remove_file(const std::string& path);

}  // namespace varn
