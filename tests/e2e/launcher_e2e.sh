# The document launcher for real at 80 x 25: a document read page by page to its end, one
# printed onto the printer device, the billing program run from it and left, and the launcher
# ended with Esc. The documents are found beside the program, the billing program works in the
# launcher's folder.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"
PRINTER="$WORK/lpt1"
TITLE="VARNLOCK PROGRAM INFORMATION."
LIST="Press P, Q, or R to select an option"

start_program "$DATE" env "VARN_PRINTER='$PRINTER'" "$BUILD_DIR/varndocs"
wait_for "$TITLE"
wait_for "$LIST"
wait_for "------QUIT------"

# TUTORIAL.DOC a screenful at a time: each page ends in "-- More --" on the last row with the
# page's first line still on the screen, the end waits for a key.
send Down Down Down Enter
wait_for "VARNBILL - your first month, step by step"
pages=1
expected="$WORK/expected"
tr -d '\r' <"$BUILD_DIR/TUTORIAL.DOC" >"$expected"
total=$(wc -l <"$expected")
shown=0
while :; do
    wait_for "-- More --"
    [ "$(screen_text | tail -n 1 | sed 's/ *$//')" = "-- More --" ] || fail "the pause is not on the last row"
    first=$(screen_text | head -n 1)
    [ "$first" = "$(sed -n "$((shown + 1))p" "$expected")" ] || fail "page $pages does not start with line $((shown + 1))"
    shown=$((shown + 24))
    send Space
    pages=$((pages + 1))
    [ $((shown + 24)) -lt "$total" ] || break
done
wait_for "Press any key to continue . . ."
screen_text | grep -qF "$(tail -n 1 "$expected")" || fail "the last line of the tutorial is not shown"
[ "$pages" -ge 3 ] || fail "the tutorial took only $pages pages"
send Space
wait_for "$LIST"
screen_text | grep -q "Press any key" && fail "the pause stayed on the screen"

# Print History DOC: its bytes, CR LF line ends and all, as one job on the printer device.
send p
send Enter
wait_for "HISTORY.DOC is currently being printed"
wait_for "Press any key to continue . . ."
cmp -s "$PRINTER" "$BUILD_DIR/HISTORY.DOC" || fail "the printer did not get HISTORY.DOC as it is"
send Space
wait_for "$LIST"

# Run Varnlock Program: the billing program's first start in this folder, left at once.
send End Up Enter
wait_for "Program to Initialize Various Program Data Fields"
send Escape
wait_for "Business Name:"
send Escape
wait_for "MAIN MENU (PF1 HELP)."
[ -f "$WORK/\$CMIZER.DAT" ] || fail "the billing program did not work in the launcher's folder"
send q
wait_for "Do you wish to leave the BILLING program?"
send Enter
wait_for "$TITLE"
wait_for "$LIST"

# Esc ends the launcher on a cleared screen.
send Escape
status=$(wait_exit)
[ "$status" = 0 ] || fail "the launcher ended with status $status"
screen_text | grep -q "$TITLE" && fail "the screen was not cleared"
echo "PASS"
