#pragma once
// What a shell command writes on its standard output, for tests that look at files with tools.
#include <cstdio>
#include <string>

namespace varn::testing {

inline std::string command_output(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, got);
    }
    ::pclose(pipe);
    return output;
}

}  // namespace varn::testing
