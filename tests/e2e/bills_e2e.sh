# Bills for real at 80 x 25: two customers added, the first owing a balance from this year's
# history and having paid it; the bills printed into a printer folder (VARN_PRINTER), their bytes
# checked, the monthly charge appended to each current account file, and a second run that
# posts nothing again but takes new invoice numbers.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"
PROGRAM="$BUILD_DIR/varnbill"
DATA="$WORK/\$\$DATA"
PRINTS="$WORK/printed/"
mkdir "$PRINTS"
export VARN_PRINTER="$PRINTS"

first_run "$DATE" "$PROGRAM"
send c
wait_for "CUSTOMER MENU"
send a
wait_for "Customer Number      0"
# add_customer NAME SORT STREET ZIP: one customer in Springfield, IL at 45.00 a month.
add_customer() {
    send "$1" Enter "$2" Enter Y Enter "$3" Enter Enter Springfield Enter IL Enter "$4" \
        Enter Enter Enter Enter 4 5 0 0 Escape
    wait_for "Should the data base be updated with"
    send Enter
    wait_for "Do you want to continue adding customer"
}
add_customer "John Smith" "smith john" "42 Elm Street" 62704
send Enter
wait_for "Customer Number      1"
add_customer "Mary Jones" "jones mary" "7 Oak Road" 62701
send Escape
wait_for "CUSTOMER MENU"
send Escape
wait_for "MAIN MENU (PF1 HELP)."

# Customer 0 owed 10.00 at the end of February and paid it this month.
entry 02/28/93 "Monthly Pool Service Fee for FEB" 1000 0 1000 N >"$DATA/93000000.HIS"
entry 03/02/93 Payment 0 1000 0 N >"$DATA/000000.CUR"

# open_bill_options: the Bills entry up to its options form, without a message.
open_bill_options() {
    send p
    wait_for "PRINT MENU"
    send b
    wait_for "Please insert formatted"
    send x
    wait_for "Current Account Backup"
    send x
    wait_for "Do you wish to add a message this month ?"
    send Escape
    wait_for "Billing data required to print bills"
}

# print_bills KEYS...: a run up to the closing message, with the keys of the options form.
print_bills() {
    open_bill_options
    wait_for "April 15, 1993"
    send "$@"
    wait_for "finished aligning"
    send Escape
    wait_for "Check invoices now."
    send Escape
    wait_for "PRINT MENU"
    send Escape
    wait_for "MAIN MENU (PF1 HELP)."
}

# bill NAME STREET ZIP NUMBER INVOICE ENTRIES TOTAL: the bytes of one bill to the sample
# business, ENTRIES the printed lines between the previous balance and the closing sentence.
bill() {
    printf '\033B\000\033B\003\013\023\074\000\033D\000\033D\013\016\074\104\000\013'
    printf '\016    Brackenfold Pool Services, Inc.\r\n'
    printf '\016           1234 Example Lane\r\n'
    printf '\016  Sampletown, Sample State  12345-6789\r\n'
    printf '\016             (555) 555 0100\r\n'
    printf '\013\tTO:\tDATE: 03/15/93\r\n\t\t%s\r\n\t\t%s\r\n' "$1" "$2"
    printf '\t\tSpringfield IL  %s\tCUSTOMER NUMBER: %4d\r\n' "$3" "$4"
    printf '\013<%s>\r\n' "$(printf '=%.0s' $(seq 77))"
    printf '\033D\000\033D\012\062\102\000\nPAGE NO: 1\t\tINVOICE: %6d\r\n' "$5"
    printf '\033D\000\033D\012\056\070\104\000'
    printf '\n DATE\tDESCRIPTION\tCHARGES\t  CREDITS\tBALANCE DUE\r\n'
    printf "$6"
    printf '\n\tThe total payment of %10s is DUE on April 15, 1993\r\n\f' "$7"
}

first_bill_lines='\n\tPrevious Balance\t\t\t   $10.00\r\n03/02/93 Payment\t\t   $10.00\t    $0.00\r\n\tThank you for your payment\r\n'
second_bill_lines='\n\tPrevious Balance\t\t\t    $0.00\r\n'
monthly='03/15/93 Monthly Pool Service Fee for MAR\t   $45.00\t\t   $45.00\r\n'
{
    bill "John Smith" "42 Elm Street" 62704 0 10001 "$first_bill_lines$monthly" '$45.00'
    bill "Mary Jones" "7 Oak Road" 62701 1 10002 "$second_bill_lines$monthly" '$45.00'
} >"$WORK/first_run.prn"
{
    bill "John Smith" "42 Elm Street" 62704 0 10003 "$first_bill_lines$monthly" '$45.00'
    bill "Mary Jones" "7 Oak Road" 62701 1 10004 "$second_bill_lines$monthly" '$45.00'
} >"$WORK/second_run.prn"
{
    entry 03/02/93 Payment 0 1000 0 N
    entry 03/15/93 "Monthly Pool Service Fee for MAR" 4500 0 4500 N
} >"$WORK/000000.CUR"
entry 03/15/93 "Monthly Pool Service Fee for MAR" 4500 0 4500 N >"$WORK/000001.CUR"

# Every bill: the options form left as it is (ALL, no start customer).
print_bills Escape
same_bytes "$PRINTS/job-000001.prn" "$WORK/first_run.prn" "the first run's print job"
same_bytes "$DATA/000000.CUR" "$WORK/000000.CUR" "000000.CUR with its monthly charge"
same_bytes "$DATA/000001.CUR" "$WORK/000001.CUR" "000001.CUR with its monthly charge"
[ -n "$(find "$WORK/A" -iname 000000.CUR)" ] ||
    fail "the current account files were not backed up to A:"

# Again in the same month: the charges printed from the files, none posted twice.
print_bills Escape
same_bytes "$PRINTS/job-000002.prn" "$WORK/second_run.prn" "the second run's print job"
same_bytes "$DATA/000000.CUR" "$WORK/000000.CUR" "000000.CUR after the second run"
same_bytes "$DATA/000001.CUR" "$WORK/000001.CUR" "000001.CUR after the second run"

# NONE prints nothing.
open_bill_options
send N O N E Escape
wait_for "PRINT MENU"
[ ! -e "$PRINTS/job-000003.prn" ] || fail "NONE printed a job"
send Escape
quit_program
echo "PASS"
