/*
 * Times two decoders on one 256 x 256 picture and compares their speed. The picture and both
 * encoded forms are made on the first call of images() and shared from then on, so encoding stays
 * outside the timed loops. Each benchmark reports its pixels as items processed, and the reporter
 * picks the two rates out of the finished runs by function name. The ratio is printed last, and
 * only if both rates are above zero, so a filter that leaves one benchmark out prints none.
 */
#include "foundation/image/ptx_decoder.h"
#include "tools/writers/ptx_encoder.h"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <vector>

// PTX decoding beside libjpeg-turbo decoding the same picture as a baseline
// JPEG of about the same size; the ratio of pixels per second is printed.

enum { SIZE = 256 };

struct Images {
    std::vector<unsigned char> rgba;
    std::vector<unsigned char> ptx;
    std::vector<unsigned char> jpeg;
    int jpegQuality = 0;
};

// Smooth shading with hard-edged shapes, like a machine texture.
static std::vector<unsigned char> drawPicture()
{
    std::vector<unsigned char> rgba(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            unsigned char* p = &rgba[(y * SIZE + x) * 4];
            // Stays between 0 and 1, so the colour values below reach 250 at most and fit a byte.
            double shade = 0.5 + 0.5 * sin(x * 0.05) * cos(y * 0.03);
            bool panel = ((x / 32) + (y / 48)) % 3 == 0;
            // A disc of 21 pixels around (4, 4) in each tile of 32 x 48.
            bool rivet = ((x % 32) - 4) * ((x % 32) - 4) + ((y % 48) - 4) * ((y % 48) - 4) < 6;
            p[0] = (unsigned char)(panel ? 200 * shade : 90 + 60 * shade);
            p[1] = (unsigned char)(panel ? 180 * shade : 100 + 40 * shade);
            p[2] = (unsigned char)(rivet ? 250 : 70 + 100 * shade);
            p[3] = (unsigned char)(rivet ? 255 : (panel ? 200 : 255));
        }
    return rgba;
}

static unsigned long compressJpeg(tjhandle handle, const std::vector<unsigned char>& rgba, int quality,
                                  std::vector<unsigned char>& out)
{
    // Null makes TurboJPEG allocate the output, so it is copied to out and then has to be released
    // with tjFree.
    unsigned char* data = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgba.data(), SIZE, 0, SIZE, TJPF_RGBA, &data, &size, TJSAMP_444, quality, 0); // baseline: no progressive flag
    out.assign(data, data + size);
    tjFree(data);
    return size;
}

static const Images& images()
{
    static Images made;
    if (!made.rgba.empty())
        return made;
    made.rgba = drawPicture();
    encodePtx(made.rgba.data(), SIZE, SIZE, true, PTX_ENCODER_MAX_QUALITY, made.ptx);
    // The JPEG quality whose size comes nearest the PTX file's.
    tjhandle handle = tjInitCompress();
    long best = -1;
    for (int q = 5; q <= 100; q++) {
        std::vector<unsigned char> jpeg;
        // The sizes become signed first; an unsigned difference would wrap for a JPEG smaller than
        // the PTX file.
        long diff = labs((long)compressJpeg(handle, made.rgba, q, jpeg) - (long)made.ptx.size());
        // Strictly smaller, so the lowest quality wins a tie. For a PTX of 20,000 bytes, a JPEG of
        // 19,700 beats one of 20,400.
        if (best < 0 || diff < best) {
            best = diff;
            made.jpeg = jpeg;
            made.jpegQuality = q;
        }
    }
    tjDestroy(handle);
    return made;
}

static void decodePtx(benchmark::State& state)
{
    const Images& in = images();
    static unsigned char pixels[PTX_MAX_PIXELS * 4];
    ptxInit();
    for (auto _ : state) {
        // Opened anew for each decode so that reading starts at the first byte; opening and
        // closing are therefore part of the PTX time.
        FILE* file = fmemopen((void*)in.ptx.data(), in.ptx.size(), "rb");
        int kind, width, height;
        ptxLoadFromFile(file, pixels, &kind, &width, &height);
        fclose(file);
        benchmark::DoNotOptimize(pixels[0]);
    }
    state.SetItemsProcessed(state.iterations() * SIZE * SIZE);
    state.counters["bytes"] = (double)in.ptx.size();
}

static void decodeJpeg(benchmark::State& state)
{
    const Images& in = images();
    static unsigned char pixels[SIZE * SIZE * 4];
    tjhandle handle = tjInitDecompress();
    for (auto _ : state) {
        tjDecompress2(handle, in.jpeg.data(), in.jpeg.size(), pixels, SIZE, 0, SIZE, TJPF_RGBA, 0);
        benchmark::DoNotOptimize(pixels[0]);
    }
    tjDestroy(handle);
    state.SetItemsProcessed(state.iterations() * SIZE * SIZE);
    state.counters["bytes"] = (double)in.jpeg.size();
    state.counters["quality"] = in.jpegQuality;
}

BENCHMARK(decodePtx);
BENCHMARK(decodeJpeg);

// Keeps the pixel rates of the two benchmarks for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    double ptxRate = 0, jpegRate = 0;

    // A later matching run replaces the rate of an earlier one. Single runs count too, and the
    // median, which the library reports after them, has the last word.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the median stands for the runs.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            auto found = run.counters.find("items_per_second");
            double rate = found == run.counters.end() ? 0 : (double)found->second;
            // These must be the names given to BENCHMARK, or the rate stays 0 and main prints no
            // ratio.
            if (run.run_name.function_name == "decodePtx")
                ptxRate = rate;
            else if (run.run_name.function_name == "decodeJpeg")
                jpegRate = rate;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv, so it has to come before the run.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ptxRate > 0 && reporter.jpegRate > 0)
        printf("PTX / libjpeg-turbo pixels per second: %.2f (PTX %.1f Mpixel/s, JPEG %.1f Mpixel/s)\n",
               reporter.ptxRate / reporter.jpegRate, reporter.ptxRate / 1e6, reporter.jpegRate / 1e6);
    benchmark::Shutdown();
    return 0;
}
