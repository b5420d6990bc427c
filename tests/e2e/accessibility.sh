# Sourced at the end of run_e2e.sh, with its helpers and the test it made:
# the editor is started again on an accessibility bus of its own, as a screen
# reader's desktop would run it, and the two lists are read through AT-SPI:
# the question list on the question page, whose second question is chosen
# through its Press action, and, after "importuj pytania" with an example
# test, the import list, one of whose rows is ticked through its Toggle
# action. The import is then cancelled and the test file must be as it
# was.

PLACE[imgImportQuestion]="701 460 183 32 LB"  # "importuj pytania"

atspi_python=/usr/bin/python3
for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing (scripts/install-deps.sh installs it)"
done
"$atspi_python" -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing (python3-pyatspi)"

# A session bus of our own: the program asks it for the accessibility bus,
# which it starts (at-spi-bus-launcher) on first request.
bus_address_file="$work/bus-address"
dbus-daemon --session --nofork --print-address=3 3>"$bus_address_file" >"$out/dbus.log" 2>&1 &
dbus_pid=$!
bus_address_ready() { [ -s "$bus_address_file" ]; }
wait_until 5 "the session bus" bus_address_ready
bus_address=$(head -n 1 "$bus_address_file")

start_editor testarion-3.log DBUS_SESSION_BUS_ADDRESS="$bus_address" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
show_editor "the editor did not appear on the accessibility bus"

atspi() {
    env DBUS_SESSION_BUS_ADDRESS="$bus_address" "$atspi_python" "$source_root/tests/e2e/atspi.py" \
        "$app_pid" "$@" || fail "the program read through AT-SPI is not as shown"
}

click img1
choose_file "Nowy test.test"
# The buttons that open no dialog are pressed through AT-SPI too, each once
# it is shown: a reader's user can reach the question page that way.
atspi press "edytuj test"
atspi press "dalej"
questions=("Pytanie nr 1" "$(utf8 "$question_1250")")
atspi list "Lista pytań" --action Press --row 1 --label "Pytanie 2/2" "${questions[@]}"

click imgImportQuestion
choose_file "Geografia.test"
mapfile -t geography < <(iconv -f CP1250 -t UTF-8 "$work/app/Testy/Geografia.test" \
    | sed -n 's/^ *\[TREŚĆ_PYTANIA\]//p' | tr -d '\r')
atspi list "Na poniższej liście zaznacz pytania, które chcesz zaimportować." --checkable \
    --action Toggle --row 0 --label "Zaznaczono 1 z ${#geography[@]} pytań" "${geography[@]}"
shot 11-import-read-by-atspi
atspi press "anuluj"
atspi list "Lista pytań" "${questions[@]}"
atspi press "zamknij test"
atspi wait "push button" "Utwórz nowy test"

wmctrl -i -c "$window"
wait_until 10 "the editor to end" program_ended
status=0
wait "$app_pid" || status=$?
app_pid=''
[ "$status" -eq 0 ] || fail "the editor on the accessibility bus ended with status $status"
cmp -s "$out/expected/Nowy test.test" "$work/app/Testy/Nowy test.test" \
    || fail "reading the lists and cancelling the import changed the test file"
kill "$dbus_pid" 2>/dev/null || true
wait "$dbus_pid" 2>/dev/null || true
dbus_pid=''
echo "PASS: AT-SPI reads both lists, their items and ticks, and chooses and ticks items by their actions"
