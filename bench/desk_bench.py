#!/usr/bin/python3
"""The desk under load: a million spot lines from standard input through
`beamheading desk -`, with a client reading /events, timed until the last
spot's event has come; the desk's resident memory read at a tenth of the
way and at the end (it keeps its latest 100 spots: the memory stays flat).

Usage: desk_bench.py BEAMHEADING [SPOTS]
"""
import atexit, os, random, shutil, socket, subprocess, sys, tempfile, time

from processes import free_port, resident_kib

program = os.path.abspath(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
calls = ["JA1ABC", "VP8LP", "3D2AG", "EA8ZZ", "ZS6AAA", "VK2XX", "DL1ABC", "PY2XX", "K1TTT", "UA9XX"]
folder = tempfile.mkdtemp(prefix="beamheading-desk-bench-")
atexit.register(shutil.rmtree, folder, True)  # gone when the run ends, passed or failed
with open(os.path.join(folder, "station.dat"), "w", newline="") as f:
    f.write('"W9XYZ","","","","","",40,90\r\n')
random.seed(1)
with open(os.path.join(folder, "spots.txt"), "w") as f:
    for i in range(count):
        khz = random.choice([7003.5, 14025.0, 14195.0, 21074.0, 28074.0])
        f.write(f"DX de W3LPL:   {khz:9.1f}  {random.choice(calls)}{i % 1000}  CW 599 strong   {i % 1440 // 60:02d}{i % 60:02d}Z\n")
port = free_port()


# The desk first, its input held until the client is reading; its token
# kept in a file, for the stream of events needs it.
token = "0123456789abcdef0123456789abcdef"
with open(os.path.join(folder, "desk.token"), "w") as kept:
    kept.write(token + "\n")
reader, writer = os.pipe()
desk = subprocess.Popen([program, "desk", "-", "--repeats", f"--listen=127.0.0.1:{port}",
                         "--token-file=desk.token", "--rotator=127.0.0.1:1", "--rig=127.0.0.1:1"],
                        cwd=folder, stdin=reader,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(reader)
for _ in range(100):
    try:
        client = socket.create_connection(("127.0.0.1", port))
        break
    except OSError:
        time.sleep(0.1)
client.sendall(f"GET /events?token={token} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n".encode())
client.recv(65536)
start = time.monotonic()
feeder = subprocess.Popen(["cat", os.path.join(folder, "spots.txt")], stdout=writer)
os.close(writer)
seen, tenth, buffer = 0, None, b""
target = f'"id":{count},'.encode()
while True:
    block = client.recv(1 << 20)
    if not block:
        break
    seen += (buffer + block).count(b'"type":"spot"') - buffer.count(b'"type":"spot"')
    if tenth is None and seen >= count // 10:
        tenth = resident_kib(desk.pid)
    if target in buffer + block:
        break
    buffer = block[-20:]
took = time.monotonic() - start
end = resident_kib(desk.pid)
desk.terminate()
desk.wait()
feeder.wait()
print(f"desk, {count:,} spots to an /events client: {took:.2f} s ({took / count * 1e6:.1f} us a spot), "
      f"{seen:,} spot events; resident {tenth or 0:,} KiB at a tenth, {end:,} KiB at the end")
