# The real terminal in tmux at 80 x 25 under TERM=screen-256color, as tmux sets it: colours,
# Esc then 1 as F1, a smaller window told and given no keys, a larger window, the cursor shown
# again after a resize hid it, stray bytes that are no UTF-8, an outside program given the
# user's terminal and the screen repainted after it, the user's modes back after a signal, and
# monochrome under NO_COLOR.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"

# The program in the foreground of the pane, its pid, exit status and the modes after it.
cat > "$WORK/run.sh" <<EOF
sh -c 'echo \$\$ > program.pid; exec "\$0"' "$BUILD_DIR/varnbill"
echo \$? > program.status
stty -a > modes.txt
EOF

styled_text() { tmux -L "$SOCKET" capture-pane -p -e -t e2e; }
pane() { tmux -L "$SOCKET" display -p -t e2e "$1"; }
# wait_pane FORMAT VALUE: waits up to 5 s until the tmux format FORMAT gives VALUE.
wait_pane() {
    for _ in $(seq 50); do
        [ "$(pane "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    fail "$1 gives $(pane "$1"), not $2"
}
resize() { tmux -L "$SOCKET" resize-window -t e2e -x "$1" -y "$2"; }
has_background_colour() { styled_text | grep -qE "$(printf '\033')\[([0-9]+;)*4[0-7]m"; }
cooked() { grep -qE '(^| )icanon( |$)' "$1" && grep -qE '(^| )echo( |$)' "$1"; }

start_program "$DATE" env TERM=screen-256color sh run.sh
wait_for "Program to Initialize Various Program Data Fields"
has_background_colour || fail "no colours on a colour terminal"

# Insert on, then a window too small hides the cursor; back at 80 x 25 it shows again.
send Escape
wait_for "Business Name: Brackenfold Pool Services, Inc."
send IC
resize 40 3
wait_pane '#{cursor_flag}' 0
wait_for "This program needs a window of at least"
resize 100 30
wait_pane '#{cursor_flag} #{cursor_x},#{cursor_y}' "1 23,4"
case "$(screen_text | sed -n 5p)" in
"░│ │    Business Name: "*) ;;
*) fail "100 x 30 not at top left" ;;
esac
[ -z "$(screen_text | sed -n 26,30p | tr -d ' ')" ] || fail "rows below the screen not blank"
resize 80 25
wait_pane '#{cursor_flag} #{cursor_x},#{cursor_y}' "1 23,4"

# Bytes that are no UTF-8 (a stray 0xFF, a lone lead byte) hold up no key after them.
tmux -L "$SOCKET" send-keys -t e2e -H ff
send "Zed"
tmux -L "$SOCKET" send-keys -t e2e -H c3
send "ra "
wait_for "Business Name: Zedra Brackenfold Pool"

# Esc then 1 at once is F1: help for the main menu's first entry.
send Escape
wait_for "MAIN MENU (PF1 HELP)."
send Escape 1
wait_for "Press Esc to leave help, Backspace for previous help screen."
send Escape
wait_for "MAIN MENU (PF1 HELP)."

# A 40 x 10 window shows only what is wrong and takes no key; at 80 x 25 again the menu is
# back exactly as it was, the cursor hidden as before.
send Down
before="$(styled_text)"
resize 40 10
wait_for "80 x 25; this one is 40 x 10."
screen_text | grep -qF "MAIN MENU" && fail "the menu shows in a 40 x 10 window"
send C
send Down
send Escape
resize 80 25
wait_for "MAIN MENU (PF1 HELP)."
sleep 0.3
[ "$(styled_text)" = "$before" ] || fail "the screen at 80 x 25 again is not what it was"
[ "$(pane '#{cursor_flag}')" = 0 ] || fail "the menu shows a cursor"
send Up

# An outside program gets the user's modes; the screen is repainted when it ends.
mkdir -p "$WORK/A"
printf '#!/bin/sh\nstty -a > outside.txt\necho outside program\n' > "$WORK/A/UPDATE"
chmod +x "$WORK/A/UPDATE"
send I
wait_for "into drive A! Then"
send Escape
wait_for "Installation is now complete."
wait_for "VARNLOCK PROGRAM Version 1.50 02/02/93."
screen_text | grep -qF "outside program" && fail "the outside program's output stayed on the screen"
cooked "$WORK/outside.txt" || fail "the outside program did not get the user's modes"
send Escape
wait_for "MAIN MENU (PF1 HELP)."

# SIGTERM ends the program with the terminal as it was.
kill -TERM "$(cat "$WORK/program.pid")"
wait_file "$WORK/modes.txt"
[ "$(cat "$WORK/program.status")" = 143 ] || fail "SIGTERM gave $(cat "$WORK/program.status")"
cooked "$WORK/modes.txt" || fail "modes not put back after SIGTERM"
[ "$(pane '#{alternate_on}')" = 0 ] || fail "still on the program's screen after SIGTERM"
end_program

# NO_COLOR: reverse video and no colours.
start_program "$DATE" env NO_COLOR=1 TERM=screen-256color sh run.sh
wait_for "MAIN MENU (PF1 HELP)."
has_background_colour && fail "colours under NO_COLOR"
styled_text | grep -qF "$(printf '\033')[7m" || fail "no reverse video under NO_COLOR"
echo "terminal e2e passed"
