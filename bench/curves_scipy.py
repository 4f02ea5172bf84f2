#!/usr/bin/python3
"""Evaluates the response graph's 17 curves with scipy's sosfreqz, for comparison with the C++
curves.

Reads a JSON file written by qv_bench_curves: the column angles ("omega", radians per sample),
and for every curve its second-order sections ("sos", rows b0 b1 b2 1 a1 a2) and the C++ levels
in dB ("db"). Times a full recompute (17 x sosfreqz, 20 log10 |H|, the sum over the curves) and
prints one JSON object: median and minimum seconds per recompute, the largest difference from
the C++ levels in dB.
"""

import json
import statistics
import sys
import time

import numpy as np
from scipy.signal import sosfreqz


def recompute(omega, curves):
    rows = [20.0 * np.log10(np.abs(sosfreqz(sos, worN=omega)[1])) for sos in curves]
    return rows, np.sum(rows, axis=0)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        data = json.load(f)
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    omega = np.array(data["omega"])
    curves = [np.array(c["sos"], dtype=float).reshape(-1, 6) for c in data["curves"]]
    expected = [np.array(c["db"]) for c in data["curves"]]

    rows, _ = recompute(omega, curves)
    max_diff = max(float(np.max(np.abs(r - e))) for r, e in zip(rows, expected))

    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        recompute(omega, curves)
        times.append(time.perf_counter() - start)
    print(json.dumps({"median_s": statistics.median(times), "min_s": min(times),
                      "max_abs_diff_db": max_diff, "repeats": repeats}))


if __name__ == "__main__":
    main()
