#!/usr/bin/env bash
# A real print queue for the printing tests: a CUPS scheduler of our own with the cups-pdf queue
# "TESTE" as the default printer; every job becomes a PDF in the folder named by "Out" in
# /etc/cups/cups-pdf.conf.
#   cups_queue.sh start   -> prints "<pid of the cupsd started> <Out folder>", or why it cannot
#   cups_queue.sh stop PID -> removes the queue and stops that cupsd
set -u
case "${1:-}" in
start)
  [ "$(id -u)" -eq 0 ] || { echo "the scheduler needs root"; exit 2; }
  command -v cupsd >/dev/null && command -v lpadmin >/dev/null ||
    { echo "cups-daemon is not installed (scripts/setup.sh)"; exit 2; }
  [ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ] ||
    { echo "printer-driver-cups-pdf is not installed (scripts/setup.sh)"; exit 2; }
  lpstat -r 2>/dev/null | grep -q "is running" && { echo "a scheduler is already running"; exit 2; }
  setsid cupsd -f </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
  done
  if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    kill "$pid" 2>/dev/null; echo "cupsd did not start"; exit 2
  fi
  if ! lpadmin -p TESTE -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null ||
     ! lpadmin -d TESTE; then
    kill "$pid"; echo "the queue TESTE could not be added"; exit 2
  fi
  out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | tail -1)
  out=${out:-\$\{HOME\}/PDF}
  out=${out//\$\{HOME\}/$HOME}
  mkdir -p "$out"
  echo "$pid $out"
  ;;
stop)
  lpadmin -x TESTE 2>/dev/null
  [ -n "${2:-}" ] && kill "$2" 2>/dev/null
  ;;
*) echo "usage: $0 start | stop PID"; exit 1 ;;
esac
