#pragma once
// Key values: printable keys and control keys are their character codes; the other keys are
// 256 plus their PC scan code.

namespace varn::key {

constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int ctrl_k = 11;
constexpr int enter = 13;
constexpr int ctrl_u = 21;
constexpr int esc = 27;
constexpr int space = 32;
constexpr int f1 = 256 + 0x3B;
constexpr int home = 256 + 0x47;
constexpr int up = 256 + 0x48;
constexpr int pgup = 256 + 0x49;
constexpr int left = 256 + 0x4B;
constexpr int right = 256 + 0x4D;
constexpr int end = 256 + 0x4F;
constexpr int down = 256 + 0x50;
constexpr int pgdn = 256 + 0x51;
constexpr int insert = 256 + 0x52;
constexpr int del = 256 + 0x53;
constexpr int ctrl_left = 256 + 0x73;
constexpr int ctrl_right = 256 + 0x74;
// Not a key: the terminal changed size and the screen must be shown again.
constexpr int resize = 0x1000;

constexpr bool is_printable(int k) {
    return k >= 32 && k <= 126;
}

}  // namespace varn::key
