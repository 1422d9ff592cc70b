# Install program updates for real: with no drive folder the failure is told before the
# question; with a working UPDATE in the drive folder the question comes alone.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"

start_program "$DATE" "$BUILD_DIR/varnbill"
wait_for "Program to Initialize Various Program Data Fields"
send Escape
wait_for "Business Name: Brackenfold Pool Services, Inc."
send Escape
wait_for "MAIN MENU (PF1 HELP)."

# No folder for drive A: the notice names it and waits for a key, then the question.
[ ! -e "$WORK/A" ] || fail "drive A: has a folder before the test"
send I
wait_for "into drive A! Then"
send Escape
wait_for "No UPDATE program was found in drive A:"
wait_for "Press any key."
screen_text | grep -qF "$WORK/A). Nothing was installed." ||
    fail "the notice does not name the folder $WORK/A"
screen_text | grep -qF "Installation is now complete." && fail "the question came before a key"
send x
wait_gone "No UPDATE program was found"
wait_for "Installation is now complete."
send Escape
wait_for "MAIN MENU (PF1 HELP)."

# A working UPDATE gets both paths and no failure notice.
mkdir -p "$WORK/A"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > updated.txt\n' > "$WORK/A/UPDATE"
chmod +x "$WORK/A/UPDATE"
send I
wait_for "into drive A! Then"
send Escape
wait_for "Installation is now complete."
screen_text | grep -qF "UPDATE program" && fail "a failure notice for a working UPDATE"
[ "$(cat "$WORK/updated.txt")" = "$(printf '%s\n' 'C:\' 'C:\$$DATA\')" ] ||
    fail "UPDATE got: $(cat "$WORK/updated.txt")"
send Enter
[ "$(wait_exit)" = 255 ] || fail "Yes did not end the program with 255"
echo "update e2e passed"
