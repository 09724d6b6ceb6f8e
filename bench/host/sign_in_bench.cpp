// Refusing a sign-in: a wrong password for a user of the store and any password for a user the
// store does not hold should take the same time, so the time tells nobody which names exist.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "environment/host/sign_in.h"
#include "environment/store/password_hash.h"
#include "environment/store/store.h"
#include "tests/support/temp_directory.h"

namespace {

struct SignInStore {
    SignInStore() : store((directory.Path() / "kevo.db").string(), "ana") {
        store.SetPasswordHash("ana", store::HashPassword("the right one"));
    }
    testsupport::TempDirectory directory;
    store::Store store;
};

void Refuse(benchmark::State& state, const char* user) {
    SignInStore fixture;
    for (auto _ : state) {
        try {
            host::Authenticate(fixture.store, user, "a wrong password");
            state.SkipWithError("signed in with a wrong password");
        } catch (const std::runtime_error&) {
        }
    }
}

void BM_RefuseWrongPasswordOfAKnownUser(benchmark::State& state) {
    Refuse(state, "ana");
}
BENCHMARK(BM_RefuseWrongPasswordOfAKnownUser)->Unit(benchmark::kMillisecond);

void BM_RefuseAnUnknownUser(benchmark::State& state) {
    Refuse(state, "nobody");
}
BENCHMARK(BM_RefuseAnUnknownUser)->Unit(benchmark::kMillisecond);

} // namespace
