#pragma once
// What a container offers the controls it holds, and what controls call on it. The host implements
// these; tests stand in for the host with the same interfaces.
//
//   IControlSite       ambients by DISPID, the extender, the container, invalidation, modal dialogs
//   ExtenderBase       the extender object (Name, Index, Left, Top, Width, Height, Visible, …) from typed getters
//   IObjectContainer   enumeration of the embedded objects
//   IVBGetControl      the control-enumeration interface, with its options
//   IHostObject / IHostFileService   bytes at the current position of a file the program opened

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/picture.h"
#include "platform/gfx/geometry.h"
#include "platform/types.h"

namespace plat::com {

// Standard ambient properties.
constexpr DISPID DISPID_AMBIENT_BACKCOLOR = -701;
constexpr DISPID DISPID_AMBIENT_DISPLAYNAME = -702;
constexpr DISPID DISPID_AMBIENT_FONT = -703;
constexpr DISPID DISPID_AMBIENT_FORECOLOR = -704;
constexpr DISPID DISPID_AMBIENT_LOCALEID = -705;
constexpr DISPID DISPID_AMBIENT_MESSAGEREFLECT = -706;
constexpr DISPID DISPID_AMBIENT_SCALEUNITS = -707;
constexpr DISPID DISPID_AMBIENT_TEXTALIGN = -708;
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;
constexpr DISPID DISPID_AMBIENT_UIDEAD = -710;
constexpr DISPID DISPID_AMBIENT_SHOWGRABHANDLES = -711;
constexpr DISPID DISPID_AMBIENT_SHOWHATCHING = -712;
constexpr DISPID DISPID_AMBIENT_DISPLAYASDEFAULT = -713;
constexpr DISPID DISPID_AMBIENT_SUPPORTSMNEMONICS = -714;
constexpr DISPID DISPID_AMBIENT_AUTOCLIP = -715;
constexpr DISPID DISPID_AMBIENT_APPEARANCE = -716;

// The container side of one embedded control.
class IControlSite : public IUnknown {
public:
    static constexpr Guid IID = guid("{6E2A3C10-51D4-4E8B-9C0A-3F1B7D2E8A01}");
    // An ambient property; false when the container does not provide it.
    virtual bool ambient(DISPID id, Variant& out) = 0;
    // The extender object wrapping the control (null when the container has none).
    virtual RefPtr<IDispatch> extender() = 0;
    // The container (the form); ask it for IObjectContainer, IVBGetControl or IHostObject.
    virtual RefPtr<IUnknown> container() = 0;
    // Repaint part of the control (null: all of it).
    virtual void invalidate(const Rect* rect, bool erase) = 0;
    // A modal dialog owned by the control starts (true) or ends (false).
    virtual void onModalDialog(bool starting) = 0;

protected:
    ~IControlSite() = default;
};

// ---------------------------------------------------------------------------------------------------
// Extender
// ---------------------------------------------------------------------------------------------------

// Identifiers of the extender's members. Name, Visible, Parent and the four placement properties keep
// the values containers use for them; Index, TabStop and Tag are ours.
constexpr DISPID DISPID_EXT_NAME = static_cast<DISPID>(0x80010000u);
constexpr DISPID DISPID_EXT_INDEX = static_cast<DISPID>(0x80010001u);
constexpr DISPID DISPID_EXT_VISIBLE = static_cast<DISPID>(0x80010007u);
constexpr DISPID DISPID_EXT_PARENT = static_cast<DISPID>(0x80010008u);
constexpr DISPID DISPID_EXT_LEFT = static_cast<DISPID>(0x80010100u);
constexpr DISPID DISPID_EXT_TOP = static_cast<DISPID>(0x80010101u);
constexpr DISPID DISPID_EXT_WIDTH = static_cast<DISPID>(0x80010102u);
constexpr DISPID DISPID_EXT_HEIGHT = static_cast<DISPID>(0x80010103u);
constexpr DISPID DISPID_EXT_TABSTOP = static_cast<DISPID>(0x80010109u);
constexpr DISPID DISPID_EXT_TAG = static_cast<DISPID>(0x8001010Au);
constexpr DISPID DISPID_EXT_HWND = -515;

// The extender as a dispatch object driven by typed virtuals; a host derives and fills them in.
// Placement is in twips. Index is -1 for a control that is not part of a control array.
class ExtenderBase : public DispatchObject {
public:
    const ClassInfo& classInfo() const override;
    static const ClassInfo& classInfoOf();

    virtual std::string name() = 0;
    virtual std::int16_t index() = 0;
    virtual float left() = 0;
    virtual void setLeft(float twips) = 0;
    virtual float top() = 0;
    virtual void setTop(float twips) = 0;
    virtual float width() = 0;
    virtual void setWidth(float twips) = 0;
    virtual float height() = 0;
    virtual void setHeight(float twips) = 0;
    virtual bool visible() = 0;
    virtual void setVisible(bool v) = 0;
    virtual bool tabStop() = 0;
    virtual void setTabStop(bool v) = 0;
    virtual std::string tag() = 0;
    virtual void setTag(std::string v) = 0;
    virtual RefPtr<IDispatch> parent() = 0;
    virtual std::int32_t hWnd() = 0;
};

// ---------------------------------------------------------------------------------------------------
// Enumeration of the container's objects
// ---------------------------------------------------------------------------------------------------

// Which objects an enumeration yields.
constexpr DWORD OLECONTF_EMBEDDINGS = 1;
constexpr DWORD OLECONTF_LINKS = 2;
constexpr DWORD OLECONTF_OTHERS = 4;
constexpr DWORD OLECONTF_ONLYUSER = 8;
constexpr DWORD OLECONTF_ONLYIFRUNNING = 16;

class IObjectContainer : public IUnknown {
public:
    static constexpr Guid IID = guid("{0000011B-0000-0000-C000-000000000046}");
    virtual std::vector<RefPtr<IUnknown>> enumObjects(DWORD oleContF) = 0;

protected:
    ~IObjectContainer() = default;
};

// Where to look relative to the asking control, plus direction and selection flags.
constexpr DWORD GC_WCH_SIBLING = 1;
constexpr DWORD GC_WCH_CONTAINER = 2;
constexpr DWORD GC_WCH_CONTAINED = 3;
constexpr DWORD GC_WCH_ALL = 4;
constexpr DWORD GC_WCH_FREVERSEDIR = 0x08;
constexpr DWORD GC_WCH_FONLYNEXT = 0x10;
constexpr DWORD GC_WCH_FONLYPREV = 0x20;
constexpr DWORD GC_WCH_FSELECTED = 0x40;

class IVBGetControl : public IUnknown {
public:
    static constexpr Guid IID = guid("{40A050A0-3C31-101B-A82E-08002B2B2337}");
    // The container's controls matching the OLECONTF_ options and the GC_WCH_ choice, in tab order.
    virtual HRESULT enumControls(DWORD oleContF, DWORD which, std::vector<RefPtr<IUnknown>>& out) = 0;

protected:
    ~IVBGetControl() = default;
};

// ---------------------------------------------------------------------------------------------------
// Host file service
// ---------------------------------------------------------------------------------------------------

constexpr Guid SID_HostFileService = guid("{B53BA860-3768-101B-8D72-00DD010EDFAA}");

class IHostObject : public IUnknown {
public:
    static constexpr Guid IID = guid("{91733A60-3F4C-101B-A3F6-00AA0034E4E9}");
    // The host service of that identifier (SID_HostFileService), with a reference for the caller.
    virtual HRESULT queryService(const Guid& service, void** out) = 0;

protected:
    ~IHostObject() = default;
};

class IHostFileService : public IUnknown {
public:
    static constexpr Guid IID = SID_HostFileService;
    // Read or write `count` bytes at the current position of the program's open file `fileNumber`.
    // 0 on success, else a failure code.
    virtual std::int32_t readBytes(std::int16_t fileNumber, std::uint8_t* buffer, std::uint16_t count) = 0;
    virtual std::int32_t writeBytes(std::int16_t fileNumber, const std::uint8_t* buffer, std::uint16_t count) = 0;

protected:
    ~IHostFileService() = default;
};

// The file service reached from a control's site the way controls reach it: site → host object →
// service. Null when any link is missing.
RefPtr<IHostFileService> hostFileService(IControlSite* site);

} // namespace plat::com
