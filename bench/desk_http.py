#!/usr/bin/python3
"""The desk's reads under an HTTP load: wrk against `beamheading desk -`
holding a hundred spots, for /state and /map.svg at 1, 10 and 100 keep-alive
clients; the same bytes served by nginx (one worker, as the desk has one
loop) on the same machine in the same run, where nginx is installed. Prints
each run's requests a second and 99th percentile latency, the ratios to
nginx, and the desk's resident memory after one client and after a hundred.

Usage: desk_http.py BEAMHEADING [SECONDS]
Needs wrk (Debian's wrk); nginx (nginx-light) for the reference.
"""
import os, random, re, shutil, subprocess, sys, tempfile, time, urllib.request

from processes import free_port, resident_kib

program = os.path.abspath(sys.argv[1])
seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
if not shutil.which("wrk"):
    sys.exit("desk_http.py needs wrk (apt-get install wrk)")
nginx = shutil.which("nginx") or ("/usr/sbin/nginx" if os.access("/usr/sbin/nginx", os.X_OK) else None)


def load(url, clients):
    """wrk's requests a second and 99th percentile in ms."""
    out = subprocess.run(["wrk", "-t", str(min(clients, 4)), "-c", str(clients), "-d", f"{seconds}s", "--latency",
                          url], capture_output=True, text=True, check=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    value, unit = re.search(r"99%\s+([\d.]+)(us|ms|s)", out).groups()
    return rate, float(value) * {"us": 0.001, "ms": 1, "s": 1000}[unit]


folder = tempfile.mkdtemp(prefix="beamheading-desk-http-")
with open(os.path.join(folder, "station.dat"), "w", newline="") as f:
    f.write('"W9XYZ","","","","","",40,90\r\n')
random.seed(1)
calls = ["JA1ABC", "VP8LP", "3D2AG", "EA8ZZ", "ZS6AAA", "VK2XX", "DL1ABC", "PY2XX", "K1TTT", "UA9XX"]
lines = "".join(f"DX de W3LPL:   {random.choice([7003.5, 14025.0, 14195.0, 21074.0]):9.1f}  "
                f"{random.choice(calls)}{i}  CW 599 up 2   12{i % 60:02d}Z\n" for i in range(150))
port = free_port()
reader, writer = os.pipe()
desk = subprocess.Popen([program, "desk", "-", f"--listen=127.0.0.1:{port}", "--rotator=127.0.0.1:1",
                         "--rig=127.0.0.1:1", "--at=2026-12-21T12:00Z"], cwd=folder, stdin=reader,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(reader)
os.write(writer, lines.encode())  # the pipe held open: the desk goes on
base = f"http://127.0.0.1:{port}"
for _ in range(200):
    try:
        if urllib.request.urlopen(base + "/state").read().count(b'"call"') >= 100:
            break
    except OSError:
        pass
    time.sleep(0.05)
bodies = {path: urllib.request.urlopen(base + path).read() for path in ("/state", "/map.svg")}
print(f"{'desk':>24} {'path':>9} {'clients':>7} {'req/s':>9} {'p99 ms':>8}   body: "
      + ", ".join(f"{path} {len(body):,} bytes" for path, body in bodies.items()))
results = {}
memory = {}
for path in bodies:
    for clients in (1, 10, 100):
        results["desk", path, clients] = load(base + path, clients)
        memory[clients] = max(memory.get(clients, 0), resident_kib(desk.pid))
        rate, p99 = results["desk", path, clients]
        print(f"{'desk':>24} {path:>9} {clients:>7} {rate:>9.0f} {p99:>8.2f}", flush=True)
desk.terminate()
desk.wait()
os.close(writer)
if nginx:
    root = os.path.join(folder, "www")
    os.makedirs(root)
    os.chmod(folder, 0o755)  # nginx's worker reads as another user
    for path, body in bodies.items():
        with open(root + path, "wb") as f:
            f.write(body)
    nginx_port = free_port()
    with open(os.path.join(folder, "nginx.conf"), "w") as f:
        f.write(f"worker_processes 1; daemon off; pid {folder}/nginx.pid; error_log {folder}/error.log;\n"
                f"events {{ worker_connections 1024; }}\n"
                f"http {{ access_log off; keepalive_requests 1000000;\n"
                f"  types {{ application/json state; image/svg+xml svg; }}\n"
                f"  server {{ listen 127.0.0.1:{nginx_port}; root {root}; }} }}\n")
    server = subprocess.Popen([nginx, "-c", os.path.join(folder, "nginx.conf"), "-p", folder],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        try:
            urllib.request.urlopen(f"http://127.0.0.1:{nginx_port}/state").read()
            break
        except OSError:
            time.sleep(0.05)
    for path, body in bodies.items():
        if urllib.request.urlopen(f"http://127.0.0.1:{nginx_port}{path}").read() != body:
            sys.exit(f"nginx does not serve the desk's {path}")
    for path in bodies:
        for clients in (1, 10, 100):
            results["nginx", path, clients] = load(f"http://127.0.0.1:{nginx_port}{path}", clients)
            rate, p99 = results["nginx", path, clients]
            print(f"{'nginx':>24} {path:>9} {clients:>7} {rate:>9.0f} {p99:>8.2f}", flush=True)
    server.terminate()
    server.wait()
    for path in bodies:
        for clients in (1, 10, 100):
            (rate, p99), (nrate, np99) = results["desk", path, clients], results["nginx", path, clients]
            print(f"{'desk / nginx':>24} {path:>9} {clients:>7} {rate / nrate:>8.2f}x {p99 / np99:>7.2f}x")
print(f"desk resident: {memory[1]:,} KiB after one client, {memory[100]:,} KiB after a hundred "
      f"({memory[100] / memory[1]:.2f}x)")
shutil.rmtree(folder)
