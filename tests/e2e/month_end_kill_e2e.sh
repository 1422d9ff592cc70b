# A month end over 1,000 customers killed (SIGKILL) while it deletes the current account files,
# after every month reached the history: the next start puts back the histories the journal
# names, and the month end run again closes every customer exactly once.
. "$(dirname "$0")/lib.sh"

DATE="1993-06-30 10:00:00"
PROGRAM="$BUILD_DIR/varnbill"
DATA="$WORK/\$\$DATA"
FILES="python3 $(dirname "$0")/month_end_files.py"
CUSTOMERS=1000

# The first run writes the sample configuration and makes the data folder.
first_run "$DATE" "$PROGRAM"
quit_program

# Tries until the kill lands between the first deletion and the last: the month end is quick.
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    rm -f "$DATA"/*.CUR "$DATA"/*.HIS "$DATA/MONTHEND.JNL"
    head -c $((CUSTOMERS * 512)) /dev/zero >"$DATA/CUSTOMER.DAT"
    $FILES month "$DATA" $CUSTOMERS
    restart_program "$DATE" "$PROGRAM"
    wait_for "MAIN MENU (PF1 HELP)."
    pane=$(tmux -L "$SOCKET" list-panes -t e2e -F '#{pane_pid}')
    program=$(ps -o pid= --ppid "$pane" | tr -d ' ')
    send m
    wait_for "MONTH/YEAR END MENU"
    tmux -L "$SOCKET" send-keys -t e2e e
    while [ -e "$DATA/000000.CUR" ] && kill -0 "$program" 2>/dev/null; do :; done
    kill -KILL "$program" 2>/dev/null || true
    status=$(wait_exit)
    [ "$status" = 137 ] || fail "the program was not killed: status $status"
    if [ -e "$DATA/MONTHEND.JNL" ] && [ -e "$DATA/$(printf %06d $((CUSTOMERS - 1))).CUR" ]; then
        break
    fi
    [ "$attempt" = 10 ] && fail "no kill landed in the middle of the month end"
done
read -r closed both <<EOF2
$($FILES check "$DATA" $CUSTOMERS cut)
EOF2
echo "killed after $closed customers closed, $both with their month in both files"
[ "$both" -gt 0 ] || fail "no customer had its month in both files"

# The next start settles the journal and says so; the month end run again finishes.
restart_program "$DATE" "$PROGRAM"
wait_for "The last End of month update did not finish."
send Escape
wait_for "MAIN MENU (PF1 HELP)."
$FILES check "$DATA" $CUSTOMERS cut >/dev/null 2>&1 && fail "the journal was not settled"
send m
wait_for "MONTH/YEAR END MENU"
send e
wait_for "formatted EVEN"
$FILES check "$DATA" $CUSTOMERS done >/dev/null || fail "$($FILES check "$DATA" $CUSTOMERS done)"
send Escape
wait_for "When you have the Month End diskettes ready"
send x
wait_for "MONTH/YEAR END MENU"
send Escape
quit_program
echo "PASS"
