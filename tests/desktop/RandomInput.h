#pragma once

#include <random>
#include <sstream>
#include <string>

// A seeded stream of what a child (and the phone around the game) does, as pebblewick script lines:
// taps, drags, a finger held and moved, back keys, trips to the background, the host's callbacks,
// waits, and bursts of input within one frame. The same seed gives the same lines.
class RandomInput {
public:
    explicit RandomInput(unsigned seed) : m_random(seed) {}

    /// Whether "ScaleMyView" may ask for any size (also nonsense ones); otherwise it asks for the
    /// full height, so later taps still land where a scripted road expects them.
    bool anyViewScale = true;

    /// `count` events (inputs, callbacks and waits), as a child and a phone would give them: mostly
    /// quick, often several in one frame, with now and then a pause that lets the game answer.
    std::string events(int count) {
        std::ostringstream out;
        for (int done = 0; done < count;) {
            done += event(out);
        }
        return out.str();
    }

    /// `count` events that leave the game where it was: trips to the background and host callbacks.
    std::string harmless(int count) {
        std::ostringstream out;
        for (int i = 0; i < count; ++i) {
            if (between(0, 1) == 0) {
                out << "background\nwait " << seconds(0.0, 0.1) << "\nforeground\n";
            } else {
                callback(out);
            }
        }
        return out.str();
    }

    /// Several inputs in one frame: taps, fingers down and up, back keys.
    std::string burst() {
        std::ostringstream out;
        burst(out);
        return out.str();
    }

private:
    // Writes one event (a burst: several); returns how many it wrote.
    int event(std::ostringstream& out) {
        const int pick = between(0, 99);
        if (pick < 15) {
            out << "tap " << x() << ' ' << y() << '\n';
        } else if (pick < 30) {
            // Down and up before the same frame.
            out << "down " << x() << ' ' << y() << "\nup " << x() << ' ' << y() << '\n';
        } else if (pick < 40) {
            out << "drag " << x() << ' ' << y() << ' ' << x() << ' ' << y() << ' ' << seconds(0.03, 0.3)
                << '\n';
        } else if (pick < 46) {
            out << "down " << x() << ' ' << y() << '\n';
            for (int n = between(1, 3); n > 0; --n) {
                out << "wait " << seconds(0.0, 0.1) << "\nmove " << x() << ' ' << y() << '\n';
            }
            out << "up " << x() << ' ' << y() << '\n';
        } else if (pick < 54) {
            out << "back\n";
        } else if (pick < 58) {
            out << "background\nwait " << seconds(0.0, 0.2) << "\nforeground\n";
        } else if (pick < 64) {
            callback(out);
        } else if (pick < 72) {
            out << "wait " << seconds(0.02, 0.6) << '\n';
        } else {
            return burst(out);
        }
        return 1;
    }

    int burst(std::ostringstream& out) {
        const int count = between(3, 8);
        for (int n = 0; n < count; ++n) {
            switch (between(0, 3)) {
                case 0:
                    out << "down " << x() << ' ' << y() << "\nup " << x() << ' ' << y() << '\n';
                    break;
                case 1:
                    out << "down " << x() << ' ' << y() << "\nmove " << x() << ' ' << y() << '\n'
                        << "up " << x() << ' ' << y() << '\n';
                    break;
                case 2:
                    out << "back\n";
                    break;
                default:
                    out << "callback saveShareCallback\n";
                    break;
            }
        }
        return count;
    }

    void callback(std::ostringstream& out) {
        switch (between(0, 3)) {
            case 0:
                out << "callback ScaleMyView " << (anyViewScale ? between(-5, 120) : 99) << '\n';
                break;
            case 1:
                out << "callback isAdColonyAdAvailable\n";
                break;
            case 2:
                out << "callback AdColonyVideoShown\n";
                break;
            default:
                out << "callback saveShareCallback\n";
                break;
        }
    }

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    int x() { return between(0, 1023); }
    int y() { return between(0, 767); }
    std::string seconds(double low, double high) {
        const int hundredths = between(int(low * 100), int(high * 100));
        return std::to_string(hundredths / 100) + "." + (hundredths % 100 < 10 ? "0" : "") +
               std::to_string(hundredths % 100);
    }

    std::mt19937 m_random;
};
