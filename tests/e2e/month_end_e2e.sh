# The December month end for real at 80 x 25: the month closed into this year's history, the
# balance carried into next year's, the backups with their questions and the year-end marker;
# then a restart, whose current month ledger takes its opening balance from next year's history.
. "$(dirname "$0")/lib.sh"

DATE="1993-12-20 10:00:00"
PROGRAM="$BUILD_DIR/varnbill"
DATA="$WORK/\$\$DATA"
EXPECTED="$WORK/expected"
FILES="python3 $(dirname "$0")/month_end_files.py"
mkdir "$EXPECTED"

# The sample business, its first customer's ledgers written anew.
sample_run "$DATE" "$PROGRAM"

# November left 25.00; December adds 40.00 and a note, whose due of 0 is no balance.
HISTORY="11/01/93|Monthly Pool Service Fee for NOV|2500|0|2500"
MONTH1="12/01/93|Monthly Pool Service Fee for DEC|4000|0|6500"
MONTH2="12/09/93|Gate code 1234|0|0|0"
$FILES write "$DATA/93000000.HIS" "$HISTORY"
$FILES write "$DATA/000000.CUR" "$MONTH1" "$MONTH2"
$FILES write "$EXPECTED/93000000.HIS" "$HISTORY" "$MONTH1" "$MONTH2"
$FILES write "$EXPECTED/94000000.HIS" "01/01/94|Balance carried forward from 93|0|0|6500"

send m
wait_for "MONTH/YEAR END MENU"
send e
wait_for "formatted EVEN"
same_bytes "$DATA/93000000.HIS" "$EXPECTED/93000000.HIS" 93000000.HIS
same_bytes "$DATA/94000000.HIS" "$EXPECTED/94000000.HIS" 94000000.HIS
[ ! -e "$DATA/000000.CUR" ] || fail "the current account file is still there"
[ ! -e "$DATA/MONTHEND.JNL" ] || fail "the journal is still there"
send Enter
wait_for "The backup of ALL CUSTOMER DATA files must be performed."
send x
wait_for "Backing up files to drive"
wait_for "Do you want to restore the files"
send Escape
wait_for "The backup of the History Account files must be performed."
send x
wait_for "YEAR-END BACKUP?"
send Enter
wait_for "Do you want to restore the files"
send Escape
wait_for "After placing the 1993 diskettes into a safe place"
printf '12/20/93\0' >"$EXPECTED/93month.end"
same_bytes "$DATA/93month.end" "$EXPECTED/93month.end" "the year-end marker"
send Escape
wait_for "Should I print the HISTORY accounting"
send Escape
wait_for "MONTH/YEAR END MENU"
grep -q "93000000.HIS" "$WORK/A/BACKUP.CAT" || fail "the history is not on the diskettes"
send Escape
quit_program

# A late correction of this year's history: the next start must not take its balance from it.
$FILES write "$WORK/late" "12/21/93|Correction|500|0|7000"
cat "$WORK/late" >>"$DATA/93000000.HIS"

restart_program "$DATE" "$PROGRAM"
wait_for "MAIN MENU (PF1 HELP)."
send a
wait_for "ACCOUNTS MENU"
send c
wait_for "ENTER ONE OF THE FOLLOWING"
send Escape
wait_for "CUSTOMER: John Smith"
screen_text | grep -q -- "^.│ *0.00 N      0.00     65.00│" ||
    fail "the opening balance 65.00 of the 94 history is not on line 0"
send Escape
wait_for "ENTER ONE OF THE FOLLOWING"
send Down Down y Escape
wait_for "ACCOUNTS MENU"
send Escape
quit_program
echo "PASS"
