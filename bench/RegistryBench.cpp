// Registry values that programs read on every frame: DWORD reads through a
// key held open, in reads per second.

#include "Varlok/CRegKey.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Both benchmarks use this key, each in a store of its own.
constexpr const char* kSettings = "Software\\Corvantis\\CorvantisSync Settings";

// A store of the benchmark's own, removed afterwards.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvantis-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern;
        // The variable is set before the connections are closed, so a connection opened afterwards
        // finds the new folder.
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        platform::registry::closeAllConnections();
    }
    ~ScratchStore() {
        // Connections are closed before the files under them are deleted.
        platform::registry::closeAllConnections();
        // The overload with an error code reports a failed removal there instead of throwing, and
        // a destructor must not throw.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

private:
    std::string m_folder;
};

void BM_QueryDwordThroughOpenKey(benchmark::State& state) {
    const ScratchStore store;
    HKEY key = nullptr;
    if (platform::registry::createKey(HKEY_CURRENT_USER, kSettings, KEY_ALL_ACCESS, &key, nullptr) != 0) {
        state.SkipWithError("cannot create the key");
        return;
    }
    // A REG_DWORD is four bytes, hence the length of 4 in the call below.
    const DWORD written = 500;
    (void)platform::registry::setValue(key, "optimiseRx", REG_DWORD, reinterpret_cast<const BYTE*>(&written),
                                       4);
    for (auto _ : state) {
        DWORD value = 0;
        // The size is passed by address, so it is set to the full four bytes again before every
        // read.
        DWORD size = sizeof value;
        // Without DoNotOptimize the compiler could drop work whose result nobody uses.
        benchmark::DoNotOptimize(platform::registry::queryValue(key, "optimiseRx", nullptr,
                                                                reinterpret_cast<BYTE*>(&value), &size));
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // Closed by hand while the store still exists; the store's destructor then deletes the files.
    platform::registry::closeKey(key);
}
BENCHMARK(BM_QueryDwordThroughOpenKey);

void BM_QueryDwordThroughCRegKey(benchmark::State& state) {
    const ScratchStore store;
    // Declared after the store, so the key is destroyed before the store's folder is removed.
    CRegKey key;
    // A result other than 0 is a failure. The value is set only when Create has succeeded, so
    // SetValue never works on a key that was not opened.
    if (key.Create(HKEY_CURRENT_USER, kSettings, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                   nullptr) != 0 ||
        key.SetValue(DWORD{1}, "UL") != 0) {
        state.SkipWithError("cannot create the key");
        return;
    }
    for (auto _ : state) {
        DWORD value = 0;
        benchmark::DoNotOptimize(key.QueryValue(value, "UL"));
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_QueryDwordThroughCRegKey);

} // namespace
