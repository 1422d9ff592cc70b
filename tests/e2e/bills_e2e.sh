# Bills for real at 80 x 25 over the sample business: the bills printed into a printer folder
# (VARN_PRINTER) and compared with the golden printouts a C++ test prints from the same files,
# the monthly charge appended to each current account file, and a second run that posts
# nothing again but takes new invoice numbers. Every bill is kept as printed, and varnbooks
# writes the month's bills as one PDF each.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"
PROGRAM="$BUILD_DIR/varnbill"
DATA="$WORK/\$\$DATA"
PRINTS="$WORK/printed/"
mkdir "$PRINTS"
export VARN_PRINTER="$PRINTS"

sample_run "$DATE" "$PROGRAM"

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

# The current account files as a run leaves them.
{
    entry 03/02/93 Payment 0 1000 0 N
    entry 03/15/93 "Monthly Pool Care for MAR" 4500 0 4500 N
} >"$WORK/000000.CUR"
entry 03/15/93 "Monthly Pool Care for MAR" 4500 0 4500 N >"$WORK/000001.CUR"

# Every bill: the options form left as it is (ALL, no start customer).
print_bills Escape
same_printout "$PRINTS/job-000001.prn" bills_sample_business
same_bytes "$DATA/000000.CUR" "$WORK/000000.CUR" "000000.CUR with its monthly charge"
same_bytes "$DATA/000001.CUR" "$WORK/000001.CUR" "000001.CUR with its monthly charge"
[ ! -e "$DATA/000002.CUR" ] || fail "the inactive customer owing nothing was billed"
[ -n "$(find "$WORK/A" -iname 000000.CUR)" ] ||
    fail "the current account files were not backed up to A:"

# Again in the same month: the charges printed from the files, none posted twice.
print_bills Escape
same_printout "$PRINTS/job-000002.prn" bills_sample_business_again
same_bytes "$DATA/000000.CUR" "$WORK/000000.CUR" "000000.CUR after the second run"
same_bytes "$DATA/000001.CUR" "$WORK/000001.CUR" "000001.CUR after the second run"

# NONE prints nothing.
open_bill_options
send N O N E Escape
wait_for "PRINT MENU"
[ ! -e "$PRINTS/job-000003.prn" ] || fail "NONE printed a job"
send Escape
quit_program

# The two runs' bills kept as the printer got them, one register line each.
cat "$PRINTS/job-000001.prn" "$PRINTS/job-000002.prn" >"$WORK/printed.prn"
same_bytes "$DATA/BILLS9303.ARC" "$WORK/printed.prn" "the month's archive of the bills"
[ "$(wc -l <"$DATA/BILLS.REG")" = 4 ] || fail "BILLS.REG does not hold four lines"
export ASAN_OPTIONS=verify_asan_link_order=0:symbolize=0
cd "$WORK"
faketime "$DATE" "$BUILD_DIR/varnbooks" bills 03/93 --pdf mail >pdfs.txt ||
    fail "varnbooks bills ended with $?"
grep -q "^4 bills of 03/93.$" pdfs.txt || fail "varnbooks bills: $(cat pdfs.txt)"
for pdf in "10001-000000-Smith John" "10002-000001-Jones Mary" "10003-000000-Smith John" \
    "10004-000001-Jones Mary"; do
    pdftotext -layout "mail/$pdf.pdf" - | grep -q "INVOICE: *${pdf%%-*}" ||
        fail "mail/$pdf.pdf is not the bill"
done
echo "PASS"
