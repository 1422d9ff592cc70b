#pragma once
// The names of host folders by their upper-case form, each folder listed again only when it
// has changed, so that finding a name in any case costs one stat of its folder, not a walk
// through all its entries: a data folder holds two ledger files per customer.
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace varn {

class FolderListings {
  public:
    // The name in folder equal to name without regard to case; the smallest in byte order
    // when there are several. Empty when there is none or the folder cannot be listed.
    std::string find(const std::string& folder, const std::string& name);

  private:
    struct Listing {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        timespec changed{};
        std::vector<std::string> folded;  // the upper-case names, sorted
        // folded -> the smallest name, for names with lower-case letters and none without
        std::map<std::string, std::string> spelled;
    };

    static bool still_current(const Listing& listing, const struct stat& info);
    static std::string look_up(const Listing& listing, const std::string& folded);

    std::map<std::string, Listing> listings_;
};

}  // namespace varn
