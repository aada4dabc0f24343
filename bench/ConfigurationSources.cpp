// What one settings read costs in each source: the file's map, and the registry, which is
// asked anew at every read.
#include "Base/Config/FileConfiguration.h"
#include "Base/Config/Registry.h"
#include "Base/Config/RegistryStore.h"
#include "Support/BenchFolders.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

void fileRead(benchmark::State& state)
{
    const std::filesystem::path folder = Bench::makeTemporaryFolder();
    {
        std::ofstream out(folder / "P.cfg");
        for (int i = 0; i < 200; ++i) {
            out << "Section" << i << ".Key = " << i << "\n";
        }
    }
    Base::FileConfiguration file(Base::String((folder / "P.cfg").string(), false));
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.getIntegerValue(L"Section100.Key", nullptr, 0));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(fileRead);

void registryRead(benchmark::State& state)
{
    const std::filesystem::path folder = Bench::makeTemporaryFolder();
    Base::RegistryStore::getInstance().setHiveFile(Base::RegistryStore::CurrentUserHive,
                                                   Base::String((folder / "user.hive").string(), false));
    Base::Registry registry(L"Bench", L"Bench Company");
    registry.setRootKey(Base::Registry::CurrentUser, true);
    registry.diveIn(L"1.0\\Main", true);
    registry[L"CmdPort"] = 7781;
    registry.goUp(1);
    for (auto _ : state) {
        // The registry backend's way: dive into the key path, read, climb back.
        const int levels = registry.diveIn(L"Main", false);
        benchmark::DoNotOptimize(registry.at(L"CmdPort").getIntValue());
        registry.goUp(levels);
    }
    Base::RegistryStore::getInstance().setHiveFile(Base::RegistryStore::CurrentUserHive, Base::String());
    std::filesystem::remove_all(folder);
}
BENCHMARK(registryRead);

}  // namespace
