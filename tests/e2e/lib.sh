# Helpers for end-to-end runs of the real programs in tmux at 80 x 25.
# Each script sources this with the build folder as its first argument and the varnfixtures
# program (testing/main.cpp) as its second.
set -eu

BUILD_DIR=$(cd "$1" && pwd)
FIXTURES=${2:-$BUILD_DIR/tests/varnfixtures}
TEST_DATA=$(cd "$(dirname "$0")/../data" && pwd)
SOCKET="varn-e2e-$$"
WORK=$(mktemp -d)
cleanup() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    # A program that tmux has just ended may still be writing its files as it goes.
    for _ in 1 2 3 4 5; do
        rm -rf "$WORK" 2>/dev/null && return
        sleep 0.2
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

# The faketime wrapper keeps a semaphore and a shared memory segment for each process in
# /dev/shm, named after its pid, and one that tmux ends leaves them behind for a later process
# given the same pid to take up. Those of processes that are gone are removed.
remove_stale_faketime_files() {
    for file in /dev/shm/sem.faketime_sem_* /dev/shm/faketime_shm_*; do
        [ -e "$file" ] || continue
        [ -d "/proc/${file##*_}" ] || rm -f "$file"
    done
}

# start_program DATE PROGRAM [ARGS...]: runs PROGRAM in $WORK with libfaketime's clock
# starting at DATE ("2026-03-15 10:00:00"); its exit status lands in $WORK/.status. The
# library is preloaded without the faketime wrapper, whose semaphore outlives it when tmux
# ends it and fails a later wrapper given the same pid. A sanitizer build must then not
# insist on coming first, and its reports name modules and offsets only: the symbolizer it
# would start, under libfaketime, aborts the program ("The futex facility returned an
# unexpected error code.") in place of the report.
start_program() {
    date_text=$1
    shift
    remove_stale_faketime_files
    tmux -L "$SOCKET" -f /dev/null new-session -d -s e2e -x 80 -y 25 -c "$WORK" \
        "TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0:symbolize=0 LD_PRELOAD='/usr/\$LIB/faketime/libfaketime.so.1' FAKETIME='@$date_text' $*; echo \$? > .status; sleep 600"
    tmux -L "$SOCKET" set-option -t e2e status off >/dev/null
}

# add_customer NUMBER FIELD...: in the add form showing customer NUMBER, the fields typed in
# the form's order (name, sort name, active, street, second street, city, state, zip, country,
# telephone, maintainer, monthly charge in cents), those not given or empty left as they are,
# and the record stored, up to the question whether to add more.
add_customer() {
    wait_for "Customer Number      $1"
    shift
    while [ $# -gt 0 ]; do
        [ -z "$1" ] || send "$1"
        [ $# = 1 ] || send Enter
        shift
    done
    send Escape
    wait_for "Should the data base be updated with"
    send Enter
    wait_for "Do you want to continue adding customer"
}

screen_text() { tmux -L "$SOCKET" capture-pane -p -t e2e; }

# send KEYS...: tmux key names (Enter, Escape, Up, Down, F1, "text" ...).
send() {
    tmux -L "$SOCKET" send-keys -t e2e "$@"
    sleep 0.15
}

fail() {
    echo "FAIL: $*"
    echo "---- screen ----"
    screen_text
    exit 1
}

# wait_for TEXT: waits up to 15 s (a loaded machine is slow) until TEXT shows on the screen.
wait_for() {
    for _ in $(seq 150); do
        screen_text | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "did not see: $1"
}

# wait_gone TEXT: waits up to 15 s until TEXT is no longer on the screen.
wait_gone() {
    for _ in $(seq 150); do
        screen_text | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    fail "still see: $1"
}

# wait_exit: waits up to 15 s for the program to end and prints its exit status.
wait_exit() {
    for _ in $(seq 150); do
        [ -s "$WORK/.status" ] && { cat "$WORK/.status"; return 0; }
        sleep 0.1
    done
    fail "program did not end"
}

# screen_rows: the text on standard input without the blanks that end its rows and without the
# empty rows that end it, as the C++ tests compare screens.
screen_rows() {
    awk '{ sub(/ +$/, ""); row[NR] = $0; if ($0 != "") last = NR }
        END { for (n = 1; n <= last; n++) print row[n] }'
}

# same_screen NAME: the screen is tests/data/screens/NAME.txt, the file a C++ test compares
# its screen with.
same_screen() {
    screen_rows <"$TEST_DATA/screens/$1.txt" >"$WORK/expected_screen.txt"
    screen_text | screen_rows >"$WORK/screen.txt"
    diff -u "$WORK/expected_screen.txt" "$WORK/screen.txt" >"$WORK/screen.diff" ||
        fail "the screen is not $1: $(cat "$WORK/screen.diff")"
}

# same_printout FILE NAME: the print job FILE holds the bytes of the golden printout
# tests/data/printouts/NAME.txt, the file a C++ test compares its printout with.
same_printout() {
    "$FIXTURES" printout "$2" >"$WORK/expected.prn"
    cmp -s "$1" "$WORK/expected.prn" && return 0
    "$FIXTURES" text "$WORK/expected.prn" >"$WORK/expected.txt"
    "$FIXTURES" text "$1" >"$WORK/printed.txt"
    fail "$1 is not the printout $2: $(diff -u "$WORK/expected.txt" "$WORK/printed.txt")"
}

# le32 N: the four little-endian bytes of a signed 32-bit number.
le32() {
    n=$1
    [ "$n" -lt 0 ] && n=$((n + 4294967296))
    for shift in 0 8 16 24; do
        printf "\\$(printf %03o $(((n >> shift) & 255)))"
    done
}

# text TEXT WIDTH: a text field, NUL-terminated and zero-filled to WIDTH + 1 bytes.
text() {
    printf '%s' "$1"
    head -c $(($2 + 1 - ${#1})) /dev/zero
}

# entry DATE DESCRIPTION BILLED PAID DUE FLAG: the 62 bytes of an account entry.
entry() {
    printf '\0'
    text "$1" 8
    text "$2" 35
    le32 "$3"
    le32 "$4"
    le32 "$5"
    text "$6" 1
    printf '\064\022'
}

# same_bytes FILE EXPECTED WHAT: the two files hold the same bytes, or WHAT differs.
same_bytes() {
    cmp "$1" "$2" >/dev/null 2>&1 || fail "$3 differs: $(cmp "$1" "$2" 2>&1)"
}

# wait_file FILE: waits up to 5 s until FILE is there and not empty.
wait_file() {
    for _ in $(seq 50); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    fail "no $1"
}

# first_run DATE PROGRAM [ARGS...]: start_program in a new folder, where the customizer comes
# first; its sample configuration is kept, and the main menu is up.
first_run() {
    start_program "$@"
    wait_for "Program to Initialize Various Program Data Fields"
    send Escape
    wait_for "Business Name:"
    send Escape
    wait_for "MAIN MENU (PF1 HELP)."
}

# sample_run DATE PROGRAM [ARGS...]: start_program in a folder holding the sample business
# (testing/sample_business.h), up to the main menu.
sample_run() {
    "$FIXTURES" business "$WORK"
    start_program "$@"
    wait_for "MAIN MENU (PF1 HELP)."
}

# quit_program: from the main menu to a normal end of the billing program.
quit_program() {
    wait_for "MAIN MENU (PF1 HELP)."
    send q
    wait_for "Do you wish to leave the BILLING program?"
    send Enter
    status=$(wait_exit)
    [ "$status" = 0 ] || fail "normal end gave exit status $status"
}

# end_program: ends the run, whatever the program is doing, and its tmux server. The next run
# starts a new server only once this one is gone: a session started while a server exits
# fails with "server exited unexpectedly". A new server also takes the variables exported since.
end_program() {
    server=$(tmux -L "$SOCKET" display -p -t e2e '#{pid}')
    tmux -L "$SOCKET" kill-server
    for _ in $(seq 100); do
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$WORK/.status"
}

# restart_program DATE PROGRAM: after the last run ended, a new run on the same folder.
restart_program() {
    end_program
    start_program "$1" "$2"
}
