#pragma once

// How a requested value becomes one the processor can hold. Frequencies and Q go to the nearest
// entry of their ladder on a logarithmic scale (equal ratios count as equal distances, as a
// filter's response shifts by ratios); a value exactly halfway (the geometric mean of two
// neighbours) goes to the lower entry. Gains go to the nearest 0.1 dB, halves away from zero.

namespace qv::eq_exchange {

struct Snapped {
    double value = 0;
    bool limited = false;  // the request lay outside the ladder or range and met its end
};

// A band or crossover frequency: the frequency ladder's 20 Hz .. 20 kHz.
Snapped SnapFrequency(double hz);
// A band Q: the Q ladder's 0.4 .. 128.
Snapped SnapQ(double q);
// A band gain: 0.1 dB steps within -24 .. +12 dB.
Snapped SnapGain(double db);

}  // namespace qv::eq_exchange
