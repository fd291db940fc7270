#!/usr/bin/env bash
# Prints a listing through a real print spooler: a private CUPS scheduler in
# a temporary folder, listening on a socket there, with one queue whose PPD
# names a pass-through filter that captures each job's bytes. The real
# program prints with its default printer command ("lp -s"); the captured
# job must be the listing's lines byte for byte. First, with no default
# destination, the program must report the printer failure.
#
#   cups_print_test.sh PROGRAM      (exit 77: no CUPS on this machine)
set -euo pipefail
program=$1
if [ "${BEAMHEADING_PRINTER_COMMAND-lp -s}" != "lp -s" ]; then
    echo "this build prints through \"$BEAMHEADING_PRINTER_COMMAND\", not lp"
    exit 77
fi
for tool in cupsd lpadmin lp lpstat; do
    command -v "$tool" > /dev/null || PATH=$PATH:/usr/sbin
    command -v "$tool" > /dev/null || { echo "no $tool: CUPS is not installed"; exit 77; }
done

top=$(mktemp -d)
chmod 755 "$top"
scheduler=
stop() {
    if [ -n "$scheduler" ]; then kill "$scheduler" 2> /dev/null || true; wait "$scheduler" 2> /dev/null || true; fi
    rm -rf "$top"
}
trap stop EXIT

mkdir -p "$top"/{root/ppd,spool,tmp,cache,state,log,bin/filter,capture,home,work}
chmod 1777 "$top/capture" "$top/tmp"
ln -s /usr/lib/cups/daemon "$top/bin/daemon"
ln -s /usr/lib/cups/backend "$top/bin/backend"
# The filter copies the job to the capture folder, one file a job, and
# passes it on to the file: device.
cat > "$top/bin/filter/capture" << FILTER
#!/bin/sh
tee "$top/capture/job-\$1" < "\${6:-/dev/stdin}"
FILTER
chmod 755 "$top/bin/filter/capture"

socket=$top/cups.sock
cat > "$top/cupsd.conf" << CONF
LogLevel warn
Listen $socket
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
cat > "$top/cups-files.conf" << CONF
ServerRoot $top/root
RequestRoot $top/spool
TempDir $top/tmp
CacheDir $top/cache
StateDir $top/state
ServerBin $top/bin
ErrorLog $top/log/error_log
AccessLog $top/log/access_log
PageLog $top/log/page_log
FileDevice Yes
CONF
cat > "$top/capture.ppd" << 'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "CAPTURE.PPD"
*Manufacturer: "beamheading tests"
*Product: "(capture)"
*ModelName: "Job capture"
*ShortNickName: "Job capture"
*NickName: "Job capture"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "text/plain 0 capture"
*cupsFilter: "application/octet-stream 0 capture"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
PPD

cupsd -t -c "$top/cupsd.conf" -s "$top/cups-files.conf" > "$top/log/check" 2>&1 ||
    { cat "$top/log/check"; echo "cupsd rejects the configuration"; exit 1; }
cupsd -f -c "$top/cupsd.conf" -s "$top/cups-files.conf" &
scheduler=$!
export CUPS_SERVER=$socket HOME=$top/home
for _ in $(seq 100); do [ -S "$socket" ] && lpstat -r > /dev/null 2>&1 && break; sleep 0.1; done
lpstat -r > /dev/null || { cat "$top/log/error_log" 2> /dev/null; echo "the scheduler did not start"; exit 1; }

work=$top/work
printf '"W9XYZ","Jo","Bloggs","1 Main St","Springfield","IL",40,90\r\n' > "$work/Station.dat"
printf '"London","England",51.5,0.12\r\n"New York","NY",40.7,74\r\n' > "$work/Location.dat"
listing() { (cd "$work" && printf '\n1\n2\n99\n' | "$program" > screen.txt 2> errors.txt); }

# No queue and no default destination: lp fails, and so must the listing.
status=0
listing || status=$?
if [ "$status" -eq 0 ] || ! grep -q 'printer command "lp -s" failed' "$work/errors.txt"; then
    echo "with no default destination the program said (status $status):"
    cat "$work/errors.txt"
    exit 1
fi
grep -q "No default destination" "$work/errors.txt" || { cat "$work/errors.txt"; exit 1; }

# lpadmin warns that PPD drivers are deprecated; the queue works all the same.
lpadmin -p capture -E -v file:///dev/null -P "$top/capture.ppd" 2> "$top/log/lpadmin"
lpadmin -d capture
listing || { echo "the printer listing failed:"; cat "$work/errors.txt"; exit 1; }
deadline=$((SECONDS + 30))
while [ -n "$(lpstat -o capture 2> /dev/null)" ] || [ -z "$(ls "$top/capture")" ]; do
    if [ $SECONDS -gt $deadline ]; then
        echo "the job did not complete in 30 seconds"; lpstat -o capture; cat "$top/log/error_log"; exit 1
    fi
    sleep 0.2
done

expected=$top/expected
{
    printf '%-44s%8s degrees    %7s miles\n' "London, England" 46.1 4,124
    printf '%-44s%8s degrees    %7s miles\n' "New York, NY" 81.5 842
} > "$expected"
captured=$(ls "$top"/capture/job-*)
if ! cmp "$expected" "$captured"; then
    echo "the captured job differs from the listing:"
    diff "$expected" "$captured" || true
    exit 1
fi
echo "printed through CUPS: $(wc -l < "$captured") lines, byte for byte"
