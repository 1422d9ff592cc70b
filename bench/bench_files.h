#pragma once
// What the benchmarks share: a folder of their own in the temporary folder, and ledger bytes
// written into it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "accounts/account_entry.h"

namespace varn::bench {

// A new folder named prefix and six random characters.
inline std::string make_folder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data());
}

inline std::string bytes_of(const std::vector<AccountEntry>& entries) {
    std::string bytes;
    for (const AccountEntry& entry : entries) {
        const AccountEntryImage image = encode_entry(entry);
        bytes.append(image.begin(), image.end());
    }
    return bytes;
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

}  // namespace varn::bench
