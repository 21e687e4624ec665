#!/usr/bin/env bash
# Starts the system's print service for the test of printing through it: the
# CUPS scheduler (there is no init system here to start it) with a PDF queue
# made the default printer. It never fails: where the service cannot be
# started, the printing test skips and says why.
queue=KOVA-PDF
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
if ! command -v cupsd >/dev/null 2>&1 || ! command -v lpadmin >/dev/null 2>&1; then
  echo "print service: cups is not installed; the printing test will be skipped"
  exit 0
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  /usr/sbin/cupsd >/dev/null 2>&1 || { echo "print service: cupsd could not be started"; exit 0; }
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
  done
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "print service: cupsd is not running; the printing test will be skipped"
  exit 0
fi
if [ -f "$ppd" ] && ! lpstat -p "$queue" >/dev/null 2>&1; then
  lpadmin -p "$queue" -v cups-pdf:/ -E -P "$ppd" >/dev/null 2>&1 || echo "print service: the PDF queue could not be added"
fi
lpadmin -d "$queue" >/dev/null 2>&1 || true
echo "print service: $(lpstat -d 2>/dev/null)"
exit 0
