/*
 * Turns a JSON sound description into mono float samples and those samples into MP3 bytes. A body
 * with "say" goes through the speech library, is trimmed and levelled, and returns early.
 * Otherwise a tune and then the layers are summed into one buffer that may run past full scale,
 * and the closing normalize brings it to its peak. Noise is seeded from the asset's name and the
 * layer's index, so the samples repeat from run to run. Speech holds a lock for its whole length
 * because the library's callback finds its buffer through a file-level pointer, while the encoder
 * locks only its setup.
 */
#include "SoundWriter.h"

#include <espeak-ng/speak_lib.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr double pi = 3.14159265358979323846;
// Kept as a double so that an expression like i / rate gives fractional seconds; dividing by the
// int soundRate would round them down to whole seconds.
constexpr double rate = soundRate;

// The speech library keeps global state, so one voice is spoken at a time.
std::mutex speechLock;
// Points at speak's local buffer while a text is being spoken and is null otherwise. It changes
// only under speechLock.
std::vector<float>* speechTarget = nullptr;

// The library calls this with blocks of 16-bit samples and passes a null wav when the speech has
// ended. Dividing by 32768 maps -32768 to -1.0 and 32767 to just below 1.0; returning 0 asks for
// more.
int collectSpeech(short* wav, int count, espeak_EVENT*) {
    if (wav && speechTarget) {
        for (int i = 0; i < count; ++i) speechTarget->push_back(wav[i] / 32768.0f);
    }
    return 0;
}

std::vector<float> speak(const std::string& text, const Json& voice) {
    std::lock_guard<std::mutex> guard(speechLock);
    // Runs once per process and holds the library's sample rate in Hz, or a negative error. A
    // failed start is remembered, so later calls throw as well.
    static const int speechRate = [] {
        // Synchronous output hands the samples to the callback instead of a sound device, and
        // DONT_EXIT makes a failed start come back as an error value rather than end the process.
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        espeak_SetSynthCallback(collectSpeech);
        return r;
    }();
    if (speechRate <= 0)
        throw std::runtime_error("the speech library did not start");
    const std::string name = voice.value("espeak", std::string("en-us+f3"));
    if (espeak_SetVoiceByName(name.c_str()) != EE_OK)
        throw std::runtime_error("no voice " + name);
    // These settings stay in the library between calls, so they are set each time; otherwise one
    // voice would inherit the rate or pitch of the voice before it.
    espeak_SetParameter(espeakRATE, voice.value("rate", 150), 0);
    espeak_SetParameter(espeakPITCH, voice.value("pitch", 70), 0);
    espeak_SetParameter(espeakRANGE, voice.value("range", 70), 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    std::vector<float> raw;
    speechTarget = &raw;
    // The size counts the text's terminating zero, hence the + 1.
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    speechTarget = nullptr;
    if (raw.empty())
        throw std::runtime_error("no speech for \"" + text + "\"");
    // The library speaks at its own rate; bring it to ours.
    if (speechRate == soundRate)
        return raw;
    // Linear resampling. With a library rate of 16000, output sample 3 reads position 3 * 16000 /
    // 22050 = 2.18 and blends 82% of raw[2] with 18% of raw[3]; the index limits repeat the last
    // sample at the end.
    std::vector<float> out(size_t(raw.size() * rate / speechRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double at = i * double(speechRate) / rate;
        const size_t k = std::min(size_t(at), raw.size() - 1);
        const double f = at - k;
        out[i] = float(raw[k] * (1 - f) + raw[std::min(k + 1, raw.size() - 1)] * f);
    }
    return out;
}

// Cuts both ends back to the first and last sample of at least 0.01, then gives back up to 661
// samples (0.03 s) on each side so soft consonants survive. A clip that is quiet throughout keeps
// only its last 661 samples.
void trimSilence(std::vector<float>& s) {
    const float threshold = 0.01f;
    const size_t pad = size_t(0.03 * rate);
    size_t first = 0, last = s.size();
    while (first < s.size() && std::fabs(s[first]) < threshold) ++first;
    while (last > first && std::fabs(s[last - 1]) < threshold) --last;
    first = first > pad ? first - pad : 0;
    last = std::min(s.size(), last + pad);
    s = std::vector<float>(s.begin() + long(first), s.begin() + long(last));
}

// Reads a letter, an optional # or b, and an octave that defaults to 4. "Bb3" gives 11 - 1 = 10,
// then 12 * 4 + 10 = 58, which is 233.1 Hz; "A4" gives 69 and so 440 Hz. Text not starting with A
// to G gives 0, and a non-numeric octave makes std::stoi throw.
double noteFrequency(const std::string& note) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.empty() || note[0] < 'A' || note[0] > 'G')
        return 0;
    int semitone = steps[note[0] - 'A'];
    size_t at = 1;
    if (at < note.size() && note[at] == '#')
        ++semitone, ++at;
    if (at < note.size() && note[at] == 'b')
        --semitone, ++at;
    const int octave = at < note.size() ? std::stoi(note.substr(at)) : 4;
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Loudness at time t of a sound of the given length. "pluck" dies to e^-5 (about 0.007) and
// "burst" to e^-9 by the end; an unknown name behaves like "flat". The early return keeps a zero
// length out of the divisions below.
double envelope(const std::string& kind, double t, double length) {
    if (length <= 0)
        return 0;
    // Ramps are capped at a quarter of the length so they never overlap: 1 s uses 5 ms and 12 ms,
    // while 0.01 s uses 2.5 ms for both.
    const double attack = std::min(0.005, length / 4);
    const double fade = std::min(0.012, length / 4);
    const double edge = std::clamp(std::min(t / attack, (length - t) / fade), 0.0, 1.0);
    if (kind == "pluck")
        return edge * std::exp(-5.0 * t / length);
    if (kind == "burst")
        return edge * std::exp(-9.0 * t / length);
    if (kind == "swell")
        return std::sin(pi * std::clamp(t / length, 0.0, 1.0));
    if (kind == "none")
        return 1.0;
    return edge;  // "flat"
}

// The phase counts cycles, not radians, and only its fraction matters, so callers may let it grow.
// Unknown names give a sine.
double wave(const std::string& kind, double phase) {
    const double p = phase - std::floor(phase);
    if (kind == "square")
        return p < 0.5 ? 0.6 : -0.6;
    if (kind == "saw")
        return 2 * p - 1;
    if (kind == "triangle")
        return 4 * std::fabs(p - 0.5) - 1;
    return std::sin(2 * pi * p);
}

// Running state of one noise layer. next() advances the generator and the brown walk, while
// addLayer keeps its filter memories in low, high and lastIn.
struct Noise {
    std::mt19937 random;
    double low = 0, high = 0, brown = 0, lastIn = 0;

    double next(const std::string& color) {
        // The top 24 of the generator's 32 bits are scaled to run from -1 to just under 1.
        const double white = (random() >> 8) * (2.0 / 16777216.0) - 1.0;
        if (color == "brown") {
            // A random walk with steps of at most 0.08. The clamp stops it drifting away, and the
            // result reaches 2.5 either way.
            brown = std::clamp(brown + white * 0.08, -1.0, 1.0);
            return brown * 2.5;
        }
        return white;
    }
};

// Adds one layer into `out` starting at its "start" second.
void addLayer(std::vector<float>& out, const Json& layer, double total, std::uint32_t seed) {
    const std::string kind = layer.value("kind", std::string("tone"));
    const double start = layer.value("start", 0.0);
    const double length = layer.value("seconds", total - start);
    const double gain = layer.value("gain", 0.8);
    const std::string env = layer.value("env", std::string("flat"));
    const double tremolo = layer.value("tremolo", 0.0);
    const int pulses = layer.value("pulses", 1);
    const size_t first = size_t(start * rate);
    // The inner min keeps the unsigned subtraction from wrapping when a layer starts past the end;
    // the count is then 0. In a 22050-sample buffer, a 0.5 s layer starting at 0.9 s gets 2205
    // samples.
    const size_t count = std::min(out.size() - std::min(first, out.size()), size_t(length * rate));

    // Pulses split the layer into evenly spaced bursts (steps, rubs, drops).
    auto shape = [&](double t) {
        double a = envelope(env, t, length);
        if (pulses > 1) {
            // Pulses replace "env" by "pulseEnv". One second in 4 pulses has periods of 0.25 s; at
            // duty 0.7 a burst sounds for 0.175 s and is then silent.
            const double period = length / pulses;
            const double local = std::fmod(t, period);
            a = envelope(layer.value("pulseEnv", std::string("burst")), local,
                         period * layer.value("duty", 0.7));
        }
        if (tremolo > 0)
            a *= 0.55 + 0.45 * std::sin(2 * pi * tremolo * t);
        return a;
    };

    if (kind == "noise") {
        Noise noise{std::mt19937(seed)};
        const std::string color = layer.value("color", std::string("white"));
        const double cutoff = layer.value("cutoff", 4000.0);
        const double cutoffTo = layer.value("cutoffTo", cutoff);
        const double highpass = layer.value("highpass", 0.0);
        for (size_t i = 0; i < count; ++i) {
            const double t = i / rate;
            const double c = cutoff + (cutoffTo - cutoff) * (t / length);
            // One-pole low-pass weight, worked out per sample because the cutoff may glide. At
            // 4000 Hz it is about 0.68, so the output moves 68% of the way to the input at each
            // step.
            const double alpha = 1 - std::exp(-2 * pi * c / rate);
            const double x = noise.next(color);
            noise.low += alpha * (x - noise.low);
            double y = noise.low;
            if (highpass > 0) {
                const double beta = std::exp(-2 * pi * highpass / rate);
                // One-pole high-pass on the low-passed signal: it passes changes on and lets a
                // steady level die away.
                noise.high = beta * (noise.high + y - noise.lastIn);
                noise.lastIn = y;
                y = noise.high;
            }
            out[first + i] += float(gain * shape(t) * y);
        }
    } else if (kind == "chime") {
        const auto notes = layer.at("notes");
        const double step = layer.value("step", 0.08);
        const double ring = layer.value("ring", 0.5);
        for (size_t n = 0; n < notes.size(); ++n) {
            const double f = noteFrequency(notes[n].get<std::string>());
            // Chime notes start "step" seconds apart and ring for "ring", so with the defaults of
            // 0.08 and 0.5 they overlap. The layer's "seconds" does not limit them, only the
            // buffer's end does.
            const size_t at = first + size_t(n * step * rate);
            for (size_t i = 0; at + i < out.size() && i < size_t(ring * rate); ++i) {
                const double t = i / rate;
                const double v = std::sin(2 * pi * f * t) + 0.3 * std::sin(2 * pi * 2 * f * t);
                out[at + i] += float(gain * 0.6 * envelope("pluck", t, ring) * v);
            }
        }
    } else {  // tone: a sweep from "freq" to "to", with optional vibrato
        const double f0 = layer.value("freq", 440.0);
        const double f1 = layer.value("to", f0);
        const double vibrato = layer.value("vibrato", 0.0);
        const double vibratoRate = layer.value("vibratoRate", 6.0);
        const std::string form = layer.value("wave", std::string("sine"));
        double phase = 0;
        for (size_t i = 0; i < count; ++i) {
            const double t = i / rate;
            // The sweep moves by equal ratios: from 220 to 880 Hz it passes 440 halfway. "freq"
            // must not be zero, since it divides.
            double f = f0 * std::pow(f1 / f0, t / length);
            if (vibrato > 0)
                f *= 1 + vibrato * std::sin(2 * pi * vibratoRate * t);
            // Summing the phase keeps the wave continuous while the pitch changes; computing f * t
            // afresh would make it jump.
            phase += f / rate;
            out[first + i] += float(gain * shape(t) * wave(form, phase));
        }
    }
}

// Notes of one voice of a tune, one per beat; "-" rests and "~" holds the previous note.
void addTuneVoice(std::vector<float>& out, const std::string& line, double beat, const std::string& form,
                  double gain) {
    std::istringstream words(line);
    std::vector<std::string> notes;
    for (std::string w; words >> w;) notes.push_back(w);
    for (size_t n = 0; n < notes.size(); ++n) {
        // A hold needs no sound of its own, because the note before it already counted it into its
        // length.
        if (notes[n] == "-" || notes[n] == "~")
            continue;
        size_t beats = 1;
        while (n + beats < notes.size() && notes[n + beats] == "~") ++beats;
        const double f = noteFrequency(notes[n]);
        // A note sounds for 92% of its beats, which parts it from the next. In "C4 ~ E4" at 0.25 s
        // a beat, C4 lasts 0.46 s and E4 starts at 0.5 s.
        const double length = beats * beat * 0.92;
        const size_t at = size_t(n * beat * rate);
        double phase = 0;
        for (size_t i = 0; at + i < out.size() && i < size_t(length * rate); ++i) {
            const double t = i / rate;
            phase += f / rate;
            const double env =
                std::min(1.0, t / 0.01) * std::min(1.0, (length - t) / 0.04) * (1 - 0.3 * t / length);
            out[at + i] += float(gain * env * wave(form, phase));
        }
    }
}

// Hashes the name, then mixes in the layer's index so that layers of one sound get different
// noise. Renaming an asset or reordering its layers changes its noise.
std::uint32_t seedOf(const std::string& text, size_t layer) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h ^ std::uint32_t(layer * 2654435761u);
}

// Scales up as well as down: a loudest sample of 1.6 with peak 0.8 halves the sound. Silence is
// left alone, which avoids dividing by zero.
void normalize(std::vector<float>& s, double peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top <= 0)
        return;
    const float k = float(peak / top);
    for (float& v : s) v *= k;
}

// Folds the part past `length` back over the start, so the end runs into the beginning without a click.
void makeSeamless(std::vector<float>& s, size_t length) {
    // The buffer must be at least `length` long. At i = 0 the start is wholly s[length], the
    // sample that followed the new last one, and the weight then moves over to the original start.
    const size_t overlap = s.size() - length;
    for (size_t i = 0; i < overlap; ++i) {
        const float w = float(i) / float(overlap);
        s[i] = s[i] * w + s[length + i] * (1 - w);
    }
    s.resize(length);
}

}  // namespace

std::vector<float> synthesizeSound(const SoundSpec& asset, const Json& voices) {
    const Json& body = asset.body;
    std::vector<float> out;
    if (body.contains("say")) {
        const std::string voiceName = body.value("voice", std::string("narrator"));
        // An unknown voice name yields an empty object, so speak uses its defaults.
        out = speak(body["say"].get<std::string>(), voices.value(voiceName, Json::object()));
        trimSilence(out);
        normalize(out, 0.85);
        // For speech "seconds" is a minimum: shorter clips get silence at the end and longer ones
        // are not cut.
        const size_t least = size_t(body.value("seconds", 0.0) * rate);
        if (out.size() < least)
            out.resize(least, 0.0f);
        return out;
    }
    const bool loop = body.value("loop", false);
    double seconds = body.value("seconds", 1.0);
    if (body.contains("tune")) {
        const Json& tune = body["tune"];
        const double beat = tune.value("beat", 0.25);
        std::istringstream words(tune.at("melody").get<std::string>());
        // The melody's words, rests and holds included, set the length in place of "seconds": 16
        // words at 0.25 s make 4 s. Longer bass or harmony lines are cut off there.
        size_t beats = 0;
        for (std::string w; words >> w;) ++beats;
        seconds = beats * beat;
        out.assign(size_t(seconds * rate), 0.0f);
        addTuneVoice(out, tune["melody"], beat, tune.value("wave", std::string("triangle")), 0.5);
        if (tune.contains("bass"))
            addTuneVoice(out, tune["bass"], beat, "sine", 0.45);
        if (tune.contains("harmony"))
            addTuneVoice(out, tune["harmony"], beat, "sine", 0.22);
    }
    const size_t length = size_t(seconds * rate);
    // Only loops without a tune get an overlap. A 2 s loop renders 0.25 s extra and a 0.4 s loop
    // 0.1 s, which makeSeamless folds back.
    const double overlap = loop && !body.contains("tune") ? std::min(0.25, seconds / 4) : 0.0;
    if (out.empty())
        out.assign(length + size_t(overlap * rate), 0.0f);
    const Json layers = body.value("layers", Json::array());
    for (size_t i = 0; i < layers.size(); ++i)
        addLayer(out, layers[i], seconds + overlap, seedOf(asset.name, i));
    if (overlap > 0)
        makeSeamless(out, length);
    normalize(out, body.value("peak", 0.8));
    return out;
}

Bytes encodeMp3(const std::vector<float>& samples) {
    static std::mutex setupLock;
    lame_global_flags* lame = nullptr;
    {
        // Table setup inside the encoder library is not guarded.
        std::lock_guard<std::mutex> guard(setupLock);
        lame = lame_init();
        if (!lame)
            throw std::runtime_error("the MP3 encoder did not start");
        lame_set_num_channels(lame, 1);
        lame_set_mode(lame, MONO);
        lame_set_in_samplerate(lame, soundRate);
        lame_set_out_samplerate(lame, soundRate);
        lame_set_brate(lame, 64);
        lame_set_quality(lame, 5);
        lame_set_bWriteVbrTag(lame, 1);
        if (lame_init_params(lame) < 0) {
            // The owner that closes the encoder does not exist yet, so this failure closes it by
            // hand.
            lame_close(lame);
            throw std::runtime_error("the MP3 encoder refused its settings");
        }
    }
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> guard(lame, lame_close);
    // Room for the encoder's worst case plus the flush: 22050 samples reserve 51146 bytes.
    Bytes out(size_t(1.25 * samples.size() + 7200 + 16384));
    // Mono input, so the same samples are passed for both channels.
    int written = lame_encode_buffer_ieee_float(lame, samples.data(), samples.data(), int(samples.size()),
                                                out.data(), int(out.size()));
    if (written < 0)
        throw std::runtime_error("MP3 encoding failed");
    // Drains the samples the encoder still buffers, appending after what is already written.
    const int flushed = lame_encode_flush(lame, out.data() + written, int(out.size()) - written);
    if (flushed < 0)
        throw std::runtime_error("MP3 encoding failed");
    out.resize(size_t(written + flushed));
    // The first frame was left empty for the header that tells players the exact length.
    unsigned char tag[2880];
    // Asked for after the flush, because the header holds totals known only then.
    const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size())
        std::memcpy(out.data(), tag, tagSize);
    return out;
}

Bytes renderSound(const SoundSpec& asset, const Json& voices) {
    return encodeMp3(synthesizeSound(asset, voices));
}

}  // namespace assetgen
