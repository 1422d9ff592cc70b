#pragma once
// A fresh host folder for one test or benchmark, removed with everything in it afterwards.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varn::testing {

class TempFolder {
  public:
    explicit TempFolder(
        const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string pattern = (base / "varn-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

  private:
    std::string path_;
};

inline void write_host_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file the owner may run, such as a script starting with "#!/bin/sh".
inline void write_host_program(const std::string& path, const std::string& script) {
    write_host_file(path, script);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

inline std::string read_host_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in a host folder, sorted.
inline std::vector<std::string> host_names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Leaves every drive at its default, whatever the environment of the test run says.
inline void clear_drive_settings() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        ::unsetenv((std::string("VARN_DRIVE_") + letter).c_str());
    }
}

}  // namespace varn::testing
