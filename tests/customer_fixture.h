#pragma once
// A program context for the customer tests: a temporary folder as drive C: with the data
// directory C:\$$DATA\, the headless screen with scripted keys that remember every screen a
// key was asked on, and the real command interpreter behind a recording one, so SORT and MD
// do their work. Files go through FaultyFileServices, which fails nothing until told to.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "customers/customer_record.h"
#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/dos_names.h"
#include "platform/faulty_file_services.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"
#include "shell/app.h"
#include "tests/temp_folder.h"

namespace varn::testing {

// Scripted keys that keep the screen as it stood each time a key was asked for.
class ScreenLog : public ScriptedKeys {
  public:
    void watch(const TextScreen& screen) { screen_ = &screen; }
    int next_key() override {
        if (screen_ != nullptr) screens_.push_back(screen_->row_texts());
        return ScriptedKeys::next_key();
    }
    // How many of the screens seen held the text on one of their rows.
    int screens_with(const std::string& text) const {
        int count = 0;
        for (const auto& rows : screens_) {
            for (const std::string& row : rows) {
                if (row.find(text) != std::string::npos) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }
    bool saw(const std::string& text) const { return screens_with(text) > 0; }
    const std::vector<std::vector<std::string>>& screens() const { return screens_; }
    void forget() { screens_.clear(); }

  private:
    const TextScreen* screen_ = nullptr;
    std::vector<std::vector<std::string>> screens_;
};

// The first row of each failure message, as the failure box shows it.
inline const std::string e1005_row = "E1005";
inline const std::string e1007_row = "E1007";
inline const std::string e1008_row = "E1008 Attempting to write an index record";
inline const std::string e1009_row = "E1009";
inline const std::string e1011_row = "E1011";
inline const std::string e1015_row = "E1015";

struct CustomerTestApp {
    CustomerTestApp() {
        keys.watch(screen);
        app.configuration.data_path = "C:\\$$DATA\\";
        app.configuration.program_path = "C:\\VARNBILL\\";
        app.configuration_texts = build_configuration_texts(app.configuration);
        std::filesystem::create_directory(data_folder());
    }

    std::string data_folder() const { return folder / "$$DATA"; }
    std::string customer_path() const { return folder / "$$DATA/CUSTOMER.DAT"; }
    std::string index_path() const { return folder / "$$DATA/CUSTINDX.DAT"; }
    // The sort writes "indxsrtd" or "INDXSRTD", whichever exists; both are one DOS file.
    std::string sorted_path() const { return names.host_path("INDXSRTD"); }

    TempFolder folder;
    DosNames names{folder.path(), {{'C', folder.path()}}};
    std::unique_ptr<FileServices> host_files = make_host_file_services(names);
    FaultyFileServices files{*host_files};
    FixedClock clock{{1993, 3, 15}};
    ScreenLog keys;
    TextScreen screen{keys};
    Popups popups{screen};
    CapturePrinter printer;
    CommandInterpreter interpreter{files, screen, printer, folder.path()};
    RecordingCommandRunner commands{&interpreter};
    App app{.names = names,
            .files = files,
            .commands = commands,
            .printer = printer,
            .clock = clock,
            .screen = screen,
            .popups = popups};
};

// A record as the form leaves it after trimming: the texts given, the rest empty.
inline CustomerRecord customer(const std::string& sort_name, const std::string& active = "Y",
                               const std::string& telephone = "555-0100") {
    CustomerRecord record;
    record.name = sort_name + " Pools";
    record.sort_name = sort_name;
    record.active = active;
    record.street1 = "1 Main Street";
    record.telephone = telephone;
    record.monthly_charge = 4500;
    record.fingerprint = kCustomerFingerprint;
    return record;
}

inline std::string image_bytes(const CustomerRecord& record) {
    const CustomerImage image = encode_customer(record);
    return std::string(image.begin(), image.end());
}

inline std::string file_of(const std::vector<CustomerRecord>& records) {
    std::string bytes;
    for (const CustomerRecord& record : records) bytes += image_bytes(record);
    return bytes;
}

// The bytes of customer n in a CUSTOMER.DAT image.
inline std::string record_bytes(const std::string& file, std::size_t n) {
    return file.substr(n * kCustomerRecordSize, kCustomerRecordSize);
}

}  // namespace varn::testing
