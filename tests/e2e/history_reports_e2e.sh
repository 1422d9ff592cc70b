# The accounting and income reports for real at 80 x 25: the sample business, its first
# customer's history file of the year and current account file written anew; the accounting report printed from
# the print menu and the income report after it, each one print job of the default printer.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"
DATA="$WORK/\$\$DATA"
JOBS="$WORK/PRINT"

# printed JOB TEXT WHAT: the print job holds the text.
printed() {
    grep -aqF -- "$2" "$JOBS/$1" || fail "$3 is not in $1"
}

sample_run "$DATE" "$BUILD_DIR/varnbill"

{
    entry 01/05/93 "Monthly Pool Service for JAN" 4500 0 4500 N
    entry 01/05/93 "Tax charged" 270 0 4770 N
    entry 01/20/93 "Payment" 0 4770 0 N
} >"$DATA/93000000.HIS"
entry 03/02/93 "Payment" 0 1500 -1500 N >"$DATA/000000.CUR"

# Accounting report: Yes, the form left as it opens (ALL, N), the paper aligned.
send p
wait_for "PRINT MENU"
send a
wait_for "Should I print the HISTORY accounting"
send Enter
wait_for "Print ONE / ALL / NONE accounts : ALL"
wait_for "Do you want to start with a certain customer Y/N : N"
send Escape
wait_for "When you have"
send Escape
wait_for "PRINT MENU"
[ -e "$JOBS/job-000001.prn" ] || fail "the accounting report printed nothing"
printed job-000001.prn "ACCOUNT RECORDS FOR:     03/15/93" "the title"
printed job-000001.prn "CUSTOMER NUMBER:    0" "the customer head"
printed job-000001.prn "01/05/93 Monthly Pool Service for JAN" "the first entry"
printed job-000001.prn "PAGE 1" "the page foot"

# Income report: the year form left at this year.
send i
wait_for "look at"
wait_for " 93 "
send Escape
wait_for "PRINT MENU"
[ -e "$JOBS/job-000002.prn" ] || fail "the income report printed nothing"
printed job-000002.prn "Income    Report  03/15/93" "the title"
printed job-000002.prn "Billed	   \$47.70	    \$0.00" "the Billed row"
printed job-000002.prn "Taxes	    \$2.70	" "the Taxes row"
printed job-000002.prn "Paid not billed	   \$15.00	" "the current month"
printed job-000002.prn "Total Income	   \$60.00	" "the total income"

send Escape
wait_for "MAIN MENU (PF1 HELP)."
quit_program
echo "PASS"
