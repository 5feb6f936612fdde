-- The 3-D check box and the die in a real X11 window: the box paints and toggles under the mouse and
-- the space bar, and its Click handler sets the die, which paints its new face.
local check = dofile(arg[0]:match("^(.*/)") .. "../scripts/support/check.lua")
check.eq(app.headless, false, "a display was given")
local f = app.form{name = "X", width = 3600, height = 1800}
local c = f:add("Kv3dCheck.Kv3dCheckCtrl.1", "Box", {left = 0, top = 0, width = 1800, height = 450})
local d = f:add("KVDICE.KvdiceCtrl.1", "Die", {left = 0, top = 600, width = 960, height = 960})
f:show()
c.BorderColor, c.BackColor = 0x0000FF, 0xFFFFFF
d.TopSideColor, d.FillColor = 0x0000FF, 0x00FF00
function Box_Click() d.Value = d.Value % 6 + 1 end
app.pump()
-- The server's resolution decides the twips per pixel; AutoSize made the die 64 pixels wide.
local tpp = d.Width // 64
local top = (600 + tpp // 2) // tpp
check.eq(d.Height, d.Width, "the die is square")
check.eq(f:pixel(3, 12), 0x0000FF, "the box's inner line")
check.eq(f:pixel(31, top + 4), 0x0000FF, "the die's top side")
check.eq(f:pixel(0, top), 0x00FF00, "the die's ground")
app.mouse(c, "click", 60, 15)
check.eq(c.Value, 1, "a click checks the box")
check.eq(d.Value, 2, "and rolls the die")
app.focus(c)
app.key(c, "press", 0x20)
check.eq(c.Value, 0, "space unchecks it")
check.eq(d.Value, 3, "and rolls the die again")
app.pump()
check.eq(f:pixel(31, top + 4), 0x0000FF, "the new face is recoloured too")
f:close()
