#!/usr/bin/python3
"""The reference fit for qv_bench_fit: a continuous least-squares fit of 15 peaking bands with
scipy, from the given starting bands, then rounded to the processor's ladders.

Reads a JSON file written by qv_bench_fit: the grid ("freqs", Hz), the levels the bands should
add there ("desired", dB), the starting bands ("start": [frequency, Q, gain dB] each), the highest
gain ("max_boost"), the sample rate and the angular constant of the processor's formulas, and its
frequency and Q ladders. Prints one JSON object: the seconds the fit took (median and minimum of
"repeats" runs), the continuous result's RMS error, and the bands rounded to the ladders
(frequency and Q to the nearest entry on a log scale, gain to 0.1 dB).
"""

import json
import statistics
import sys
import time

import numpy as np
from scipy.optimize import least_squares


def peaking_db(freqs, fs, two_pi, f0, q, gain):
    """Levels in dB of RBJ peaking sections, one row per band."""
    a = 10.0 ** (gain / 40.0)
    w0 = f0 * two_pi / fs
    alpha = np.sin(w0) / (2.0 * q)
    c = np.cos(w0)
    b0, b1, b2 = 1 + alpha * a, -2 * c, 1 - alpha * a
    a0, a1, a2 = 1 + alpha / a, -2 * c, 1 - alpha / a
    w = freqs[None, :] * two_pi / fs
    z1 = np.exp(-1j * w)
    z2 = z1 * z1
    num = b0[:, None] + b1[:, None] * z1 + b2[:, None] * z2
    den = a0[:, None] + a1[:, None] * z1 + a2[:, None] * z2
    return 20.0 * np.log10(np.abs(num / den))


def fit(data):
    freqs = np.array(data["freqs"])
    desired = np.array(data["desired"])
    fs, two_pi = data["fs"], data["two_pi"]
    start = np.array(data["start"], dtype=float)
    n = len(start)

    def unpack(x):
        return np.exp(x[:n]), np.exp(x[n:2 * n]), x[2 * n:]

    def residual(x):
        f0, q, gain = unpack(x)
        return peaking_db(freqs, fs, two_pi, f0, q, gain).sum(axis=0) - desired

    x0 = np.concatenate([np.log(start[:, 0]), np.log(start[:, 1]), start[:, 2]])
    lower = np.concatenate([np.full(n, np.log(20.0)), np.full(n, np.log(0.4)), np.full(n, -24.0)])
    upper = np.concatenate([np.full(n, np.log(20000.0)), np.full(n, np.log(128.0)),
                            np.full(n, data["max_boost"])])
    x0 = np.clip(x0, lower, upper)
    result = least_squares(residual, x0, bounds=(lower, upper), method="trf")
    return unpack(result.x), float(np.sqrt(np.mean(result.fun ** 2)))


def nearest_on_log(ladder, value):
    ladder = np.asarray(ladder)
    return float(ladder[np.argmin(np.abs(np.log(ladder / value)))])


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        data = json.load(f)
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    times = []
    for _ in range(repeats):
        begin = time.perf_counter()
        (f0, q, gain), rms = fit(data)
        times.append(time.perf_counter() - begin)
    bands = [[nearest_on_log(data["freq_ladder"], a), nearest_on_log(data["q_ladder"], b),
              round(float(g) * 10) / 10] for a, b, g in zip(f0, q, gain)]
    print(json.dumps({"median_s": statistics.median(times), "min_s": min(times),
                      "continuous_rms_db": rms, "bands": bands}))


if __name__ == "__main__":
    main()
