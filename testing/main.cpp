// varnfixtures: the test fixtures for the end-to-end runs, from the same code the C++ tests use.
//
//   varnfixtures business FOLDER   writes the sample business into FOLDER
//   varnfixtures printout NAME     writes the bytes of tests/data/printouts/NAME.txt's printout
//   varnfixtures text FILE         writes the printer bytes of FILE as the printout text
#include <cstdio>
#include <string>
#include <string_view>

#include "testing/printout.h"
#include "testing/sample_business.h"
#include "testing/temp_folder.h"

namespace {

int write_out(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace varn::testing;
    const std::string command = argc == 3 ? argv[1] : "";
    if (command == "business") {
        write_sample_business(argv[2]);
        return 0;
    }
    if (command == "printout") {
        const std::string bytes = GoldenPrintout(argv[2]).printout();
        return bytes.empty() ? 1 : write_out(bytes);
    }
    if (command == "text") return write_out(printout_text(read_host_file(argv[2])));
    std::fprintf(stderr, "usage: varnfixtures business FOLDER | printout NAME | text FILE\n");
    return 2;
}
