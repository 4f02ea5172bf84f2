// Receive parser throughput: on the stream a processor sends (value dumps, write confirmations,
// mode names) and on pure noise, over growing inputs so that the cost's growth shows.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "link/frame.h"
#include "link/link_context.h"
#include "link/parser.h"

namespace {

std::vector<std::uint8_t> ReplyStream(std::size_t bytes) {
    std::vector<std::uint8_t> stream;
    std::mt19937 rng(1);
    int slot = 0;
    while (stream.size() < bytes) {
        std::vector<std::uint8_t> payload;
        for (int g = 0; g < 24; ++g, slot = (slot + 1) % qv::kSlotCount) {
            qv::PutBigEndian16(payload, static_cast<unsigned>(slot));
            qv::PutBigEndian16(payload, rng() & 0xFFFFU);
        }
        const auto values = qv::BuildFrame(qv::kCmdReadParams, payload);
        stream.insert(stream.end(), values.begin(), values.end());
        payload.resize(8);
        const auto confirm = qv::BuildFrame(qv::kCmdWriteParams, payload);
        stream.insert(stream.end(), confirm.begin(), confirm.end());
    }
    stream.resize(bytes);
    return stream;
}

std::vector<std::uint8_t> Noise(std::size_t bytes) {
    std::vector<std::uint8_t> noise(bytes);
    std::mt19937 rng(2);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    return noise;
}

// Start bytes followed by the longest length byte: every candidate waits for 257 bytes and is
// checked again with each chunk, the parser's worst case.
std::vector<std::uint8_t> HostileNoise(std::size_t bytes) {
    std::vector<std::uint8_t> noise(bytes);
    for (std::size_t k = 0; k < bytes; ++k) noise[k] = k % 2 == 0 ? 0x80 : 0xFF;
    return noise;
}

template <std::vector<std::uint8_t> (*Make)(std::size_t)>
void BM_Parse(benchmark::State& state) {
    const auto input = Make(static_cast<std::size_t>(state.range(0)));
    constexpr std::size_t kChunk = 64;  // what a USB report or a serial read hands over
    qv::LinkContext link;
    for (auto _ : state) {
        for (std::size_t at = 0; at < input.size(); at += kChunk) {
            qv::ParseReceived(link, input.data() + at, std::min(kChunk, input.size() - at));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Parse<ReplyStream>)
    ->Name("Parse/replies")
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Parse<Noise>)
    ->Name("Parse/noise")
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Parse<HostileNoise>)
    ->Name("Parse/start_bytes")
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Complexity(benchmark::oN);

}  // namespace
