-- Screenshots and pixel reads of a form: what controls paint, back colours, visibility, window state.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "R", width = 3000, height = 1500}
f.BackColor = 0x00336699
local h = f:add("QHOSTCTL.HostCtlCtrl.1", "H", {left = 300, top = 150, width = 1500, height = 750})
f:show()

-- 15 twips to a pixel: H covers (20,10)-(120,60) of the client area.
check.eq(f:pixel(0, 0), 0x00336699, "form back colour")
check.eq(f:pixel(199, 99), 0x00336699, "last client pixel")
check.eq(h.BackColor, 0x00336699, "a new control takes the form's back colour as its own")
check.eq(f:pixel(21, 11), 0x00336699, "control back colour")
check.eq(f:pixel(40, 20), 0x00FFFFFF, "shape fill")
h.Value = 1
check.eq(f:pixel(40, 20), 0x0000FFFF, "odd Value fills yellow")
h.BackColor = 0x000000FF
check.eq(f:pixel(21, 11), 0x000000FF, "new back colour painted")
check.errorNumber(function() return f:pixel(200, 0) end, 5, "outside the client area")

-- The container control reads the form's back colour through the control enumeration.
check.eq(h.ContainerColor, 0x00336699, "container back colour")

h.Visible = false
check.eq(f:pixel(40, 20), 0x00336699, "a hidden control leaves the form showing")
h.Visible = true
h.Left = 1500
check.eq(f:pixel(40, 20), 0x00336699, "moved away")
check.eq(f:pixel(110, 20), 0x0000FFFF, "moved to")

local png = check.scratch("r.png")
f:screenshot(png)
local bytes = io.open(png, "rb"):read("a")
check.eq(bytes:sub(1, 8), "\137PNG\r\n\26\n", "PNG signature")
local w = string.unpack(">I4", bytes, 17)
local hgt = string.unpack(">I4", bytes, 21)
check.eq(w, 200, "screenshot width is the client width")
check.eq(hgt, 100, "screenshot height is the client height")

f.caption = "Renamed"
check.eq(f.caption, "Renamed", "caption")
check.eq(f.windowState, 0, "normal")
f.windowState = 2
check.eq(f.windowState, 2, "maximised")
f.windowState = 0
check.eq(f.windowState, 0, "restored")
check.eq(f:pixel(0, 0), 0x00336699, "restored form still paints")

-- Design mode: controls show whatever their Visible says, and know they are in design mode.
f.designMode = true
check.eq(f.designMode, true, "design mode")
h.Visible = false
check.eq(f:pixel(110, 20) ~= 0x00336699, true, "hidden controls show at design time")
f:close()
check.errorNumber(function() f:pixel(0, 0) end, 5, "a closed form has no pixels")
