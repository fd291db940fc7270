"""What the desk's benchmarks ask of the machine: a free loopback port, and
a process's resident memory."""
import socket


def free_port():
    """A port no one listens on, on 127.0.0.1 (free when it was asked)."""
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def resident_kib(pid):
    """The process's resident memory in KiB (Linux's /proc), 0 when unknown."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0
