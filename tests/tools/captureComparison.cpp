#include "tests/tools/captureComparison.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace capture {

namespace {

uint32_t littleEndian(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; i--)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string seconds(size_t frames, int rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(frames) / rate);
    return text;
}

// The matching, in seconds where it is about time and in sample units where
// it is about loudness (16-bit full scale is 32768).
struct Settings {
    size_t block;             // the stretch judged silent or not: 10 ms
    size_t chunk;             // the stretch each piece is checked by: 50 ms
    size_t probe;             // the longest start of a piece that is looked for
    size_t tolerance;         // how far a piece may start from where it should: 50 ms
    size_t shortPiece;        // a shorter piece is looked for only where it should be
    size_t streamCut;         // what the game cuts off the end when it loops the music
    double silent = 12.0;     // RMS of a silent block of the capture
    double quietMusic = 24.0; // RMS of a music block that may sound silent
    double correlation = 0.9; // the least correlation of a match
};

Settings settingsAt(int rate) {
    Settings s;
    s.block = static_cast<size_t>(rate) / 100;
    s.chunk = static_cast<size_t>(rate) / 20;
    s.probe = 16384;
    s.tolerance = static_cast<size_t>(rate) / 20;
    s.shortPiece = static_cast<size_t>(rate) / 50;
    s.streamCut = 2 * 8192; // two buffers of the stream, as the game queues them
    return s;
}

double rmsOf(const std::vector<float>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; i++)
        sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

using Complex = std::complex<double>;

void fourier(std::vector<Complex>& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; i++) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = 2 * M_PI / static_cast<double>(length) * (inverse ? 1 : -1);
        std::vector<Complex> turns(length / 2);
        for (size_t k = 0; k < length / 2; k++)
            turns[k] = std::polar(1.0, angle * static_cast<double>(k));
        for (size_t start = 0; start < n; start += length) {
            for (size_t k = 0; k < length / 2; k++) {
                const Complex u = a[start + k];
                const Complex v = a[start + k + length / 2] * turns[k];
                a[start + k] = u + v;
                a[start + k + length / 2] = u - v;
            }
        }
    }
    if (inverse)
        for (Complex& x : a)
            x /= static_cast<double>(n);
}

// The music with what a lookup needs: its energy summed from the start, and
// which of its blocks may sound silent in a capture.
struct Music {
    const std::vector<float>& samples;
    std::vector<double> energyBefore; // energyBefore[i]: sum of squares of samples [0, i)
    std::vector<bool> quietBlock;
    size_t block;

    Music(const std::vector<float>& music, const Settings& s)
        : samples(music), energyBefore(music.size() + 1, 0.0), block(s.block) {
        for (size_t i = 0; i < music.size(); i++)
            energyBefore[i + 1] = energyBefore[i] + static_cast<double>(music[i]) * music[i];
        for (size_t at = 0; at < music.size(); at += block)
            quietBlock.push_back(rmsOf(music, at, std::min(at + block, music.size())) <
                                 s.quietMusic);
    }
    size_t size() const { return samples.size(); }

    // How long the music may sound silent from a place on (a piece ends
    // within the block where its sound ends: the blocks after it count).
    size_t quietAfter(size_t at) const {
        if (at >= size())
            return 0;
        size_t b = (at + block - 1) / block;
        while (b < quietBlock.size() && quietBlock[b])
            b++;
        return std::min(std::max(b * block, at), size()) - at;
    }
};

// The normalised correlation of the probe with the music at every offset of
// [from, to] (clipped to where the probe fits), by overlap-save transforms.
std::vector<double> correlations(const std::vector<float>& probe, const Music& music, size_t from,
                                 size_t to) {
    const size_t length = probe.size();
    if (length == 0 || length > music.size())
        return {};
    to = std::min(to, music.size() - length);
    if (from > to)
        return {};
    size_t size = 4096;
    while (size < 2 * length)
        size <<= 1;
    std::vector<Complex> probeSpectrum(size);
    double probeEnergy = 0;
    for (size_t i = 0; i < length; i++) {
        probeSpectrum[i] = probe[i];
        probeEnergy += static_cast<double>(probe[i]) * probe[i];
    }
    fourier(probeSpectrum, false);

    std::vector<double> result(to - from + 1, 0.0);
    const size_t step = size - length + 1;
    std::vector<Complex> segment(size);
    for (size_t start = from; start <= to; start += step) {
        for (size_t i = 0; i < size; i++)
            segment[i] = start + i < music.size() ? music.samples[start + i] : 0.0f;
        fourier(segment, false);
        for (size_t i = 0; i < size; i++)
            segment[i] *= std::conj(probeSpectrum[i]);
        fourier(segment, true);
        for (size_t o = 0; o < step && start + o <= to; o++) {
            const double energy =
                music.energyBefore[start + o + length] - music.energyBefore[start + o];
            const double spread = std::sqrt(energy * probeEnergy);
            result[start + o - from] = spread > 0 ? segment[o].real() / spread : 0.0;
        }
    }
    return result;
}

struct Found {
    bool found = false;
    size_t at = 0;
    double correlation = -1;
};

// The best match within [from, to].
Found bestWithin(const std::vector<float>& probe, const Music& music, size_t from, size_t to,
                 double least) {
    Found best;
    const std::vector<double> r = correlations(probe, music, from, to);
    for (size_t i = 0; i < r.size(); i++)
        if (r[i] > best.correlation)
            best = {r[i] >= least, from + i, r[i]};
    return best;
}

// The first match within [from, to], taken at its best within the tolerance.
Found firstWithin(const std::vector<float>& probe, const Music& music, size_t from, size_t to,
                  double least, size_t tolerance) {
    Found first;
    const std::vector<double> r = correlations(probe, music, from, to);
    for (size_t i = 0; i < r.size(); i++) {
        if (r[i] < least)
            continue;
        first = {true, from + i, r[i]};
        for (size_t j = i; j < r.size() && j <= i + tolerance; j++)
            if (r[j] > first.correlation)
                first = {true, from + j, r[j]};
        return first;
    }
    return first;
}

} // namespace

bool readWav(const std::string& path, Pcm& pcm, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    const std::string bytes = read.str();
    pcm = Pcm();
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        error = path + " is no WAV file";
        return false;
    }
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = std::min<size_t>(littleEndian(bytes, at + 4, 4), bytes.size() - at - 8);
        if (id == "fmt " && size >= 16) {
            pcm.channels = static_cast<int>(littleEndian(bytes, at + 10, 2));
            pcm.rate = static_cast<int>(littleEndian(bytes, at + 12, 4));
            pcm.bits = static_cast<int>(littleEndian(bytes, at + 22, 2));
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < size; i += 2)
                pcm.samples.push_back(static_cast<int16_t>(littleEndian(bytes, at + 8 + i, 2)));
        }
        at += 8 + size + (size & 1);
    }
    if (pcm.bits != 16 || pcm.channels < 1 || pcm.rate <= 0) {
        error = path + " holds no 16-bit PCM";
        return false;
    }
    return true;
}

std::vector<float> monoMix(const Pcm& pcm) {
    std::vector<float> mono;
    if (pcm.channels < 1)
        return mono;
    const size_t channels = static_cast<size_t>(pcm.channels);
    mono.reserve(pcm.samples.size() / channels);
    for (size_t i = 0; i + channels <= pcm.samples.size(); i += channels) {
        float sum = 0;
        for (size_t c = 0; c < channels; c++)
            sum += pcm.samples[i + c];
        mono.push_back(sum / static_cast<float>(channels));
    }
    return mono;
}

Comparison compareCapture(const std::vector<float>& capture, const std::vector<float>& musicSamples,
                          int rate) {
    const Settings s = settingsAt(rate);
    const Music music(musicSamples, s);
    Comparison result;
    auto failWith = [&](const std::string& why) {
        result.matches = false;
        result.failure = why;
        return result;
    };
    if (music.size() < s.probe)
        return failWith("the music is too short to compare with");

    // The sounding stretches of the capture, between its silent blocks.
    std::vector<Piece> stretches;
    for (size_t at = 0; at < capture.size(); at += s.block) {
        const size_t end = std::min(at + s.block, capture.size());
        if (rmsOf(capture, at, end) < s.silent)
            continue;
        if (!stretches.empty() && stretches.back().at + stretches.back().length == at)
            stretches.back().length = end - stretches.back().at;
        else
            stretches.push_back({at, end - at, 0});
    }
    if (stretches.empty())
        return failWith("the capture is silent");
    // To the sample: a block at either end is partly silence, and silence
    // where the music sounds would spoil the comparison of the first chunk.
    for (Piece& stretch : stretches) {
        size_t end = stretch.at + stretch.length;
        while (stretch.at < end && std::fabs(capture[stretch.at]) < s.silent)
            stretch.at++;
        while (end > stretch.at && std::fabs(capture[end - 1]) < s.silent)
            end--;
        stretch.length = end - stretch.at;
    }

    double sumCaptureMusic = 0, sumMusicMusic = 0;
    size_t captureEnd = 0, musicEnd = 0; // where the last piece ended in each
    for (size_t index = 0; index < stretches.size(); index++) {
        const size_t at = stretches[index].at, length = stretches[index].length;
        const std::vector<float> probe(capture.begin() + static_cast<long>(at),
                                       capture.begin() +
                                           static_cast<long>(at + std::min(length, s.probe)));
        const bool first = result.pieces.empty();
        const size_t lead = music.quietAfter(0);
        const std::string where = "the capture at " + seconds(at, rate);

        Found found;
        bool looped = false;
        if (first) {
            found = bestWithin(probe, music, 0, lead + s.tolerance, s.correlation);
            if (!found.found) {
                const Found anywhere = bestWithin(probe, music, 0, music.size(), s.correlation);
                return failWith(where + ", where the sound begins, is not the music's start" +
                                (anywhere.found
                                     ? " but the music at " + seconds(anywhere.at, rate)
                                     : std::string(": it matches no part of the music")));
            }
        } else {
            // Where the music goes on: right where it stopped, when the
            // stream ran dry, or after a rest of its own.
            const size_t from = musicEnd > s.tolerance ? musicEnd - s.tolerance : 0;
            found = bestWithin(probe, music, from,
                               musicEnd + music.quietAfter(musicEnd) + s.tolerance, s.correlation);
            const bool atTheEnd = musicEnd + music.quietAfter(musicEnd) >= music.size() ||
                                  musicEnd + s.streamCut + s.tolerance >= music.size();
            if (!found.found && atTheEnd) {
                found = bestWithin(probe, music, 0, lead + s.tolerance, s.correlation);
                looped = found.found;
            }
            if (!found.found && length >= s.shortPiece)
                found = firstWithin(probe, music, from, music.size(), s.correlation, s.tolerance);
            if (!found.found) {
                const Found earlier = bestWithin(probe, music, 0, from, s.correlation);
                if (earlier.found)
                    return failWith(where + " is the music at " + seconds(earlier.at, rate) +
                                    ", before " + seconds(musicEnd, rate) +
                                    " where the piece before it ended: out of order");
                return failWith(where + " (" + seconds(length, rate) +
                                " of sound) matches no part of the music that may follow " +
                                seconds(musicEnd, rate));
            }
        }

        // The whole piece, a chunk at a time. Where a chunk no longer
        // matches (the music looped, or something else sounds), the rest is
        // a piece of its own, looked for again.
        size_t matched = 0;
        while (matched < length) {
            const size_t musicAt = found.at + matched;
            if (musicAt >= music.size())
                break;
            const size_t span = std::min({s.chunk, length - matched, music.size() - musicAt});
            double xy = 0, xx = 0, yy = 0;
            for (size_t i = 0; i < span; i++) {
                const double x = capture[at + matched + i], y = music.samples[musicAt + i];
                xy += x * y;
                xx += x * x;
                yy += y * y;
            }
            const double r = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
            if (span >= s.block && r < s.correlation)
                break;
            sumCaptureMusic += xy;
            sumMusicMusic += yy;
            matched += span;
        }
        if (matched == 0)
            return failWith(where + " (" + seconds(length, rate) +
                            " of sound) matches no part of the music");

        if (first) {
            result.leadingSilence = static_cast<double>(at) / rate;
        } else {
            const size_t captureGap = at - captureEnd;
            const size_t musicGap = looped ? music.size() - musicEnd + found.at
                                           : (found.at > musicEnd ? found.at - musicEnd : 0);
            if (captureGap > musicGap + s.tolerance) {
                result.gaps++;
                result.addedSilence += static_cast<double>(captureGap - musicGap) / rate;
            }
            if (looped)
                result.loops++;
        }
        result.pieces.push_back({at, matched, found.at});
        captureEnd = at + matched;
        musicEnd = found.at + matched;
        if (matched < length) {
            stretches.insert(stretches.begin() + static_cast<long>(index) + 1,
                             {at + matched, length - matched, 0});
        }
    }
    result.level = sumMusicMusic > 0 ? sumCaptureMusic / sumMusicMusic : 0.0;
    result.matches = true;
    return result;
}

} // namespace capture
