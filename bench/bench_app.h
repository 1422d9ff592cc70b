#pragma once
// The program context of a benchmark: a new folder as drive C:, the real file services and
// command interpreter over it, a fixed date, the headless screen and a capturing printer, the
// data path C:\$$DATA\ made. The folder is removed at the end.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/account_entry.h"
#include "customers/customer_record.h"
#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"
#include "shell/app.h"
#include "shell/configuration.h"

namespace varn::bench {

// Inside VARN_BENCH_FOLDER when set (a tmpfs, say, where syncs and new files cost little),
// else the system's temporary folder.
inline std::string make_bench_folder() {
    const char* chosen = std::getenv("VARN_BENCH_FOLDER");
    const std::filesystem::path base =
        chosen != nullptr ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
    std::string pattern = (base / "varn-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

inline void write_bench_file(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// The bytes of a ledger file holding the entries.
inline std::string bytes_of(const std::vector<AccountEntry>& entries) {
    std::string bytes;
    for (const AccountEntry& entry : entries) {
        const AccountEntryImage image = encode_entry(entry);
        bytes.append(image.begin(), image.end());
    }
    return bytes;
}

// The customer the benchmark folders are filled with: active, 45.00 a month.
inline CustomerRecord sample_customer() {
    CustomerRecord record = cleared_customer();
    record.name = "Smith Pool Care";
    record.active = "Y";
    record.street1 = "12 Elm Street";
    record.city = "Springfield";
    record.state = "IL";
    record.zip = "62704";
    record.monthly_charge = 4500;
    trim_customer_fields(record);
    return record;
}

struct BenchApp {
    BenchApp() {
        std::filesystem::create_directory(data_folder);
        app.configuration.data_path = "C:\\$$DATA\\";
        app.configuration.program_path = "C:\\";
        app.configuration_texts = build_configuration_texts(app.configuration);
    }
    ~BenchApp() { std::filesystem::remove_all(folder); }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    std::string folder = make_bench_folder();
    std::string data_folder = folder + "/$$DATA";
    DosNames names{folder, {{'C', folder}, {'A', folder + "/A"}}};  // A: for the backups
    std::unique_ptr<FileServices> files = make_host_file_services(names);
    FixedClock clock{{1993, 3, 15}};
    ScriptedKeys keys;
    TextScreen screen{keys};
    Popups popups{screen};
    CapturePrinter printer;
    CommandInterpreter commands{*files, screen, printer, folder};
    App app{.names = names,
            .files = *files,
            .commands = commands,
            .printer = printer,
            .clock = clock,
            .screen = screen,
            .popups = popups};
};

}  // namespace varn::bench
