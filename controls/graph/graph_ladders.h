#pragma once

#include "params/value_tables.h"

// The ladders the response graph snaps its frequencies and Q values to, and the distance of the
// Q handles from their band's marker.

namespace qv::graph {

// Every point of the graph stands on the band frequency ladder, 20 Hz .. 20 kHz: the ladder the
// band strips and the crossover edits show and send. So the marker, the control beside it and
// the processor always hold one and the same frequency. (The axis itself starts a little lower,
// at 19 Hz, so that the 20 Hz markers do not sit on the plot's edge.)

// The ladder entry for `hz`: the first entry not below it; 20 Hz below the ladder (or for a
// NaN), 20 kHz above it.
double SnapPointFrequency(double hz);

// The entry `steps` entries away from the one `hz` takes (negative: lower), kept on the ladder.
double StepPointFrequency(double hz, int steps);

// Clamped to 0.4..128, then the first of the band Q entries not below it.
double SnapGraphQ(double q);

// How far (in pixels) the Q handles stand left and right of their band's marker: 124 for the
// lowest Q down to 24 for the highest. Only the whole part of `q` counts.
int QHandleDistance(double q);

// The Q a handle drag has reached: `step` 0..101 along the band Q ladder (clamped).
double QOfHandleStep(int step);

}  // namespace qv::graph
