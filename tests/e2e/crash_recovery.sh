# Sourced by run_e2e.sh after the files were checked: a new test gets a
# title typed, and the program is killed (SIGKILL) before anything saved it.
# Started again, it offers the change back; "Tak" restores it, and closing
# the test writes it.

journal_holds() { grep -rqaF -- "$1" "$work/state/testarion" 2>/dev/null; }
# (A search finding nothing fails, as does one that meets a window being
# closed; either way it counts what it printed.)
windows_named() {
    local found
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) || true
    [ "$(printf '%s' "$found" | grep -c .)" -eq "$2" ]
}

crash_title='Przed awaria'
crash_file="$work/app/Testy/Nowy test 1.test"

wait_until 5 "the first editor's window to go" windows_named '^Testarion$' 0
start_editor testarion-killed.log
show_editor "the editor did not appear for the crash"

click img2
wait_until 5 "the file name dialog" window_shown '^Podaj nazwę pliku'
xdotool key Return
wait_until 5 "the second new test file" file_exists "$crash_file"
wait_until 5 "the file name dialog to close" window_gone '^Podaj nazwę pliku'
wait_until 5 "the main window to be active again" window_active "$window"
click edtTestTitle
replace_text "$crash_title"
wait_until 5 "the journal to hold the typed title" journal_holds "$crash_title"
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=''
grep -qaF "$crash_title" "$crash_file" && fail "the killed program had written the title already"

# Started again: the main window and, over it, the question.
start_editor testarion-restarted.log
window=''  # the killed program's window is gone
wait_until 10 "the recovery question" windows_named '^Testarion$' 2
shot 8-recovery-question
xdotool key Tab space  # from "Nie", which is the default, to "Tak"
wait_until 5 "the recovery question to close" windows_named '^Testarion$' 1
# (A window just closed can make a search fail: it is asked again.)
window=$(xdotool search --onlyvisible --name '^Testarion$' 2>/dev/null | head -n 1) || true
[ -n "$window" ] || window=$(xdotool search --onlyvisible --name '^Testarion$' 2>/dev/null | head -n 1) || true
[ -n "$window" ] || fail "the editor's window is not found after the recovery question"
timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
wait_until 5 "the editor to be active" window_active "$window"
shot 9-restored
click imgExit
wait_until 5 "the restored title in the file" grep -qaF "$crash_title" "$crash_file"
journal_holds "$crash_title" && fail "the journal outlived the save"
wmctrl -i -c "$window"
wait_until 10 "the program to end" program_ended
app_pid=''
echo "PASS: killed mid-edit, the typed title was offered back, restored and written"
