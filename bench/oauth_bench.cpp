// The signer's cost per request and the HTTP client's cost per frame.
#include <benchmark/benchmark.h>

#include "platform/net/httpclient.h"
#include "social/oauth.h"

namespace {

using osk::social::oAuth;
using osk::social::ParameterSet;

// A status update as the microblog client signs it: the OAuth entries, a token
// secret and a Cyrillic status.
void BM_SignStatusUpdate(benchmark::State& state) {
    const ParameterSet set = {
        {"oauth_consumer_key", "aaaaaaaaaaaaaaaaaaaaaa"},
        {"oauth_timestamp", "1700000001"},
        {"oauth_version", "1.0"},
        {"oauth_nonce", "MGQ3ZjA5YjQ2YzE1ZTI5ODJkNDI5ZTFmNmI0ZWMyYTk0NjE1ZDBmYw=="},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_token", "1234567890-bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
        {"oauth_token_secret", "cccccccccccccccccccccccccccccccccccccccccccc"},
        {"status", "Щойно здобув 80000 очків, граючи у Oskamir!"},
    };
    for (auto _ : state) {
        ParameterSet copy = set;
        benchmark::DoNotOptimize(
            oAuth::oAuthSign("https://api.example/1.1/statuses/update.json", "POST", copy, "dddddddddddddddddddd"));
    }
}
BENCHMARK(BM_SignStatusUpdate);

void BM_NonceAndTimestamp(benchmark::State& state) {
    oAuth signer({nullptr, std::string("abcdef"), {}, [] { return std::int64_t{1700000000}; }});
    for (auto _ : state) {
        benchmark::DoNotOptimize(signer.get_nonce());
        benchmark::DoNotOptimize(signer.get_timestamp());
    }
}
BENCHMARK(BM_NonceAndTimestamp);

// What every frame pays when nothing is in flight.
void BM_PollIdleClient(benchmark::State& state) {
    osk::HttpClient client;
    for (auto _ : state) client.poll();
}
BENCHMARK(BM_PollIdleClient);

}  // namespace
