# The customer menu for real at 80 x 25: three customers added in one go and the files they
# leave checked byte by byte, a customer chosen by letter from the pick list, an update that
# changes the sort order, a damaged record refused with E1011, and the index build that stops
# at it.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"
PROGRAM="$BUILD_DIR/varnbill"
DATA="$WORK/\$\$DATA"
EXPECTED="$WORK/expected"
mkdir "$EXPECTED"

# field TEXT WIDTH: a text field of a customer record, NUL-terminated and zero-filled.
field() {
    printf '%s' "$1"
    head -c $(($2 + 1 - ${#1})) /dev/zero
}

# record NAME SORT ACTIVE STREET1 CITY STATE ZIP TELEPHONE MAINTAINER CHARGE: 512 bytes, the
# charge given as printf escapes of its four little-endian bytes.
record() {
    field "$1" 40
    field "$2" 30
    field "$3" 1
    field "$4" 35
    field "" 30
    field "$5" 20
    field "$6" 16
    field "$7" 10
    field "" 18
    for _ in 1 2 3 4; do field "" 40; done
    field "$9" 15
    field "$8" 22
    printf "${10}"
    head -c 18 /dev/zero          # reserved1 and stop_date
    printf '\064\022'             # the fingerprint 0x1234
    head -c 76 /dev/zero          # reserved2
}

# index_line NUMBER SORT ACTIVE TELEPHONE: the 76-byte line, no stop date.
index_line() {
    printf '%9s\0%s\0%*s' "$1" "$2" $((33 - ${#2})) ''
    printf '%s\0   ' "$3"
    case "$3" in
        N | n) printf '\0        ' ;;
        *) printf ' \0       ' ;;
    esac
    printf '%s\0%*s\r\n' "$4" $((15 - ${#4})) ''
}

# The one file of that name, in whatever case it exists.
in_any_case() { find "$1" -maxdepth 1 -iname "$2" -type f | head -n 1; }

# Yes to the question on the screen, or No.
answer() {
    wait_for "$1"
    send "$2"
    wait_gone "$1"
}

# The first run writes the sample configuration; start-up makes the data directory.
first_run "$DATE" "$PROGRAM"
[ -f "$DATA/CUSTOMER.DAT" ] || fail "start-up made no CUSTOMER.DAT"
[ ! -s "$DATA/CUSTOMER.DAT" ] || fail "CUSTOMER.DAT of a new installation is not empty"

# Three customers in one go, the form left with Esc each time.
STORE="Should the data base be updated with"
send c
wait_for "CUSTOMER MENU"
send a
add_customer 0 "Smith Pool Care" "smith john" Y "12 Elm Street" "" Springfield IL 62701 "" \
    555-0100 "bob jones" 4500
send Enter
add_customer 1 "Sanders Lawn" "SANDERS AL" Y
send Enter
add_customer 2 "Smyth Gardens" "smyth ann" n
send Escape
wait_for "CUSTOMER MENU"

{
    record "Smith Pool Care" "Smith John" Y "12 Elm Street" Springfield IL 62701 555-0100 \
        "Bob Jones" '\224\021\0\0'
    record "Sanders Lawn" "Sanders Al" Y "" "" "" "" "" "" '\0\0\0\0'
    record "Smyth Gardens" "Smyth Ann" n "" "" "" "" "" "" '\0\0\0\0'
} >"$EXPECTED/CUSTOMER.DAT"
{
    index_line 0 "Smith John" Y 555-0100
    index_line 1 "Sanders Al" Y ""
    index_line 2 "Smyth Ann" n ""
} >"$EXPECTED/CUSTINDX.DAT"
{
    index_line 1 "Sanders Al" Y ""
    index_line 0 "Smith John" Y 555-0100
    index_line 2 "Smyth Ann" n ""
} >"$EXPECTED/INDXSRTD"
same_bytes "$DATA/CUSTOMER.DAT" "$EXPECTED/CUSTOMER.DAT" CUSTOMER.DAT
same_bytes "$DATA/CUSTINDX.DAT" "$EXPECTED/CUSTINDX.DAT" CUSTINDX.DAT
sorted=$(in_any_case "$WORK" INDXSRTD)
[ -n "$sorted" ] || fail "no INDXSRTD in the current directory"
same_bytes "$sorted" "$EXPECTED/INDXSRTD" INDXSRTD

# Display: letter s lists the three names in sort order; the second is Smith John.
send d
wait_for "ENTER ONE OF THE FOLLOWING"
send Enter s Escape
wait_for "Select a customer using the cursor positioning keys,"
screen_text | grep -n -e "Sanders Al" -e "Smith John" -e "Smyth Ann" | cut -d: -f1 >"$WORK/rows"
[ "$(wc -l <"$WORK/rows")" = 3 ] || fail "the pick list does not show the three names"
sort -n -c "$WORK/rows" 2>/dev/null || fail "the pick list is not in sort-name order"
send Down Enter
wait_for "Customer Name: Smith Pool Care"
wait_for "Maintainer Name: Bob Jones"
send Escape
wait_for "ENTER ONE OF THE FOLLOWING"
send Down Down y Escape
wait_for "CUSTOMER MENU"

# Update customer 0 by number: its new sort name moves it to the front of INDXSRTD.
send u
wait_for "ENTER ONE OF THE FOLLOWING"
send 0 Escape
wait_for "Customer Name: Smith Pool Care"
send Enter Home $(printf 'Delete %.0s' $(seq 30)) "adams john" Escape
answer "$STORE" Enter
wait_for "CUSTOMER MENU"
{
    index_line 0 "Adams John" Y 555-0100
    index_line 1 "Sanders Al" Y ""
    index_line 2 "Smyth Ann" n ""
} >"$EXPECTED/INDXSRTD"
same_bytes "$(in_any_case "$WORK" INDXSRTD)" "$EXPECTED/INDXSRTD" "INDXSRTD after the update"
cmp -s -n 512 "$DATA/CUSTOMER.DAT" "$EXPECTED/CUSTOMER.DAT" && fail "customer 0 was not rewritten"
cmp -s -i 512 "$DATA/CUSTOMER.DAT" "$EXPECTED/CUSTOMER.DAT" ||
    fail "the update changed other customers"

# A damaged fingerprint on customer 1: the update shows E1011 instead of the form.
printf '\0\0' | dd of="$DATA/CUSTOMER.DAT" bs=1 seek=$((512 + 434)) conv=notrunc 2>/dev/null
cp "$DATA/CUSTOMER.DAT" "$EXPECTED/damaged"
send u
wait_for "ENTER ONE OF THE FOLLOWING"
send 1 Escape
wait_for "E1011"
wait_for "corrupted somehow"
send Escape
wait_gone "E1011"
wait_for "CUSTOMER MENU"
screen_text | grep -q "Name for Sort purposes:" && fail "the damaged record was shown"
same_bytes "$DATA/CUSTOMER.DAT" "$EXPECTED/damaged" "CUSTOMER.DAT after the refused update"

# The index build from the special menu stops at the damaged record: E1011, then INDXSRTD
# holds customer 0 alone, in the one file the updates made, and its notice is gone.
send Escape
wait_for "MAIN MENU (PF1 HELP)."
send s
wait_for "SPECIAL PROGRAM MENU"
send i
wait_for "E1011"
send Escape
wait_gone "E1011"
wait_for "SPECIAL PROGRAM MENU"
wait_gone "The Index for the customer file is being created."
index_line 0 "Adams John" Y 555-0100 >"$EXPECTED/INDXSRTD"
[ "$(find "$WORK" -maxdepth 1 -iname 'INDXSRTD*' | wc -l)" = 1 ] ||
    fail "more than one INDXSRTD: $(ls "$WORK")"
same_bytes "$(in_any_case "$WORK" INDXSRTD)" "$EXPECTED/INDXSRTD" "INDXSRTD after the rebuild"
send Escape
wait_for "MAIN MENU (PF1 HELP)."
send q
answer "Do you wish to leave the BILLING program?" Enter
status=$(wait_exit)
[ "$status" = 0 ] || fail "normal end gave exit status $status"
echo "PASS"
