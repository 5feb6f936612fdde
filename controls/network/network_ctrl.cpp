// The network control's properties and actions, and its design-time face.

#include "controls/network/network_ctrl.h"

#include "frame/control_size.h"
#include "platform/gfx/dc.h"
#include "platform/net/connections.h"
#include "platform/net/net_dialogs.h"
#include "platform/res/resources.h"
#include "platform/ui/message_box.h"
#include "runtime/picture_holder.h"
#include "runtime/wallpaper.h"

namespace kvnet {

using plat::DWORD;
using plat::com::HostError;

// ---------------------------------------------------------------------------------------------------
// Network provider
// ---------------------------------------------------------------------------------------------------

NetworkProvider platformNetwork()
{
    // Each entry forwards to platform/net and passes its DWORD result through unchanged; the
    // callers treat 0 as success.
    return NetworkProvider{
        .add = [](std::string_view r, std::string_view p, std::string_view l) { return plat::net::WNetAddConnection(r, p, l); },
        .cancel = [](std::string_view l, bool f) { return plat::net::WNetCancelConnection(l, f); },
        .get = [](std::string_view l, std::string& r) { return plat::net::WNetGetConnection(l, r); },
        .user = [](std::string_view l, std::string& u) { return plat::net::WNetGetUser(l, u); },
        // No owner window: the control has none at run time.
        .connectDialog = [](DWORD type) { return plat::net::WNetConnectionDialog(0, type); },
        .disconnectDialog = [](DWORD type) { return plat::net::WNetDisconnectDialog(0, type); },
    };
}

namespace {
// One provider for every control in the module, built from the platform's calls the first time any
// call needs it.
NetworkProvider& provider()
{
    static NetworkProvider p = platformNetwork();
    return p;
}
} // namespace

// The current provider is moved out before the replacement is installed. Only `add` is checked: a
// provider with `add` set but other entries empty is installed as it stands.
NetworkProvider setNetworkProvider(NetworkProvider next)
{
    NetworkProvider previous = std::move(provider());
    provider() = next.add ? std::move(next) : platformNetwork();
    return previous;
}

// ---------------------------------------------------------------------------------------------------
// Construction and reset
// ---------------------------------------------------------------------------------------------------

CKvNetCtrl::CKvNetCtrl()
{
    // When USER32.DLL cannot be loaded, construction still finishes after the message box, and the
    // destructor frees the library only if a handle was obtained.
    setDefaults();
    m_userLibrary = plat::res::loadLibrary("USER32.DLL");
    if (!m_userLibrary) plat::messageBox(0, "Can't load USER32.DLL", "KvNetwork", plat::MB_OK);
}

CKvNetCtrl::~CKvNetCtrl()
{
    inPlaceDeactivate();
    if (m_userLibrary) plat::res::freeLibrary(m_userLibrary);
}

void CKvNetCtrl::setDefaults()
{
    // The three action properties read back 0 while nothing is in progress.
    m_connection = m_dialog = m_getUser = 0;
    for (auto& t : m_texts) t.clear();
    m_forceClose = false;
}

void CKvNetCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
}

// Only the stock properties are kept with the form: the values are requests, not settings.
void CKvNetCtrl::doPropExchange(plat::com::PropExchange& px) { CSuiteCtrlBase::doPropExchange(px); }

void CKvNetCtrl::changed(plat::com::DISPID id) { propertyChanged(id, false); }

void CKvNetCtrl::setForceClose(bool v)
{
    m_forceClose = v;
    changed(dispid::ForceClose);
}

// ---------------------------------------------------------------------------------------------------
// Actions
// ---------------------------------------------------------------------------------------------------

// A failed step raises and leaves the requested value in Connection; only success returns it to idle.
void CKvNetCtrl::setConnection(std::int16_t v)
{
    // IdleConnection passes the check and reaches the switch's default case, which only resets the
    // value and notifies the container.
    if (v < IdleConnection || v > GetConnection) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_connection = v;
    const std::string& localName = textOf(dispid::LocalName);
    switch (v) {
    case AddConnection: {
        const std::string& netPath = textOf(dispid::NetPath);
        // AddConnection needs both NetPath and LocalName to be set.
        if (netPath.empty() || localName.empty()) raiseNet(kErrMissingNames);
        // An empty password means the user's default credentials.
        const DWORD r = provider().add(netPath, textOf(dispid::NetPass), localName);
        // Only the low 16 bits of the platform result are added to the network base; a result of 5
        // raises kNetworkErrorBase + 5.
        if (r != 0) raiseNet(frame::kNetworkErrorBase + static_cast<int>(r & 0xFFFF));
        break;
    }
    case CancelConnection:
        // A local name must be exactly two characters, such as "X:"; "X" or "X:\" is refused.
        if (localName.size() != 2) raiseNet(kErrBadLocalName);
        if (provider().cancel(localName, m_forceClose) != 0) raiseNet(kErrCancelRefused);
        break;
    case GetConnection: {
        if (localName.size() != 2) raiseNet(kErrBadLocalName);
        // RemoteName is cleared before the call, so a failed lookup leaves it empty instead of
        // holding an older result.
        textOf(dispid::RemoteName).clear();
        std::string remote;
        const DWORD r = provider().get(localName, remote);
        if (r != 0) raiseNet(frame::kNetworkErrorBase + static_cast<int>(r & 0xFFFF));
        // The platform's buffer holds 256 characters.
        if (remote.size() > 255) remote.resize(255);
        textOf(dispid::RemoteName) = std::move(remote);
        break;
    }
    default:
        break;
    }
    // Reached only when no step has raised.
    m_connection = IdleConnection;
    changed(dispid::Connection);
}

void CKvNetCtrl::setDialog(std::int16_t v)
{
    // BrowseDlg and ViewQueueDlg pass the check but start no dialog; they are only reset to
    // NoDialog.
    if (v < NoDialog || v > ViewQueueDlg) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_dialog = v;
    if (v == ConnectionDlg || v == DisconnectDlg) {
        DWORD r = 0;
        {
            // The modal scope ends before any event is fired or error is raised.
            ModalScope modal(*this);
            r = v == ConnectionDlg ? provider().connectDialog(plat::RESOURCETYPE_DISK)
                                   : provider().disconnectDialog(plat::RESOURCETYPE_DISK);
        }
        const DWORD code = r & 0xFFFF;
        // A cancelled dialog is not an error: Dialog is reset first, so a CancelEvent handler
        // reads NoDialog.
        if (code == plat::ERROR_CANCELLED) {
            m_dialog = NoDialog;
            fire(dispid::CancelEvent);
            changed(dispid::Dialog);
            return;
        }
        // The full result is tested here, while the raised number uses only its low 16 bits.
        if (r != 0) raiseNet(frame::kNetworkErrorBase + static_cast<int>(code));
    }
    m_dialog = NoDialog;
    changed(dispid::Dialog);
}

void CKvNetCtrl::setGetUser(std::int16_t v)
{
    // Any number starts the lookup, and unlike Connection and Dialog the value is kept afterwards.
    m_getUser = v;
    const std::string& localName = textOf(dispid::LocalName);
    // An empty LocalName raises kErrCancelRefused.
    if (localName.empty()) raiseNet(kErrCancelRefused);
    textOf(dispid::UserName).clear();
    std::string user;
    const DWORD r = provider().user(localName, user);
    if (r != 0) raiseNet(frame::kNetworkErrorBase + static_cast<int>(r & 0xFFFF));
    // Truncated to 255 characters, the same limit GetConnection applies.
    if (user.size() > 255) user.resize(255);
    textOf(dispid::UserName) = std::move(user);
    changed(dispid::GetUser);
}

// ---------------------------------------------------------------------------------------------------
// Design-time face
// ---------------------------------------------------------------------------------------------------

namespace {
plat::com::RefPtr<plat::com::IPictureDisp> designIcon()
{
    // Cached for the whole module once the icon loads. A missing resource returns an empty picture
    // without caching anything, so the next paint looks the resource up again.
    static plat::com::RefPtr<plat::com::IPictureDisp> icon;
    if (!icon) {
        const auto module = plat::res::moduleFromAddress(reinterpret_cast<const void*>(&designIcon));
        const auto bytes = plat::res::loadIconBytes(module, static_cast<plat::res::WORD>(kIconResource));
        if (bytes.empty()) return plat::com::emptyPicture();
        icon = plat::com::loadPicture(bytes);
    }
    return icon;
}
} // namespace

void CKvNetCtrl::onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect&)
{
    // Nothing shows at run time (the host keeps the control hidden there anyway).
    if (!designMode()) return;
    // Design paints alternate between two passes: the first requests 32 x 32 and invalidates, the
    // second draws.
    if (!m_sizeSet) {
        m_sizeSet = true;
        frame::requestControlSize(*this, plat::Size{kIconSize, kIconSize});
        // The second pass at the new size is the next paint.
        invalidateControl();
        return;
    }
    // Cleared after drawing, so the next paint requests the size again, which restores it if the
    // control has been resized.
    m_sizeSet = false;
    // A new holder is made on each paint, and the icon is stretched to fill the bounds.
    rt::CKvPictureHolder holder;
    holder.setPicture(designIcon());
    holder.Render(dc, bounds, rt::kWallpaperStretch, 0, 0, 0, plat::SRCCOPY, nullptr);
}

} // namespace kvnet
