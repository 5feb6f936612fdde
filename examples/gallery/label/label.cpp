// The gallery's label: a line or two of text that says what the control beside it is. The suite has
// no label control of its own, and the gallery shows product controls only, so it brings this small
// one (windowless: the host draws it).

#include <cmath>

#include "platform/com/binding.h"
#include "platform/com/control/control_base.h"
#include "platform/com/control/stock.h"
#include "platform/com/server.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"

namespace {

using namespace plat::com;

constexpr TypeLibInfo kTypeLib{"QLabelLib", guid("{A43D5992-1418-402D-B51C-5EADC6CDC2C5}"), 1, 0, "Gallery label"};

class Label : public ControlBase {
public:
    static const ClassInfo& classInfoOf();
    const ClassInfo& classInfo() const override { return classInfoOf(); }

protected:
    // Text at the top left, broken into lines at word boundaries, in the stock font.
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect&) override
    {
        dc.fillRect(bounds, plat::Brush(plat::translateColor(backColor())));
        const FontDesc d = font() ? font()->desc() : FontDesc{};
        plat::LogFont lf;
        lf.height = -static_cast<int>(std::lround(static_cast<double>(d.size.scaled) / 10000.0 * 96.0 / 72.0));
        lf.weight = d.weight;
        lf.italic = d.italic;
        lf.underline = d.underline;
        lf.faceName = d.name;
        const plat::Font textFont(lf);
        auto fontGuard = dc.select(textFont);
        dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColor(plat::translateColor(foreColor()));
        plat::Rect r = bounds;
        dc.drawText(text(), r, plat::DT_LEFT | plat::DT_TOP | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
    }
    void onTextChanged() override { invalidateControl(); }
    void onFontChanged() override { invalidateControl(); }
    void onBackColorChanged() override { invalidateControl(); }
    void onForeColorChanged() override { invalidateControl(); }
};

constexpr MemberInfo kMembers[] = {stock::BackColor, stock::ForeColor, stock::Font, stock::Caption, stock::Refresh};
constexpr MemberInfo kEvents[] = {stock::Click};

constexpr ClassInfo kClass{
    .name = "Label",
    .clsid = guid("{D5E268FD-D29F-4102-8D1A-A3CE6339358E}"),
    .progId = "QLABEL.LabelCtrl.1",
    .typeName = {},
    .typeLib = &kTypeLib,
    .dispatchName = "_DLabel",
    .dispatchIid = guid("{F08F1AD8-7058-407C-91E6-764E5E98BFD4}"),
    .eventsName = "_DLabelEvents",
    .eventsIid = guid("{6A606F92-98C5-46EE-AFA7-F12897D39279}"),
    .members = kMembers,
    .events = kEvents,
    .enums = {},
    .miscStatus = 0x20191,
    .toolboxBitmap = 0,
    .control = true,
    .pages = {},
    .help = "Gallery label",
};

const ClassInfo& Label::classInfoOf() { return kClass; }

} // namespace

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kTypeLib, {plat::com::serverClass<Label>()});
    return server;
}

#include "platform/com/module_entry.h"
