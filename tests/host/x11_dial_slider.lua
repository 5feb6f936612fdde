-- The dial and the 2-D slider in a real X11 window: they paint, turn and move under the mouse and keys.
-- The server's resolution decides the twips per pixel (15 at 96 dpi, 14 on many Xvfb setups), so the
-- controls are placed on whole pixels through the host's own figure.
local check = dofile(arg[0]:match("^(.*/)") .. "../scripts/support/check.lua")
check.eq(app.headless, false, "a display was given")
local tx, ty = app.twipsPerPixel()
local f = app.form{name = "X", width = 240 * tx, height = 120 * ty}
f.BackColor = 0x00FF00
local d = f:add("KVDIAL.KvDialCtrl.1", "Dial1", {left = 10 * tx, top = 10 * ty, width = 100 * tx, height = 100 * ty})
local s = f:add("ZB2SLID.ZB2SlidCtrl.1", "Pad", {left = 120 * tx, top = 10 * ty, width = 100 * tx, height = 80 * ty})
f:show()
app.pump()
d.Caption = ""
d.Ticks = 0
d.Value = 50
app.pump()
check.eq(f:pixel(10 + 50, 10 + 14), 0x0000FF, "the dial's indicator points up")
app.mouse(d, "click", 50, 90)
check.eq(d.Value, 50, "a click in the gap")
app.key(d, "press", 0x23)
check.eq(d.Value, 100, "End")
check.eq(f:pixel(120 + 50, 10 + 2), 0x00FF00, "the slider's ground is the form's colour")
app.mouse(s, "down", 8, 8)
app.mouse(s, "move", 500, 500)
app.mouse(s, "up", 500, 500)
check.eq(s.XValue, 100, "dragged to the right end")
check.eq(s.YValue, 100, "and to the bottom")
f:close()
