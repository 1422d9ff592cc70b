#pragma once
// Printer bytes as text a reviewer can read, and golden printouts kept in that text together
// with the input they were printed from (tests/data/printouts/README.md tells the layout).
//
// The text: printable ASCII as it is, a line feed as the end of a line, a carriage return as
// \r, a backslash as \\, a '<' as \<, the control bytes the printer codes use by name (<ESC>,
// <SO>, <FF>, ...), the stops of a tab setting (ESC B or ESC D up to its NUL) as decimal numbers
// (<11>), and any other byte in hexadecimal (<0x8E>). printout_bytes reads the text back, so
// the golden file, not the bytes of a binary file, is what a test compares with.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "testing/temp_folder.h"

namespace varn::testing {

namespace printout_detail {

struct ControlName {
    char byte;
    std::string_view name;
};
inline constexpr std::array<ControlName, 6> control_names = {{
    {0, "NUL"},
    {9, "HT"},
    {11, "VT"},
    {12, "FF"},
    {14, "SO"},
    {27, "ESC"},
}};

inline bool is_tab_setting(std::string_view bytes, std::size_t at) {
    return at >= 2 && bytes[at - 2] == 27 && (bytes[at - 1] == 'B' || bytes[at - 1] == 'D');
}

inline std::string code_of(char byte) {
    for (const ControlName& control : control_names) {
        if (control.byte == byte) return "<" + std::string(control.name) + ">";
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "<0x%02X>", static_cast<unsigned char>(byte));
    return hex;
}

inline char byte_of(std::string_view code) {
    for (const ControlName& control : control_names) {
        if (control.name == code) return control.byte;
    }
    const bool hex = code.starts_with("0x");
    const std::string_view digits = hex ? code.substr(2) : code;
    unsigned char value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw std::invalid_argument("no printer byte is written <" + std::string(code) + ">");
    }
    return static_cast<char>(value);
}

}  // namespace printout_detail

inline std::string printout_text(std::string_view bytes) {
    using namespace printout_detail;
    std::string text;
    bool in_stops = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (is_tab_setting(bytes, i)) in_stops = true;
        if (byte == 0) in_stops = false;
        if (in_stops) {
            text += "<" + std::to_string(static_cast<unsigned char>(byte)) + ">";
        } else if (byte == '\n') {
            text += '\n';
        } else if (byte == '\r') {
            text += "\\r";
        } else if (byte == '\\' || byte == '<') {
            text += {'\\', byte};
        } else if (byte >= ' ' && byte <= '~') {
            text += byte;
        } else {
            text += code_of(byte);
        }
    }
    return text;
}

inline std::string printout_bytes(std::string_view text) {
    using namespace printout_detail;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            if (i + 1 == text.size()) throw std::invalid_argument("a \\ ends the text");
            const char escaped = text[++i];
            if (escaped == 'r') {
                bytes += '\r';
            } else if (escaped == '\\' || escaped == '<') {
                bytes += escaped;
            } else {
                throw std::invalid_argument(std::string("no printer byte is written \\") + escaped);
            }
        } else if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            if (end == std::string_view::npos) throw std::invalid_argument("a < is not closed");
            bytes += byte_of(text.substr(i + 1, end - i - 1));
            i = end;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// A golden printout file: what it shows, then sections "==== <name>" holding the inputs in the
// printout text, then "==== printout" holding what is printed from them, then "==== end". The
// line break before a "====" line ends the section above it and is none of its bytes.
class GoldenPrintout {
  public:
    explicit GoldenPrintout(const std::string& name,
                            const std::string& folder = VARN_TEST_DATA "/printouts")
        : path_(folder + "/" + name + ".txt") {
        const std::string text = read_host_file(path_);
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            const std::string_view line = std::string_view(text).substr(at, end - at);
            at = end + 1;
            if (line.starts_with(marker)) {
                if (!sections_.empty() && !sections_.back().text.empty()) {
                    sections_.back().text.pop_back();  // the line break before the marker
                }
                if (line == end_marker) break;
                sections_.push_back({std::string(line.substr(marker.size())), ""});
            } else if (sections_.empty()) {
                head_ += std::string(line) + "\n";
            } else {
                sections_.back().text += std::string(line) + "\n";
            }
        }
    }

    // The bytes of an input section; a test fails when it is missing.
    std::string input(std::string_view name) const {
        const Section* section = find(name);
        if (section == nullptr) {
            ADD_FAILURE() << path_ << " has no section " << name;
            return {};
        }
        return printout_bytes(section->text);
    }

    // The bytes of the printout section, for tests that take a printout as their input.
    std::string printout() const { return input(printout_section); }

    // Compares the printed bytes with the printout section, or, with VARN_UPDATE_PRINTOUTS set
    // in the environment, writes them there for a reviewer to read in the diff.
    void expect(std::string_view bytes) {
        if (std::getenv("VARN_UPDATE_PRINTOUTS") != nullptr) {
            update(bytes);
            return;
        }
        const Section* printout = find(printout_section);
        if (printout == nullptr) {
            ADD_FAILURE() << path_ << " has no printout; run with VARN_UPDATE_PRINTOUTS=1";
            return;
        }
        EXPECT_EQ(printout_text(bytes), printout_text(printout_bytes(printout->text))) << path_;
    }

  private:
    static constexpr std::string_view marker = "==== ";
    static constexpr std::string_view end_marker = "==== end";
    static constexpr std::string_view printout_section = "printout";

    struct Section {
        std::string name;
        std::string text;
    };

    const Section* find(std::string_view name) const {
        for (const Section& section : sections_) {
            if (section.name == name) return &section;
        }
        return nullptr;
    }

    void update(std::string_view bytes) {
        if (head_.empty()) {
            const ::testing::TestInfo* test =
                ::testing::UnitTest::GetInstance()->current_test_info();
            head_ =
                std::string("Printed by ") + test->test_suite_name() + "." + test->name() + ".\n";
        }
        std::string text = head_;
        for (const Section& section : sections_) {
            if (section.name == printout_section) continue;
            text += std::string(marker) + section.name + "\n" + section.text + "\n";
        }
        text += std::string(marker) + std::string(printout_section) + "\n" + printout_text(bytes) +
                "\n" + std::string(end_marker) + "\n";
        write_host_file(path_, text);
    }

    std::string path_;
    std::string head_;
    std::vector<Section> sections_;
};

// The one call a printout test makes: the bytes against tests/data/printouts/<name>.txt.
inline void expect_printout(std::string_view bytes, const std::string& name) {
    GoldenPrintout(name).expect(bytes);
}

}  // namespace varn::testing
