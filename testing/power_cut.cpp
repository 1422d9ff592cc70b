#include "testing/power_cut.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace varn {
namespace {

namespace fs = std::filesystem;

// The unit in which the torn form keeps a prefix of unflushed writes: a disk sector, smaller
// than a ledger of a few entries, so that a cut can land inside one.
constexpr std::size_t block = 512;

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string parent_of(const std::string& relative) {
    const std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// The durable bytes, and after them a prefix in whole blocks of what was written since: the
// first half of the blocks that differ.
std::string torn(const std::string& durable, const std::string& now) {
    std::size_t same = 0;
    while (same < durable.size() && same < now.size() && durable[same] == now[same]) ++same;
    const std::size_t first = same - same % block;
    const std::size_t changed = (std::max(durable.size(), now.size()) - first + block - 1) / block;
    const std::size_t kept = std::min(now.size(), first + changed / 2 * block);
    std::string bytes = now.substr(0, kept);
    if (durable.size() > kept) bytes += durable.substr(kept);
    return bytes;
}

}  // namespace

PowerCutModel::PowerCutModel(std::string root) : root_(std::move(root)) {
    disk_flushed();
}

std::string PowerCutModel::relative(const std::string& host_path) const {
    const std::string path = fs::path(host_path).lexically_normal().string();
    if (path == root_) return {};
    return path.substr(root_.size() + 1);
}

void PowerCutModel::take_names(const std::string& folder) {
    for (auto it = names_.begin(); it != names_.end();) {
        const bool inside = folder.empty() || it->first.starts_with(folder + "/");
        it = inside ? names_.erase(it) : std::next(it);
    }
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(joined(root_, folder), error)) {
        const std::string name = joined(folder, entry.path().filename().string());
        const bool is_folder = entry.is_directory(error) && !entry.is_symlink(error);
        names_[name] = {.folder = is_folder, .inode = inode_of(entry.path().string())};
        if (is_folder) take_names(name);
    }
}

ino_t PowerCutModel::inode_of(const std::string& host_path) {
    struct stat info {};
    return ::lstat(host_path.c_str(), &info) == 0 ? info.st_ino : 0;
}

void PowerCutModel::flushed(ino_t inode, const std::string& host_path) {
    if (inode != 0 && inode_of(host_path) == inode) contents_[inode] = read_bytes(host_path);
}

void PowerCutModel::folder_flushed(const std::string& host_path) {
    const std::string folder = parent_of(relative(host_path));
    std::map<std::string, Entry> present;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(joined(root_, folder), error)) {
        const bool is_folder = entry.is_directory(error) && !entry.is_symlink(error);
        present[joined(folder, entry.path().filename().string())] = {
            .folder = is_folder, .inode = inode_of(entry.path().string())};
    }
    // The folder's own names; what is inside a folder is on the disk once that folder is
    // flushed in its turn.
    for (auto it = names_.begin(); it != names_.end();) {
        const std::string& name = it->first;
        // A folder gone takes its names with it at the cut: they have no folder to be in.
        const bool gone = parent_of(name) == folder && !present.contains(name);
        it = gone ? names_.erase(it) : std::next(it);
    }
    for (const auto& [name, entry] : present) {
        if (!entry.folder && !contents_.contains(entry.inode)) contents_[entry.inode] = {};
        if (!entry.folder || !names_.contains(name)) names_[name] = entry;
    }
}

void PowerCutModel::disk_flushed() {
    names_.clear();
    contents_.clear();
    take_names({});
    for (const auto& [name, entry] : names_) {
        if (!entry.folder) contents_[entry.inode] = read_bytes(joined(root_, name));
    }
}

void PowerCutModel::lose_unflushed_bytes() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_, error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string path = entry.path().string();
        const auto durable = contents_.find(inode_of(path));
        const std::string bytes = durable == contents_.end() ? std::string() : durable->second;
        if (read_bytes(path) != bytes) write_bytes(path, bytes);
    }
}

void PowerCutModel::cut(bool torn_writes) {
    // The bytes of every inode as they stand now, for the torn form.
    std::map<ino_t, std::string> now;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_, error)) {
        if (entry.is_regular_file(error)) {
            now[inode_of(entry.path().string())] = read_bytes(entry.path().string());
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(root_, error)) {
        fs::remove_all(entry.path(), error);
    }
    // Parents before their contents; a name whose folder is not on the disk is gone with it.
    for (const auto& [name, entry] : names_) {
        const std::string parent = parent_of(name);
        if (!parent.empty() && !(names_.contains(parent) && names_.at(parent).folder &&
                                 fs::is_directory(joined(root_, parent)))) {
            continue;
        }
        const std::string path = joined(root_, name);
        if (entry.folder) {
            fs::create_directory(path, error);
            continue;
        }
        const std::string& durable = contents_[entry.inode];
        const auto current = now.find(entry.inode);
        write_bytes(path,
                    torn_writes && current != now.end() ? torn(durable, current->second) : durable);
    }
}

}  // namespace varn
