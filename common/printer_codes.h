#pragma once
// Epson-style printer control bytes, sent as plain bytes inside the printed text.
#include <string_view>

namespace varn::printer_code {

constexpr char esc = 27;
constexpr char so = 14;  // the rest of the line in double width
constexpr char vt = 11;  // advance to the next vertical tab stop
constexpr char ht = 9;   // advance to the next horizontal tab stop
constexpr char ff = 12;  // form feed

// Tab stops are always sent as the clearing form (ESC c NUL) directly followed by the setting
// form (ESC c stops... NUL), so no stop of an earlier printout is left behind.
template <char command, unsigned char... stops>
inline constexpr char tab_setting_bytes[] = {esc, command, 0, esc, command, char(stops)..., 0};

template <unsigned char... lines>
inline constexpr std::string_view vertical_tab_stops{tab_setting_bytes<'B', lines...>,
                                                     6 + sizeof...(lines)};

template <unsigned char... columns>
inline constexpr std::string_view horizontal_tab_stops{tab_setting_bytes<'D', columns...>,
                                                       6 + sizeof...(columns)};

// The stops of the report page head, at the top of every bill and report.
inline constexpr std::string_view report_vertical_tab_stops = vertical_tab_stops<3, 11, 19, 60>;
inline constexpr std::string_view report_horizontal_tab_stops =
    horizontal_tab_stops<11, 14, 60, 68>;

}  // namespace varn::printer_code
