// Measurements of a clip, for the mastering step and the tool's checks: DC offset, peak, clipping,
// clicks, the join of a loop, short-term loudness, the loudness envelope, a band spectrum, how much of
// one waveform is in another, and a voice's pitch.
#pragma once

#include <vector>

#include "synth.h"

namespace soundgen {

double DcOffset(const Samples& s);     // mean sample value
double PeakDb(const Samples& s);       // dBFS of the largest magnitude (-inf for silence)
int ClippedSamples(const Samples& s);  // samples at or beyond full scale
// The loudest 100 ms of the clip, as RMS in dBFS: how loud it sounds when it hits.
double LoudnessDb(const Samples& s);
// The mean square of the loudest 100 ms (a clip shorter than that counts its silence).
double LoudestMeanSquare(const Samples& s);
// The mean square of the whole clip, and as dBFS: the level of a loop heard all the time.
double MeanSquare(const Samples& s);
double MeanLoudnessDb(const Samples& s);
// When the clip first sounds: its first sample within 40 dB of its peak, in seconds.
double OnsetSeconds(const Samples& s, int rate);
// RMS of the window of `seconds` ending at `end` seconds.
double RmsBefore(const Samples& s, int rate, double end, double seconds);

// Sample-to-sample jumps far larger than the signal's own movement around them (a discontinuity),
// leaving out attacks (where the level of the next 10 ms is more than 6 dB above the 10 ms before). Times in
// seconds. The first and last samples count as jumps from silence for a one-shot; for a loop the last sample
// leads to the first.
std::vector<double> Clicks(const Samples& s, int rate, bool loop);
// For a loop: the jump from the last sample to the first against the usual sample-to-sample movement
// near the join (1 is ordinary; a click is well above 4), and the level change across it in dB.
double LoopJoinJump(const Samples& s);
double LoopJoinLevelDb(const Samples& s, int rate);

// RMS per 10 ms frame.
std::vector<double> Envelope(const Samples& s, int rate);
// Pearson correlation of two envelopes, the shorter padded with silence.
double EnvelopeCorrelation(const std::vector<double>& a, const std::vector<double>& b);
// Energy in log-spaced bands from 50 Hz to 16 kHz, in dB relative to the total.
std::vector<double> BandSpectrum(const Samples& s, int rate);
double SpectralCentroid(const Samples& s, int rate);  // Hz
// Mean absolute difference of two band spectra, in dB (bands below -50 dB floored).
double SpectralDistance(const std::vector<double>& a, const std::vector<double>& b);

// The largest normalised cross-correlation of two waveforms over every lag (1: one is a shifted, scaled
// copy of the other; near 0: nothing in common), whatever their lengths.
double PeakCrossCorrelation(const Samples& a, const Samples& b);
// The voice's pitch per 20 ms frame (autocorrelation, 70 Hz to 1 kHz), voiced frames only, in Hz.
std::vector<double> PitchTrack(const Samples& s, int rate);
// The median of a pitch track (0 when it is empty), and how far two pitches are apart in semitones.
double MedianPitch(const std::vector<double>& track);
double Semitones(double a, double b);

}  // namespace soundgen
