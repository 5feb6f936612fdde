/*
 * Times a small dispatch object reached three ways (a direct C++ call, an invoke by dispatch ID
 * and a call by member name), together with property-bag deserializing and registry-text parsing,
 * each set against a baseline doing comparable work. Dial exposes three properties whose getter
 * and setter all go to the one field m_value, so every property reads and writes the same value.
 * The bag and registry benchmarks build their input once, outside the timed loop, and report bytes
 * processed as iterations times input size, so a parse and a plain copy of the same bytes are
 * measured on one scale. main hands the four pairs to runWithRatios.
 */
#include <benchmark/benchmark.h>

#include "bench/ratio.h"

#include <cstring>

#include "platform/com/binding.h"
#include "platform/com/propbag.h"
#include "platform/com/registry.h"

using namespace plat::com;

namespace {

class Dial : public DispatchObject {
public:
    static const ClassInfo& classInfoOf();
    const ClassInfo& classInfo() const override { return classInfoOf(); }
    std::int16_t value() { return m_value; }
    void setValue(std::int16_t v) {
        // Values outside 0..1000 raise; the benchmarks use ++i & 511, which stays in 0..511, so
        // they never raise.
        if (v < 0 || v > 1000) raise(HostError::InvalidPropertyValue);
        m_value = v;
    }

private:
    std::int16_t m_value = 0;
};

// All three entries bind the same accessors, so Min, Max and Value all alias m_value; dispid 3 is
// "Value", the one InvokeByDispid uses.
constexpr MemberInfo kMembers[] = {
    Member::property("Min", 1, Type::Short, prop<&Dial::value, &Dial::setValue>()),
    Member::property("Max", 2, Type::Short, prop<&Dial::value, &Dial::setValue>()),
    Member::property("Value", 3, Type::Short, prop<&Dial::value, &Dial::setValue>()),
};
// Only the name, progId and member table are filled in; every other field is left empty, zero or
// false.
constexpr ClassInfo kDial{.name = "Dial", .clsid = {}, .progId = "B.Dial.1", .typeName = {}, .typeLib = nullptr,
                          .dispatchName = {}, .dispatchIid = {}, .eventsName = {}, .eventsIid = {}, .members = kMembers,
                          .events = {}, .enums = {}, .miscStatus = 0, .toolboxBitmap = 0, .control = false, .pages = {}, .help = {}};
const ClassInfo& Dial::classInfoOf() { return kDial; }

void DirectCall(benchmark::State& state) {
    auto d = makeRef<Dial>();
    std::int16_t i = 0;
    for (auto _ : state) {
        d->setValue(static_cast<std::int16_t>(++i & 511));
        benchmark::DoNotOptimize(d->value());
    }
}
BENCHMARK(DirectCall);

void InvokeByDispid(benchmark::State& state) {
    auto d = makeRef<Dial>();
    std::int16_t i = 0;
    Variant result;
    for (auto _ : state) {
        Variant arg(static_cast<std::int16_t>(++i & 511));
        // One put with a single argument and one get into result per iteration, matching
        // DirectCall's one set and one get.
        d->invoke(3, DISPATCH_PROPERTYPUT, std::span<Variant>(&arg, 1), nullptr, nullptr);
        d->invoke(3, DISPATCH_PROPERTYGET, {}, &result, nullptr);
        benchmark::DoNotOptimize(result.i2());
    }
}
BENCHMARK(InvokeByDispid);

void InvokeByName(benchmark::State& state) {
    auto d = makeRef<Dial>();
    std::int16_t i = 0;
    for (auto _ : state) {
        // Passes the member name where InvokeByDispid passes dispid 3, so each iteration makes two
        // by-name calls.
        dispPut(*d, "value", Variant(static_cast<std::int16_t>(++i & 511)));
        benchmark::DoNotOptimize(dispGet(*d, "value").i2());
    }
}
BENCHMARK(InvokeByName);

// 200 entries: 100 shorts and 100 strings of 40 repeated letters cycling a to z, so i = 27 gives
// 40 'b's.
std::vector<std::uint8_t> sampleBag() {
    MemoryPropertyBag bag;
    for (int i = 0; i < 100; ++i) {
        bag.write("Short" + std::to_string(i), BagValue::ofShort(static_cast<std::int16_t>(i)));
        bag.write("Text" + std::to_string(i), BagValue::ofString(std::string(40, 'a' + i % 26)));
    }
    return bag.serialize();
}

void BagRead(benchmark::State& state) {
    const auto bytes = sampleBag();
    for (auto _ : state) {
        MemoryPropertyBag bag;
        benchmark::DoNotOptimize(bag.deserialize(bytes).ok);
    }
    // Bytes processed is the serialized size times the iterations, the same measure BagBytesCopy
    // reports.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BagRead);

void BagBytesCopy(benchmark::State& state) {
    const auto bytes = sampleBag();
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        // Keeps the copy from being optimized away, since copy is never read.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BagBytesCopy);

std::string sampleRegistry() {
    RegistryData d;
    for (std::uint32_t i = 0; i < 1000; ++i) {
        ClassEntry c;
        // data1 = i + 1 gives each of the 1,000 classes its own clsid; every entry is indexed both
        // by clsid and by progId.
        c.clsid.data1 = i + 1;
        c.path = "/usr/lib/quillon/modules/control" + std::to_string(i) + ".so";
        c.progId = "LIB" + std::to_string(i) + ".ThingCtrl.1";
        c.viProgId = "LIB" + std::to_string(i) + ".ThingCtrl";
        c.typeName = "Thing Control " + std::to_string(i);
        c.miscStatus = 0x20191;
        d.classes[c.clsid] = c;
        d.progIds[c.progId] = c.clsid;
    }
    return d.serialize();
}

void RegistryParse(benchmark::State& state) {
    const std::string text = sampleRegistry();
    // The whole text is parsed on each iteration; only the class count is kept so the result stays
    // live.
    for (auto _ : state) benchmark::DoNotOptimize(parseRegistry(text, "bench").classes.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(RegistryParse);

void RegistryTextCopy(benchmark::State& state) {
    const std::string text = sampleRegistry();
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(RegistryTextCopy);

} // namespace

int main(int argc, char** argv) {
    // Each pair does the same work per iteration, so the ratio of iteration rates is the throughput ratio.
    const bench::Ratio ratios[] = {
        {"invoke_by_dispid_vs_direct", "InvokeByDispid", "DirectCall"},
        {"invoke_by_name_vs_direct", "InvokeByName", "DirectCall"},
        {"bag_read_vs_copy", "BagRead", "BagBytesCopy"},
        {"registry_parse_vs_copy", "RegistryParse", "RegistryTextCopy"},
    };
    // The result is ignored, so this program exits 0 even when no ratio is printed.
    bench::runWithRatios(argc, argv, ratios);
    return 0;
}
