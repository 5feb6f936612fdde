#pragma once
// KvWave: the form's wave player. It holds up to 256 sound file names (WaveFile) and plays one by its
// index (Play), queued behind a sound that plays; WaveStop cuts the sound and clears the queue.
// Invisible at run time; a sound connector on the same form drives it by name through Play and
// WaveStop. Sounds go where platform/audio sends them (QUILLON_AUDIO).
//
// Files: wave_ctrl.cpp (properties, playing, persistence, design-time picture), wave_members.cpp
// (identity, member table), wave_module.cpp (module entry points).

#include "frame/suite_ctrl_base.h"
#include "platform/audio/player.h"

#include <array>
#include <memory>
#include <string>

namespace kvwave {

namespace dispid {
constexpr plat::com::DISPID WaveFile = 1, Play = 2, WaveStop = 3, Playing = 4;
} // namespace dispid

inline constexpr int kSlots = 256;

const plat::com::TypeLibInfo& typeLib();

class CKvWaveCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvWaveCtrl();
    ~CKvWaveCtrl() override;

    std::string waveFile(std::int16_t index);
    void setWaveFile(std::int16_t index, std::string path);
    // Raises 53 for a file that is not there, 321 for one that is no sound; nothing plays then.
    void play(std::int16_t index);
    void waveStop();
    std::int16_t playing();

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    void checkIndex(std::int16_t index) const;
    // Null sink: a timer at the end of the sound that plays, so the next queued one starts on time.
    void armQueueTimer();

    std::array<std::string, kSlots> m_files;
    std::unique_ptr<plat::audio::Player> m_player; // made at the first Play
};

} // namespace kvwave
