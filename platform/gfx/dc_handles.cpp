// The table of device-context handles.

#include "platform/gfx/dc_handles.h"

#include <mutex>
#include <unordered_map>

namespace plat {

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<HDC, Dc*> live;
    HDC next = 0x10000; // away from small numbers a program might pass by mistake
};

Table& table()
{
    static Table t;
    return t;
}

} // namespace

HDC registerDcHandle(Dc& dc)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    const HDC h = t.next++;
    t.live[h] = &dc;
    return h;
}

void releaseDcHandle(HDC handle)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    t.live.erase(handle);
}

Dc* dcFromHandle(HDC handle)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    const auto it = t.live.find(handle);
    return it == t.live.end() ? nullptr : it->second;
}

} // namespace plat
