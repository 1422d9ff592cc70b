# The print menu's labels, customer report and maintainer report for real at 80 x 25, over the
# sample business: each printout lands as its own print job in the PRINT folder, with the
# labels' page lengths, the inactive and active lists, and the maintainer report's totals.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"
PROGRAM="$BUILD_DIR/varnbill"
PRINTED="$WORK/PRINT"

# job N: the bytes of the N-th print job.
job() { cat "$PRINTED/job-00000$1.prn"; }

has() {
    grep -aqF -- "$2" "$PRINTED/job-00000$1.prn" || fail "print job $1 lacks: $2"
}

sample_run "$DATE" "$PROGRAM"

send p
wait_for "PRINT MENU"
send l
wait_for "Select one of the following!"
send Enter
wait_for "LABELS"
send Escape
wait_for "PAPER"
send Escape
wait_for "PRINT MENU"
wait_file "$PRINTED/job-000001.prn"
has 1 "    John Smith"
has 1 "    9 Pine Court"
[ "$(job 1 | head -c 3 | od -An -tu1 | tr -s ' ')" = " 27 67 6" ] || fail "labels do not start with ESC C 6"

send c
wait_for "Select one of the following!"
send Enter
wait_for "PRINT MENU"
wait_file "$PRINTED/job-000002.prn"
has 2 "Inactive Customer Report 03/15/93 Page 1"
has 2 "Active Customer Report 03/15/93 Page 1"
has 2 "Adams Bo"
[ -e "$WORK/\$\$DATA/YESINDX.DAT" ] || fail "no YESINDX.DAT"

send m
wait_for "When you have"
send Escape
wait_for "PRINT MENU"
wait_file "$PRINTED/job-000003.prn"
has 3 "Maintainer Report for 03/15/93"
has 3 "Total Dollars"
has 3 "This represents a total billing of"
[ -e "$WORK/outsort.dat" ] || fail "no outsort.dat in the program folder"
grep -aq "Adams" "$WORK/outsort.dat" && fail "an inactive customer owing nothing is listed"

send Escape
quit_program
echo "PASS"
