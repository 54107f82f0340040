#pragma once

/** The note divisions a tempo-synchronised parameter can take. Division 0
    counts whole bars; 1 to 21 run from a dotted whole note down to a
    sixty-fourth triplet ("." dotted, "T" triplet). */
constexpr int numNoteDivisions = 22;
constexpr int lastNoteDivision = numNoteDivisions - 1;

/** "bar", "./1", "1/1", "./2", "T/1", ... "T/64". */
extern const char* const noteDivisionNames[numNoteDivisions];

/** Each division's length as a fraction of a whole note; 1 for bars. */
extern const float noteDivisionFactors[numNoteDivisions];
