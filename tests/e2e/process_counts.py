"""What the kernel counts for a running process, read from /proc."""


def context_switches(pid):
    """How often the process has given up the processor so far: each time it
    woke from a wait and each time it was preempted. A process blocked in
    one wait adds nothing."""
    total = 0
    with open("/proc/%d/status" % pid) as handle:
        for line in handle:
            name, _, value = line.partition(":")
            if name in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"):
                total += int(value)
    return total


def state(pid):
    """The process's state letter: R running, S sleeping in a wait, ..."""
    with open("/proc/%d/stat" % pid) as handle:
        return handle.read().rsplit(")", 1)[1].split()[0]
