// The wave player's properties, playing, persistence and design-time picture.

#include "controls/wave/wave_ctrl.h"

#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/picture.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"
#include "platform/sys/clock.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace kvwave {

using plat::com::HostError;

namespace {
// A timer id on the control's own window. Only the queue uses it, so windowProc recognises its
// ticks by wParam.
constexpr plat::UINT_PTR kQueueTimer = 1;
// Error numbers scripts see through raiseError: checkIndex raises the last, and play raises the
// first two.
constexpr int kFileNotFound = 53, kInvalidFileFormat = 321, kSubscriptOutOfRange = 381;
} // namespace

CKvWaveCtrl::CKvWaveCtrl() = default;

// Leaves in-place activation in the body, before members such as the player are destroyed.
CKvWaveCtrl::~CKvWaveCtrl() { inPlaceDeactivate(); }

void CKvWaveCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    // Clears all 256 names after the base resets. A player already made is left as it is.
    m_files.fill({});
}

void CKvWaveCtrl::checkIndex(std::int16_t index) const
{
    // kSlots is 256, so valid indexes run from 0 to 255, and -1 or 256 raise 381.
    if (index < 0 || index >= kSlots) raiseError(kSubscriptOutOfRange);
}

std::string CKvWaveCtrl::waveFile(std::int16_t index)
{
    checkIndex(index);
    return m_files[static_cast<std::size_t>(index)];
}

void CKvWaveCtrl::setWaveFile(std::int16_t index, std::string path)
{
    checkIndex(index);
    m_files[static_cast<std::size_t>(index)] = std::move(path);
    setModifiedFlag();
    boundPropertyChanged(dispid::WaveFile);
}

void CKvWaveCtrl::play(std::int16_t index)
{
    checkIndex(index);
    const std::string& path = m_files[static_cast<std::size_t>(index)];
    // An empty slot is reported as a missing file.
    if (path.empty()) raiseError(kFileNotFound);
    plat::audio::Sound sound;
    try {
        // Decoded before the player is touched. A Missing error maps to 53, and any other sound
        // error to 321.
        sound = plat::audio::decodeFile(path);
    } catch (const plat::audio::SoundError& e) {
        raiseError(e.kind() == plat::audio::SoundError::Kind::Missing ? kFileNotFound : kInvalidFileFormat);
    }
    // Made on the first Play, so a control that never plays holds no player.
    if (!m_player) m_player = std::make_unique<plat::audio::Player>();
    m_player->play(index, std::move(sound));
    // Rearmed after every Play so the timer follows the end of whatever the player now reports
    // playing.
    armQueueTimer();
}

void CKvWaveCtrl::waveStop()
{
    if (m_player) m_player->stop();
    if (m_hWnd) plat::killTimer(m_hWnd, kQueueTimer);
}

// -1 while no player has been made; otherwise the player's own value.
std::int16_t CKvWaveCtrl::playing() { return static_cast<std::int16_t>(m_player ? m_player->playing() : -1); }

void CKvWaveCtrl::armQueueTimer()
{
    // Without a window there is no timer to set, and without a player nothing is queued.
    if (!m_hWnd || !m_player) return;
    const auto end = m_player->currentEndMs();
    // No end time means nothing plays, so the timer is stopped rather than left firing.
    if (!end) {
        plat::killTimer(m_hWnd, kQueueTimer);
        return;
    }
    const std::uint64_t now = plat::sys::Clock::instance().now();
    // Milliseconds until the current sound ends, at least 1. For example, end 5000 and now 4200
    // give 800, and an end already passed gives 1.
    const auto wait = static_cast<plat::UINT>(std::max<std::uint64_t>(*end > now ? *end - now : 0, 1));
    plat::setTimer(m_hWnd, kQueueTimer, wait);
}

plat::LRESULT CKvWaveCtrl::windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (msg == plat::WM_TIMER && wParam == kQueueTimer) {
        // Reading the player starts what is due; then wait for the end of whatever plays now.
        armQueueTimer();
        return 0;
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

// Only the slots that hold a name are written; loading reads every slot (absent ones are empty).
void CKvWaveCtrl::doPropExchange(plat::com::PropExchange& px)
{
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    for (int i = 0; i < kSlots; ++i) {
        auto& file = m_files[static_cast<std::size_t>(i)];
        if (!loading && file.empty()) continue;
        // The keys run from WaveFile0 to WaveFile255, following the slot index.
        px.pxString("WaveFile" + std::to_string(i), file, std::string_view{});
    }
}

void CKvWaveCtrl::onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect&)
{
    // Seen at design time only: the toolbox picture on white.
    dc.fillRect(bounds, plat::Brush(plat::RGB(255, 255, 255)));
    // Loaded once per process from bitmap resource 1 of the module holding typeLib. Any failure
    // leaves an empty picture.
    static const plat::Picture icon = [] {
        try {
            const auto module = plat::res::moduleFromAddress(reinterpret_cast<const void*>(&kvwave::typeLib));
            const auto bytes = plat::res::loadBitmapBytes(module, 1);
            return bytes.empty() ? plat::Picture() : plat::Picture::load(bytes);
        } catch (const std::exception&) {
            return plat::Picture();
        }
    }();
    // Only a bitmap is drawn, at its natural size in the top-left corner; otherwise the white fill
    // is all.
    if (icon.type() != plat::PICTYPE_BITMAP) return;
    const plat::Size s = icon.pixelSize();
    icon.render(dc, plat::Rect{bounds.left, bounds.top, bounds.left + s.cx, bounds.top + s.cy});
}

} // namespace kvwave
