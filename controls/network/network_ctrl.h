#pragma once
// KvNetwork: the user's network drive connections as properties. Setting Connection, Dialog or
// GetUser performs the action at once over platform/net; results land in RemoteName and UserName.
// The control has no window at run time; at design time it shows its 32 x 32 icon.
//
// Files: network_ctrl.cpp (properties, actions, painting), network_members.cpp (identity, member
// table, page), network_module.cpp (module entry points).

#include "frame/suite_ctrl_base.h"
#include "platform/res/module.h"
#include "platform/types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kvnet {

namespace dispid {
constexpr plat::com::DISPID Connection = 1, Dialog = 2, GetUser = 3, NetPath = 4, NetPass = 5, LocalName = 6,
                            RemoteName = 7, UserName = 8, ForceClose = 9;
constexpr plat::com::DISPID CancelEvent = 1;
} // namespace dispid

enum Connection : std::int16_t { IdleConnection = 0, AddConnection = 1, CancelConnection = 2, GetConnection = 3 };
enum Dialog : std::int16_t { NoDialog = 0, BrowseDlg = 1, ConnectionDlg = 2, DisconnectDlg = 3, ViewQueueDlg = 4 };

// The numbers the control raises (with the network tag).
inline constexpr int kErrMissingNames = 32001;
inline constexpr int kErrCancelRefused = 32002;
inline constexpr int kErrBadLocalName = 32003;

// The design-time face: always this size, icon resource 10.
inline constexpr int kIconSize = 32;
inline constexpr int kIconResource = 10;

// The network calls the control makes. The platform's by default; tests put a stub in.
struct NetworkProvider {
    std::function<plat::DWORD(std::string_view remote, std::string_view password, std::string_view local)> add;
    std::function<plat::DWORD(std::string_view local, bool force)> cancel;
    std::function<plat::DWORD(std::string_view local, std::string& remote)> get;
    std::function<plat::DWORD(std::string_view local, std::string& user)> user;
    std::function<plat::DWORD(plat::DWORD type)> connectDialog;
    std::function<plat::DWORD(plat::DWORD type)> disconnectDialog;
};
NetworkProvider platformNetwork();
// Installs `provider` (the platform's when empty) and returns the previous one.
NetworkProvider setNetworkProvider(NetworkProvider provider);

const plat::com::TypeLibInfo& typeLib();

class CKvNetCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvNetCtrl();
    ~CKvNetCtrl() override;

    std::int16_t connection() { return m_connection; }
    void setConnection(std::int16_t v);
    std::int16_t dialog() { return m_dialog; }
    void setDialog(std::int16_t v);
    std::int16_t getUser() { return m_getUser; }
    void setGetUser(std::int16_t v);

    // The string properties, by DISPID (NetPath 4 to UserName 8).
    template <plat::com::DISPID Id> std::string text() { return textOf(Id); }
    template <plat::com::DISPID Id> void setText(std::string v)
    {
        textOf(Id) = std::move(v);
        changed(Id);
    }
    bool forceClose() { return m_forceClose; }
    void setForceClose(bool v);

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;

private:
    void setDefaults();
    // Marked modified, the container told (nothing to repaint: the face does not show the values).
    void changed(plat::com::DISPID id);
    std::string& textOf(plat::com::DISPID id) { return m_texts[static_cast<std::size_t>(id - dispid::NetPath)]; }
    [[noreturn]] void raiseNet(int number) const { raiseError(number, frame::ErrorTag::Network); }

    std::int16_t m_connection = 0;
    std::int16_t m_dialog = 0;
    std::int16_t m_getUser = 0;
    std::array<std::string, 5> m_texts; // NetPath, NetPass, LocalName, RemoteName, UserName
    bool m_forceClose = false;
    // The design-time face is drawn in two passes: the first brings the control to 32 x 32 and asks
    // for another paint, the second draws the icon.
    bool m_sizeSet = false;
    plat::res::HMODULE m_userLibrary = 0;
};

} // namespace kvnet
