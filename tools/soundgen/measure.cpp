/*
 * Measures a sample buffer and returns plain numbers: level, onset, clicks, loop seams, envelope,
 * spectrum and pitch. The functions read their input without changing it and keep no state between
 * calls, so they can run in any order. Comparing two clips takes two steps: Envelope feeds
 * EnvelopeCorrelation, BandSpectrum feeds SpectralDistance and PitchTrack feeds MedianPitch, while
 * PeakCrossCorrelation takes the raw samples. One FFT serves both the spectra and the
 * cross-correlation. Silent or empty input gives a defined result, such as 0 or minus infinity dB,
 * rather than a division by zero.
 */
#include "measure.h"

#include <algorithm>
#include <complex>
#include <limits>
#include <numeric>

namespace soundgen {

double DcOffset(const Samples& s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (float x : s)
        sum += x;
    return sum / double(s.size());
}

// Relative to a full scale of 1.0: a peak of 0.5 gives about -6 dB, and silence gives minus
// infinity.
double PeakDb(const Samples& s) {
    float m = 0;
    for (float x : s)
        m = std::max(m, std::fabs(x));
    return m > 0 ? 20 * std::log10(m) : -std::numeric_limits<double>::infinity();
}

int ClippedSamples(const Samples& s) {
    int n = 0;
    for (float x : s)
        n += std::fabs(x) >= 32767.0f / 32768.0f;
    return n;
}

// Highest mean square over a sliding window of w samples. A running sum adds the newest square and
// drops the one w samples back, so the cost doesn't depend on the window's length.
double LoudestMeanSquare(const Samples& s) {
    const size_t w = size_t(kRate / 10);
    double best = 0, sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= w) sum -= double(s[i - w]) * s[i - w];
        best = std::max(best, sum / double(w));  // a clip shorter than 100 ms counts its silence
    }
    return best;
}

double MeanSquare(const Samples& s) {
    double sum = 0;
    for (float x : s)
        sum += double(x) * x;
    return s.empty() ? 0 : sum / double(s.size());
}

double MeanLoudnessDb(const Samples& s) {
    const double ms = MeanSquare(s);
    return ms > 0 ? 10 * std::log10(ms) : -std::numeric_limits<double>::infinity();
}

// The threshold is 1% of the clip's own peak (-40 dB), so the result doesn't depend on overall
// level. An all-zero clip meets it at its first sample and gives 0.
double OnsetSeconds(const Samples& s, int rate) {
    float peak = 0;
    for (float x : s)
        peak = std::max(peak, std::fabs(x));
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) >= 0.01f * peak) return double(i) / rate;
    return 0;
}

double RmsBefore(const Samples& s, int rate, double end, double seconds) {
    // The end is clamped to the clip first and the start counted back from there: for a 1 s clip,
    // end 2 and seconds 0.1 measure its last 0.1 s.
    const long last = std::min(long(s.size()), long(std::lround(end * rate)));
    const long first = std::max(0L, last - long(std::lround(seconds * rate)));
    double sum = 0;
    for (long i = first; i < last; ++i)
        sum += double(s[size_t(i)]) * s[size_t(i)];
    return last > first ? std::sqrt(sum / double(last - first)) : 0;
}

double LoudnessDb(const Samples& s) {
    const double best = LoudestMeanSquare(s);
    return best > 0 ? 10 * std::log10(best) : -std::numeric_limits<double>::infinity();
}

namespace {

// Sample at i, with silence around a one-shot and wrap-around for a loop.
float At(const Samples& s, long i, bool loop) {
    const long n = long(s.size());
    // The remainder of a negative index is negative in C++, hence the second step: i = -1 with n =
    // 10 gives -1, then 9. A loop must not be empty here.
    if (loop) return s[size_t(((i % n) + n) % n)];
    return i < 0 || i >= n ? 0.0f : s[size_t(i)];
}

double MeanSquare(const Samples& s, long from, long to, bool loop) {
    double sum = 0;
    for (long i = from; i < to; ++i)
        sum += double(At(s, i, loop)) * At(s, i, loop);
    return sum / double(std::max(1L, to - from));
}

}  // namespace

// Times in seconds of jumps that are large, isolated and not the start of a louder sound. All
// three tests must pass.
std::vector<double> Clicks(const Samples& s, int rate, bool loop) {
    std::vector<double> out;
    const long n = long(s.size());
    if (n < 2) return out;
    const long w = rate / 40;  // 25 ms each side: longer than a period of the lowest buzz
    const long ms = rate / 1000;
    // d[k] is the jump into sample k - w (the signal around the clip, circular for a loop).
    const long len = n + 1 + 2 * w;
    std::vector<float> d(static_cast<size_t>(len));
    // The margin of w entries at each end lets the neighbourhood of the first and last sample be
    // looked up without bounds checks.
    for (long k = 0; k < len; ++k) {
        const long i = k - w;
        d[size_t(k)] = std::fabs(At(s, i, loop) - At(s, i - 1, loop));
    }
    // m[k] = max of d[k .. k + span - 1], by a monotonic queue.
    const long span = w - 2;
    std::vector<float> m(size_t(len), 0.0f);
    std::vector<long> queue;
    size_t head = 0;
    // Walking backwards, the queue holds indices whose jumps fall strictly from head to back, so
    // the head is the window's maximum. Smaller or equal entries are popped because k outlasts
    // them, and head skips those past the window. Each index enters and leaves once, so the pass
    // is linear.
    for (long k = len - 1; k >= 0; --k) {
        while (queue.size() > head && d[size_t(queue.back())] <= d[size_t(k)])
            queue.pop_back();
        queue.push_back(k);
        while (queue[head] >= k + span)
            ++head;
        m[size_t(k)] = d[size_t(queue[head])];
    }
    // In a loop, index n wraps to sample 0, so going that far would report the seam twice.
    const long last = loop ? n - 1 : n;  // a one-shot also ends with a step to silence
    for (long i = 0; i <= last; ++i) {
        const long k = i + w;
        const float jump = d[size_t(k)];
        // The two windows cover k - w to k - 3 and k + 3 to k + w, leaving out the jump and two
        // samples either side, so a click spread over a few samples doesn't mask itself.
        if (jump < 0.05f) continue;  // below -26 dBFS no jump is heard as a click
        // Isolated: well above every other jump within 25 ms (a waveform's own edges repeat).
        const float around = std::max(m[size_t(k - w)], k + 3 < len ? m[size_t(k + 3)] : 0.0f);
        if (jump < 3 * around) continue;
        // An attack: the 10 ms from here on are well above the 10 ms before.
        const double before = MeanSquare(s, i - 11 * ms, i - ms, loop),
                     after = MeanSquare(s, i - ms, i + 9 * ms, loop);
        // Four times the power is 6 dB. The small constant keeps a faint sound after pure silence
        // from counting as an attack.
        if (after > 4 * before + 1e-7) continue;
        out.push_back(double(i) / rate);
        // Stops once 21 clicks are listed, so a count of 21 means at least that many.
        if (out.size() > 20) break;
    }
    return out;
}

// Size of the step from the last sample to the first, relative to the average of the 31 steps on
// either side of the seam. Around 1 the seam looks like its surroundings; the small constant
// avoids dividing by zero in silence.
double LoopJoinJump(const Samples& s) {
    if (s.size() < 64) return 0;
    double sum = 0;
    const size_t n = s.size();
    for (size_t i = n - 32; i < n - 1; ++i)
        sum += std::fabs(s[i + 1] - s[i]);
    for (size_t i = 0; i < 31; ++i)
        sum += std::fabs(s[i + 1] - s[i]);
    const double usual = sum / 62 + 1e-4;
    return std::fabs(s[0] - s[n - 1]) / usual;
}

double LoopJoinLevelDb(const Samples& s, int rate) {
    const long w = rate / 20;  // 50 ms
    const long n = long(s.size());
    if (n < 2 * w) return 0;
    const double end = MeanSquare(s, n - w, n, false), start = MeanSquare(s, 0, w, false);
    // Positive when the start is louder than the end. The floor makes two silent ends give 0 dB.
    return 10 * std::log10((start + 1e-9) / (end + 1e-9));
}

std::vector<double> Envelope(const Samples& s, int rate) {
    const size_t w = size_t(rate / 100);
    std::vector<double> env;
    for (size_t i = 0; i < s.size(); i += w) {
        double sum = 0;
        const size_t end = std::min(s.size(), i + w);
        for (size_t j = i; j < end; ++j)
            sum += double(s[j]) * s[j];
        // The last window may be short, so it is averaged over its own length and doesn't read as
        // a fade.
        env.push_back(std::sqrt(sum / double(end - i)));
    }
    return env;
}

// Pearson correlation, so overall gain doesn't matter, only shape. The shorter envelope is padded
// with zeros, which makes a difference in length count. If either one is flat there is no shape to
// compare and the result is 1.
double EnvelopeCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = std::max(a.size(), b.size());
    if (n == 0) return 1;
    auto at = [](const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : 0.0; };
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i)
        ma += at(a, i), mb += at(b, i);
    ma /= double(n), mb /= double(n);
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = at(a, i) - ma, y = at(b, i) - mb;
        sab += x * y, saa += x * x, sbb += y * y;
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 1;
}

namespace {

constexpr int kFft = 2048;
constexpr int kBands = 24;

// In-place forward radix-2 transform, without scaling. The size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Reorders by reversed index bits, with j counting in reverse: for n = 8, i = 1, 2, 3 gives j
    // = 4, 2, 6. Testing i < j swaps each pair once.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * kPi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1;
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v, a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

// Power per FFT bin, summed over Hann-windowed frames hopping by half a frame.
std::vector<double> PowerSpectrum(const Samples& s) {
    std::vector<double> power(kFft / 2, 0.0);
    std::vector<std::complex<double>> buf(kFft);
    // A clip shorter than a frame, even an empty one, still gets one zero-padded frame. The sum
    // isn't divided by the frame count, so it grows with length and only ratios between bins are
    // meaningful.
    for (size_t start = 0; start < std::max<size_t>(1, s.size()); start += kFft / 2) {
        for (int i = 0; i < kFft; ++i) {
            const size_t j = start + size_t(i);
            const double w = 0.5 - 0.5 * std::cos(2 * kPi * i / (kFft - 1));
            buf[size_t(i)] = j < s.size() ? s[j] * w : 0.0;
        }
        Fft(buf);
        for (int k = 0; k < kFft / 2; ++k)
            power[size_t(k)] += std::norm(buf[size_t(k)]);
        if (start + kFft >= s.size()) break;
    }
    return power;
}

}  // namespace

std::vector<double> BandSpectrum(const Samples& s, int rate) {
    const std::vector<double> power = PowerSpectrum(s);
    std::vector<double> bands(kBands, 0.0);
    const double lo = 50, hi = 16000;
    for (int k = 1; k < kFft / 2; ++k) {
        const double f = double(k) * rate / kFft;
        if (f < lo || f >= hi) continue;
        // Bands are equal in ratio, each about 1.27 times the last: 1000 Hz gives 24 * ln(20) /
        // ln(320) = 12.46, so band 12.
        const int b = int(kBands * std::log(f / lo) / std::log(hi / lo));
        bands[size_t(std::clamp(b, 0, kBands - 1))] += power[size_t(k)];
    }
    const double total = std::accumulate(bands.begin(), bands.end(), 0.0) + 1e-20;
    // Each band becomes its share of the total, which removes loudness: half the power reads -3
    // dB, an empty band -120 dB.
    for (double& b : bands)
        b = 10 * std::log10(b / total + 1e-12);
    return bands;
}

double SpectralCentroid(const Samples& s, int rate) {
    const std::vector<double> power = PowerSpectrum(s);
    double num = 0, den = 0;
    for (int k = 1; k < kFft / 2; ++k) {
        const double f = double(k) * rate / kFft;
        num += f * power[size_t(k)], den += power[size_t(k)];
    }
    return den > 0 ? num / den : 0;
}

// Mean absolute difference per band. Levels under -50 dB are raised to it so nearly empty bands
// don't dominate: -120 against -40 counts as 10 dB, not 80.
double SpectralDistance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += std::fabs(std::max(a[i], -50.0) - std::max(b[i], -50.0));
    return a.empty() ? 0 : sum / double(a.size());
}

// Best match over all time shifts, scaled by both energies: a shifted, louder or inverted copy
// gives about 1, and a silent clip gives 0.
double PeakCrossCorrelation(const Samples& a, const Samples& b) {
    double ea = 0, eb = 0;
    for (float x : a)
        ea += double(x) * x;
    for (float x : b)
        eb += double(x) * x;
    if (ea <= 0 || eb <= 0) return 0;
    size_t n = 1;
    // Room for both lengths together keeps the circular correlation from wrapping: 5 and 6 samples
    // need n = 16.
    while (n < a.size() + b.size())
        n <<= 1;
    // Correlation by the spectrum: conj(A) x B, back again; every lag, both ways, without wrapping.
    std::vector<std::complex<double>> fa(n), fb(n);
    for (size_t i = 0; i < a.size(); ++i)
        fa[i] = a[i];
    for (size_t i = 0; i < b.size(); ++i)
        fb[i] = b[i];
    Fft(fa);
    Fft(fb);
    for (size_t i = 0; i < n; ++i)
        fa[i] = std::conj(std::conj(fa[i]) * fb[i]);  // the inverse as a forward transform of the conjugate
    Fft(fa);
    double peak = 0;
    for (const auto& c : fa)
        peak = std::max(peak, std::fabs(c.real()) / double(n));
    return peak / std::sqrt(ea * eb);
}

// Pitch in Hz for each voiced frame, by normalised autocorrelation. Quiet or unclear frames add no
// entry, so positions in the track don't map to times.
std::vector<double> PitchTrack(const Samples& s, int rate) {
    const size_t frame = size_t(rate / 50), window = size_t(rate / 25);  // 20 ms hops, 40 ms windows
    const int minLag = rate / 1000, maxLag = rate / 70;
    double peakSquare = 0;
    for (float x : s)
        peakSquare = std::max(peakSquare, double(x) * x);
    std::vector<double> track;
    // The bound covers the furthest read, at lag maxLag + 1. That extra lag exists so the peak
    // test below can look at its right-hand neighbour.
    for (size_t start = 0; start + window + size_t(maxLag) + 1 < s.size(); start += frame) {
        double e0 = 0;
        for (size_t i = 0; i < window; ++i)
            e0 += double(s[start + i]) * s[start + i];
        if (e0 / double(window) < peakSquare * 1e-3) continue;  // 30 dB under the peak: not the voice
        std::vector<double> c(size_t(maxLag + 2), 0.0);
        double best = 0;
        for (int lag = minLag; lag <= maxLag + 1; ++lag) {
            double r = 0, el = 0;
            for (size_t i = 0; i < window; ++i) {
                const double y = s[start + i + size_t(lag)];
                r += double(s[start + i]) * y, el += y * y;
            }
            c[size_t(lag)] = el > 0 ? r / std::sqrt(e0 * el) : 0;
            if (lag <= maxLag) best = std::max(best, c[size_t(lag)]);
        }
        // The shortest period that repeats nearly as well as the best: its multiples repeat too.
        int bestLag = 0;
        // At 44100 Hz, a 210 Hz tone repeats at lags 210, 420 and 630; taking the first local peak
        // within 90% of the best gives 210 Hz rather than 105 or 70.
        for (int lag = minLag + 1; lag <= maxLag && !bestLag; ++lag)
            if (c[size_t(lag)] >= 0.9 * best && c[size_t(lag)] >= c[size_t(lag - 1)] &&
                c[size_t(lag)] >= c[size_t(lag + 1)])
                bestLag = lag;
        if (best > 0.6 && bestLag) track.push_back(double(rate) / bestLag);  // a clear period: voiced
    }
    return track;
}

double MedianPitch(const std::vector<double>& track) {
    if (track.empty()) return 0;
    // Works on a copy because nth_element reorders. With an even count this picks the upper middle
    // value: 200, 210, 220, 400 gives 220.
    std::vector<double> t = track;
    std::nth_element(t.begin(), t.begin() + long(t.size() / 2), t.end());
    return t[t.size() / 2];
}

// Unsigned distance, 12 per octave. It is also 0 when either pitch is 0, the value MedianPitch
// gives for an empty track.
double Semitones(double a, double b) {
    return a > 0 && b > 0 ? std::fabs(12 * std::log2(a / b)) : 0;
}

}  // namespace soundgen
