// Feeds arbitrary bytes to the chart reader through a host file service over a byte buffer: no crash,
// no hang, no allocation the bytes do not back; a refusal before the chart is touched leaves it as it
// was, and whatever was read writes again.

#include "controls/flowchart/flow_file.h"

#include "platform/com/unknown.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace plat::com;

class BufferService : public Object<IHostFileService> {
public:
    BufferService(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::int32_t readBytes(std::int16_t, std::uint8_t* buffer, std::uint16_t count) override
    {
        if (m_size - m_at < count) return 62; // read past the end
        std::memcpy(buffer, m_data + m_at, count);
        m_at += count;
        return 0;
    }
    std::int32_t writeBytes(std::int16_t, const std::uint8_t*, std::uint16_t count) override
    {
        m_written += count;
        return 0;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    std::size_t m_written = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool append = data[0] & 1;
    auto service = makeRef<BufferService>(data + 1, size - 1);
    zbflow::ServiceStream stream([&] { return RefPtr<IHostFileService>(service.get()); }, 1);

    zbflow::SegmentTable table;
    int target = -1;
    if (append) {
        for (const char* n : {"a", "b", "c"}) table.append(n);
        table[1].selected = -1;
        target = 1;
    }
    const int before = table.count();
    const zbflow::ReadResult r = zbflow::readChart(table, stream, append, target);
    if (!r.touched && table.count() != before) std::abort(); // refused, yet changed
    if (table.count() > zbflow::kMaxSegments) std::abort();

    auto sink = makeRef<BufferService>(nullptr, 0);
    zbflow::ServiceStream out([&] { return RefPtr<IHostFileService>(sink.get()); }, 2);
    if (zbflow::writeChart(table, out, false) != 0) std::abort();
    for (int i = 0; i < table.count(); ++i) (void)table.absoluteRect(i);
    return 0;
}
