# The accounts menu for real at 80 x 25: a charge and a payment posted for a customer in the
# current month, its opening balance taken from this year's history, the current account
# file read back byte by byte and shown again with its tax line, a charge kept until it has a
# date; then a prior year's history viewed, and left unchanged.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"
PROGRAM="$BUILD_DIR/varnbill"
DATA="$WORK/\$\$DATA"
EXPECTED="$WORK/expected"
mkdir "$EXPECTED"

# A description typed over the 35 blanks of an empty line keeps them after it.
typed() { printf '%-35s' "$1"; }

# shows PATTERN WHAT: a row of the screen matches the grep pattern, or WHAT is not shown.
shows() {
    screen_text | grep -q -- "$1" || fail "$2 is not shown"
}

# The sample business; its first customer's current month starts empty, this year's history
# holds 25.00, last year's a carried-forward balance and two entries.
sample_run "$DATE" "$PROGRAM"
rm "$DATA/000000.CUR"
entry 02/28/93 "Monthly Pool Service Fee for FEB" 2500 0 2500 N >"$DATA/93000000.HIS"
{
    entry 01/01/92 "Balance carried forward from 91" 0 0 12345 N
    entry 01/05/92 "Extra chemicals" 2000 0 14345 N
    entry 01/10/92 "Payment" 0 12345 2000 N
} >"$DATA/92000000.HIS"
cp "$DATA/92000000.HIS" "$EXPECTED/92000000.HIS"

# Current month: customer 0, a taxable charge and a payment on the first page.
send a
wait_for "ACCOUNTS MENU"
send c
wait_for "ENTER ONE OF THE FOLLOWING"
send Escape
wait_for "CUSTOMER NUMBER:     0"
wait_for "CUSTOMER: John Smith"
shows "^.│ *0.00 N      0.00     25.00│" "the opening balance 25.00 on line 0"
send "03/01/93" Enter "Extra chemicals" Enter 4 0 0 0 Enter Y Enter Enter Enter
send "03/10/93" Enter "Payment" Enter Enter Enter 2 5 0 0
wait_for "25.00      0.00"
send Escape
wait_for "ENTER ONE OF THE FOLLOWING"
{
    entry 03/01/93 "$(typed "Extra chemicals")" 4000 0 6500 Y
    entry 03/01/93 "Tax charged" 240 0 6740 N
    entry 03/10/93 "$(typed Payment)" 0 2500 4240 N
} >"$EXPECTED/000000.CUR"
same_bytes "$DATA/000000.CUR" "$EXPECTED/000000.CUR" 000000.CUR

# Shown again: the tax line after the charge and the dues worked out.
send Escape
wait_for "CUSTOMER NUMBER:     0"
shows "03/01/93 Extra chemicals  *40.00 Y      0.00     65.00" "the charge with its due"
shows "03/01/93 Tax charged  *2.40 N      0.00     67.40" "the tax line"
shows "03/10/93 Payment  *0.00 N     25.00     42.40" "the payment"
send Escape
wait_for "ENTER ONE OF THE FOLLOWING"
same_bytes "$DATA/000000.CUR" "$EXPECTED/000000.CUR" "000000.CUR after a visit without changes"

# A date that is no date is refused where it is typed; a charge on a line without a date keeps
# the page, told, until the date is typed, and then it is saved.
send Escape
wait_for "CUSTOMER NUMBER:     0"
for _ in $(seq 18); do send Down; done
send "abc" Enter
wait_for "Not a date: type it as MM/DD/YY."
send C-u Enter Enter 7 0 0 Escape
wait_for "A line with an amount or a description needs a date as MM/DD/YY."
shows "^.│ *7.00 N      0.00      0.00│" "the charge without a date"
send "03/20/93" Escape
wait_for "ENTER ONE OF THE FOLLOWING"
entry 03/20/93 "$(typed "")" 700 0 4940 N >>"$EXPECTED/000000.CUR"
same_bytes "$DATA/000000.CUR" "$EXPECTED/000000.CUR" "000000.CUR with the charge dated"
send Down Down y Escape
wait_for "ACCOUNTS MENU"

# History of 1992: the year typed over 93, then customer 0; a Billed amount typed is not kept.
send h
wait_for "look at"
wait_for " 93 "
send 9 2 Escape
wait_for "ENTER ONE OF THE FOLLOWING"
send Escape
wait_for "Balance carried forward from 91"
shows "01/01/92 Balance carried forward from 91 *0.00 N      0.00    123.45" "the carried-forward balance"
shows "01/05/92 Extra chemicals  *20.00 N      0.00    143.45" "the charge of 1992"
shows "01/10/92 Payment  *0.00 N    123.45     20.00" "the payment of 1992"
send Enter Enter 9
send Escape
wait_for "ENTER ONE OF THE FOLLOWING"
same_bytes "$DATA/92000000.HIS" "$EXPECTED/92000000.HIS" "92000000.HIS after viewing"

# A customer with no history of the year typed: W1000.
send Down Down y Escape
wait_for "ACCOUNTS MENU"
send h
wait_for "look at"
send 9 1 Escape
wait_for "ENTER ONE OF THE FOLLOWING"
send Escape
wait_for "W1000"
wait_for "Month End must be run to create a history file."
send Enter
wait_gone "W1000"
wait_for "ENTER ONE OF THE FOLLOWING"
send Down Down y Escape
wait_for "ACCOUNTS MENU"
[ ! -e "$DATA/91000000.HIS" ] || fail "viewing made a history file"

send Escape
quit_program
echo "PASS"
