#!/usr/bin/env bash
# Kills a step of the program at its file-changing system calls and checks what the next start
# and the next run of the step leave.
#
#   kill_points.sh BUILD_DIR STEP SHARD SHARDS [POINTS]
#
# STEP is dayend, newyear (newyear2: without C:\temp.mdb), cashout, load, restore or backup. On a small demo shop the step runs
# once under strace, which lists its file-changing calls (openat for writing, write, pwrite64,
# rename*, unlink*, ftruncate, fsync, fdatasync); POINTS of them, spread evenly, are shared out
# among SHARDS runs of this script, and this run (SHARD, from 0) takes its share. For each point
# the step runs again on a fresh copy of the shop, killed by SIGKILL at that call; the station
# then starts again, the step runs to its end when it was undone, and the shop is checked: the
# day's bills, the archive, the sales history, the small day files, no stray file, and every
# database passing PRAGMA integrity_check.
#
# Exit 0 when every point held, 1 on a failure, 77 (skipped, with the reason) when strace cannot
# trace processes here.
set -uo pipefail

BIN=$1 STEP=$2 SHARD=$3 SHARDS=$4 POINTS=${5:-40}
SCN="$BIN/tavolena-scenario"
DEMO="$BIN/tavolena-demo-shop"
TRACED="openat,write,pwrite64,rename,renameat,renameat2,unlink,unlinkat,ftruncate,fsync,fdatasync"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavolena-kill-$STEP-XXXXXX") || exit 1
trap 'rm -rf "$WORK"' EXIT
SHOP="$WORK/shop"
PRISTINE="$WORK/pristine"
DATA="$SHOP/c/tavolena/data"
STATION="$SHOP/c/tavolena/quintaro"

if ! command -v strace >/dev/null; then
  echo "SKIPPED: strace is not installed (scripts/install-deps.sh installs it); no kill point was tried"
  exit 77
fi
if ! strace -f -o /dev/null true 2>"$WORK/strace.err"; then
  echo "SKIPPED: strace cannot trace processes here ($(head -n1 "$WORK/strace.err")); no kill point was tried"
  exit 77
fi

FAILS=0
POINT=""
fail() { echo "FAIL [$STEP $POINT]: $*"; FAILS=$((FAILS + 1)); }

# Runs a scenario given on stdin; its output goes to $WORK/last.out.
scenario() {
  cat >"$WORK/run.scn"
  "$SCN" "$WORK/run.scn" >"$WORK/last.out" 2>&1
}
scenario_ok() {
  if ! scenario; then
    fail "$1: the scenario failed:"
    grep -E "FAIL|fail|error|Error" "$WORK/last.out" | head -n 8
    return 1
  fi
}
fresh_shop() { rm -rf "$SHOP" && cp -a "$PRISTINE" "$SHOP"; }
same() { cmp -s "$1" "$2" || fail "$3"; }
absent() { for f in "$@"; do [ ! -e "$f" ] || fail "${f#"$SHOP"/} is still there"; done; }
rows() { sqlite3 "$1" "SELECT date||'|'||sales||'|'||gst||'|'||pst||'|'||num_of_orders FROM sales ORDER BY rowid"; }
# Every file of the shop but the marks and the printouts, by path.
tree() { (cd "$SHOP" && find . -type f ! -path './killmark/*' ! -path './printed/*' ! -path './ports/*' | sort); }
intact() {
  local db
  while IFS= read -r db; do
    [ "$(sqlite3 "$db" "PRAGMA integrity_check" 2>&1)" = "ok" ] || fail "${db#"$SHOP"/} fails PRAGMA integrity_check"
  done < <(find "$SHOP" -type f -iname '*.mdb')
}
cashed_out() {  # the CashedOut field (16 bits at byte 3607 of a 3610-byte record) of bill $2
  od -An -tu2 -j $(( ($2 - 1) * 3610 + 3607 )) -N2 "$1" | tr -d ' '
}

# The order screen as it stands between orders, so that its menu can be chosen.
AT_MENU='set Form4.Visible False
set Form1.Enabled True
focus Form1.ENTERORDER'

# ---- The steps -------------------------------------------------------------------------------
# prepare_STEP lays out $PRISTINE; run_STEP prints the step's scenario (its first change comes
# after the mark killmark/begin); restart_STEP prints the next start; settled_STEP checks what the
# next start left and sets RERUN when the step is to run again; final_STEP checks the end state.

prepare_dayend() {
  "$DEMO" --date 2026-05-14 "$PRISTINE" >/dev/null || return 1
  SHOP="$PRISTINE" scenario_ok "laying out the day" <<SCN || return 1
shop $PRISTINE
now 2026-05-14 20:00
write-file c/tavolena/data/cuscount.dat "7\r\n"
write-file c/tavolena/data/re.dat random 7220 5
start
key Form4.txtFocusMonitor Enter
click Form1.DBPUSH1(2)
click Form1.print
key Form4.txtFocusMonitor 2
type Form4.phonenum "5551234"
click Form4.dbpushok
click Form1.DBPUSH1(0)
click Form1.print
key Form4.txtFocusMonitor 3
type Form4.phonenum "5551234"
click Form4.dbpushok
click Form1.DBPUSH1(1)
click Form1.print
SCN
  DAY_ROWS=$(rows "$PRISTINE/c/tavolena/quintaro/sales.mdb")
}
run_dayend() {
  cat <<SCN
shop $SHOP
now 2026-05-14 21:35
start
write-file killmark/begin "x"
$AT_MENU
menu Form1.dayendreport
type password.Text1 "1234"
answer Yes
click password.passwordok
answer No
click frmDate.EsCommand1
expect-message " EXIT WINDOWS" "Exit Windows ?"
expect-print contains " NEW CUSTOMERS         :  7\n"
SCN
}
restart_dayend() { printf 'shop %s\nnow 2026-05-14 21:40\nstart\nexpect Form4.Visible True\n' "$SHOP"; }
settled_dayend() {
  RERUN=0
  [ -e "$DATA/orders.dat" ] || return 0
  RERUN=1  # undone: the day open, as it was
  local f
  for f in orders.dat callback.dat re.dat cuscount.dat rtd.dat; do
    same "$DATA/$f" "$PRISTINE/c/tavolena/data/$f" "the day is open but $f is not as it was"
  done
  absent "$DATA/sales/20260514.dat"
  [ "$(rows "$STATION/sales.mdb")" = "$DAY_ROWS" ] || fail "the day is open but the sales history changed"
}
final_dayend() {
  same "$DATA/sales/20260514.dat" "$PRISTINE/c/tavolena/data/orders.dat" "the archive is not the day's bills once"
  absent "$DATA/orders.dat" "$DATA/callback.dat" "$DATA/re.dat" "$DATA/cuscount.dat"
  [ "$(cat "$DATA/rtd.dat")" = "0  " ] || fail "rtd.dat is not \"0  \""
  local now
  now=$(rows "$STATION/sales.mdb")
  if [ -z "${REF_ROWS+set}" ]; then  # the reference run: the days before, then the day's row
    [ "$(echo "$now" | head -n -1)" = "$DAY_ROWS" ] && echo "$now" | tail -n 1 | grep -q '^05/14/2026|' ||
      fail "the sales history does not end with the day's row"
  else
    [ "$now" = "$REF_ROWS" ] || fail "the sales history is not the day's row once: $(echo "$now" | tail -n 2 | tr '\n' ' ')"
  fi
}

prepare_newyear() {
  "$DEMO" --date 2026-12-31 "$PRISTINE" >/dev/null || return 1
  YEAR_ROWS=$(rows "$PRISTINE/c/tavolena/quintaro/sales.mdb")
  [ -n "$YEAR_ROWS" ] || { fail "the demo shop has no sales history"; return 1; }
}
run_newyear() { printf 'shop %s\nnow 2027-01-02 09:30\nwrite-file killmark/begin "x"\nanswer Yes\nstart\nexpect Form4.Visible True\n' "$SHOP"; }
restart_newyear() {
  # Offered again while sales.mdb holds rows of the closed year.
  local again=""
  [ -n "$(rows "$STATION/sales.mdb")" ] && again="answer Yes"
  printf 'shop %s\nnow 2027-01-02 09:35\n%s\nstart\nexpect Form4.Visible True\n' "$SHOP" "$again"
}
settled_newyear() {
  RERUN=0
  local now
  now=$(rows "$STATION/sales.mdb")
  [ -z "$now" ] || fail "sales.mdb still holds $(echo "$now" | wc -l) rows after Yes"
}
final_newyear() {
  [ "$(rows "$STATION/sale2026.mdb" 2>/dev/null)" = "$YEAR_ROWS" ] || fail "sale2026.mdb does not hold every row of 2026"
  [ -z "$(rows "$STATION/sales.mdb")" ] || fail "sales.mdb is not the empty one"
  absent "$SHOP/c/temp.mdb"
}

# The same without C:\temp.mdb: the year emptied in a copy beside sales.mdb takes its place.
prepare_newyear2() { prepare_newyear && rm "$PRISTINE/c/temp.mdb"; }
run_newyear2() { run_newyear; }
restart_newyear2() { restart_newyear; }
settled_newyear2() { settled_newyear; }
final_newyear2() { final_newyear; }

prepare_cashout() {
  "$DEMO" --date 2026-05-14 "$PRISTINE" >/dev/null || return 1
  SHOP="$PRISTINE" scenario_ok "laying out the day" <<SCN || return 1
shop $PRISTINE
write-order c/tavolena/data/orders.dat 1 "DELIVERY" "12 ELM STREET" 23.50 "0"
write-order c/tavolena/data/orders.dat 2 "WALK IN" "" 10.00 "0"
write-order c/tavolena/data/orders.dat 3 "DELIVERY" "9 OAK AVE" 8.50 "0"
write-order c/tavolena/data/orders.dat 4 "DELIVERY" "77 PINE RD" 40.00 "0"
write-order c/tavolena/data/orders.dat 5 "DELIVERY" "5 BAY ST" 12.25 "0"
SCN
}
run_cashout() {
  cat <<SCN
shop $SHOP
now 2026-05-14 17:45
start
$AT_MENU
menu Form1.driverco
tap drivercash.List2 0
tap drivercash.List2 0
tap drivercash.List2 0
tap drivercash.List2 0
select drivercash.Combo1 1
write-file killmark/begin "x"
answer Yes Yes
click drivercash.Command1
expect-print contains " 1     12 ELM STREET    23.50\n 3     9 OAK AVE        8.50\n 4     77 PINE RD       40.00\n 5     5 BAY ST         12.25\n"
write-file killmark/end "x"
SCN
}
restart_cashout() { printf 'shop %s\nnow 2026-05-14 17:50\nstart\nexpect Form4.Visible True\n' "$SHOP"; }
marks() { local n s=""; for n in 1 2 3 4 5; do s+=$(cashed_out "$DATA/orders.dat" $n); done; echo "$s"; }
settled_cashout() {
  case $(marks) in
    00000) RERUN=1 ;;
    10111) RERUN=0 ;;
    *) fail "some of the listed bills are marked: $(marks)"; RERUN=0 ;;
  esac
}
final_cashout() { [ "$(marks)" = 10111 ] || fail "the listed bills are not all marked: $(marks)"; }

prepare_prevdays() {
  "$DEMO" --date 2026-05-14 "$PRISTINE" >/dev/null || return 1
  SHOP="$PRISTINE" scenario_ok "laying out the days" <<SCN || return 1
shop $PRISTINE
write-orders c/tavolena/data/orders.dat 1 3 "WALK IN" "" 13.56 "0"
write-orders c/tavolena/data/sales/20260513.dat 1 2 "PICK UP" "" 9.04 "0"
$1
SCN
  OWN="$WORK/own.dat" DAY="$WORK/day.dat"
  if [ -e "$PRISTINE/c/tavolena/data/sales/ordersbk.dat" ]; then  # a previous day loaded
    cp "$PRISTINE/c/tavolena/data/sales/ordersbk.dat" "$OWN"
  else
    cp "$PRISTINE/c/tavolena/data/orders.dat" "$OWN"
  fi
  cp "$PRISTINE/c/tavolena/data/sales/20260513.dat" "$DAY"
}
prevdays_screen() {
  cat <<SCN
shop $SHOP
now 2026-05-14 16:10
start
$AT_MENU
menu Form1.mnuLoadPreviousDaysSales
type password.Text1 "1234"
click password.passwordok
write-file killmark/begin "x"
SCN
}
prepare_load() { prepare_prevdays ""; }
run_load() { prevdays_screen; printf 'select frmViewPreviousSales.lstPreviousSales "20260513.dat"\nanswer Yes OK\nclick frmViewPreviousSales.cmdLoad\n'; }
restart_load() { printf 'shop %s\nnow 2026-05-14 16:15\nstart\n' "$SHOP"; }
settled_load() {
  RERUN=0
  if [ ! -e "$DATA/sales/ordersbk.dat" ]; then  # not begun
    same "$DATA/orders.dat" "$OWN" "no day is loaded but orders.dat is not the day's own"
    RERUN=1
  fi
}
final_load() {
  same "$DATA/orders.dat" "$DAY" "the loaded day is not in orders.dat"
  same "$DATA/sales/ordersbk.dat" "$OWN" "ordersbk.dat is not the day's own orders"
}
prepare_restore() { prepare_prevdays 'copy-file c/tavolena/data/orders.dat c/tavolena/data/sales/ordersbk.dat
copy-file c/tavolena/data/sales/20260513.dat c/tavolena/data/orders.dat'; }
run_restore() { prevdays_screen; printf 'answer Yes OK\nclick frmViewPreviousSales.cmd\n'; }
restart_restore() { restart_load; }
settled_restore() {
  RERUN=0
  if [ -e "$DATA/sales/ordersbk.dat" ]; then
    same "$DATA/sales/ordersbk.dat" "$OWN" "ordersbk.dat is not the day's own orders"
    RERUN=1
  fi
  cmp -s "$DATA/orders.dat" "$DAY" || cmp -s "$DATA/orders.dat" "$OWN" || fail "orders.dat is neither the day's own nor the loaded day"
}
final_restore() { same "$DATA/orders.dat" "$OWN" "orders.dat is not the day's own orders"; absent "$DATA/sales/ordersbk.dat"; }

prepare_backup() {
  "$DEMO" --date 2026-05-14 "$PRISTINE" >/dev/null || return 1
  # An earlier backup on the disk, which a backup cut short must leave whole.
  cp "$PRISTINE/c/tavolena/data/"*.mdb "$PRISTINE/a/"
}
run_backup() {
  cat <<SCN
shop $SHOP
now 2026-05-14 16:10
start
$AT_MENU
write-file killmark/begin "x"
menu Form1.copyfiles
type password.Text1 "1234"
answer OK OK
click password.passwordok
expect-message "FINISHED COPYING" "Finished copying files.\nRemove disk and press OK"
write-file killmark/end "x"
SCN
}
restart_backup() { printf 'shop %s\nnow 2026-05-14 16:15\nstart\n' "$SHOP"; }
settled_backup() {
  RERUN=1
  local f
  for f in "$SHOP"/a/*; do  # a file on the disk is an old copy or a whole new one
    [ -e "$PRISTINE/a/${f##*/}" ] && cmp -s "$f" "$PRISTINE/a/${f##*/}" && continue
    cmp -s "$f" "$(find "$DATA" -maxdepth 1 -iname "${f##*/}" | head -n1)" || fail "a/${f##*/} is a partial copy"
  done
}
final_backup() {
  local f
  for f in "$SHOP"/a/*; do
    cmp -s "$f" "$(find "$DATA" -maxdepth 1 -iname "${f##*/}" | head -n1)" || fail "a/${f##*/} is not a copy of the data directory's"
  done
}

# ---- The run ---------------------------------------------------------------------------------

case $STEP in
  dayend|newyear|newyear2|cashout|load|restore|backup) ;;
  *) echo "unknown step $STEP"; exit 2 ;;
esac
"prepare_$STEP" || { echo "FAIL [$STEP]: the shop could not be laid out"; cat "$WORK/last.out" 2>/dev/null | tail -n 20; exit 1; }

# The reference run: once, traced, to the end.
fresh_shop
"run_$STEP" | scenario_ok "the step run once" || exit 1
"final_$STEP"
REF_ROWS=$(rows "$STATION/sales.mdb")
REF_TREE=$(tree)
[ $FAILS -eq 0 ] || { echo "the step itself does not end as it should"; exit 1; }
fresh_shop
"run_$STEP" >"$WORK/step.scn"
strace -f -qq -o "$WORK/trace" -e trace="$TRACED" "$SCN" "$WORK/step.scn" >/dev/null 2>&1

# The file-changing calls after the mark, as SYSCALL ORDINAL (the ordinal counts every call of
# that name, as strace's when= does).
awk '
  { name = $2; sub(/\(.*/, "", name); if (name ~ /^</) next; n[name]++ }
  /killmark\/begin/ { on = 1; next }
  /killmark\/end/ { on = 0 }
  !on { next }
  name == "openat" && $0 !~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC/ { next }
  (name == "write" || name == "pwrite64") && ($2 ~ /^(write|pwrite64)\((1|2),/) { next }
  { print name, n[name] }
' "$WORK/trace" >"$WORK/points"
TOTAL=$(wc -l <"$WORK/points")
[ "$TOTAL" -gt 0 ] || { echo "FAIL [$STEP]: strace listed no file-changing call of the step"; exit 1; }

# POINTS of them, spread evenly over the list; this shard takes every SHARDS-th.
mapfile -t ALL <"$WORK/points"
PICK=()
if [ "$TOTAL" -le "$POINTS" ]; then
  for ((i = 0; i < TOTAL; i++)); do PICK+=("$i"); done
else
  for ((i = 0; i < POINTS; i++)); do PICK+=($(( i * (TOTAL - 1) / (POINTS - 1) ))); done
fi
TRIED=0 UNDONE=0 DONE=0
for ((k = SHARD; k < ${#PICK[@]}; k += SHARDS)); do
  read -r CALL WHEN <<<"${ALL[${PICK[$k]}]}"
  POINT="$CALL #$WHEN"
  fresh_shop
  { strace -f -qq -o /dev/null -e trace="$CALL" -e inject="$CALL:signal=SIGKILL:when=$WHEN" \
      "$SCN" "$WORK/step.scn" >"$WORK/killed.out" 2>&1; } 2>/dev/null
  rc=$?
  if [ $rc -ne 137 ]; then
    fail "the run was not killed at this call (exit $rc)"
    continue
  fi
  TRIED=$((TRIED + 1))
  "restart_$STEP" | scenario_ok "the next start" || continue
  "settled_$STEP"
  if [ "$RERUN" = 1 ]; then
    UNDONE=$((UNDONE + 1))
    "run_$STEP" | scenario_ok "the step run again" || continue
  else
    DONE=$((DONE + 1))
  fi
  "final_$STEP"
  TREE=$(tree)
  [ "$TREE" = "$REF_TREE" ] || fail "stray or missing files: $(diff <(echo "$REF_TREE") <(echo "$TREE") | grep '^[<>]' | tr '\n' ' ')"
  intact
done
echo "$STEP: $TOTAL file-changing calls, ${#PICK[@]} kill points, shard $SHARD/$SHARDS tried $TRIED" \
     "(then undone and run again: $UNDONE, found complete: $DONE), $FAILS failure(s)"
[ $FAILS -eq 0 ]
