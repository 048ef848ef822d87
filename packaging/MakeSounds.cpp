// Writes the station's sounds as small wave files at build time, so that no binary is kept in
// the sources: Ok.wav (a confirmation), chimes.wav (a half found from its tag) and Erro.wav
// (an operator message). Usage: make_sounds FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

struct Note {
    double hz;
    double seconds;
    bool square;
};

// Each note fades in and out over a few milliseconds so that it does not click.
std::vector<int16_t> render(const std::vector<Note>& notes, double volume)
{
    std::vector<int16_t> samples;
    for (const Note& n : notes) {
        const int count = int(n.seconds * kRate);
        const int fade = kRate / 200;
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / kRate;
            double v = std::sin(2 * M_PI * n.hz * t);
            if (n.square) v = v >= 0 ? 0.6 : -0.6;
            double envelope = 1.0;
            if (i < fade)
                envelope = double(i) / fade;
            else if (i > count - fade)
                envelope = double(count - i) / fade;
            if (n.hz == 0) v = 0;
            samples.push_back(int16_t(v * envelope * volume * 32767));
        }
    }
    return samples;
}

void put32(std::FILE* f, uint32_t v)
{
    const unsigned char b[4] = { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) };
    std::fwrite(b, 1, 4, f);
}

void put16(std::FILE* f, uint16_t v)
{
    const unsigned char b[2] = { uint8_t(v), uint8_t(v >> 8) };
    std::fwrite(b, 1, 2, f);
}

bool write(const std::string& path, const std::vector<int16_t>& samples)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t data = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, kRate);
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, data);
    for (int16_t s : samples) put16(f, uint16_t(s));
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = write(dir + "/Ok.wav", render({ { 880, 0.12, false } }, 0.5))
        && write(dir + "/chimes.wav", render({ { 660, 0.12, false }, { 0, 0.03, false }, { 990, 0.18, false } }, 0.45))
        && write(dir + "/Erro.wav", render({ { 220, 0.18, true }, { 0, 0.06, false }, { 220, 0.18, true } }, 0.5));
    if (!ok) {
        std::perror(dir.c_str());
        return 1;
    }
    return 0;
}
