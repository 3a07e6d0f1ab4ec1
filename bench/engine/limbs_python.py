#!/usr/bin/env python3
"""Python's int on the operands of bench_engine's V* and V/ benchmarks (same generator):
1500 by 1500 limbs multiplied, 1500 limbs divided by 1500, 750 and 1 significant limbs.
Prints milliseconds per operation, best of five rounds. Run beside bench_engine."""
import sys, time

sys.set_int_max_str_digits(0) if hasattr(sys, "set_int_max_str_digits") else None
BASE = 10 ** 8


def operands(limbs, divisor_limbs):
    seed = 12345
    def nxt():
        nonlocal seed
        seed = (seed * 1103515245 + 12345) % 2 ** 32
        return seed % BASE
    x = [nxt() for _ in range(limbs)]  # least significant first
    y = [nxt() if i < divisor_limbs else 0 for i in range(limbs)]
    value = lambda limbs_: sum(l * BASE ** i for i, l in enumerate(limbs_))
    return value(x), value(y)


def best_ms(f, repeat):
    best = None
    for _ in range(5):
        t = time.perf_counter()
        for _ in range(repeat):
            f()
        e = (time.perf_counter() - t) / repeat * 1e3
        best = e if best is None else min(best, e)
    return best


x, y = operands(1500, 1500)
print("python V* 1500x1500 limbs: %.3f ms" % best_ms(lambda: x * y, 200))
for d in (1500, 750, 1):
    x, y = operands(1500, d)
    print("python V/ 1500 by %d limbs: %.4f ms" % (d, best_ms(lambda: x // y, 50 if d == 750 else 200)))
