# varnbooks for real at 80 x 25 beside a small business: who owes what and a customer's lines,
# the check's report, two payments entered and the bytes they add to the current accounts, and
# the commands' output and status; then the lock it shares with the billing program.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"
DATA="$WORK/\$\$DATA"
BOOKS="$BUILD_DIR/varnbooks"
mkdir -p "$DATA"
cp "$BUILD_DIR/MAIN.HLP" "$WORK/"

# The settings, two customers and the sorted index, as the billing program leaves them.
python3 - "$WORK" <<'PY'
import struct, sys
work = sys.argv[1]
def text(value, width):
    return value.encode('cp437')[:width].ljust(width + 1, b'\0')
config = bytearray(300)
for offset, width, value in [(0, 40, 'Acme Pool Care'), (41, 35, '123 Main Street'),
                             (108, 20, 'Springfield'), (129, 16, 'IL'), (146, 10, '62701'),
                             (157, 22, '(217) 555-0100'), (180, 35, 'Pool Service'),
                             (220, 2, '15'), (223, 1, 'A'), (225, 1, 'A'),
                             (227, 35, 'C:\\'), (263, 35, 'C:\\$$DATA\\')]:
    config[offset:offset + width + 1] = text(value, width)
config[216:220] = struct.pack('<f', 0.06)
open(work + '/$CMIZER.DAT', 'wb').write(config)
customers, index = b'', []
for number, (name, sort_name, maintainer) in enumerate(
        [('Adams Pools', 'Adams Bo', 'Lee'), ('Brown Pools', 'Brown Al', 'Ruiz')]):
    record = bytearray(512)
    record[0:41] = text(name, 40)
    record[41:72] = text(sort_name, 30)
    record[72:74] = text('Y', 1)
    record[373:389] = text(maintainer, 15)
    record[412:416] = struct.pack('<i', 4500)
    record[434:436] = b'\x34\x12'
    customers += record
    line = ('%9d' % number).encode() + b'\0' + (sort_name.encode() + b'\0').ljust(34, b' ')
    line += b'Y\0   ' + b' \0'.ljust(9, b' ') + b'555-0100\0'.ljust(16, b' ') + b'\r\n'
    index.append((sort_name, line))
open(work + '/$$DATA/CUSTOMER.DAT', 'wb').write(customers)
open(work + '/INDXSRTD', 'wb').write(b''.join(line for _, line in sorted(index)))
PY
{
    entry 01/01/93 "Balance carried forward from 92" 0 0 5000 N
    entry 01/05/93 "Monthly Pool Service for JAN" 4500 0 9500 N
    entry 02/05/93 "Monthly Pool Service for FEB" 4500 0 14000 N
    entry 02/20/93 "Payment" 0 7000 7000 N
} >"$DATA/93000000.HIS"
entry 03/05/93 "Monthly Pool Service for MAR" 4500 0 11500 N >"$DATA/000000.CUR"
{
    entry 01/05/93 "Monthly Pool Service for JAN" 4500 0 4500 N
    entry 02/05/93 "Monthly Pool Service for FEB" 4500 0 9000 N
    entry 02/25/93 "Payment" 0 9000 0 N
    entry 02/26/93 "Filter" 1200 0 1200 N
} >"$DATA/93000001.HIS"

# The commands: their output and status. As in start_program, a sanitizer build must not insist
# on coming before the clock's library.
export ASAN_OPTIONS=verify_asan_link_order=0:symbolize=0
cd "$WORK"
faketime "$DATE" "$BOOKS" owes >owes.csv || fail "owes ended with $?"
grep -qF '0,Adams Pools,Lee,115.00,45.00,0.00,45.00,25.00,0.00' owes.csv || fail "owes: $(cat owes.csv)"
grep -qF 'total,,,127.00,45.00,12.00,45.00,25.00,0.00' owes.csv || fail "owes total: $(cat owes.csv)"
faketime "$DATE" "$BOOKS" check >check.txt || fail "a sound check ended with $?"
grep -qF 'The books hold.' check.txt || fail "check: $(cat check.txt)"
faketime "$DATE" "$BOOKS" tax 01/93 03/93 >tax.csv || fail "tax ended with $?"
grep -qF 'total,0.00,0.00,160.00' tax.csv || fail "tax: $(cat tax.csv)"
faketime "$DATE" "$BOOKS" export out >export.txt || fail "export ended with $?"
[ -s out/books.xlsx ] && [ -s out/entries.csv ] || fail "export wrote: $(ls out)"
python3 -c 'import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)' \
    out/books.xlsx || fail "books.xlsx does not read back whole"
status=0
faketime "$DATE" "$BOOKS" tax 13/93 01/94 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "a wrong month gave $status"
# A damaged ledger: the check ends with 1 and tells it.
cp "$DATA/93000001.HIS" saved.his
printf 'xx' >>"$DATA/93000001.HIS"
status=0
faketime "$DATE" "$BOOKS" check >check.txt || status=$?
[ "$status" = 1 ] || fail "a damaged check gave $status"
grep -qF 'customer 1: 93000001.HIS is not a whole number of entries' check.txt ||
    fail "check: $(cat check.txt)"
cd - >/dev/null

# The screens: the list sorted by amount, a customer's lines, the check's report.
start_program "$DATE" "$BOOKS"
wait_for "BOOKS MENU (PF1 HELP)."
send w
wait_for "WHO OWES WHAT"
wait_for "    0 Adams Pools         115.00    45.00     0.00    45.00    25.00     0.00"
wait_for "      Total               127.00    45.00    12.00    45.00    25.00     0.00"
send n
wait_for "    1 Brown Pools          12.00"
send Down Enter
wait_for "02/26/93 Filter"
send Escape
wait_gone "02/26/93 Filter"
send Escape
wait_for "BOOKS MENU (PF1 HELP)."
send c
wait_for "CHECK OF THE BOOKS"
wait_for "93000001.HIS is not a"
send F1
wait_for "CHECK THE BOOKS - help"
send Escape
wait_gone "CHECK THE BOOKS - help"
send Escape
wait_for "Should I print the check of the books ?"
send Escape
wait_for "BOOKS MENU (PF1 HELP)."
cp "$WORK/saved.his" "$DATA/93000001.HIS"

# The day's payments, each customer found by the first letter of the sort name: today's date
# taken for the first, another typed for the second, the balance after each told, then the
# list with its total. Each ends its customer's current account file as the ledger form saves it.
cp "$DATA/000000.CUR" "$WORK/expected0.cur"
entry 03/15/93 "Payment 1041" 0 2500 9000 N >>"$WORK/expected0.cur"
entry 03/14/93 "Payment cash" 0 750 450 N >"$WORK/expected1.cur"
send p
wait_for "ENTER ONE OF THE FOLLOWING"
send Down A Escape
wait_for "Adams Bo"
send Enter
wait_for "Balance before: \$115.00"
send Enter 2 5 0 0 Enter 1041 Escape
wait_for "Enter \$25.00 paid on 03/15/93 ?"
send Enter
wait_for "Balance after it: \$90.00"
send x
wait_for "ENTER ONE OF THE FOLLOWING"
send Down B Escape
wait_for "Brown Al"
send Enter
wait_for "Balance before: \$12.00"
send 03/14/93 Enter 7 5 0 Enter cash Escape
wait_for "Enter \$7.50 paid on 03/14/93 ?"
send Enter
wait_for "Balance after it: \$4.50"
wait_for "2 payments, \$32.50 in all."
send x
wait_for "ENTER ONE OF THE FOLLOWING"
send Down Down y Escape
wait_for "PAYMENTS ENTERED 03/15/93"
wait_for "     0  Adams Pools           03/15/93  1041                  \$25.00"
wait_for "     1  Brown Pools           03/14/93  cash                   \$7.50"
wait_for "Total of 2 payments                                           \$32.50"
send F1
wait_for "PAYMENTS - help"
send Escape
wait_gone "PAYMENTS - help"
send Escape
wait_for "BOOKS MENU (PF1 HELP)."
same_bytes "$DATA/000000.CUR" "$WORK/expected0.cur" 000000.CUR
same_bytes "$DATA/000001.CUR" "$WORK/expected1.cur" 000001.CUR

# While it runs the billing program leaves the folder alone, and so does a second varnbooks.
status=0
(cd "$WORK" && "$BUILD_DIR/varnbill" 2>/dev/null) || status=$?
[ "$status" = 5 ] || fail "varnbill beside varnbooks gave $status"
status=0
(cd "$WORK" && "$BOOKS" check >/dev/null 2>&1) || status=$?
[ "$status" = 5 ] || fail "a second varnbooks gave $status"

send q
wait_for "Do you wish to leave the BOOKS program?"
send Enter
status=$(wait_exit)
[ "$status" = 0 ] || fail "normal end gave exit status $status"
# The dues the payments wrote run on from the balances before them.
(cd "$WORK" && faketime "$DATE" "$BOOKS" check >check.txt) || fail "the check after the payments ended with $?"
grep -qF 'The books hold.' "$WORK/check.txt" || fail "check: $(cat "$WORK/check.txt")"
echo "PASS"
