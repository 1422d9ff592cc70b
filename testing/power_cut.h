#pragma once
// What a power cut leaves of a folder tree, for the fault-injecting file services: the bytes
// of each file as it was last flushed, and the names of each folder as they were when the
// folder was last flushed, as on a file system that keeps its metadata in order. Everything
// written since, and every create, rename and removal since, is gone; or, in the torn form,
// the unflushed writes of a file survive in part, a prefix of them in whole blocks.
#include <sys/types.h>

#include <map>
#include <set>
#include <string>

namespace varn {

class PowerCutModel {
  public:
    // Everything under root, as it stands now, is on the disk.
    explicit PowerCutModel(std::string root);

    // The inode of the file at host_path, 0 when there is none: what a flush names.
    static ino_t inode_of(const std::string& host_path);
    // The file of the inode was flushed: its bytes as they stand are on the disk.
    void flushed(ino_t inode, const std::string& host_path);
    // The folder that holds host_path was flushed: its names as they stand are on the disk.
    void folder_flushed(const std::string& host_path);
    // All of it is on the disk.
    void disk_flushed();
    // A flush or sync failed: the disk did not take what it was to write, and those bytes
    // are lost now, as a kernel drops the pages it could not write (the names stay).
    void lose_unflushed_bytes();

    // Puts the tree back as the disk holds it after the cut.
    void cut(bool torn);

  private:
    struct Entry {
        bool folder = false;
        ino_t inode = 0;
    };
    void take_names(const std::string& folder);  // relative to root, "" for root itself
    std::string relative(const std::string& host_path) const;

    std::string root_;
    std::map<std::string, Entry> names_;     // relative path -> entry, as on the disk
    std::map<ino_t, std::string> contents_;  // the bytes of each inode, as on the disk
};

}  // namespace varn
