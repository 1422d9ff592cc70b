# The real program under a file-size limit: the add that would grow CUSTOMER.DAT beyond it
# shows E1007 instead of ending the program, and the program goes on; its normal end, and a
# fault signal that ends it (SIGILL, which the sanitizers leave alone), leave the user's
# terminal modes as they were.
. "$(dirname "$0")/lib.sh"

DATE="1993-03-15 10:00:00"

# 1024 bytes: room for the configuration, the index and two customer records, not three.
cat > "$WORK/run.sh" <<EOF
stty -g > modes.before
sh -c 'echo \$\$ > program.pid; ulimit -f 2; exec "\$0"' "$BUILD_DIR/varnbill"
echo \$? > program.status
stty -g > modes.after
EOF

STORE="Should the data base be updated with"
answer() {
    wait_for "$1"
    send "$2"
    wait_gone "$1"
}

first_run "$DATE" sh run.sh
send c
wait_for "CUSTOMER MENU"
send a
for number in 0 1; do
    add_customer "$number" "Customer $number" "customer $number" Y
    send Enter
done
wait_for "Customer Number      2"
send "Customer 2" Enter "customer 2" Enter Y Escape
answer "$STORE" Enter
wait_for "E1007"
wait_for "An I/O error occurred when I attempted to update the Customer file."
[ -s "$WORK/program.status" ] && fail "the program ended at the write: $(cat "$WORK/program.status")"
[ "$(stat -c %s "$WORK/\$\$DATA/CUSTOMER.DAT")" = 1024 ] ||
    fail "CUSTOMER.DAT is not two whole records"

# A normal end after it leaves the terminal as it was.
send Escape
wait_for "CUSTOMER MENU"
send Escape
wait_for "MAIN MENU (PF1 HELP)."
send q
answer "Do you wish to leave the BILLING program?" Enter
wait_file "$WORK/modes.after"
[ "$(cat "$WORK/program.status")" = 0 ] || fail "normal end gave $(cat "$WORK/program.status")"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "terminal modes not put back at the end"
end_program

# So does a fault signal.
rm -f "$WORK/modes.after" "$WORK/program.status"
start_program "$DATE" sh run.sh
wait_for "MAIN MENU (PF1 HELP)."
kill -ILL "$(cat "$WORK/program.pid")"
wait_file "$WORK/modes.after"
[ "$(cat "$WORK/program.status")" = 132 ] || fail "SIGILL gave $(cat "$WORK/program.status")"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "terminal modes not put back after SIGILL"
echo "file limit e2e passed"
