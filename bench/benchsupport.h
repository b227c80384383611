#pragma once

// What the benchmarks share: a run on each game database (the sample, the sample in WAL mode,
// or the sample grown to a million records in each of the two tables the packs edit) and the
// timing.
#include <QString>

#include <functional>

namespace rescalo
{

// Lays out a game folder with the sample database, then one with the sample in WAL mode, then
// one with the big database, makes each the working folder in turn (the packs look for the
// database there) and calls measure with "sample", "wal" or "big". Returns the program's exit status; failures are told on stderr.
int measureOnEachDatabase(const char* program, const std::function<void(const char*)>& measure);

// Median time of one call, in microseconds; call gets the iteration's number.
double medianMicroseconds(int iterations, const std::function<void(int)>& call);

} // namespace rescalo
