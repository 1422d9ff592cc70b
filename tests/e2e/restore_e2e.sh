# A backup set chosen for real at 80 x 25: the billing program's month-end backup names its set;
# varnbooks lists it, shows what restoring it changes, keeps the folder as a new set and restores
# it byte for byte; then the kept set, restored in turn, brings back the folder as it was.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-31 10:00:00"
DATA="$WORK/\$\$DATA"

sample_run "$DATE" "$BUILD_DIR/varnbill"
send m
wait_for "MONTH/YEAR END MENU"
send m
wait_for "formatted ODD"
send Enter
wait_for "The backup of ALL CUSTOMER DATA files must be performed."
send x
wait_for "Do you want to restore the files"
send Escape
wait_for "MONTH/YEAR END MENU"
send Escape
quit_program
cp -r "$DATA" "$WORK/at_backup"

# A day's work after it: a customer's month gone, a file that the set does not hold.
rm "$DATA/000000.CUR"
entry 04/01/93 "Payment" 0 2500 0 N >"$DATA/000009.CUR"
cp -r "$DATA" "$WORK/before"

restart_program "$DATE" "$BUILD_DIR/varnbooks"
wait_for "BOOKS MENU (PF1 HELP)."
send r
wait_for "Month end 03/93, ODD MONTH set"
send Enter
wait_for "removed   000009.CUR"
screen_text | grep -q "added     000000.CUR" || fail "the restore does not say it adds 000000.CUR"
send Escape
wait_for "Restore set 1 of A:?"
send Enter
wait_for "kept as set 2 of A:"
diff -r "$DATA" "$WORK/at_backup" || fail "the folder is not the set's"
send Escape
wait_for "BOOKS MENU (PF1 HELP)."

send r
wait_for "Kept before restoring set 1 of A:"
send Enter
wait_for "added     000009.CUR"
send Escape
wait_for "Restore set 2 of A:?"
send Enter
wait_for "kept as set 3 of A:"
diff -r "$DATA" "$WORK/before" || fail "the kept set does not bring back the folder as it was"
send Escape
wait_for "BOOKS MENU (PF1 HELP)."
send q
wait_for "Do you wish to leave the BOOKS program?"
send Enter
status=$(wait_exit)
[ "$status" = 0 ] || fail "varnbooks ended with status $status"
echo "PASS"
