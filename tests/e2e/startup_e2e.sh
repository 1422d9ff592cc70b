# The billing program for real at 80 x 25: the first run in an empty folder, every submenu,
# help, the exit question, a missing help file, and a second copy on the same folder.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"
PROGRAM="$BUILD_DIR/varnbill"
CMIZER="$WORK/\$CMIZER.DAT"

# The first run: the customizer with the sample values, then the main menu as the C++ start-up
# test sees it.
start_program "$DATE" "$PROGRAM"
wait_for "Program to Initialize Various Program Data Fields"
send Escape
wait_for "Business Name: Brackenfold Pool Services, Inc."
wait_for "State Sales Tax: 0.0637"
wait_for "Programs: C:\\ "
send Escape
wait_for "MAIN MENU (PF1 HELP)."
same_screen main_menu
[ "$(stat -c %s "$CMIZER")" = 300 ] || fail "\$CMIZER.DAT is not 300 bytes"
customers="$WORK/\$\$DATA/CUSTOMER.DAT"
[ -f "$customers" ] && [ ! -s "$customers" ] || fail "no empty CUSTOMER.DAT in the data folder"

# Into every submenu by its first letter and out with Esc.
for pair in "C:CUSTOMER MENU" "A:ACCOUNTS MENU" "P:PRINT MENU" "M:MONTH/YEAR END MENU" \
    "S:SPECIAL PROGRAM MENU"; do
    send "${pair%%:*}"
    wait_for "${pair#*:}"
    send Escape
    wait_gone "${pair#*:}"
    wait_for "MAIN MENU (PF1 HELP)."
done

# F1 on the first entry shows its help page; Esc goes back to the menu.
send Home
send F1
wait_for "Press Esc to leave help, Backspace for previous help screen."
wait_for "Main menu: Customer Activities"
send Escape
wait_gone "Press Esc to leave help"
wait_for "MAIN MENU (PF1 HELP)."

# The exit question: No shows the menu again, Yes ends the program. With the menu gone the
# main screen shows nothing that the directory recovery might have printed.
send Escape
wait_for "Do you wish to leave the BILLING program?"
screen_text | grep -q "Invalid directory" && fail "the directory recovery complained"
send Escape
wait_gone "Do you wish to leave the BILLING program?"
quit_program
end_program

# Without main.hlp anywhere: a copy of the program alone in a folder, the installed data folder
# absent, and no main.hlp in the working folder.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD_DIR/CMakeCache.txt")
if [ -e "$prefix/share/varnbill" ]; then
    echo "SKIP missing help: $prefix/share/varnbill exists"
else
    mkdir "$WORK/lonely"
    cp "$PROGRAM" "$WORK/lonely/varnbill"
    start_program "$DATE" "$WORK/lonely/varnbill"
    wait_for "I attempted to open the MAIN.HLP file and could not find it."
    send Escape
    status=$(wait_exit)
    [ "$status" != 0 ] || fail "a missing help file gave exit status 0"
    # The message stays in the shell once the terminal is given back.
    wait_for "E1000"
    screen_text | grep -q "Press ESC" && fail "the failure box is still on the screen"
    end_program
fi

# A second copy on the same folder is refused and leaves every file as it was.
start_program "$DATE" "$PROGRAM"
wait_for "MAIN MENU (PF1 HELP)."
before=$(ls -lAR --time-style=full-iso "$WORK")
set +e
(cd "$WORK" && "$PROGRAM" </dev/null >"$WORK/../second.out" 2>&1)
second=$?
set -e
message=$(cat "$WORK/../second.out")
rm -f "$WORK/../second.out"
[ "$second" != 0 ] || fail "the second copy gave exit status 0"
echo "$message" | grep -q "already running" || fail "the second copy said: $message"
[ "$(ls -lAR --time-style=full-iso "$WORK")" = "$before" ] || fail "the second copy touched files"
send q
wait_for "Do you wish to leave the BILLING program?"
send Enter
status=$(wait_exit)
[ "$status" = 0 ] || fail "the first copy gave exit status $status"
echo "PASS"
