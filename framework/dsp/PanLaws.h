#pragma once

class Random15;

/*  Pan laws: one source spread over 2, 4, 5 or 8 output slots of an array of
    eight gains, crossfading linearly between the two slots whose full-level
    positions surround the position p in [−1, 1]. The other slots of a law get
    1e-13, never 0. The 4-, 5- and 8-output laws are circular: −1 and 1 are
    the same point, halfway between the last and the first slot of the row.

    Full-level positions:
      two outputs    slot 0 at −1, slot 2 at 1
      four outputs   slots 3, 0, 2, 4 at −0.75, −0.25, 0.25, 0.75
      five outputs   slots 3, 0, 1, 2, 4 at −0.75, −0.25, 0, 0.25, 0.75
      eight outputs  slots 3, 1, 6, 0, 2, 7, 5, 4 at −0.875 … 0.875 in steps of 0.25

    Positions outside [−1, 1] are outside the laws' contract: the four- and
    five-output laws then leave every slot as it was when p is above 1.
*/

/** The stereo law: right = (p + 1) ÷ 2, left = 1 − right. */
void panTwoChannels (float p, float& left, float& right) noexcept;

/** The circular four-output law over slots 0, 2, 3 and 4. */
void panFourChannels (float p, float* g0, float* g2, float* g3, float* g4) noexcept;

/** The circular five-output law over slots 0 to 4; the front segments around slot 1 are half as wide. */
void panFiveChannels (float p, float* g0, float* g1, float* g2, float* g3, float* g4) noexcept;

/** The circular eight-output law over slots 0 to 7. */
void panEightChannels (float p, float* g0, float* g1, float* g2, float* g3, float* g4, float* g5, float* g6, float* g7) noexcept;

/** Draws a position uniform in [−spread, spread] and pans it into gains by the
    law of the output count: 8 or more the eight-output law, 5 to 7 the
    five-output law, 4 the four-output law, fewer the stereo law on slots 0
    and 2. Slots that the chosen law does not cover keep their values.
*/
void randomPan (Random15& random, float spread, int numOutputs, float gains[8]) noexcept;

/** Two positions drawn one after the other, the first panned into gainsA and
    the second into gainsB, each as randomPan does.
*/
void randomPanPair (Random15& random, float spread, int numOutputs, float gainsA[8], float gainsB[8]) noexcept;

/** Divides all sixteen gains of a pair by 1.414, so that two sources panned
    to one output keep about the level of one.
*/
void scaleByInverseSqrt2 (float a[8], float b[8]) noexcept;
